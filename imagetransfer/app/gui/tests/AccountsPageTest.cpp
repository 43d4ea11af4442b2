// The User Accounts page and its dialogs, driven through their real widgets offscreen.

#include "imagetransfer/app/gui/AccountDialogs.h"
#include "imagetransfer/app/gui/UserAccountsPage.h"
#include "imagetransfer/base/AccountRules.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/gui/PdTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each test gets a fresh temporary folder holding Users.ini and one home per account, and three
// accounts whose password is "pw". The page is built only after the accounts exist, and the tests
// expect its list to show all three at once. The fixture counts the page's saves and stands in for
// the window's remembered FTP root.
class AccountsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Users.ini is kept inside the temporary folder, so the file the page writes and the mode
        // check at the end of the first page test stay there and are removed along with m_dir.
        m_users.SetUsersIniPath(Path("Users.ini"));
        for (const char* name : {"anonymous", "cam1", "cam2"}) {
            CUser user;
            user.m_sName = name;
            user.SetPassword("pw");
            CUserDirectory home;
            home.m_sPath = Path(name);
            home.m_bIsHome = 1;
            user.m_directories.push_back(home);
            m_users.AddOrReplaceUser(user);
        }
        m_page = std::make_unique<CUserAccountsPage>(m_users);
        QObject::connect(m_page.get(), &CUserAccountsPage::accountsChanged, [this] { ++m_nChanged; });
        // The lambda fills the pointer before emit returns, as the page's question signals
        // require: sender and receiver share one thread, so the default connection calls it
        // directly.
        QObject::connect(m_page.get(), &CUserAccountsPage::ftpRootRequired, [this](std::string* root) { *root = m_sRoot; });
        QObject::connect(m_page.get(), &CUserAccountsPage::ftpRootChanged,
                         [this](const std::string& root) { m_sRoot = root; });
    }
    // Path("") gives the folder followed by one "/", so its size is the folder's length plus one;
    // the long-root test relies on that.
    std::string Path(const std::string& name) const { return (m_dir.path() + "/" + QString::fromStdString(name)).toStdString(); }
    // The names come from the user manager, not from the page's copy, so a check sees only what
    // was applied. The tests expect insertion order, with a replaced or renamed account keeping
    // its place.
    std::vector<std::string> Names()
    {
        std::vector<CUser> list;
        m_users.GetUserList(list);
        std::vector<std::string> names;
        for (const auto& u : list)
            names.push_back(u.m_sName);
        return names;
    }
    CUser Account(const std::string& name)
    {
        CUser user;
        m_users.GetUser(name, user);
        return user;
    }

    QTemporaryDir m_dir;
    CUserManager m_users;
    std::unique_ptr<CUserAccountsPage> m_page;
    int m_nChanged = 0;
    std::string m_sRoot;
};

// Fills and finishes the wizard as an operator would; the blank-password question is answered Yes.
void AnswerWizard(const QString& name, const QString& password, const QString& home, bool userFolder)
{
    // The answer is only registered here and runs when the next modal opens, so the caller must
    // call this before RunAccountWizard.
    pdtest::AnswerNextModal([=](QWidget* modal) {
        auto* wizard = qobject_cast<CWizardSheet*>(modal);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->windowTitle(), "New Account Wizard");
        wizard->Page1()->NameEdit()->setText(name);
        wizard->Page1()->PasswordEdit()->setText(password);
        wizard->Page1()->ConfirmEdit()->setText(password);
        // The blank-password question comes up during next(), so its answer has to be registered
        // first.
        if (password.isEmpty())
            pdtest::PressInNextMessageBox("Yes");
        wizard->next();
        wizard->Page2()->HomeEdit()->setText(home);
        wizard->Page2()->CreateUserFolder()->setChecked(userFolder);
        wizard->accept();
    });
}

}  // namespace

