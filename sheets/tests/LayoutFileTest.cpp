/*
 * Checks the layout (.prf) file both ways. A file written by save_prf_file is read by Python's
 * configparser, and a configparser rewrite of it loads back. parse_layout_file is given single
 * texts to show which values it takes and which texts it refuses whole. The last test runs the
 * options view's start-up: it takes the user's saved default before the shipped one and, when
 * neither exists, asks whether to choose a file.
 */
#include "SheetsSupport.h"

#include "sheets/SheetConstants.h"

#include <QDir>

using sheettest::SheetTest;

namespace {

using LayoutFileTest = SheetTest;

// Prints the section count, the total key count, the section names in file order and three values.
// The ':' delimiter, case-kept keys and no interpolation make configparser read the file as
// written.
const char* const kReadBack = R"(
import configparser, sys
cp = configparser.ConfigParser(delimiters=(':',), interpolation=None)
cp.optionxform = str
cp.read(sys.argv[1], encoding='utf-8')
print(len(cp.sections()), sum(len(cp[s]) for s in cp.sections()))
print(','.join(cp.sections()))
print(cp['use_rectangle_metric']['mm_printer_modulewidth'], cp['foot']['foot_comment'], cp['layout']['codes_per_page'])
)";

// Reversed sections and keys, as another program might write them.
const char* const kReorder = R"(
import configparser, sys
cp = configparser.ConfigParser(delimiters=(':',), interpolation=None)
cp.optionxform = str
cp.read(sys.argv[1], encoding='utf-8')
out = configparser.ConfigParser(delimiters=(':',), interpolation=None)
out.optionxform = str
for s in reversed(cp.sections()):
    out.add_section(s)
    for k in reversed(list(cp[s])):
        out[s][k] = cp[s][k]
out['layout']['codes_per_page'] = '4'
out['head']['headline_x'] = '33'
with open(sys.argv[2], 'w', encoding='utf-8') as f:
    out.write(f)
)";

}  // namespace

TEST_F(LayoutFileTest, OurFileReadsInConfigparserAndItsReorderedFileReadsBack)
{
    // The module width is held in mm but written in hundredths, so 0.29 must read back as 29.
    sheet_settings.mm_printer_modulewidth = 0.29f;
    const GwString ours = TempPath("ours.prf");
    ASSERT_TRUE(save_prf_file(ours));
    int code = 0;
    const std::string out = scripttest::python(kReadBack, {ours.toQString()}, code);
    ASSERT_EQ(code, 0) << out;
    // The foot comment arrives as UTF-8 bytes, while the setting itself holds the single-byte text
    // checked at the end of this test; 7 is the default codes_per_page.
    EXPECT_EQ(out, "6 27\nhead,foot,norm_metric,use_rectangle_metric,layout,flags\n29 Fu\xC3\x9Fzeile aus Code-File 7\n");

    const GwString theirs = TempPath("theirs.prf");
    scripttest::python(kReorder, {ours.toQString(), theirs.toQString()}, code);
    ASSERT_EQ(code, 0);
    // Cleared so every checked value can only come from the reordered file.
    sheet_settings = ProfileSheetSettings{};
    // The reversed sections and keys still load, so values are looked up by section and key, not
    // by position.
    ASSERT_EQ(load_prf_file(theirs), 1);
    EXPECT_EQ(sheet_settings.codes_per_page, 4);
    EXPECT_EQ(sheet_settings.headline_x, 33);
    EXPECT_FLOAT_EQ(sheet_settings.mm_printer_modulewidth, 0.29f);
    EXPECT_EQ(sheet_settings.foot_comment, "Fu\xDFzeile aus Code-File");
}

