// The Categorize dialog as a user drives it: the destination follows the root switch, the Add dialog
// refuses names, Apply and the OK caption follow the edits, and Cancel keeps the dialog open while the
// root folder it needs is missing.

#include "imagetransfer/app/gui/CategorizeDialog.h"
#include "imagetransfer/base/tests/DamagedIni.h"
#include "imagetransfer/gui/PdTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// Reads the whole file in binary mode, so CRLF line ends compare byte for byte; a file that cannot
// be opened yields an empty string.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own temporary folder and a fresh Categories.ini, so no test sees another's
// saved changes.
class CategorizeDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_sIni = m_dir.path().toStdString() + "/Categories.ini";
        // CRLF line ends, an empty RootFolder with the root switch off and Action 0; Good comes
        // before Bad, which the tests rely on when they pick list index 1 for Bad and expect the
        // saved names in that order.
        std::ofstream(m_sIni) << "[Settings]\r\nRootFolder=\r\nUseRootFolder=0\r\nAction=0\r\n\r\n"
                                 "[Good]\r\nPath=/own/good\r\n\r\n[Bad]\r\nPath=/own/bad\r\n\r\n";
    }
    template <typename T>
    static T* Control(const QDialog& dialog, int id)
    {
        // Builds the object name from the id, so the id 1028 looks for "ctl1028".
        return pdtest::Find<T>(&dialog, QStringLiteral("ctl%1").arg(id));
    }
    // The destination "/own/better" applied in the dialog over a file holding `bytes`: the notice goes
    // and the old bytes stay beside the new file as Categories.ini<suffix>.
    void ApplyADestinationOver(const std::string& bytes, const char* suffix)
    {
        // Truncating binary write, so the damaged or edited bytes reach the file exactly as given.
        std::ofstream(m_sIni, std::ios::binary | std::ios::trunc) << bytes;
        CCategorizeDialog dialog(m_sIni);
        dialog.show();
        auto* destination = Control<QLineEdit>(dialog, CCategorizeDialog::kDestination);
        destination->setText("/own/better");
        // QLineEdit::setText does not emit textEdited, so the signal is sent by hand, as a typed
        // edit would send it.
        emit destination->textEdited(destination->text());
        Control<QPushButton>(dialog, CCategorizeDialog::kApply)->click();
        EXPECT_TRUE(dialog.DamageNotice()->isHidden());
        // The suffix is appended to the whole file name, so ".damaged" checks
        // ".../Categories.ini.damaged".
        EXPECT_EQ(ReadBytes(m_sIni + suffix), bytes);
    }
    // Adds a title through the Add Category dialog; the text of the box that refuses it, when one is expected.
    static QString AddTitle(CCategorizeDialog& dialog, const QString& title, bool refused)
    {
        // The answer lambda is copied when it is queued; the shared pointer lets the text it
        // writes be read here afterwards.
        auto seen = std::make_shared<QString>();
        // The message-box answer is queued before the OK press, because that press is what raises
        // the refusal box; when no refusal is expected no box is answered and the returned text
        // stays empty.
        pdtest::AnswerNextModal([title, seen, refused](QWidget* modal) {
            if (refused)
                pdtest::PressInNextMessageBox("OK", seen.get());
            pdtest::Find<QLineEdit>(modal, "ctl1028")->setText(title);
            pdtest::Find<QPushButton>(modal, "ctl1")->click();
        });
        // The returned text is read straight after this click, so the Add dialog must already have
        // been answered when click returns.
        Control<QPushButton>(dialog, CCategorizeDialog::kAdd)->click();
        return *seen;
    }

    QTemporaryDir m_dir;
    std::string m_sIni;
};

}  // namespace

