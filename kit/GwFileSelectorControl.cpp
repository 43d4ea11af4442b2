/*
 * Runs a file chooser and reports the user's steps through hooks. In test mode, run takes a
 * scripted answer; otherwise it opens a Qt dialog. Both paths end either in choose and on_ok or in
 * on_cancel. The filter is one text of description and pattern pairs separated by bars, and filter
 * entries count from 1.
 */
#include "kit/GwFileSelectorControl.h"

#include "kit/GwCore.h"
#include "kit/GwQt.h"
#include "kit/GwTest.h"

#include <QFileDialog>

namespace {

// "desc|pat|desc|pat" as Qt's name filters; Windows pattern lists use ";".
QStringList qtFilters(const GwString& filter)
{
    const QStringList parts = GwToQString(filter).split(QLatin1Char('|'));
    QStringList result;
    // Parts pair as description then patterns, and a trailing lone description is dropped;
    // "Text|*.txt;*.log" gives "Text (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

}  // namespace

GwFileSelectorControl::GwFileSelectorControl(const GwString& dialogName, GwCore* parent)
    : m_sDialogName(dialogName), m_pParent(parent)
{
}

GwFileSelectorControl::~GwFileSelectorControl() = default;

GwString GwFileSelectorControl::filter_text(int entry) const
{
    const QStringList parts = GwToQString(m_sFilter).split(QLatin1Char('|'));
    // Entry 1 is the description at part 0 and entry 2 the one at part 2; an entry of 0 or below,
    // or past the list, gives an empty text.
    const int index = 2 * (entry - 1);
    return entry >= 1 && index < parts.size() ? GwFromQString(parts[index]) : GwString();
}

void GwFileSelectorControl::choose(const GwString& selection, int filterEntry)
{
    m_sSelection = selection;
    on_selection_change();
    // An entry of 0 or below keeps the current one, and the filter hook fires only on a real
    // change.
    if (filterEntry > 0 && filterEntry != m_nFilterEntry) {
        m_nFilterEntry = filterEntry;
        on_filter_change();
    }
}

bool GwFileSelectorControl::run()
{
    if (GwTest::enabled()) {
        GwTest::FileChoice answer = GwTest::on_file_selector(m_sTitle, m_sFilter, m_sDirectory);
        if (!answer.accepted) {
            on_cancel();
            return false;
        }
        choose(answer.selection, answer.filterEntry);
        on_ok();
        return true;
    }
    return run_dialog();
}

GwBitmapSelectorControl::GwBitmapSelectorControl(const GwString& dialogName, GwCore* parent)
    : GwFileSelectorControl(dialogName, parent)
{
    set_filter("Bitmap files(*.bmp)|*.bmp|All files(*.*)|*");
    set_must_exist(true);
}

GwString GwBitmapSelectorControl::file() const
{
    const GwString& names = selection();
    // The name after the last bar; a selection without a bar is returned whole.
    const int bar = names.findLast('|');
    return bar < 0 ? names : names.mid(bar + 1);
}

bool GwFileSelectorControl::run_dialog()
{
    QFileDialog dialog(m_pParent ? m_pParent->widget() : nullptr, GwToQString(m_sTitle), GwToQString(m_sDirectory));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = qtFilters(m_sFilter);
    dialog.setNameFilters(filters);
    // Patterns match whatever the case of the name ("*.rtf" lists "REPORT.RTF"), as users of
    // files that come from other systems expect.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // Only an entry inside the filter list is preselected; otherwise the dialog keeps its own
    // choice.
    if (m_nFilterEntry >= 1 && m_nFilterEntry <= filters.size())
        dialog.selectNameFilter(filters[m_nFilterEntry - 1]);
    // Must-exist gives an open dialog for an existing file; otherwise a save dialog that accepts
    // any name.
    dialog.setFileMode(m_bMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(m_bMustExist ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The kit's save dialog leaves the overwrite question to its users.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!m_sOkLabel.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, GwToQString(m_sOkLabel));
    // The user's steps reach the hooks while the dialog is open.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [this](const QString& dir) {
        m_sDirectory = GwFromQString(dir);
        on_directory_change();
    });
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [this, &filters](const QString& filter) {
        // indexOf gives -1 for a filter not in the list, so the entry is 0 and is ignored.
        const int entry = static_cast<int>(filters.indexOf(filter)) + 1;
        if (entry > 0 && entry != m_nFilterEntry) {
            m_nFilterEntry = entry;
            on_filter_change();
        }
    });
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [this](const QString& path) {
        m_sSelection = GwFromQString(path);
        on_selection_change();
    });
    if (dialog.exec() != QDialog::Accepted) {
        on_cancel();
        return false;
    }
    m_sDirectory = GwFromQString(dialog.directory().absolutePath());
    // Several chosen files are joined with bars; a chosen filter not in the list gives entry 0,
    // which choose ignores.
    choose(GwFromQString(dialog.selectedFiles().join(QLatin1Char('|'))),
        static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    on_ok();
    return true;
}
