/*
 * Drives the layout options dialog with scripts that act as the user. runOptions builds the view,
 * runs its dialog until the script ends it, then frees the dialog definition. Answers for the save
 * question, the discard confirmation and the file choices are queued on GwTest before each run.
 * Each test then checks that they were used, what the dialog returned and what UnsavedOptions,
 * prfsettingfile and sheet_settings hold. Opening, refused input, a save into a folder that cannot
 * be made and a save over the shipped default are covered too.
 */
#include "SheetsSupport.h"

#include "sheets/SheetConstants.h"

#include <functional>

using sheettest::SheetTest;

namespace {

class OptionsDialogTest : public SheetTest {
protected:
    // Runs the options dialog as the device document does, with the script acting as the user;
    // the script must end the run (OK, Cancel or a hide).
    int runOptions(const std::function<void(GwCore*)>& script)
    {
        EwRepository* repository = m_pParameters.get();
        // Building the view loads the layout defaults; after resetModule that gives the sample
        // file's values, so every run starts from kSampleCodesPerPage.
        TeachInProfiles view(repository, sheets::kOptionsDialog, &m_frame);
        GwTest::script_dialog(sheets::kOptionsDialog, [script](GwCore* d) { script(d); });
        // -1 when the view made no dialog; otherwise go() returns once the script presses OK or
        // Cancel or hides the dialog.
        const int result = view.dialog() ? view.dialog()->go() : -1;
        gw_def_mgr()->free(sheets::kOptionsDialog);
        return result;
    }

    static void type(GwCore* d, const char* field, const char* text)
    {
        // A failed ASSERT only returns from this helper, and the message names the missing field.
        ASSERT_NE(d->child(field), nullptr) << field;
        d->child(field)->set_text(text);
    }

    static std::vector<GwString> boxTitlesAndTexts()
    {
        std::vector<GwString> out;
        for (const GwTest::BoxRecord& box : GwTest::boxes())
            out.push_back(box.title + "|" + box.text);
        return out;
    }
};

// The save question as boxTitlesAndTexts records it, title and text joined by "|".
const GwString kQuestion = "Please confirm|The layout settings were changed and not saved. Save them in a layout file?";
// What the sample layout file data/printdef.prf sets.
constexpr int kSampleCodesPerPage = 6;

}  // namespace

