/*
 * Binds the result-output page's widgets and keeps two packed device values, "ROI" and "EXI", in
 * step with groups of bit toggles. Reading spreads each value's bits over its toggles and notes
 * what the toggles then give. Storing packs the toggles again and writes a value only when that
 * packing differs from the note. After each reading, and on each selection through OnSelect,
 * EnableGroups scans every bound control's text for output-function words and enables or disables
 * the setting containers listed in kGroupRules.
 */
#include "pages/OutputPages.h"

#include "core/EwRepository.h"
#include "platform/HexDigit.h"
#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwToggle.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// The models whose dialog holds "ROf" for another model.
constexpr std::array<const char*, 4> kModelsWithoutROf = {"MPT172", "MPT174", "MPT172-3L", "MPT174-3L"};

// "EXI" holds eight outputs, one bit each.
constexpr int kExternalOutputs = 8;

// Words of the output-function texts in both languages ("TAKT" is the German trigger, "BLITZ"
// the German flash), searched as plain substrings of the upper-case values.
enum Word { Lim, Trend, Ref, Bar, Trig, Takt, Diagn, Flash, Blitz, WordCount };
// Indexed by Word, so the texts must stay in the enum's order; WordCount fixes the array's size.
constexpr std::array<const char*, WordCount> kWords = {"LIM", "TREND", "REF", "BAR", "TRIG",
                                                       "TAKT", "DIAGN", "FLASH", "BLITZ"};

struct GroupRule {
    const char* container;
    std::initializer_list<Word> words;  // any of them enables the container
};
// Containers may share words: one "TREND" anywhere on the page enables the first four rows at
// once. A container none of whose words is found is disabled.
const GroupRule kGroupRules[] = {
    {"ID_LIMIT", {Lim, Trend}},
    {"ID_MULTIREAD_LIMIT", {Lim, Trend}},
    {"ID_REFERENCE", {Ref, Trend}},
    {"ID_NO_READ", {Lim, Trend, Ref}},
    {"ID_DEBOUNCE", {Bar}},
    {"ID_READ_TRIG", {Trig, Takt}},
    {"ID_DIAGNOSTICS", {Diagn}},
    {"ID_EXT_FLASH", {Flash, Blitz}},
};

// k runs from 1 to 8, giving "EXI1".."EXI8"; "EXI1" carries bit 0 of the value.
GwString ExternalToggleName(int k)
{
    return GwString::format("EXI%d", k);
}

// The hexadecimal number of the text; false for text that is none (a stray character anywhere).
bool ParseHex(const GwString& text, unsigned* number)
{
    // At most eight hex digits, that is 32 bits, are accepted.
    if (text.isEmpty() || text.length() > 8)
        return false;
    unsigned v = 0;
    for (int i = 0; i < text.length(); ++i) {
        const int digit = platform::HexDigitValue(text[i]);
        if (digit < 0)
            return false;
        // Most significant digit first: "1f" gives 1*16 + 15 = 31.
        v = v * 16 + static_cast<unsigned>(digit);
    }
    *number = v;
    return true;
}

}  // namespace

