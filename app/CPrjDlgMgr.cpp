/*
 * Runs the member dialog on copies of the project's three index-paired lists (keys, files, types),
 * plus the candidate keys and labels that SetCandidates supplies. OnShow sorts each candidate into
 * the member list or the free list by looking its key up among the copied keys. OnAddDevice and
 * OnDelDevice move a label between the two lists, and append to or empty the paired entries. Added
 * keys are recorded in m_aAddedKeys. OnQuit stores both base-file fields in the init manager and
 * answers OK. Entries are emptied, never erased, so the pairing by index holds throughout.
 */
#include "app/CPrjDlgMgr.h"

#include "app/AppConstants.h"
#include "app/CDeviceDoc.h"
#include "app/ProjectConstants.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "views/CFileSelector.h"

#include <QFileInfo>

using namespace project;

namespace {

// OnAddDevice tags the base-file popup's first child with one of these ids. OnChooseBaseFile fills
// the controller field only when the firing widget carries the controller id; any other widget
// fills the scanner field.
constexpr const char* kControllerId = "CONTROLLER";
constexpr const char* kScannerId = "SCANNER";

// Removed entries stay in place, empty: the lists keep their pairing by index.
void emptyEntriesEqualTo(std::vector<GwString>& list, const GwString& key)
{
    // Example: list {"03","","03"} with key "03" becomes {"","",""}. An empty key matches nothing,
    // because empty entries are skipped.
    for (GwString& entry : list)
        if (!entry.isEmpty() && entry == key)
            entry.clear();
}

}  // namespace

CPrjDlgMgr::CPrjDlgMgr(const char* dialogName, GwCore* parent, const std::vector<GwString>& keys,
                       const std::vector<GwString>& files, const std::vector<GwString>& types, CDeviceDoc* document)
    : GwView(dialogName, parent, nullptr, document), m_aKeys(keys), m_aFiles(files), m_aTypes(types),
      m_pcoDocument(document)
{
    m_pcoMembers = child("ID_IS");
    m_pcoFree = child("ID_ISNOT");
    m_pcoControllerBase = child("ID_BASE_FILE_CONTROLLER");
    m_pcoScannerBase = child("ID_BASE_FILE_SCANNER");
    // Files and types pair with the keys by index, also where a list came shorter.
    m_aFiles.resize(m_aKeys.size());
    m_aTypes.resize(m_aKeys.size());
}

CPrjDlgMgr::~CPrjDlgMgr() = default;

void CPrjDlgMgr::SetCandidates(const std::vector<GwString>& keys, const std::vector<GwString>& labels)
{
    m_aCandidateKeys = keys;
    m_aCandidateLabels = labels;
    // Labels are padded or cut to the key count, so OnShow and KeyOfLabel can index both lists
    // with one index.
    m_aCandidateLabels.resize(m_aCandidateKeys.size());
}

// The first matching label wins. A label that is not among the candidates yields an empty key.
GwString CPrjDlgMgr::KeyOfLabel(const GwString& label) const
{
    for (size_t i = 0; i < m_aCandidateLabels.size(); ++i)
        if (m_aCandidateLabels[i] == label)
            return m_aCandidateKeys[i];
    return GwString();
}

bool CPrjDlgMgr::IsControllerLabel(const GwString& label) const
{
    // The kind is decided by the label containing the localized controller text, not by the key.
    return label.contains(ErrorHandler::GetStr(msg::kControllerLabel, "SetupInfos"));
}

int CPrjDlgMgr::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // The base fields are refilled from the init manager on every show.
    if (m_pcoControllerBase)
        m_pcoControllerBase->set_text(gb_InitMgr->GetBaseFileController());
    if (m_pcoScannerBase)
        m_pcoScannerBase->set_text(gb_InitMgr->GetBaseFileScanner());
    if (!m_pcoMembers || !m_pcoFree)
        return 1;
    m_pcoMembers->delete_all_items();
    m_pcoFree->delete_all_items();
    // Example: candidate "05" with copied keys {"","05"} finds member 1. The members list then
    // gets "<label>|<types[1]>", the label and the type joined by "|". An unmatched candidate
    // lists its bare label as free.
    for (size_t c = 0; c < m_aCandidateKeys.size(); ++c) {
        int member = -1;
        for (size_t i = 0; i < m_aKeys.size() && member < 0; ++i)
            if (!m_aKeys[i].isEmpty() && m_aKeys[i] == m_aCandidateKeys[c])
                member = static_cast<int>(i);
        if (member >= 0)
            m_pcoMembers->add_item(m_aCandidateLabels[c] + "|" + m_aTypes[static_cast<size_t>(member)]);
        else
            m_pcoFree->add_item(m_aCandidateLabels[c]);
    }
    return 1;
}