TEST(AccountDialogsTest, AddressesAndNames)
{
    struct AddressCase {
        const char* address;
        const char* refusal;
    };
    // Blank entries ask for an address. Shortened, leading-zero and hex forms pass. An all-255
    // address and an octet of 256 are refused.
    const AddressCase addresses[] = {
        {"", "Please enter an IP address."},      {"  ", "Please enter an IP address."},
        {"192.168.100.100", ""},                  {"10.1", ""},
        {"012.0.0.1", ""},                        {"0x7f.1", ""},
        {"255.255.255.255", "Please enter a valid IP address."},
        {"1.2.3.256", "Please enter a valid IP address."}, {"camera", "Please enter a valid IP address."},
    };
    // An empty refusal means the address is accepted. In the long case after the loop, the 8-byte
    // address, one blank and 2030 zeros make 2039 bytes, four more than the limit in the message.
    for (const auto& c : addresses)
        EXPECT_EQ(CFtpClientDlg::CheckAddress(c.address), c.refusal) << c.address;
    // The system's parser takes blanks and anything after them, and zeros of any number.
    EXPECT_EQ(CFtpClientDlg::CheckAddress(QString("10.0.0.1 %1").arg(QString(2030, QLatin1Char('0')))),
              "The camera address is too long (2039 bytes, at most 2035).");

    struct NameCase {
        const char* given;
        const char* cleaned;
        bool usable;
    };
    // Cleaning drops characters such as / : * and happens before the usability check. That is why
    // "/.." is cleaned to "..", which is then refused. ".", ".." and a leading dot or a tab are
    // kept as given but refused.
    const NameCase names[] = {{"cam1", "cam1", true},   {"ca/m:1*", "cam1", true}, {"", "", false},
                              {".", ".", false},         {"..", "..", false},       {".hidden", ".hidden", false},
                              {"a\tb", "a\tb", false},   {"/..", "..", false}};
    for (const auto& c : names) {
        std::string name = c.given;
        EXPECT_EQ(CleanAccountName(name), c.usable) << c.given;
        EXPECT_EQ(name, c.cleaned);
    }

    CUser account;
    CFtpClientDlg dialog(account);
    EXPECT_EQ(dialog.PortBox()->minimum(), 1);
    EXPECT_EQ(dialog.PortBox()->maximum(), 65535);
    dialog.AddressEdit()->setText("255.255.255.255");
    QString seen;
    // accept() shows the refusal as a modal box, so the OK answer must be registered first. A
    // Rejected result afterwards shows the dialog did not close.
    pdtest::PressInNextMessageBox("OK", &seen);
    dialog.accept();
    EXPECT_EQ(seen, "Please enter a valid IP address.");
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the dialog stays open";
}