OutputDlgMgr::OutputDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwToggle>("EXX");
    Bind<EwComboBox>("EXR");
    Bind<EwToggle>("EXS");
    Bind<EwScaledCtrlVw>("EXT", 10);
    BindEach<EwComboBox>({"EXA", "EXB", "EXC", "EXD", "EXE", "EXF", "EXG", "EXH", "EXU"});
    Bind<EwToggle>("EXV");
    BindEach<EwCtrlVw>({"EXL", "EXO"});
    BindEach<EwComboBox>({"EXM", "EXP"});
    BindEach<EwToggle>({"EXN", "EXQ"});
    BindEach<EwComboBox>({"ROA", "ROB", "ROC", "ROD", "ROE"});
    BindEach<EwScaledCtrlVw>({"ROTA", "ROTB", "ROTC"}, 10);
    // The three "ROI" bit toggles are wrapped only when the dialog has them, and are kept in
    // members instead of going through Bind, so only ReadBitToggles and StoreBitToggles move
    // values between them and the repository.
    for (auto [name, field] : {std::pair{"ROI0", &m_pROI0}, {"ROI1", &m_pROI1}, {"ROI2", &m_pROI2}})
        if (GwCore* toggle = child(name))
            *field = std::make_unique<EwToggle>(toggle);
    BindEach<EwToggle>({"ROW", "ROY", "ROZ"});
    // The family file may build "ROX" (and "ROV" below) as a toggle or as another widget; the view
    // type follows the class actually found.
    if (WidgetIs("ROX", GwTOGGLEBUTTON_CLASS))
        Bind<EwToggle>("ROX");
    else
        Bind<EwCtrlVw>("ROX");
    BindEach<EwCtrlVw>({"ROL", "ROO"});
    BindEach<EwComboBox>({"ROM", "ROP"});
    BindEach<EwToggle>({"RON", "ROQ"});
    BindEach<EwScaledCtrlVw>({"ROT", "ROU"}, 10);
    Bind<EwComboBox>("ROG");
    Bind<EwRadioCont>("ROR");
    Bind<EwToggle>("ROS");
    BindMillimetres("ROI");
    BindMillimetres("ROJ");
    if (WidgetIs("ROV", GwTOGGLEBUTTON_CLASS))
        Bind<EwToggle>("ROV");
    else
        Bind<EwComboBox>("ROV");
    Bind<EwSpinButton>("ROK");
    BindEach<EwCtrlVw>({"ROa", "ROb", "ROc"});
    BindEach<EwComboBox>({"ROm", "ROp", "ROq"});
    BindEach<EwCtrlVw>({"ROr", "ROs", "ROt", "ROu", "ROv", "ROw", "ROx", "ROy", "ROz", "ROe", "ROf", "ROg"});
    const GwString model = DeviceName();
    // For the listed models "ROf" stays bound but is hidden.
    if (std::any_of(kModelsWithoutROf.begin(), kModelsWithoutROf.end(), [&](const char* m) { return model == m; }))
        ShowChild("ROf", 0);
    BindMillimetres("ROH");
    Bind<EwRadioCont>("ROF");
    AddItems(repository);
}

OutputDlgMgr::~OutputDlgMgr() = default;

bool OutputDlgMgr::lesen()
{
    // Both readings run even when the first fails; ok only carries the failure. EnableGroups
    // follows, so the containers match the values just read.
    bool ok = ReadBitToggles();
    if (!GwView::lesen())
        ok = false;
    EnableGroups();
    return ok;
}

bool OutputDlgMgr::ReadBitToggles()
{
    bool ok = true;
    // Bit i of the decimal "ROI" goes to toggle ROIi: 5 (binary 101) turns ROI0 and ROI2 on and
    // ROI1 off.
    if (child("ROI0") && m_pRepository) {
        const int n = m_pRepository->value("ROI", false).toInt();
        const std::array<EwToggle*, 3> bits = {m_pROI0.get(), m_pROI1.get(), m_pROI2.get()};
        for (int i = 0; i < 3; ++i)
            if (bits[i])
                bits[i]->set_value(GwString::number((n >> i) & 1));
    }
    if (child("EXI1") && m_pRepository) {
        unsigned v = 0;
        // An empty value, or one that is no hexadecimal number, leaves the toggles as they are.
        if (ParseHex(m_pRepository->value("EXI", false), &v)) {
            // v shifts right once per toggle, so bit 0 reaches EXI1 and bit 7 reaches EXI8: "A5"
            // (10100101) turns on EXI1, EXI3, EXI6 and EXI8.
            for (int k = 1; k <= kExternalOutputs; ++k, v >>= 1)
                if (GwCore* toggle = child(ExternalToggleName(k).c_str()))
                    ok = toggle->set_value(static_cast<int>(v & 1)) && ok;
        }
    }
    // The marks are taken from the toggles after setting them, not from the repository text, so
    // StoreBitToggles compares like with like.
    m_nInputsAtRead = InputBits();
    m_nExternalAtRead = ExternalBits();
    return ok;
}

