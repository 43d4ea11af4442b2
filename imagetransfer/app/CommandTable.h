#pragma once
// The command table of PictureDrop's main window: it builds the window's menus and accelerator
// table 125 from the rows of ApplicationCommands, greys and checks their entries as the state is,
// and carries every menu command, key and tray command out: the window's own on the window (the
// server, the categories, View XML, the manual, TIFF scaling), the others on the page they belong
// to. The window owns it and hands each command here.

#include "imagetransfer/app/ApplicationCommands.h"
#include "imagetransfer/gui/DesktopOpener.h"
#include "imagetransfer/server/Categories.h"

#include <QCoreApplication>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CApplicationDlg;
class QAction;
class QString;

class CCommandTable {
    // The texts keep the window's translation context.
    Q_DECLARE_TR_FUNCTIONS(CApplicationDlg)
public:
    explicit CCommandTable(CApplicationDlg& window);
    CCommandTable(const CCommandTable&) = delete;
    CCommandTable& operator=(const CCommandTable&) = delete;

    void BuildAccelerators();
    // The Server menu, the menus of the page at this index of the page bar, and Help.
    void BuildMenu(int pageIndex);
    // Greys and checks the menu entries as the state is now.
    void RefreshMenu(const pdcmd::CommandState& state);
    // The menu entry of the command in the menu shown; null when the page's menu has none.
    QAction* MenuAction(int command) const;
    QString MenuTitles() const;
    // What the enable rules look at now.
    pdcmd::CommandState CurrentState() const;
    // Whether the command's entry would act now; a command whose entry keeps its state elsewhere acts.
    bool IsEnabled(int command) const;

    // A menu command, accelerator or tray command.
    void Run(int command);
    // Window messages of the pages (WM_USER+219 to +222, +225), each handed to the typed member of
    // the page it is for.
    void OnWindowMessage(int message, const std::vector<std::string>& texts);

private:
    void ForwardToPage(int command);
    void HiddenParams();
    void ToggleXmlOverlay();
    // The window's own commands on the shown image: categories, View XML, the manual, scaling.
    std::string CategoriesPath() const;
    // Traces at error level what the reader could not take of a damaged Categories.ini.
    void TraceCategoriesDamage(const CCategoryStore& store);
    void SendToCategory(int number);
    void Categorize();
    void MoveOrCopyIntoFolder(const std::string& folder, int action);
    void ViewXmlFile();
    void OpenManual();
    void ScaleFolder();
    // Hands the file to the desktop; onFailure shows the command's own message when that fails.
    void OpenWithDesktop(const QString& file, std::function<void(CDesktopOpener::Failure)> onFailure);

    CApplicationDlg& m_window;
    std::map<int, QAction*> m_menuActions;
    std::vector<QAction*> m_accelerators;
    // Alt+1 .. Alt+0 read the categories without the dialog.
    CCategoryStore m_categories;
};