TEST_F(AccountsPageTest, StandardAccountIsProtectedAndFieldsApply)
{
    ASSERT_EQ(m_page->UserList()->count(), 3);
    // Row 0 is "anonymous", the standard user: its password cannot be typed in, and rename and
    // delete are refused with a message.
    m_page->ShowUser(0);
    EXPECT_TRUE(m_page->PasswordEdit()->isReadOnly());
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    m_page->RenameUser();
    EXPECT_EQ(seen, "You cannot change the name of the standard user!");
    pdtest::PressInNextMessageBox("OK", &seen);
    m_page->DeleteUser();
    EXPECT_EQ(seen, "You cannot delete the standard user!");

    // History switched on and applied without a number stores 100; the position is taken by its code.
    m_page->HistoryBox()->click();
    // Index 4 is stored by its code, "SL", not by its index or text.
    m_page->PositionBox()->setCurrentIndex(4);
    EXPECT_TRUE(m_page->IsModified());
    // One apply writes the account to the manager at once and emits accountsChanged once, so the
    // counter goes from 0 to 1.
    ASSERT_TRUE(m_page->ApplyUser());
    EXPECT_EQ(Account("anonymous").m_nMaxHistory, 100);
    EXPECT_EQ(Account("anonymous").m_sPosition, "SL");
    EXPECT_EQ(m_nChanged, 1);

    // An unedited password field never overwrites the hash.
    m_page->ShowUser(1);
    EXPECT_FALSE(m_page->PasswordEdit()->isReadOnly());
    m_page->HistoryBox()->click();
    m_page->HistoryBox()->click();  // on, then off: stored as 0
    // The password field was never touched, so applying keeps the stored hash. CheckPassword("pw")
    // still passes.
    ASSERT_TRUE(m_page->ApplyUser());
    EXPECT_TRUE(Account("cam1").CheckPassword("pw"));
    EXPECT_EQ(Account("cam1").m_nMaxHistory, 0);
    // After the save, Users.ini has permission bits 0600, readable and writable by its owner only.
    struct stat st {};
    ASSERT_EQ(::stat(Path("Users.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AccountsPageTest, WizardAddsReplacesAndAddsTheUserLevelOnce)
{
    const std::string root = Path("ftp");
    // The root exists before the wizard runs, so only the account's own level has to be created.
    QDir().mkpath(QString::fromStdString(root));
    AnswerWizard("cam3", "secret", QString::fromStdString(root), true);
    m_page->RunAccountWizard({});
    EXPECT_EQ(Names(), (std::vector<std::string> {"anonymous", "cam1", "cam2", "cam3"}));
    const CUser cam3 = Account("cam3");
    ASSERT_EQ(cam3.m_directories.size(), 1u);
    // With "create user folder" ticked, the name is added as one more level: root + "/cam3". The
    // next check shows the folder is also created on disk.
    EXPECT_EQ(cam3.m_directories[0].m_sPath, root + "/cam3");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(root + "/cam3")).isDir());
    // A new account may upload and rename, but may not download or delete.
    EXPECT_EQ(cam3.m_directories[0].m_bAllowUpload, 1);
    EXPECT_EQ(cam3.m_directories[0].m_bAllowRename, 1);
    EXPECT_EQ(cam3.m_directories[0].m_bAllowDownload, 0) << "reading stored images is opt-in";
    EXPECT_EQ(cam3.m_directories[0].m_bAllowDelete, 0);
    EXPECT_TRUE(cam3.CheckPassword("secret"));
    // The folder chosen in the wizard comes back through ftpRootChanged, and the fixture stores it
    // as the root to offer next time.
    EXPECT_EQ(m_sRoot, root);

    // The same name in other case, answered Yes: its place stays, password and home are new; a home
    // that already ends in the name (any case) gets no second level.
    const std::string home = root + "/CAM1";
    QDir().mkpath(QString::fromStdString(home));
    AnswerWizard("Cam1", "new", QString::fromStdString(home), true);
    QString asked;
    // The replace question is asked after the wizard closes. Both answers are queued before
    // RunAccountWizard runs.
    pdtest::PressInNextMessageBox("Yes", &asked);
    m_page->RunAccountWizard({});
    EXPECT_EQ(asked, "This account already exists, do you want to replace it?");
    EXPECT_EQ(Names(), (std::vector<std::string> {"anonymous", "Cam1", "cam2", "cam3"}));
    // Looking up "cam1" finds "Cam1", so account lookup ignores case.
    const CUser cam1 = Account("cam1");
    ASSERT_EQ(cam1.m_directories.size(), 1u);
    EXPECT_EQ(cam1.m_directories[0].m_sPath, home);
    EXPECT_TRUE(cam1.CheckPassword("new"));
}

TEST_F(AccountsPageTest, RenameAndDelete)
{
    m_page->ShowUser(1);
    // A clash with another account in other case is refused; the same name in new case is a change.
    pdtest::AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CRenameUserDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        // CAM2 matches cam2 ignoring case, so the rename is refused with a message, answered OK,
        // and the names stay as they were.
        dialog->NameEdit()->setText("CAM2");
        pdtest::PressInNextMessageBox("OK");
        dialog->accept();
    });
    m_page->RenameUser();
    EXPECT_EQ(Names(), (std::vector<std::string> {"anonymous", "cam1", "cam2"}));
    pdtest::AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CRenameUserDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->NameEdit()->setText("Cam1");
        // Renaming then opens the Edit Directory dialog, as the next test shows. Rejecting it
        // keeps the home, but the new case of the name still stands.
        pdtest::AnswerNextModal([](QWidget* edit) { qobject_cast<QDialog*>(edit)->reject(); });
        dialog->accept();
    });
    m_page->RenameUser();
    EXPECT_EQ(Names(), (std::vector<std::string> {"anonymous", "Cam1", "cam2"}));

    // "No" leaves cam2, and "Yes" deletes it. The question is the same both times.
    for (const char* answer : {"No", "Yes"}) {
        m_page->ShowUser(2);
        QString asked;
        pdtest::PressInNextMessageBox(answer, &asked);
        m_page->DeleteUser();
        EXPECT_EQ(asked, "Delete User cam2?");
    }
    EXPECT_EQ(Names(), (std::vector<std::string> {"anonymous", "Cam1"}));
    // After row 2 is deleted, row 0 is selected.
    EXPECT_EQ(m_page->SelectedRow(), 0);
}

