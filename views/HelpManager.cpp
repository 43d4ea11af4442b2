#include "views/HelpManager.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "platform/ProcessLauncher.h"
#include "platform/SafePath.h"
#include "views/CFileSelector.h"
#include "views/EwCtrlVw.h"
#include "views/HelpBrowserWatch.h"
#include "views/ScriptFileConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <vector>

GwString HelpManager::m_sHelpSubDir = "Help";
GwString HelpManager::m_sDevice;

namespace {

constexpr const char* kDefaultSubDir = "help";
constexpr const char* kIndexTopic = "Index";
constexpr const char* kNeutralLanguage = "000";
constexpr const char* kPageExtension = ".htm";
constexpr const char* kNotFoundBefore = "Help file: ";
constexpr const char* kNotFoundAfter = " could not be found !";
// The search climbs from the family's folder at most this many folders.
constexpr int kMaxSearchFolders = 21;

constexpr const char* kBrowserFolder = "/usr/bin";
constexpr const char* kBrowserFilter = "All files(*)|*";
constexpr unsigned kErrBrowserNotStarted = 630;  // %1 the page, %2 the browser
constexpr unsigned kWarnChooseBrowser = 40;

constexpr const char* kQuickInfoDialog = "QuickInfoDlg";
constexpr const char* kQuickInfoContainer = "ID_CNT_QUICK_INFO";
constexpr const char* kQuickInfoLabel = "ID_LBL_QUICK_INFO";
constexpr const char* kQuickInfoButton = "ID_BTN_QUICK_INFO";
// Room around the tip: the label is this much wider and higher than the text, the button below it
// this high.
constexpr int kQuickInfoExtraWidth = 90;
constexpr int kQuickInfoExtraHeight = 30;
constexpr int kQuickInfoButtonHeight = 20;

// The entry of that name in the folder: the exact name first, else one that differs only in letter
// case (the pages were written for file systems that ignore it). Empty when there is none.
QString entryIgnoringCase(const QString& folder, const QString& name, bool wantFolder)
{
    const auto fits = [wantFolder](const QFileInfo& info) { return wantFolder ? info.isDir() : info.isFile(); };
    const QFileInfo exact(folder + "/" + name);
    if (fits(exact))
        return exact.filePath();
    const QDir::Filters filter = (wantFolder ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files) | QDir::Hidden;
    for (const QFileInfo& info : QDir(folder).entryInfoList(filter, QDir::Name))
        if (info.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return info.filePath();
    return {};
}

// The help sub-folder as plain folder names; it ends before the first name that is not plain.
QStringList subFolderNames(const GwString& subDir)
{
    GwString path = subDir;
    path.replaceAll("\\", "/");
    QStringList names;
    for (const QString& name : GwToQString(path).split('/', Qt::SkipEmptyParts)) {
        if (!platform::isPlainName(QFile::encodeName(name).toStdString()))
            break;
        names.append(name);
    }
    if (names.isEmpty())
        names.append(kDefaultSubDir);
    return names;
}

// The folders from the base's first sub-folder down to the start folder, existing ones in their
// own letter case; a folder missing on the way keeps the name asked for.
struct HelpFolders {
    QStringList paths;  // [0] just below the base, last = the start folder
    QStringList names;  // the folder names below the base, in the same order
};

HelpFolders helpFolders(const QString& base, const QStringList& names)
{
    HelpFolders folders;
    QString current = base;
    bool exists = true;
    for (const QString& name : names) {
        const QString found = exists ? entryIgnoringCase(current, name, true) : QString();
        exists = !found.isEmpty();
        current = exists ? found : current + "/" + name;
        folders.paths.append(current);
        folders.names.append(QFileInfo(current).fileName());
    }
    return folders;
}

struct FoundFile {
    QString path;
    int level = -1;  // index of the folder in HelpFolders
};

// The file in the start folder, else in the folders above it, never above the one just below the
// base.
FoundFile searchUpwards(const HelpFolders& folders, const QString& fileName)
{
    int searched = 0;
    for (int level = static_cast<int>(folders.paths.size()) - 1; level >= 0 && searched < kMaxSearchFolders; --level) {
        ++searched;
        const QString found = entryIgnoringCase(folders.paths[level], fileName, false);
        if (!found.isEmpty())
            return {found, level};
    }
    return {};
}

// The way from the folder at the level down to the start folder: "." or "./a/b".
QString relativePath(const HelpFolders& folders, int level)
{
    QString path = ".";
    for (int i = level + 1; i < folders.names.size(); ++i)
        path += "/" + folders.names[i];
    return path;
}

QByteArray encoded(const GwString& value)
{
    return QUrl::toPercentEncoding(GwToQString(value), "/");
}

QByteArray fileAddress(const QString& path)
{
    return "file://" + QUrl::toPercentEncoding(path, "/");
}

// A topic names a page: anything that could lead elsewhere counts as no page.
bool isPlainTopic(const GwString& topic)
{
    return platform::isPlainName(topic.str()) && !topic.startsWith(".");
}

// The program of a browser command: what a quoted path holds, else the text up to the first blank
// (arguments behind the program are dropped).
GwString programOf(const GwString& command)
{
    GwString text = command;
    while (text.startsWith(" "))
        text = text.mid(1);
    if (text.startsWith("\"")) {
        const int close = text.find('"', 1);
        return close < 0 ? text.mid(1) : text.subString(1, close - 1);
    }
    const int blank = text.find(' ');
    return blank < 0 ? text : text.left(blank);
}

GwString helpBaseFolder()
{
    const GwString base = gb_InitMgr->data_dir();
    return base.isEmpty() ? GwString::fromQString(QDir::currentPath()) : base;
}

}  // namespace

int HelpManager::BuildHelpSubDir(const GwString& subDir, const GwString& device)
{
    m_sDevice = device;
    m_sHelpSubDir = subDir.isEmpty() ? GwString(kDefaultSubDir) : subDir;
    return 0;
}

int HelpManager::ContextHelp(const GwString& topic)
{
    CreateAndOpenURL(topic);
    return 1;
}

int HelpManager::ContextHelp(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    CreateAndOpenURL(ud.text());
    return 0;
}

int HelpManager::ContextHelp(EwCtrlVw* ctrlVw)
{
    if (!ctrlVw)
        return 1;
    for (GwCore* w = ctrlVw->control(); w; w = w->parent()) {
        if (w->has_callback(GwCB_HELP)) {
            w->lookup_callback(GwCB_HELP).call(w, nullptr);
            break;
        }
    }
    return 1;
}

int HelpManager::QuickHelp(EwCtrlVw* ctrlVw)
{
    GwCore* widget = ctrlVw ? ctrlVw->control() : nullptr;
    if (!widget)
        return 1;
    const GwString tip = widget->tip();
    int width = 0;
    int height = 0;
    widget->text_extent(tip, &width, &height);
    int x = 0;
    int y = 0;
    widget->translate_to_screen(&x, &y);

    // One quick-info window at a time: the last one goes with its old parent.
    gw_def_mgr()->free(kQuickInfoDialog);
    GwCore* dialog = gw_def_mgr()->load(kQuickInfoDialog, widget);
    if (!dialog)
        return 1;
    const int boxWidth = width + kQuickInfoExtraWidth;
    const int labelHeight = height + kQuickInfoExtraHeight;
    if (GwCore* container = dialog->child(kQuickInfoContainer))
        container->set_rectangle({0, 0, boxWidth, labelHeight + kQuickInfoButtonHeight});
    if (GwCore* label = dialog->child(kQuickInfoLabel)) {
        label->set_rectangle({0, 0, boxWidth, labelHeight});
        label->set_text(tip);
    }
    if (GwCore* button = dialog->child(kQuickInfoButton))
        button->set_rectangle({0, labelHeight, boxWidth, kQuickInfoButtonHeight});
    // The window itself takes the size of what it holds, or the tip would be cut off.
    dialog->resize(boxWidth, labelHeight + kQuickInfoButtonHeight);
    dialog->move(x, y);
    dialog->show();
    return 1;
}

int HelpManager::SetBrowser(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    const GwString browser = FindBrowser();
    if (!browser.isEmpty())
        gb_InitMgr->set_browser(browser);
    return 0;
}

GwString HelpManager::FindBrowser()
{
    CFileSelector selector(scriptfile::kFileSelectorDialog, ErrorHandler::AppFrm(), 0);
    selector.SetFilter(kBrowserFilter);
    selector.set_title(ErrorHandler::warning(kWarnChooseBrowser));
    if (selector.Go(kBrowserFolder) != scriptfile::kSelectorAccepted)
        return {};
    const GwString name = selector.GetFilename();
    const QFileInfo program(GwToQString(name));
    if (name.isEmpty() || !program.isFile() || !program.isExecutable())
        return {};
    return name.contains(" ") ? "\"" + name + "\"" : name;
}

HelpManager::Page HelpManager::FindPage(const GwString& topicText)
{
    GwString language = gb_InitMgr->get_language();
    const int lineEnd = topicText.find('\n');
    GwString firstLine = lineEnd < 0 ? topicText : topicText.left(lineEnd);
    if (firstLine.endsWith("\r"))
        firstLine.truncate(firstLine.length() - 1);  // a resource written with CR LF
    const bool withParameters = !firstLine.isEmpty();
    const GwString topic = withParameters ? firstLine : GwString(kIndexTopic);

    const QString base = GwToQString(helpBaseFolder());
    const HelpFolders folders = helpFolders(base, subFolderNames(m_sHelpSubDir));

    Page page;
    const GwString languagePage = topic + "_" + language + kPageExtension;
    FoundFile found;
    if (isPlainTopic(topic)) {
        found = searchUpwards(folders, GwToQString(languagePage));
        if (found.path.isEmpty()) {
            found = searchUpwards(folders, GwToQString(topic + "_" + kNeutralLanguage + kPageExtension));
            language = kNeutralLanguage;
        }
    }
    page.found = !found.path.isEmpty();
    if (!page.found) {
        page.missingPage = languagePage;
        // The start folder's index, else the top help folder's.
        const QString index = QString(kIndexTopic) + "_" + kNeutralLanguage + kPageExtension;
        for (int level : {static_cast<int>(folders.paths.size()) - 1, 0}) {
            if (level < 0 || level >= folders.paths.size() || !found.path.isEmpty())
                continue;
            const QString path = entryIgnoringCase(folders.paths[level], index, false);
            if (!path.isEmpty())
                found = {path, level};
        }
        if (found.path.isEmpty())
            return page;
    }
    page.file = GwString::fromQString(found.path);
    QByteArray address = fileAddress(found.path);
    if (page.found && withParameters) {
        address += "?Topic=" + encoded(topic) + "?RelPath=" +
                   QUrl::toPercentEncoding(relativePath(folders, found.level), "/") + "?Dev=" + encoded(m_sDevice) +
                   "?Lang=" + encoded(language);
    }
    page.address = GwString(address.toStdString());
    return page;
}

void HelpManager::CreateAndOpenURL(const GwString& topic)
{
    GwString browser = gb_InitMgr->get_browser();
    if (browser.isEmpty())
        browser = ErrorHandler::GetWebBrowser();
    if (browser.isEmpty())
        browser = FindBrowser();
    const GwString command = browser;  // as the setting or the desktop names it
    browser = programOf(browser);

    const Page page = FindPage(topic);
    if (!page.found)
        ErrorHandler::show_error(kNotFoundBefore + page.missingPage + kNotFoundAfter);
    if (page.address.isEmpty())
        return;
    const QByteArray program = QFile::encodeName(GwToQString(browser));
    // The user learns which page did not open and which setting names the browser.
    const GwString shownPage = "\"" + page.file + "\"";
    const GwString shownBrowser = command.isEmpty()           ? GwString("(none)")
                                  : command.startsWith("\"") ? command
                                                             : "\"" + command + "\"";
    auto report = [shownPage, shownBrowser] {
        ErrorHandler::show_error(
            ErrorHandler::GetStr(kErrBrowserNotStarted, core::kSectionErrors, shownPage, shownBrowser));
    };
    const platform::PolledStart start = platform::startPolled(program.toStdString(), {page.address.str()});
    if (!start.started()) {
        report();
        return;
    }
    HelpBrowserWatch::Watch(start.pid, report);
}
