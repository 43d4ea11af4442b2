// The Tunnel View's projects: saving and loading the set-up of the tunnel, the project chooser and
// the New, Import, Export and Delete commands.

#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/gui/SmallDialogs.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/ImageSearch.h"
#include "imagetransfer/viewer/TunnelProject.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>
#include <set>

namespace {

// Said after the status of a damaged project, or of one with lines of a person's own: where the
// first fault is, else the first such line.
std::string DamageNote(const std::vector<CIniFileError>& errors, const std::vector<CIniFileError>& notes = {})
{
    if (!errors.empty())
        return ", which is damaged" + inidamage::FirstFault(errors);
    if (!notes.empty())
        return ", which holds lines PictureDrop does not write" + inidamage::FirstFault(notes);
    return {};
}

const char* const kProjectFilter = "Tunnel View Projects (*.tvp)";

// A name that becomes a file title in the Projects folder: no hidden file, no "." or "..", no
// control characters (the caller has already taken out what a file name can't hold).
bool IsUsableProjectName(const std::string& name)
{
    if (name.empty() || name.front() == '.')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool SameFile(const std::string& a, const std::string& b)
{
    const QFileInfo fa(Text(a)), fb(Text(b));
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

}  // namespace

std::string CTunnelViewPage::ProjectPath(const std::string& name) const
{
    return m_sProjectsFolder + name + tunnel::kProjectExtension;
}

bool CTunnelViewPage::IsCurrentProjectFile(const std::string& path) const
{
    return path == m_sCurrentProject || SameFile(path, m_sCurrentProject);
}

void CTunnelViewPage::AskForMissingAccounts()
{
    // The names first, then the wizards, then the answers: while a wizard waits, the tunnel stays
    // whole and goes on showing what the cameras send.
    std::vector<std::string> names;
    if (m_bController && !m_sController.empty())
        names.push_back(m_sController);
    for (const auto& cell : m_cells)
        if (cell->m_bEmpty == 0)
            names.push_back(cell->m_sUser);
    std::map<std::string, std::string> created;  // by the name asked for, in lower case
    std::set<std::string> asked;
    for (const std::string& name : names) {
        if ((!name.empty() && AccountExists(name)) || !asked.insert(ToLower(name)).second)
            continue;
        // Without an account from the wizard the name stays: the project still names it, and the
        // next load asks again.
        if (std::string account = m_host.RunAccountWizard(name); !account.empty() && account != name)
            created[ToLower(name)] = std::move(account);
    }
    if (created.empty())
        return;
    const auto takeCreated = [&created](std::string& name) {
        const auto it = created.find(ToLower(name));
        if (it == created.end())
            return false;
        name = it->second;
        return true;
    };
    if (m_bController && takeCreated(m_sController))
        ApplyControllerSetting();
    bool cellsChanged = false;
    for (const auto& cell : m_cells)
        if (cell->m_bEmpty == 0 && takeCreated(cell->m_sUser))
            cellsChanged = true;
    if (cellsChanged) {
        ResetHistories();
        RebuildGrid(true);
    }
}

void CTunnelViewPage::ShowProjectDamage(const std::string& file, const std::vector<CIniFileError>& errors, bool loaded)
{
    const QString name = Text(file);
    const QString where = Text(inidamage::FirstFault(errors));
    m_pDamage->setText(loaded
                           ? tr("%1 is damaged%2. The tunnel shows the cells it holds whole; the file is left as "
                                "it is until Save Tunnel replaces it, which keeps it as %1.damaged.")
                                 .arg(name, where)
                           : tr("%1 is damaged%2 and couldn't be loaded; the file is left as it is.").arg(name, where));
    m_pDamage->show();
}

void CTunnelViewPage::ShowProjectNotes(const std::string& file, const std::vector<CIniFileError>& notes)
{
    const QString name = Text(file);
    m_pDamage->setText(tr("%1 holds lines PictureDrop does not write%2. The tunnel shows what it holds; leaving "
                          "the tunnel or Save Tunnel replaces the file and keeps it as %1.edited.")
                           .arg(name, Text(inidamage::FirstFault(notes))));
    m_pDamage->show();
}

void CTunnelViewPage::TraceProjectRead(const std::string& file, const tunnel::CTunnelProjectData& data)
{
    // A person's lines cost only themselves: named, not counted as errors.
    for (const auto& text : inidamage::DescribeNotes(file, data.notes))
        m_host.TraceWarning(text);
    for (const auto& text : inidamage::Describe(file, data.readErrors))
        m_host.TraceError(text);
    if (data.readErrors.empty() && !data.notes.empty())
        m_host.TraceWarning("The tunnel shows what the project holds; leaving the tunnel or Save Tunnel replaces "
                            "the file, which keeps it as " +
                            file + inidamage::kEditedCopySuffix + ".");
}

void CTunnelViewPage::HideProjectDamage()
{
    if (m_pDamage->isHidden())
        return;
    m_pDamage->hide();
    PlaceGrid();
}

bool CTunnelViewPage::SerializeProject(bool save, const std::string& path, bool deliberate)
{
    const std::string file = path.empty() ? m_sDefaultProject : path;
    const std::string shown = GetFileNameWithExt(file);
    tunnel::CTunnelProjectData data;
    if (save) {
        data.layout = m_nLayout;
        data.controller = m_sController;
        for (const auto& cell : m_cells)
            data.cells.push_back({cell->m_sUser, cell->m_bEmpty, cell->m_nRotation, cell->m_sRotation});
        // What the reader could not take of a damaged project is only in its file: only the user's
        // own save replaces it.
        const tunnel::FileState state = tunnel::ProjectFileState(file);
        if (!deliberate && state == tunnel::FileState::kDamaged) {
            m_host.SetStatusText(Text(shown + " is damaged and is left as it is: Save Tunnel replaces it"));
            return false;
        }
        // A write that fails is said so: the tunnel isn't saved. Lines of a person's own go beside
        // the file first, so that the tunnel's changes are written and those lines are not lost.
        const bool written = data.Write(file);
        const bool keptEdited = written && state == tunnel::FileState::kHandEdited;
        m_host.SetStatusText(
            Text((written ? "Saved Tunnel to " : "Couldn't save Tunnel to ") + shown +
                 (keptEdited ? ", its earlier lines kept in " + shown + inidamage::kEditedCopySuffix : std::string())));
        if (keptEdited) {
            const std::string copy = file + inidamage::kEditedCopySuffix;
            m_host.TraceWarning("The tunnel is saved to " + file + "; the lines PictureDrop does not write are in " +
                                copy + ".");
        }
        if (written)
            HideProjectDamage();
        return written;
    }
    const tunnel::ReadResult read = data.Read(file, m_geometry.count);
    TraceProjectRead(file, data);
    if (read != tunnel::ReadResult::kRead) {
        m_host.SetStatusText(Text("Couldn't load Tunnel from " + shown + DamageNote(data.readErrors)));
        m_sCurrentProject = m_sDefaultProject;
        if (!data.readErrors.empty()) {
            ShowProjectDamage(file, data.readErrors, false);
            PlaceGrid();
        }
        return false;
    }
    // The notice takes its place before the grid is laid out again below.
    if (!data.readErrors.empty())
        ShowProjectDamage(file, data.readErrors, true);
    else if (!data.notes.empty())
        ShowProjectNotes(file, data.notes);
    else
        m_pDamage->hide();
    PlaceGridBelowNotice();
    m_nLayout = data.layout;
    ComputeGeometry();
    m_sController = data.controller;
    m_bController = !m_sController.empty();
    ApplyControllerSetting();
    SetCellCount(static_cast<int>(data.cells.size()), true);
    for (std::size_t i = 0; i < data.cells.size(); ++i) {
        const tunnel::CProjectCell& read = data.cells[i];
        CTunnelCell& cell = *m_cells[i];
        cell.m_sUser = read.name;
        cell.m_bEmpty = read.empty;
        cell.m_nRotation = read.rotation;
        cell.m_sRotation = read.description;
    }
    ResetHistories();
    RebuildGrid(true);
    m_host.SetStatusText(Text("Loaded Tunnel from " + shown + DamageNote(data.readErrors, data.notes)));
    return true;
}

void CTunnelViewPage::SaveProject(const std::string& path, bool deliberate)
{
    const std::string file = path.empty() ? m_sCurrentProject : path;
    if (file.empty())
        return;
    SerializeProject(true, file, deliberate);
    m_sCurrentProject = file;
}

bool CTunnelViewPage::LoadProject(const std::string& nameOrPath, bool askForAccounts)
{
    // Only a "/" makes a path: "Line 2.5" is a name.
    const bool isName = !nameOrPath.empty() && nameOrPath.find('/') == std::string::npos;
    const std::string file = isName ? ProjectPath(nameOrPath) : nameOrPath;
    if (!SerializeProject(false, file))
        return false;
    m_sCurrentProject = file;
    FillProjectList();
    if (askForAccounts)
        AskForMissingAccounts();
    return true;
}

std::vector<std::string> CTunnelViewPage::ProjectTitles() const
{
    std::vector<std::string> titles;
    ForEachFolderEntry(m_sProjectsFolder, [&](const std::string& full, const std::string& name, bool, bool isFile) {
        if (isFile && EqualNoCase(GetFileExtension(name), tunnel::kProjectExtension) && FileExists(full))
            titles.push_back(GetFileTitle(name));
    });
    std::sort(titles.begin(), titles.end(), [](const std::string& a, const std::string& b) {
        return Text(a).compare(Text(b), Qt::CaseInsensitive) < 0;
    });
    return titles;
}

std::vector<std::pair<std::string, std::string>> CTunnelViewPage::CollectTunnelSearchAccounts()
{
    SaveProject({});
    std::vector<std::string> names;
    for (int i = 0; i < m_pProjects->count(); ++i)
        names.push_back(m_pProjects->itemText(i).toStdString());
    return imagesearch::CollectTunnelSearchAccounts(m_sProjectsFolder, names);
}

void CTunnelViewPage::FillProjectList()
{
    const QSignalBlocker block(m_pProjects);
    m_pProjects->clear();
    std::vector<std::string> titles = ProjectTitles();
    if (titles.empty()) {
        SerializeProject(true, m_sDefaultProject);
        titles.push_back(tunnel::kDefaultProjectName);
        m_sCurrentProject = m_sDefaultProject;
    }
    for (const std::string& title : titles)
        m_pProjects->addItem(Text(title));
    const std::string current = GetFileTitle(m_sCurrentProject);
    int selected = -1;
    for (int i = 0; i < m_pProjects->count(); ++i)
        if (EqualNoCase(m_pProjects->itemText(i).toStdString(), current))
            selected = i;
    m_pProjects->setCurrentIndex(selected >= 0 ? selected : 0);
}

void CTunnelViewPage::OnProjectChosen(int index)
{
    if (index < 0)
        return;
    SaveProject({});
    LoadProject(ProjectPath(m_pProjects->itemText(index).toStdString()));
    if (window())
        window()->setFocus();
}

void CTunnelViewPage::NewTunnel()
{
    CEnterNameDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::string name = dialog.Name().toStdString();
    RemoveInvalidFileNameChars(name);
    if (!IsUsableProjectName(name)) {
        QMessageBox::critical(this, QStringLiteral("PictureDrop"), tr("This name can't be the name of a tunnel."));
        return;
    }
    bool used = false;
    for (int i = 0; i < m_pProjects->count(); ++i)
        if (EqualNoCase(m_pProjects->itemText(i).toStdString(), name)) {
            QMessageBox::critical(this, QStringLiteral("PictureDrop"), tr("This name is already in use, please choose another one!"));
            used = true;
        }
    if (used)
        return;
    SaveProject({});
    if (!SetLayout(true))
        return;
    SetControllerOn(false);
    m_sCurrentProject = ProjectPath(name);
    SaveProject(m_sCurrentProject);
    FillProjectList();
}

void CTunnelViewPage::ImportTunnel()
{
    const QString chosen = m_askImportFile ? m_askImportFile()
                                           : QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromLatin1(kProjectFilter));
    if (chosen.isEmpty())
        return;
    const std::string source = chosen.toStdString();
    const std::string title = GetFileTitle(source);
    if (!IsUsableProjectName(title)) {
        QMessageBox::critical(this, QStringLiteral("PictureDrop"), tr("This name can't be the name of a tunnel."));
        return;
    }
    // The copy in the Projects folder would replace a project of that name: ask first.
    const std::string copy = ProjectPath(title);
    if (FileExists(copy) && !SameFile(copy, source) &&
        QMessageBox::question(this, QStringLiteral("PictureDrop"), tr("A tunnel named %1 exists. Replace it?").arg(Text(title)),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The tunnel shown is left: its changes are written back first, unless it is the file chosen.
    if (!IsCurrentProjectFile(source))
        SaveProject({});
    if (!LoadProject(source))
        return;
    m_sCurrentProject = copy;
    SaveProject(m_sCurrentProject);
    FillProjectList();
}

void CTunnelViewPage::ExportTunnel()
{
    QString chosen = m_askExportFile ? m_askExportFile()
                                     : QFileDialog::getSaveFileName(this, QString(), Text(m_sCurrentProject),
                                                                    QString::fromLatin1(kProjectFilter));
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QString::fromLatin1(tunnel::kProjectExtension);
    SaveProject(chosen.toStdString(), true);
}

void CTunnelViewPage::DeleteTunnel()
{
    if (m_pProjects->count() == 1) {
        QMessageBox::critical(this, QStringLiteral("PictureDrop"), tr("You cannot delete the last tunnel."));
        return;
    }
    if (m_pProjects->currentIndex() < 0 ||
        QMessageBox::question(this, QStringLiteral("PictureDrop"), tr("Delete this Tunnel View project?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The chooser's project, not the current path: after an export that path lies elsewhere, and
    // the tunnel shown is written back there before another project is loaded.
    const std::string chosen = ProjectPath(m_pProjects->currentText().toStdString());
    if (!IsCurrentProjectFile(chosen))
        SaveProject({});
    QFile::remove(Text(chosen));
    m_sCurrentProject.clear();
    FillProjectList();
    if (m_pProjects->count() > 0) {
        m_pProjects->setCurrentIndex(0);
        OnProjectChosen(0);
    }
}

void CTunnelViewPage::Close()
{
    SaveProject({});
    m_host.ProgramSettings().WriteTunnelOptions(m_sCurrentProject, m_bSynchronized ? 1 : 0);
}