// Renaming nests the home below the old one when "Create directory with user name." stays ticked,
// as the operator is told before OK: the dialog shows the folder the account will get.
TEST_F(AccountsPageTest, EditDirectoryShowsTheResultingHomeBeforeOk)
{
    m_page->ShowUser(1);
    struct Step {
        const char* path;  // nullptr: as the dialog opens
        bool userFolder;
        std::string shown;
    };
    // Each step sets the path, when one is given, and the tick, then reads the label. An opening
    // home with the tick gets the new name added. An empty path shows nothing. A path that already
    // ends in the name, whatever its case and with any trailing "/" dropped, gets no second level.
    const std::vector<Step> steps = {
        {nullptr, true, Path("cam1") + "/cambad"},
        {nullptr, false, Path("cam1")},
        {"", true, ""},
        {"/srv/ftp/cambad/", true, "/srv/ftp/cambad"},
        {"/srv/ftp/CamBad", true, "/srv/ftp/CamBad"},
        {"/srv/ftp", true, "/srv/ftp/cambad"},
    };
    std::vector<std::string> seen;
    pdtest::AnswerNextModal([&](QWidget* modal) {
        auto* rename = qobject_cast<CRenameUserDlg*>(modal);
        ASSERT_NE(rename, nullptr);
        rename->NameEdit()->setText("cambad");
        pdtest::AnswerNextModal([&](QWidget* edit) {
            auto* dialog = qobject_cast<CEditDirectoryDlg*>(edit);
            ASSERT_NE(dialog, nullptr);
            // The label is shown as soon as the dialog opens, so the operator sees the result
            // before pressing OK.
            EXPECT_TRUE(dialog->ResultLabel()->isVisible());
            for (const Step& step : steps) {
                if (step.path)
                    dialog->PathEdit()->setText(QString::fromLatin1(step.path));
                dialog->CreateUserFolder()->setChecked(step.userFolder);
                const QString text = dialog->ResultLabel()->text();
                seen.push_back(text.isEmpty() ? std::string() : text.toStdString());
                EXPECT_EQ(text, step.shown.empty() ? QString() : "Home folder: " + QString::fromStdString(step.shown));
            }
            // OK with the path of the first step: the account gets what was shown.
            dialog->PathEdit()->setText(QString::fromStdString(Path("cam1")));
            dialog->CreateUserFolder()->setChecked(true);
            seen.push_back(dialog->ResultLabel()->text().toStdString());
            dialog->accept();
        });
        rename->accept();
    });
    m_page->RenameUser();
    // An ASSERT inside the lambda returns only from the lambda, so the entry count proves every
    // step and the final read ran.
    ASSERT_EQ(seen.size(), steps.size() + 1);
    const CUser renamed = Account("cambad");
    ASSERT_EQ(renamed.m_directories.size(), 1u);
    // The stored home is exactly what the label showed before OK.
    EXPECT_EQ("Home folder: " + renamed.m_directories[0].m_sPath, seen.back());
    EXPECT_EQ(renamed.m_directories[0].m_sPath, Path("cam1") + "/cambad");
}