TEST_F(CategorizeDialogTest, DestinationCaptionAndApplyFollowTheEdits)
{
    CCategorizeDialog dialog(m_sIni);
    dialog.show();
    auto* list = Control<QComboBox>(dialog, CCategorizeDialog::kList);
    auto* destination = Control<QLineEdit>(dialog, CCategorizeDialog::kDestination);
    auto* root = Control<QLineEdit>(dialog, CCategorizeDialog::kRootFolder);
    auto* ok = Control<QPushButton>(dialog, CCategorizeDialog::kOk);
    auto* apply = Control<QPushButton>(dialog, CCategorizeDialog::kApply);
    // Both fixture categories are listed.
    ASSERT_EQ(list->count(), 2);
    // With the root switch off, the first category's own path is the destination and can be
    // edited, while the root folder cannot.
    EXPECT_EQ(destination->text(), "/own/good");
    EXPECT_FALSE(destination->isReadOnly());
    EXPECT_TRUE(root->isReadOnly());
    // Action=0 in the file gives the copy caption, and Apply stays off until something is edited.
    EXPECT_EQ(ok->text(), "Copy Image");
    EXPECT_FALSE(apply->isEnabled());

    // Switching to the root folder swaps which of the two fields can be edited.
    Control<QCheckBox>(dialog, CCategorizeDialog::kUseRootFolder)->click();
    EXPECT_TRUE(destination->isReadOnly());
    EXPECT_FALSE(root->isReadOnly());
    root->setText("/sort");
    emit root->textEdited("/sort");
    list->setCurrentIndex(1);
    // With the switch on, the destination is the root and the category name: "/sort" and "Bad"
    // give "/sort/Bad".
    EXPECT_EQ(destination->text(), "/sort/Bad");
    Control<QRadioButton>(dialog, CCategorizeDialog::kMoveRadio)->click();
    // The Move radio changes the caption; the same choice later reads back as Action 1.
    EXPECT_EQ(ok->text(), "Move Image");
    EXPECT_TRUE(apply->isEnabled());

    const QString refused = "Please enter a category name.\nDon't use characters that are forbidden in Windows filenames.";
    // "good" is refused though only "Good" exists, so the existing-name check ignores case.
    EXPECT_EQ(AddTitle(dialog, "good", true), "Category exists, please choose another name.");
    EXPECT_EQ(AddTitle(dialog, "*?|", true), refused);
    // "Settings" is the name of the file's own settings section, and it gets the same refusal as
    // forbidden characters.
    EXPECT_EQ(AddTitle(dialog, "Settings", true), refused);
    EXPECT_EQ(AddTitle(dialog, "..", true), refused);
    // None of the refused names was added.
    EXPECT_EQ(list->count(), 2);
    // An accepted name raises no box, so the text comes back empty; the new category is selected
    // and its destination follows the root.
    EXPECT_EQ(AddTitle(dialog, "Later", false), "");
    EXPECT_EQ(list->currentText(), "Later");
    EXPECT_EQ(destination->text(), "/sort/Later");

    // OK saves the edits: the new category is appended after the two existing ones and the root
    // switch is stored as 1.
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.DestinationFolder(), "/sort/Later");
    EXPECT_EQ(dialog.Action(), 1);
    // A separate store reads the file back, so the check sees what was written rather than the
    // dialog's memory.
    CCategoryStore saved;
    ASSERT_TRUE(saved.Load(m_sIni));
    EXPECT_EQ(saved.Names(), (std::vector<std::string> {"Good", "Bad", "Later"}));
    EXPECT_EQ(saved.m_nUseRootFolder, 1);
}

TEST_F(CategorizeDialogTest, CancelYesWithoutARootFolderStaysOpen)
{
    CCategorizeDialog dialog(m_sIni);
    dialog.show();
    // The root switch is now on while the root folder is still empty.
    Control<QCheckBox>(dialog, CCategorizeDialog::kUseRootFolder)->click();
    QString first, second;
    // The first modal is the "Apply changes?" question; the answer for the following box is queued
    // before Yes is pressed, since pressing Yes is what raises that box.
    pdtest::AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        first = box->text();
        pdtest::PressInNextMessageBox("OK", &second);
        box->button(QMessageBox::Yes)->click();
    });
    Control<QPushButton>(dialog, CCategorizeDialog::kCancel)->click();
    EXPECT_EQ(first, "Apply changes?");
    EXPECT_EQ(second, "Please select a root folder.");
    // A Yes that cannot be saved keeps the dialog open and leaves the file unchanged.
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    CCategoryStore saved;
    ASSERT_TRUE(saved.Load(m_sIni));
    EXPECT_EQ(saved.m_nUseRootFolder, 0) << "nothing was saved";

    // No closes without saving.
    pdtest::PressInNextMessageBox("No");
    Control<QPushButton>(dialog, CCategorizeDialog::kCancel)->click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(saved.Load(m_sIni));
    EXPECT_EQ(saved.m_nUseRootFolder, 0);
}

