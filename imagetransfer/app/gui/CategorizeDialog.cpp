/*
 * Edits the image categories kept in an ini file, through a store loaded once at construction.
 * Each category has its own destination path, except in root-folder mode, where the shown
 * destination is derived from the root and the category name and the destination edit turns
 * read-only. Every edit writes into the store at once and marks the dialog modified. Apply, OK and
 * a Cancel answered Yes save it. A file that loaded with errors or notes is kept as a copy before
 * the first save overwrites it.
 */
#include "imagetransfer/app/gui/CategorizeDialog.h"

#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/gui/WindowUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace categories;

namespace {

// Captions for the OK button: index 1 for moving, 0 for anything else.
constexpr const char* kActionCaptions[] = {"Copy Image", "Move Image"};

// Names a widget after its control id through CAnchorDialog::ControlName and returns it, so a
// widget can be created and named in one expression.
template <typename T>
T* Named(T* widget, int id)
{
    widget->setObjectName(CAnchorDialog::ControlName(id));
    return widget;
}

}  // namespace

// OK is the default button, so Enter accepts the typed title. The title is not checked here; the
// store's Add judges it.
CAddCategoryDialog::CAddCategoryDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Add Category"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Enter titel of the new category:"), this));
    m_pTitle = Named(new QLineEdit(this), kTitleId);
    layout->addWidget(m_pTitle);
    auto* buttons = new QHBoxLayout;
    auto* ok = Named(new QPushButton(tr("&OK"), this), 1);
    auto* cancel = Named(new QPushButton(tr("&Cancel"), this), 2);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

QString CAddCategoryDialog::Title() const
{
    return m_pTitle->text();
}

// The store is loaded before the controls are built, because BuildControls reads its faults for
// the damage notice. The controls are then filled from the store, and SetModified(false) disables
// Apply.
CCategorizeDialog::CCategorizeDialog(std::string iniPath, QWidget* parent) : QDialog(parent), m_sIniPath(std::move(iniPath))
{
    setWindowTitle(tr("Categorize"));
    LoadCategories();
    BuildControls();
    FillList();
    m_pUseRoot->setChecked(m_store.m_nUseRootFolder != 0);
    m_pRoot->setText(Text(m_store.m_sRootFolder));
    (m_store.m_nAction == kMoveImage ? m_pMove : m_pCopy)->setChecked(true);
    m_pOk->setText(tr(kActionCaptions[m_store.m_nAction == kMoveImage ? 1 : 0]));
    ApplyReadOnlyStates();
    ShowDestination();
    SetModified(false);
}

// A load with errors marks the file damaged, and one with notes marks it edited.
void CCategorizeDialog::LoadCategories()
{
    m_store.Load(m_sIniPath);
    m_bDamaged = !m_store.LoadErrors().empty();
    m_bEdited = !m_store.LoadNotes().empty();
}

// For a damaged or edited file, a copy of the original is kept first, with a suffix chosen by
// which case applies, and only when something was changed. After one copy the flags clear and the
// notice hides, so later saves overwrite the file directly. The result is false when no copy was
// made, and the store is then not saved.
bool CCategorizeDialog::SaveCategories()
{
    if (m_bDamaged || m_bEdited) {
        // What the reader could not take or passed over is only in that file.
        const char* suffix = inidamage::CopySuffix(m_bDamaged);
        if (!m_bModified || !inidamage::KeepCopy(m_sIniPath, suffix))
            return false;
        m_bDamaged = m_bEdited = false;
        m_pDamage->hide();
    }
    return m_store.Save(m_sIniPath);
}