int CPrjDlgMgr::OnQuit(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // Every quit through this handler stores both base fields and answers OK. The edited lists
    // stay in the object for the caller to read through the getters.
    if (m_pcoControllerBase)
        gb_InitMgr->SetBaseFileController(m_pcoControllerBase->text());
    if (m_pcoScannerBase)
        gb_InitMgr->SetBaseFileScanner(m_pcoScannerBase->text());
    if (GwCore* window = dialog()) {
        window->set_result(app::kAnswerOk);
        window->hide();
    }
    return 1;
}

int CPrjDlgMgr::OnAddDevice(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // With nothing selected in the free list, or a list missing, the handler does nothing.
    const int row = m_pcoFree ? m_pcoFree->selected_item() : -1;
    if (row < 0 || !m_pcoMembers)
        return 1;
    const GwString label = m_pcoFree->item_text(row);
    const bool controller = IsControllerLabel(label);
    GwCore* field = controller ? m_pcoControllerBase : m_pcoScannerBase;
    if (!field)
        return 1;
    // With no base file for the candidate's kind, a popup lets the user pick one. The field is
    // read again after the popup closes.
    if (field->text().isEmpty()) {
        if (GwCore* popup = gw_def_mgr()->load(kBaseFilePopup, w ? w : dialog())) {
            if (GwCore* entry = popup->first_child())
                entry->set_id(controller ? kControllerId : kScannerId);
            popup->run_popup();
            gw_def_mgr()->free(kBaseFilePopup);
        }
    }
    const GwString base = field->text();
    GwString type;
    // With no base file, no document, or a header ReadScriptHeader cannot read (a result of 0 or
    // less), nothing is added and the candidate stays free.
    if (base.isEmpty() || !m_pcoDocument || m_pcoDocument->ReadScriptHeader(base, type) <= 0)
        return 1;
    const bool controllerScript = type == kControllerType;
    // A controller candidate needs a base script whose type is kControllerType, and any other
    // candidate needs a different type. A mismatch shows an error and changes nothing.
    if (controller != controllerScript) {
        ErrorHandler::show_error(
            ErrorHandler::GetStr(controller ? msg::kControllerBaseWrong : msg::kScannerBaseWrong, "SetupInfos"));
        return 1;
    }
    m_pcoMembers->add_item(label + "|" + type);
    m_pcoFree->delete_item(row);
    const GwString key = KeyOfLabel(label);
    m_aKeys.push_back(key);
    // The new entry holds the base script's absolute path. The project's EditMembers copies that
    // file to the member's own script for every key in m_aAddedKeys.
    m_aFiles.push_back(GwFromQString(QFileInfo(GwToQString(base)).absoluteFilePath()));
    m_aTypes.push_back(type);
    m_aAddedKeys.push_back(key);
    return 1;
}

int CPrjDlgMgr::OnDelDevice(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    const int row = m_pcoMembers ? m_pcoMembers->selected_item() : -1;
    if (row < 0 || !m_pcoFree)
        return 1;
    // Column 0 holds the label without the type that OnShow and OnAddDevice append.
    const GwString label = m_pcoMembers->item_text(row, 0);
    m_pcoFree->add_item(label);
    m_pcoMembers->delete_item(row);
    const GwString key = KeyOfLabel(label);
    // A label with no candidate key only moves between the lists; the paired lists stay as they
    // are.
    if (key.isEmpty())
        return 1;
    // Every entry with this key is emptied in place. Removing the key from the added keys means an
    // add followed by a delete in one session leaves nothing for the project to copy.
    for (size_t i = 0; i < m_aKeys.size(); ++i)
        if (m_aKeys[i] == key) {
            m_aKeys[i].clear();
            m_aFiles[i].clear();
            m_aTypes[i].clear();
        }
    emptyEntriesEqualTo(m_aAddedKeys, key);
    return 1;
}

int CPrjDlgMgr::OnChooseBaseFile(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    GwCore* field = w && w->id() == kControllerId ? m_pcoControllerBase : m_pcoScannerBase;
    if (!field)
        return 1;
    const QFileInfo current(GwToQString(field->text()));
    // The selector starts in the current file's folder. An empty field passes an empty folder.
    const GwString folder = field->text().isEmpty() ? GwString() : GwFromQString(current.absolutePath());
    CFileSelector selector(kFileSelector, dialog(), 0);
    selector.SetFilter("Scripts (*.scl)|*.scl");
    selector.set_title(ErrorHandler::GetStr(msg::kBaseFileTitle, "SetupInfos"));
    // A cancelled selection leaves the field unchanged.
    if (selector.Go(folder) == app::kAnswerOk)
        field->set_text(selector.GetFilename());
    return 1;
}