TEST_F(OptionsDialogTest, OkCancelAndTheSaveQuestion)
{
    struct Case {
        const char* what;
        const char* codes;    // typed into "codes_per_page" (null: unchanged)
        const char* button;   // pressed
        int answer;           // to the save question (0: none expected)
        int discard;          // answer of "mb1" (0: not shown)
        int codesAfter;       // the setting afterwards
        // Expected UnsavedOptions; 1 only when a change is accepted with OK and saving is
        // declined.
        int unsaved;
        bool savedFile;
    };
    const Case cases[] = {
        {"cancel without changes", nullptr, "ID_CANCEL", 0, 0, kSampleCodesPerPage, 0, false},
        {"ok without changes", nullptr, "ID_OK", 0, 0, kSampleCodesPerPage, 0, false},
        {"change, ok, save as", "4", "ID_OK", GwANSWER_YES, 0, 4, 0, true},
        {"change, ok, no", "4", "ID_OK", GwANSWER_NO, 0, 4, 1, false},
        {"change, cancel, discard", "4", "ID_CANCEL", 0, sheets::kDialogYes, kSampleCodesPerPage, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetModule();
        GwTest::reset();
        const GwString saved = TempPath("saved.prf");
        // Removed so that the file existing afterwards proves a save during this case.
        QFile::remove(saved.toQString());
        if (c.answer)
            GwTest::queue_answer(c.answer);
        // Queued in every case; only a Yes to the save question opens the file choice that takes
        // it.
        GwTest::queue_file(saved);
        if (c.discard)
            GwTest::answer_dialog(sheets::kDiscardDialog, c.discard);
        const int result = runOptions([&c](GwCore* d) {
            if (c.codes)
                type(d, "codes_per_page", c.codes);
            GwTest::click(d->child(c.button));
        });
        // OK ends with kDialogYes and Cancel with GwANSWER_CANCEL, also when the discard is
        // confirmed.
        EXPECT_EQ(result, GwString(c.button) == "ID_OK" ? sheets::kDialogYes : GwANSWER_CANCEL);
        // The save question appears only for a change accepted with OK.
        EXPECT_EQ(boxTitlesAndTexts(), c.answer ? std::vector<GwString>{kQuestion} : std::vector<GwString>{});
        // A queued discard answer must have been used, so the confirmation appeared in the
        // change-and-cancel case.
        EXPECT_EQ(GwTest::pending_scripts(sheets::kDiscardDialog), 0);
        // A confirmed Cancel restores the sample value; OK keeps 4, saved or not.
        EXPECT_EQ(sheet_settings.codes_per_page, c.codesAfter);
        EXPECT_EQ(UnsavedOptions, c.unsaved);
        EXPECT_EQ(QFile::exists(saved.toQString()), c.savedFile);
        if (c.savedFile) {
            // A save-as makes the new file the current layout file, titled as the save dialog.
            EXPECT_EQ(prfsettingfile, saved);
            EXPECT_EQ(GwTest::file_selectors().at(0).title, ErrorHandler::warning(sheets::kSaveLayoutTitle));
        }
    }
}

TEST_F(OptionsDialogTest, CancelKeptByTheConfirmationAndRefusedCodesPerPage)
{
    // "mb1" answered No: the options stay; the second Cancel is confirmed.
    GwTest::answer_dialog(sheets::kDiscardDialog, GwANSWER_CANCEL);
    // The first Cancel meets GwANSWER_CANCEL and the dialog stays open; the second is confirmed
    // with kDialogYes and closes it.
    GwTest::answer_dialog(sheets::kDiscardDialog, sheets::kDialogYes);
    bool stayed = false;
    runOptions([&stayed](GwCore* d) {
        type(d, "head_comment", "Line 4");
        GwTest::click(d->child("ID_CANCEL"));
        stayed = d->is_visible();
        GwTest::click(d->child("ID_CANCEL"));
    });
    EXPECT_TRUE(stayed);
    // The typed head comment is dropped; the setting keeps the sample file's text.
    EXPECT_EQ(sheet_settings.head_comment, "Barcode profile sheet");  // the sample layout file's

    // No symbols a page: OK keeps the dialog open with the field in red and says why.
    GwTest::reset();
    bool open = false;
    GwPixel colour = 0;
    runOptions([&](GwCore* d) {
        type(d, "codes_per_page", "0");
        GwTest::click(d->child("ID_OK"));
        open = d->is_visible();
        colour = d->child("codes_per_page")->foreground();
        // OK did not close the dialog, so the script ends the run.
        d->hide();
    });
    EXPECT_TRUE(open);
    GwPixel red = 0;
    // Fills red with the pixel value the refused field's foreground must have.
    GwCore::colour_by_name("red", &red);
    EXPECT_EQ(colour, red);
    EXPECT_EQ(boxTitlesAndTexts().size(), 1u);
    EXPECT_TRUE(GwTest::boxes().at(0).text.contains(ErrorHandler::error_msg(sheets::kCodesPerPageRefused)));
    // The refused 0 was not taken.
    EXPECT_EQ(sheet_settings.codes_per_page, kSampleCodesPerPage);
}

TEST_F(OptionsDialogTest, OpenFillsTheFieldsAndSaveWritesWhereItMay)
{
    GwString codes;
    GwString width;
    bool rectOn = false;
    bool fixedOn = true;
    bool rectInitiallyOff = false;
    int opened = -1;
    GwTest::queue_file(sheettest::sheetTestData("layout_latin1.prf"));
    runOptions([&](GwCore* d) {
        // Before any file is opened the rectangle controls are disabled.
        rectInitiallyOff = !d->child("cont_rect")->is_enabled();
        // Opens the queued file into the fields; 1 on success.
        opened = TeachInProfiles::FileOpen_CB(d->child("PRINTDIALOG_OPEN"), nullptr, GwUD());
        codes = d->child("codes_per_page")->text();
        width = d->child("mm_printer_modulewidth")->text();
        rectOn = d->child("cont_rect")->is_enabled();
        fixedOn = d->child("cont_strich")->is_enabled();
        d->hide();
    });
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(rectInitiallyOff);
    EXPECT_EQ(codes, "3");
    // The width field shows hundredths of mm: 0.29 mm as 29.
    EXPECT_EQ(width, "29");
    EXPECT_TRUE(rectOn);  // the file is in fit mode
    // Fit mode disables the fixed-width controls.
    EXPECT_FALSE(fixedOn);
    EXPECT_EQ(prfsettingfile, sheettest::sheetTestData("layout_latin1.prf"));

    // Save into a folder that cannot be made: Errors 43 with the name; the flag stays.
    GwTest::reset();
    const GwString blocked = TempPath("file") + "/sub/layout.prf";
    QFile blocker(TempPath("file").toQString());
    // A plain file named "file" makes the folder "file/sub" impossible to create.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prfsettingfile = blocked;
    // Set before the save so the test can see a failed save leave it set.
    UnsavedOptions = 1;
    int saved = -1;
    runOptions([&](GwCore* d) {
        saved = TeachInProfiles::FileSave_CB(d->child("PRINTDIALOG_SAVE"), nullptr, GwUD());
        d->hide();
    });
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(UnsavedOptions, 1);
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    // The message ends with the path that could not be written.
    EXPECT_EQ(GwTest::boxes()[0].text, ErrorHandler::error_msg(sheets::kLayoutNotSaved, 1) + blocked);

    // Saving the shipped default writes the user's copy and leaves the shipped one alone.
    GwTest::reset();
    const GwString shipped = shipped_default_layout_file();
    // The shipped file's bytes before the save, compared afterwards.
    const QByteArray before = [&] {
        QFile f(shipped.toQString());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    prfsettingfile = shipped;
    runOptions([&](GwCore* d) {
        type(d, "barytop_printer", "50");
        saved = TeachInProfiles::FileSave_CB(d->child("PRINTDIALOG_SAVE"), nullptr, GwUD());
        d->hide();
    });
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(UnsavedOptions, 0);
    // Saving the shipped default switches the current file to the user's copy.
    EXPECT_EQ(prfsettingfile, user_default_layout_file());
    QFile after(shipped.toQString());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    // Cleared so the 50 can only come from the user's copy.
    sheet_settings = ProfileSheetSettings{};
    ASSERT_EQ(load_prf_file(user_default_layout_file()), 1);
    EXPECT_EQ(sheet_settings.barytop_printer, 50);

    // A callback of a widget without such a view does nothing.
    GwCore stray(GwKind::Frame, "stray");
    // Returns 1 without acting when the widget belongs to no such view.
    EXPECT_EQ(TeachInProfiles::Ok_CB(&stray, nullptr, GwUD()), 1);
}