// Each place an account's name, password or home is entered refuses what Users.ini could not keep
// or no camera could log in with, says why, and keeps the entry open; what the wizard takes logs in
// after a restart.
TEST_F(AccountsPageTest, EntryPointsRefuseWhatUsersIniCannotKeep)
{
    const QString kNameRule = "An account name cannot hold the characters [ ] = or control characters, nor begin or "
                              "end with a blank.";
    // The literal is split so that the "d" after the last \x escape is not read as one more hex
    // digit.
    const QString name = QString::fromUtf8("Kamera S\xc3\xbc"
                                           "d 2");
    // The password is exactly kMaxPasswordBytes ASCII bytes, so one more "p" goes one byte over;
    // the message gives 512 against at most 511.
    const QString password(static_cast<qsizetype>(accountrules::kMaxPasswordBytes), QLatin1Char('p'));
    const std::string root = Path("ftp");
    QDir().mkpath(QString::fromStdString(root));
    // A root the file keeps, until the account's own folder goes below it.
    const std::string longRoot = Path(std::string(accountrules::kMaxHomeBytes - Path("").size() - 2, 'r'));
    pdtest::AnswerNextModal([&](QWidget* modal) {
        auto* wizard = qobject_cast<CWizardSheet*>(modal);
        ASSERT_NE(wizard, nullptr);
        struct Page1Case {
            QString name;
            QString password;
            QString refusal;
        };
        // Each case is refused in next(), with the message checked, and the wizard stays on Page1.
        // The last case passes the name rule but fails on the password length.
        const Page1Case page1[] = {
            {"cam1]", "pw", kNameRule},
            {"a=b", "pw", kNameRule},
            {" cam1", "pw", kNameRule},
            {"Comment", "pw",
             "The name \"Comment\" is kept for the comments of Users.ini: please choose another name."},
            {name, password + "p", "The password is too long (512 bytes, at most 511)."},
        };
        for (const auto& c : page1) {
            wizard->Page1()->NameEdit()->setText(c.name);
            wizard->Page1()->PasswordEdit()->setText(c.password);
            wizard->Page1()->ConfirmEdit()->setText(c.password);
            QString seen;
            pdtest::PressInNextMessageBox("OK", &seen);
            wizard->next();
            EXPECT_EQ(seen, c.refusal) << c.name.toStdString();
            EXPECT_EQ(wizard->currentPage(), wizard->Page1());
        }
        // A password of exactly the maximum length is accepted.
        wizard->Page1()->PasswordEdit()->setText(password);
        wizard->Page1()->ConfirmEdit()->setText(password);
        wizard->next();
        ASSERT_EQ(wizard->currentPage(), wizard->Page2());
        wizard->Page2()->HomeEdit()->setText(QString::fromStdString(longRoot));
        wizard->Page2()->CreateUserFolder()->setChecked(true);
        QString seen;
        pdtest::PressInNextMessageBox("OK", &seen);
        // When the home is too long, accept() shows the count (root, "/" and the name's UTF-8
        // bytes), and the wizard stays open for a new home.
        wizard->accept();
        EXPECT_EQ(seen,
                  QString("The home directory is too long (%1 bytes, at most 2036).")
                      .arg(longRoot.size() + 1 + name.toUtf8().size()));
        EXPECT_EQ(wizard->result(), QDialog::Rejected) << "the wizard stays open";
        wizard->Page2()->HomeEdit()->setText(QString::fromStdString(root));
        wizard->accept();
    });
    // RunAccountWizard returns the saved name, not an empty string.
    EXPECT_EQ(m_page->RunAccountWizard({}), name.toStdString());
    // The refused root was never created.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(longRoot)));
    {
        // A second manager loading the same file acts as a restart. It must load with no errors
        // and accept a login with the non-ASCII name and the full-length password.
        CUserManager restarted;
        restarted.SetUsersIniPath(Path("Users.ini"));
        ASSERT_TRUE(restarted.LoadAtStart());
        EXPECT_TRUE(restarted.GetLoadErrors().empty());
        EXPECT_TRUE(restarted.CheckLogin(name.toStdString(), password.toStdString()));
    }

    // Rename keeps the old name; the password field and Edit Directory keep what was there.
    m_page->ShowUser(1);
    pdtest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<CRenameUserDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        // An invalid new name is refused with the name rule, and the account keeps "cam1", still
        // at index 1.
        dialog->NameEdit()->setText("cam1]");
        dialog->accept();
    });
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    m_page->RenameUser();
    EXPECT_EQ(seen, kNameRule);
    EXPECT_EQ(Names()[1], "cam1");

    // selectAll and insert edit the field the way typing would.
    m_page->PasswordEdit()->selectAll();
    m_page->PasswordEdit()->insert(password + "p");
    pdtest::PressInNextMessageBox("OK", &seen);
    // Apply fails on the password that is too long, and the stored hash still accepts "pw".
    EXPECT_FALSE(m_page->ApplyUser());
    EXPECT_EQ(seen, "The password is too long (512 bytes, at most 511).");
    EXPECT_TRUE(Account("cam1").CheckPassword("pw"));

    pdtest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<CEditDirectoryDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->PathEdit()->setText(QString::fromStdString(longRoot));
        dialog->CreateUserFolder()->setChecked(true);
        dialog->accept();
    });
    pdtest::PressInNextMessageBox("OK", &seen);
    m_page->EditDirectory();
    // With the tick on, the home would be longRoot + "/cam1", which is 5 bytes more than longRoot
    // and over the limit. The old home is kept.
    EXPECT_EQ(seen, QString("The home directory is too long (%1 bytes, at most 2036).").arg(longRoot.size() + 5));
    EXPECT_EQ(Account("cam1").m_directories.at(0).m_sPath, Path("cam1"));
}