// A damaged file: the dialog lists the categories it holds whole and says which line is at fault; OK
// without a change leaves the file as it is, a change applied keeps its bytes beside the new file.
TEST_F(CategorizeDialogTest, DamagedFileIsShownAndOnlyAChangeReplacesIt)
{
    // The fixture's sound bytes are the base from which each damaged variant is made.
    const std::string sound = ReadBytes(m_sIni);
    // Each case damages the file around the Bad section, so only Good is left whole.
    for (const auto& c : basetest::DamagedIniCases(sound, "[Bad]", "/own/b")) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_sIni, std::ios::binary | std::ios::trunc) << c.bytes;
        {
            CCategorizeDialog dialog(m_sIni);
            dialog.show();
            EXPECT_EQ(dialog.Store().Names(), std::vector<std::string>{"Good"});
            EXPECT_TRUE(dialog.DamageNotice()->isVisible());
            EXPECT_TRUE(
                dialog.DamageNotice()->text().startsWith(QString::fromStdString(m_sIni) + " is damaged at line "))
                << dialog.DamageNotice()->text().toStdString();
            Control<QPushButton>(dialog, CCategorizeDialog::kOk)->click();
        }
        // No change means no write, and no .damaged copy appears.
        EXPECT_EQ(ReadBytes(m_sIni), c.bytes) << "OK without a change writes nothing";
        EXPECT_FALSE(QFile::exists(QString::fromStdString(m_sIni + ".damaged")));
    }

    // The first damaged variant is used again to check that an applied change replaces the file.
    const auto cut = basetest::DamagedIniCases(sound, "[Bad]", "/own/b").front();
    ApplyADestinationOver(cut.bytes, ".damaged");
    CCategoryStore reread;
    ASSERT_TRUE(reread.Load(m_sIni));
    // The rewritten file loads without errors and keeps only Good, whose path now holds the edited
    // destination because Good was the selected category.
    EXPECT_TRUE(reread.LoadErrors().empty());
    EXPECT_EQ(reread.Names(), std::vector<std::string>{"Good"});
    EXPECT_EQ(reread.OwnPath(0), "/own/better");
}

// A file edited by hand: every category counts and the lines it passed over are named; OK without a
// change leaves what the person wrote, a change applied keeps it beside the new file.
TEST_F(CategorizeDialogTest, HandEditedFileCountsWholeAndOnlyAChangeReplacesIt)
{
    const std::string sound = ReadBytes(m_sIni);
    // Each case is the sound file edited by hand around the Bad section and its path line.
    const auto cases = basetest::EditedIniCases(sound, "[Bad]", "Path=/own/bad");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_sIni, std::ios::binary | std::ios::trunc) << c.bytes;
        {
            CCategorizeDialog dialog(m_sIni);
            dialog.show();
            // However the file was edited, both categories load whole and Bad keeps its own path.
            EXPECT_EQ(dialog.Store().Names(), (std::vector<std::string>{"Good", "Bad"}));
            EXPECT_EQ(dialog.Store().OwnPath(1), "/own/bad");
            // The notice shows only for cases marked leftAsItIs.
            EXPECT_EQ(dialog.DamageNotice()->isVisible(), c.leftAsItIs);
            if (c.leftAsItIs) {
                EXPECT_TRUE(dialog.DamageNotice()->text().startsWith(
                    QString::fromStdString(m_sIni) + " holds lines PictureDrop does not write at line "))
                    << dialog.DamageNotice()->text().toStdString();
            }
            Control<QPushButton>(dialog, CCategorizeDialog::kOk)->click();
        }
        // The file keeps its exact bytes after OK only in the leftAsItIs cases; in the others OK
        // writes the file again.
        EXPECT_EQ(ReadBytes(m_sIni) == c.bytes, c.leftAsItIs) << "OK without a change leaves the person's lines";
    }

    ApplyADestinationOver(cases.front().bytes, ".edited");
    CCategoryStore reread;
    ASSERT_TRUE(reread.Load(m_sIni));
    // After the applied change the new file holds no lines the program would note, and both
    // categories are still there.
    EXPECT_TRUE(reread.LoadNotes().empty());
    EXPECT_EQ(reread.Names(), (std::vector<std::string>{"Good", "Bad"}));
}