void CCategorizeDialog::BuildControls()
{
    auto* grid = new QGridLayout(this);
    m_pList = Named(new QComboBox(this), kList);
    auto* add = Named(new QPushButton(tr("Add"), this), kAdd);
    auto* remove = Named(new QPushButton(tr("Remove"), this), kRemove);
    grid->addWidget(new QLabel(tr("Category:"), this), 0, 0);
    grid->addWidget(m_pList, 0, 1);
    grid->addWidget(add, 0, 2);
    grid->addWidget(remove, 0, 3);

    m_pDestination = Named(new QLineEdit(this), kDestination);
    m_pBrowseDestination = Named(new QPushButton(QStringLiteral("..."), this), kBrowseDestination);
    grid->addWidget(new QLabel(tr("Destination Folder:"), this), 1, 0);
    grid->addWidget(m_pDestination, 1, 1, 1, 2);
    grid->addWidget(m_pBrowseDestination, 1, 3);

    m_pUseRoot = Named(new QCheckBox(tr("Use Root Folder"), this), kUseRootFolder);
    grid->addWidget(m_pUseRoot, 2, 1, 1, 3);
    m_pRoot = Named(new QLineEdit(this), kRootFolder);
    m_pBrowseRoot = Named(new QPushButton(QStringLiteral("..."), this), kBrowseRoot);
    grid->addWidget(new QLabel(tr("Root Folder:"), this), 3, 0);
    grid->addWidget(m_pRoot, 3, 1, 1, 2);
    grid->addWidget(m_pBrowseRoot, 3, 3);

    m_pCopy = Named(new QRadioButton(tr("Copy Image"), this), kCopyRadio);
    m_pMove = Named(new QRadioButton(tr("Move Image"), this), kMoveRadio);
    grid->addWidget(m_pCopy, 4, 1);
    grid->addWidget(m_pMove, 4, 2);

    auto* buttons = new QHBoxLayout;
    m_pOk = Named(new QPushButton(this), kOk);
    m_pApply = Named(new QPushButton(tr("Apply"), this), kApply);
    auto* cancel = Named(new QPushButton(tr("Cancel"), this), kCancel);
    m_pOk->setDefault(true);
    buttons->addStretch();
    for (QPushButton* b : {m_pOk, m_pApply, cancel})
        buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 4);

    m_pDamage = MakeDamageNotice(this, QStringLiteral("CategoriesIniDamage"));
    m_pDamage->setVisible(m_bDamaged || m_bEdited);
    // A damaged file takes precedence over an edited one in the notice. %2 gets the first fault
    // from the matching list.
    if (m_bDamaged)
        m_pDamage->setText(tr("%1 is damaged%2. Only the categories it holds whole are shown; the file is left "
                              "as it is until a change is applied, which keeps it as %1.damaged.")
                               .arg(QString::fromStdString(m_sIniPath),
                                    QString::fromStdString(inidamage::FirstFault(m_store.LoadErrors()))));
    else if (m_bEdited)
        m_pDamage->setText(tr("%1 holds lines PictureDrop does not write%2. The categories it holds are shown; "
                              "the file is left as it is until a change is applied, which keeps it as %1.edited.")
                               .arg(QString::fromStdString(m_sIniPath),
                                    QString::fromStdString(inidamage::FirstFault(m_store.LoadNotes()))));
    grid->addWidget(m_pDamage, 6, 0, 1, 4);

    // textEdited and clicked fire only on user input, not on setText or setChecked, so the
    // dialog's own updates of these controls never mark it modified.
    connect(m_pList, &QComboBox::currentIndexChanged, this, [this] { ShowDestination(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_pDestination, &QLineEdit::textEdited, this, [this](const QString& t) { OnDestinationEdited(t); });
    connect(m_pRoot, &QLineEdit::textEdited, this, [this](const QString& t) { OnRootEdited(t); });
    connect(m_pBrowseDestination, &QPushButton::clicked, this, [this] { OnBrowseDestination(); });
    connect(m_pBrowseRoot, &QPushButton::clicked, this, [this] { OnBrowseRoot(); });
    connect(m_pUseRoot, &QCheckBox::clicked, this, [this](bool on) { OnUseRootToggled(on); });
    connect(m_pCopy, &QRadioButton::clicked, this, [this] { OnActionChosen(kCopyImage); });
    connect(m_pMove, &QRadioButton::clicked, this, [this] { OnActionChosen(kMoveImage); });
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Signals are blocked while refilling, so clearing and re-adding raise no currentIndexChanged, and
// callers call ShowDestination themselves. The first category is selected, or none when the store
// is empty.
void CCategorizeDialog::FillList()
{
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    for (const std::string& name : m_store.Names())
        m_pList->addItem(Text(name));
    m_pList->setCurrentIndex(m_store.Count() > 0 ? 0 : -1);
}

// Returns -1 when the list index does not fall inside the store.
int CCategorizeDialog::Selected() const
{
    const int index = m_pList->currentIndex();
    return index >= 0 && index < m_store.Count() ? index : -1;
}

void CCategorizeDialog::SetModified(bool modified)
{
    m_bModified = modified;
    m_pApply->setEnabled(modified);
}

// In root mode the destination is derived and the root is editable; otherwise the reverse.
void CCategorizeDialog::ApplyReadOnlyStates()
{
    const bool useRoot = m_store.m_nUseRootFolder != 0;
    m_pDestination->setReadOnly(useRoot);
    m_pRoot->setReadOnly(!useRoot);
}

// In root mode the destination is the store's rooted path for the selected name; otherwise it is
// that category's own path. m_sDestination caches the shown text for the browse and store steps.
void CCategorizeDialog::ShowDestination()
{
    const int index = Selected();
    if (index < 0)
        m_sDestination.clear();
    else
        m_sDestination = m_store.m_nUseRootFolder ? m_store.RootedPath(m_store.Name(index)) : m_store.OwnPath(index);
    m_pDestination->setText(Text(m_sDestination));
}

// In root mode this copies the derived path into the selected category's own path, so each root
// change also rewrites that one category's own path.
void CCategorizeDialog::StoreDestinationAsOwnPath()
{
    if (const int index = Selected(); index >= 0)
        m_store.SetOwnPath(index, m_sDestination);
}

// The store's Add result decides the outcome: an invalid or duplicate title warns and changes
// nothing. The new title is appended as the last list entry and selected with signals blocked. In
// own-path mode the new category starts with an empty destination, and the edit takes focus.
void CCategorizeDialog::OnAdd()
{
    CAddCategoryDialog ask(this);
    if (ask.exec() != QDialog::Accepted)
        return;
    std::string title = ask.Title().toStdString();
    switch (m_store.Add(title)) {
    case AddResult::kInvalidName:
        QMessageBox::warning(this, tr("Add Category"),
                             tr("Please enter a category name.\nDon't use characters that are forbidden in Windows filenames."));
        return;
    case AddResult::kExists:
        QMessageBox::warning(this, tr("Add Category"), tr("Category exists, please choose another name."));
        return;
    case AddResult::kAdded: break;
    }
    SetModified(true);
    {
        const QSignalBlocker block(m_pList);
        m_pList->addItem(Text(title));
        m_pList->setCurrentIndex(m_pList->count() - 1);
    }
    if (m_store.m_nUseRootFolder) {
        ShowDestination();
    } else {
        m_sDestination.clear();
        m_pDestination->clear();
        m_pDestination->setFocus();
    }
}

// Refilling the list after the removal selects the first category, whose destination is then
// shown.
void CCategorizeDialog::OnRemove()
{
    const int index = Selected();
    if (index < 0)
        return;
    m_store.Remove(index);
    FillList();
    ShowDestination();
    SetModified(true);
}

void CCategorizeDialog::OnDestinationEdited(const QString& text)
{
    m_sDestination = text.toStdString();
    StoreDestinationAsOwnPath();
    SetModified(true);
}

void CCategorizeDialog::OnRootEdited(const QString& text)
{
    m_store.m_sRootFolder = text.toStdString();
    ShowDestination();
    StoreDestinationAsOwnPath();
    SetModified(true);
}

// Browsing does nothing in root mode, where the destination is derived. DoModal returning 1 means
// a folder was chosen.
void CCategorizeDialog::OnBrowseDestination()
{
    if (m_store.m_nUseRootFolder)
        return;
    CFolderDialog browse(this, tr("Select destination folder:"), Text(m_sDestination));
    if (browse.DoModal() != 1)
        return;
    m_sDestination = browse.GetFolderPath().toStdString();
    m_pDestination->setText(Text(m_sDestination));
    StoreDestinationAsOwnPath();
    SetModified(true);
}

void CCategorizeDialog::OnBrowseRoot()
{
    if (!m_store.m_nUseRootFolder)
        return;
    CFolderDialog browse(this, tr("Select root folder:"), Text(m_store.m_sRootFolder));
    if (browse.DoModal() != 1)
        return;
    m_store.m_sRootFolder = browse.GetFolderPath().toStdString();
    m_pRoot->setText(Text(m_store.m_sRootFolder));
    ShowDestination();
    StoreDestinationAsOwnPath();
    SetModified(true);
}

// The destination is refreshed only when a root folder is set; with an empty root the old text
// stays shown.
void CCategorizeDialog::OnUseRootToggled(bool on)
{
    m_store.m_nUseRootFolder = on ? 1 : 0;
    SetModified(true);
    ApplyReadOnlyStates();
    if (!m_store.m_sRootFolder.empty())
        ShowDestination();
}

void CCategorizeDialog::OnActionChosen(int action)
{
    m_store.m_nAction = action;
    SetModified(true);
    m_pOk->setText(tr(kActionCaptions[action == kMoveImage ? 1 : 0]));
}

// Root mode without a root folder is refused before saving and leaves the dialog modified.
// Otherwise the store is saved and Apply is disabled.
bool CCategorizeDialog::Apply()
{
    if (m_store.m_nUseRootFolder && m_store.m_sRootFolder.empty()) {
        QMessageBox::warning(this, tr("Categorize"), tr("Please select a root folder."));
        return false;
    }
    SaveCategories();
    SetModified(false);
    return true;
}

// OK saves without the root-folder check that Apply makes.
void CCategorizeDialog::accept()
{
    SaveCategories();
    SetModified(false);
    QDialog::accept();
}

// Cancel with changes asks first. Yes applies and closes only if Apply succeeds, so a missing root
// folder keeps the dialog open; No closes without saving.
void CCategorizeDialog::reject()
{
    if (m_bModified) {
        const auto answer = QMessageBox::question(this, tr("Categorize"), tr("Apply changes?"),
                                                  QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes && !Apply())
            return;
    }
    QDialog::reject();
}
