/*
 * Wraps the kit's file selector so that a default extension follows the filter text and the chosen
 * filter entry, and so that saving can ask before an existing file is replaced. SetFilter,
 * SetDefaultFilter and on_filter_change all feed m_sDefExt, which GetFilename appends in save
 * mode. on_ok sets m_nResult, and Go runs the dialog again while that result asks for it.
 */
#include "views/CFileSelector.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/TextFunctions.h"
#include "views/ScriptFileConstants.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace scriptfile;

// The extension written as "(*.ext)" in the text, from its "."; empty without one.
GwString extension_in(const GwString& text)
{
    // Only the first "(*" of the text counts, and the end position is inclusive: in "Scripts
    // (*.cgw)" the "(*" is at 8 and ")" at 14, giving positions 10 to 13, ".cgw". The text "(*)"
    // gives nothing.
    const int open = text.find(GwString("(*"));
    if (open < 0)
        return {};
    const int close = text.find(')', open);
    if (close < 0 || close <= open + 2)
        return {};
    return text.subString(open + 2, close - 1);
}

}  // namespace

CFileSelector::CFileSelector(const GwString& dialogName, GwCore* parent, int mode)
    : GwFileSelectorControl(dialogName, parent), m_nResult(kSelectorInitial), m_nMode(mode)
{
    SetFilter(kScriptFilter);
    if (mode == 0) {
        set_title(ErrorHandler::GetStr(msg::kOpenTitle, core::kSectionSetupInfos));
        set_must_exist(true);
    } else {
        set_title(ErrorHandler::GetStr(msg::kSaveTitle, core::kSectionSetupInfos));
        set_must_exist(false);
        set_ok_label(ErrorHandler::warning(msg::kSaveButton));
    }
}

CFileSelector::~CFileSelector() = default;

void CFileSelector::SetFilter(const GwString& filter)
{
    m_sFilter = filter;
    set_filter(filter);
    // A filter without "(*." and ")" leaves the previous default extension in place.
    if (filter.contains("(*.") && filter.contains(")"))
        m_sDefExt = extension_in(filter);
}

void CFileSelector::SetDefaultFilter(int entry)
{
    set_default_filter(entry);
    // Runs after set_default_filter so that the default extension matches the entry now chosen.
    UpdateFilter();
}

void CFileSelector::UpdateFilter()
{
    const GwString extension = extension_in(filter_text(filter_entry()));
    // An entry whose pattern does not start with "." keeps the extension of the entry before it.
    if (extension.startsWith("."))
        m_sDefExt = extension;
}

int CFileSelector::Go(const GwString& folder)
{
    // A folder that does not exist falls back to the working directory; an empty folder is passed
    // on as it is.
    set_directory(!folder.isEmpty() && !QFileInfo::exists(folder.toQString()) ? GwString(".") : folder);
    // After a refused overwrite, on_ok leaves kSelectorShowAgain, so the dialog opens again until
    // a name is accepted or run() returns false.
    while (run() && m_nResult == kSelectorShowAgain) {
    }
    return m_nResult;
}

GwString CFileSelector::GetFilename() const
{
    const GwString& names = selection();
    // Several names are separated by '|', and only the last one is kept.
    GwString name = names.mid(names.findLast('|') + 1);
    // "All files" chosen: the name stands as typed.
    if (m_nMode != 0 && !name.isEmpty() && !m_sDefExt.isEmpty() && m_sDefExt != kAnyExtension)
        FileAppendExtension(name, m_sDefExt);
    return name;
}

void CFileSelector::on_ok()
{
    if (m_nMode != 0 && m_bCheckOverwrite) {
        const GwString name = GetFilename();
        QFile existing(name.toQString());
        // A file that opens for reading counts as existing. Refusing to overwrite leaves
        // kSelectorShowAgain for Go.
        if (!name.isEmpty() && existing.open(QIODevice::ReadOnly)) {
            existing.close();
            const int answer = ErrorHandler::Question(ErrorHandler::error_msg(msg::kOverwriteTitle),
                                                      ErrorHandler::warning(msg::kOverwriteQuestion, 1) + name,
                                                      kQuestionButtons);
            m_nResult = answer == kAnswerYes ? kSelectorAccepted : kSelectorShowAgain;
            return;
        }
    }
    m_nResult = kSelectorAccepted;
}