TEST_F(LayoutFileTest, ValuesAreReadByKeyAndBadFilesChangeNothing)
{
    // Latin-1, keys in another order, an unknown key, missing keys keeping their values.
    ASSERT_EQ(load_prf_file(sheettest::sheetTestData("layout_latin1.prf")), 1);
    EXPECT_EQ(sheet_settings.foot_comment, "Fu\xDFzeile");
    EXPECT_EQ(sheet_settings.codes_per_page, 3);
    EXPECT_EQ(sheet_settings.barxleft_printer, 30);
    EXPECT_EQ(sheet_settings.u_r_m, 1);
    EXPECT_EQ(use_group_flag, 0);
    EXPECT_FLOAT_EQ(sheet_settings.mm_printer_modulewidth, 0.29f);
    EXPECT_EQ(sheet_settings.head_comment, "Kopfzeile aus Code-File");
    EXPECT_EQ(sheet_settings.barytop_printer, 64);

    const struct {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"UTF-8", "[foot]\nfoot_comment: Fu\xC3\x9Fzeile\n", true},
        {"a fraction of a hundredth", "[use_rectangle_metric]\nmm_printer_modulewidth: 20.5\n", true},
        {"long texts are cut", "[head]\nhead_comment: " + std::string(100, 'h') + "\n", true},
        {"no symbols a page", "[layout]\ncodes_per_page: 0\n", false},
        {"not a number", "[head]\nheadline_x: 2O\n", false},
        {"a module width that is no number", "[use_rectangle_metric]\nmm_printer_modulewidth: 0,2\n", false},
        {"a number out of range", "[layout]\nbarytop_printer: 99999999999\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileSheetSettings settings;
        // 77 appears in no case text, so it must survive every parse.
        settings.headline_y = 77;
        const bool read = parse_layout_file(QByteArray::fromStdString(c.text), settings);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(settings.headline_y, 77);  // missing keys keep their values
        if (!c.read) {
            // 7 is the default; a refused text leaves all settings as they were, even those it did
            // give.
            EXPECT_EQ(settings.codes_per_page, 7);  // nothing taken from a refused file
        }
    }
    ProfileSheetSettings settings;
    // The three accepted cases in one text: the UTF-8 text is stored in single-byte form, the
    // 100-character head comment is cut to kHeadCommentMax, and 20.5 hundredths become 0.205 mm.
    ASSERT_TRUE(parse_layout_file("[foot]\nfoot_comment: Fu\xC3\x9Fzeile\n[head]\nhead_comment: " +
                                      QByteArray(100, 'h') + "\n[use_rectangle_metric]\nmm_printer_modulewidth: 20.5",
                                  settings));
    EXPECT_EQ(settings.foot_comment, "Fu\xDFzeile");
    EXPECT_EQ(settings.head_comment.length(), kHeadCommentMax);
    EXPECT_FLOAT_EQ(settings.mm_printer_modulewidth, 0.205f);
    // A missing file gives 0.
    EXPECT_EQ(load_prf_file(TempPath("missing.prf")), 0);
}

TEST_F(LayoutFileTest, TheSavedDefaultIsReadAtTheNextStartAndAMissingOneIsOffered)
{
    EwRepository* repository = m_pParameters.get();
    {
        // No user default exists yet, so the view loads the shipped one.
        TeachInProfiles first(repository, sheets::kOptionsDialog, &m_frame);
        EXPECT_EQ(prfsettingfile, shipped_default_layout_file());
        sheet_settings.codes_per_page = 5;
        ASSERT_TRUE(save_prf_file(user_default_layout_file()));
    }
    // Clears the module globals, including m_bPRINTPRFloaded, so the next view loads a file again.
    resetModule();
    {
        TeachInProfiles again(repository, sheets::kOptionsDialog, &m_frame);
        EXPECT_EQ(prfsettingfile, user_default_layout_file());
        EXPECT_EQ(sheet_settings.codes_per_page, 5);
    }
    EXPECT_TRUE(GwTest::boxes().empty());

    // Neither file: the user is asked, and Yes leads to the file choice.
    QDir(QFileInfo(user_default_layout_file().toQString()).absolutePath()).removeRecursively();
    // With the user copy deleted and the data folder empty, neither default can be found.
    gb_InitMgr->SetDataDir(TempPath("empty"));
    for (int answer : {GwANSWER_CANCEL, sheets::kDialogYes}) {
        resetModule();
        GwTest::reset();
        // The queued file answers the file choice that only Yes opens.
        GwTest::answer_dialog(sheets::kDefaultMissingDialog, answer);
        GwTest::queue_file(sheettest::sheetTestData("layout_latin1.prf"));
        TeachInProfiles view(repository, sheets::kOptionsDialog, &m_frame);
        EXPECT_EQ(GwTest::pending_scripts(sheets::kDefaultMissingDialog), 0);
        EXPECT_EQ(GwTest::file_selectors().size(), answer == sheets::kDialogYes ? 1u : 0u);
        // Cancel keeps the default 7; Yes loads the chosen file, which sets 3.
        EXPECT_EQ(sheet_settings.codes_per_page, answer == sheets::kDialogYes ? 3 : 7);
        EXPECT_TRUE(TeachInProfiles::m_bPRINTPRFloaded);
        if (answer == sheets::kDialogYes) {
            EXPECT_EQ(GwTest::file_selectors()[0].title, ErrorHandler::warning(sheets::kOpenLayoutTitle));
            EXPECT_EQ(prfsettingfile, sheettest::sheetTestData("layout_latin1.prf"));
        }
    }
}