std::optional<int> OutputDlgMgr::InputBits() const
{
    if (!child("ROI0"))
        return std::nullopt;
    const std::array<EwToggle*, 3> bits = {m_pROI0.get(), m_pROI1.get(), m_pROI2.get()};
    int n = 0;
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        // A toggle without a control adds nothing; when none has one the result is empty and
        // StoreBitToggles writes nothing for "ROI".
        if (bits[i] && bits[i]->control()) {
            any = true;
            n |= (bits[i]->control()->value() ? 1 : 0) << i;
        }
    }
    return any ? std::optional<int>(n) : std::nullopt;
}

std::optional<unsigned> OutputDlgMgr::ExternalBits() const
{
    if (!child("EXI1"))
        return std::nullopt;
    unsigned v = 0;
    // Walks from EXI8 down, shifting before each OR, so EXI1 ends in bit 0 as ReadBitToggles
    // placed it: only EXI1 and EXI8 on gives 0x81. A missing toggle counts as 0.
    for (int k = kExternalOutputs; k >= 1; --k) {
        v <<= 1;
        if (GwCore* toggle = child(ExternalToggleName(k).c_str()))
            v |= toggle->value() ? 1u : 0u;
    }
    return v;
}

bool OutputDlgMgr::speichern()
{
    // The toggles are stored before the bound views; a failure of either makes the result false
    // without skipping the other.
    bool ok = StoreBitToggles();
    if (!GwView::speichern())
        ok = false;
    return ok;
}

bool OutputDlgMgr::StoreBitToggles()
{
    // Without a repository there is nothing to write, and storing counts as successful.
    if (!m_pRepository)
        return true;
    bool ok = true;
    // A field whose toggles give what they gave after the reading (or the last write) keeps the
    // repository's text; what was written becomes the mark, so toggling back writes again.
    if (const std::optional<int> inputs = InputBits(); inputs && inputs != m_nInputsAtRead) {
        // Two decimal digits: 5 is written as "05". The mark moves only on success, so a failed
        // write is tried again on the next store.
        ok = m_pRepository->set_value("ROI", GwString::format("%02d", *inputs), false);
        if (ok)
            m_nInputsAtRead = inputs;
    }
    if (const std::optional<unsigned> external = ExternalBits(); external && external != m_nExternalAtRead) {
        // Two upper-case hex digits at least: 0x81 becomes "81", 0x05 becomes "05".
        if (m_pRepository->set_value("EXI", GwString::format("%02X", *external), false))
            m_nExternalAtRead = external;
        else
            ok = false;
    }
    return ok;
}

void OutputDlgMgr::EnableGroups()
{
    // Without a dialog there are no containers to switch.
    if (!dialog())
        return;
    std::array<bool, WordCount> found{};
    for (int i = 0; i < m_aCtrlVw.size(); ++i) {
        // Upper-casing makes the search ignore case: a value "Trend" matches "TREND".
        const GwString text = m_aCtrlVw.at(i)->value().upper();
        for (int w = 0; w < WordCount; ++w)
            found[w] = found[w] || text.contains(kWords[w]);
    }
    for (const GroupRule& rule : kGroupRules) {
        GwCore* container = child(rule.container);
        if (!container)
            continue;
        const bool on = std::any_of(rule.words.begin(), rule.words.end(), [&](Word w) { return found[w]; });
        container->set_enabled(on);
    }
}

int OutputDlgMgr::OnSelect(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    EnableGroups();
    return 1;
}

CExtDataStringDlgMgr::CExtDataStringDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("EDV");
    BindEach<EwCtrlVw>({"EDL", "EDF"});
    Bind<EwRadioCont>("EDA");
    Bind<EwCtrlVw>("EDE");
    AddItems(repository);
}

CExtDataStringDlgMgr::~CExtDataStringDlgMgr() = default;

CQLMDataStringDlgMgr::CQLMDataStringDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwCtrlVw>({"EDS", "EDR"});
    AddItems(repository);
}

CQLMDataStringDlgMgr::~CQLMDataStringDlgMgr() = default;
