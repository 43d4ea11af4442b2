/*
 * Runs the process from start to exit. RunProgram starts the kit, shows the splash and installs
 * the exception handler. DXPMainRoutine then reads the settings, registers the resource files,
 * loads an optional test module and builds the main frame. While the frame's loop runs, a socket
 * pair carries termination signals into the loop, where closeOnRequest closes open modal windows
 * and then the frame once no callback is active. Afterwards the settings are written and the frame
 * and static repository released, and RunProgram removes the splash and cleans up the kit.
 */
#include "app/ProgramStart.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CSplash.h"
#include "app/CallbackTables.h"
#include "app/DXPMainApplication.h"
#include "app/ProfileErrors.h"
#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwApplication.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "pages/CCommandHandler.h"
#include "pages/CDlgHandler.h"
#include "platform/ModuleLoader.h"
#include "platform/SafePath.h"
#include "tools/CommandSet.h"
#include "tools/ToolCallbacks.h"
#include "views/EditorCallbacks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <typeinfo>
#include <unistd.h>

namespace {

constexpr const char* kTestToolValue = "TestTool";
constexpr const char* kTestToolEntry = "init_test_func";
constexpr int kCloseRetryMs = 50;  // a close requested by a signal waits for the running action
constexpr int kMaxModalWindows = 32;  // nested boxes and dialogs closed at one request

ApplFrameMgr* g_pRunningFrame = nullptr;

// True only for a GUI application on a platform other than offscreen or minimal, where a box can
// be seen.
bool hasDisplay()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

void defaultFatalExit(const GwString& text)
{
    std::fprintf(stderr, "dxpmain: %s\n", text.c_str());
    std::fflush(stderr);
    if (hasDisplay())
        ErrorHandler::show_system("DXPMain", text);
    std::_Exit(app::kExitUnexpectedError);
}

FatalExit g_pfnFatalExit = &defaultFatalExit;

GwString folderOf(const GwString& path)
{
    // The part before the last slash, so "/opt/dxp/dxpmain" gives "/opt/dxp"; a bare name gives
    // ".".
    const int slash = path.findLast('/');
    return slash < 0 ? GwString(".") : path.left(slash);
}

// ---- termination signals: the handler only writes a byte; the loop closes the frame

int g_aSignalPipe[2] = {-1, -1};

// Runs in signal context, so it only writes one byte with write, which may be called there; a
// failed write is ignored and that request is lost.
void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_aSignalPipe[1], &byte, 1);
}

// Boxes and dialogs waiting for an answer would keep their nested loops running: a close on a
// signal answers each of them as the window system's close does.
void closeModalWindows()
{
    // The bound caps one request at kMaxModalWindows closings.
    for (int open = 0; open < kMaxModalWindows; ++open) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        modal->close();
        if (modal == QApplication::activeModalWidget() && modal->isVisible())
            return;  // it refused: the next request tries again
    }
}

void closeOnRequest()
{
    ApplFrameMgr* frame = g_pRunningFrame;
    // A request arriving while no frame runs is dropped.
    if (!frame)
        return;
    closeModalWindows();
    // While a callback is active the request is retried after kCloseRetryMs, each retry closing
    // modal windows again first.
    if (GwView::_CBactive) {
        QTimer::singleShot(kCloseRetryMs, &closeOnRequest);
        return;
    }
    frame->CloseWithoutQuestions();
}

class SignalWatch {
public:
    SignalWatch()
    {
        // If the pair cannot be made, no handler is installed and both signals keep their previous
        // behaviour.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_aSignalPipe) != 0)
            return;
        m_pNotifier = std::make_unique<QSocketNotifier>(g_aSignalPipe[0], QSocketNotifier::Read);
        // One byte is read per notification, so each signal becomes one close request in the loop.
        QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [] {
            char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(g_aSignalPipe[0], &byte, 1);
            closeOnRequest();
        });
        struct sigaction action {};
        action.sa_handler = &onTerminationSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART lets system calls interrupted by the signal resume instead of failing.
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, &m_oldTerm);
        sigaction(SIGINT, &action, &m_oldInt);
    }
    ~SignalWatch()
    {
        if (!m_pNotifier)
            return;
        // The old handlers come back before the pair is closed, so no handler writes to a closed
        // descriptor.
        sigaction(SIGTERM, &m_oldTerm, nullptr);
        sigaction(SIGINT, &m_oldInt, nullptr);
        m_pNotifier.reset();
        ::close(g_aSignalPipe[0]);
        ::close(g_aSignalPipe[1]);
        // Reset to -1 so that a stray write fails instead of reaching a descriptor number reused
        // later.
        g_aSignalPipe[0] = g_aSignalPipe[1] = -1;
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    struct sigaction m_oldTerm {};
    struct sigaction m_oldInt {};
};

// The optional test module: a plain file name in the program folder, loaded by its exact path.
std::unique_ptr<platform::LoadedModule>& testModule()
{
    // A function-local static, so the module outlives DXPMainRoutine; RunProgram releases it after
    // removing the kit's exception handler.
    static std::unique_ptr<platform::LoadedModule> module;
    return module;
}

void RunTestTool(const GwString& programFolder)
{
    const GwString name = gw_def_mgr()->database_value(kTestToolValue);
    if (name.isEmpty())
        return;
    // Only a plain name is accepted, so the path built below always points into the program
    // folder.
    if (!platform::isPlainName(name.str())) {
        std::fprintf(stderr, "dxpmain: the test module \"%s\" is not a plain file name; it is not loaded\n", name.c_str());
        return;
    }
    std::string error;
    auto module = platform::LoadedModule::open((programFolder + "/" + name).str(), &error);
    if (!module) {
        std::fprintf(stderr, "dxpmain: the test module cannot be loaded: %s\n", error.c_str());
        return;
    }
    using InitTest = int (*)();
    auto init = reinterpret_cast<InitTest>(module->symbol(kTestToolEntry));
    // The module is kept only when its entry exists and returns nonzero; otherwise the handle is
    // dropped when the function returns.
    if (init && init() != 0)
        testModule() = std::move(module);  // it stays loaded for the rest of the run
}

void RemoveSplash()
{
    if (!g_pcoSplash)
        return;
    // Destroyed, deleted and nulled, so the second call from RunProgram after a failed start finds
    // nothing left.
    g_pcoSplash->Destroy();
    delete g_pcoSplash;
    g_pcoSplash = nullptr;
}

int ReportNoMainWindow(const GwString& file)
{
    // The kit's last error is appended after a colon only when it has one.
    const GwString text = "The main window \"" + GwString(app::kMainDialog) + "\" cannot be loaded from " + file +
                          (gw_def_mgr()->last_error().isEmpty() ? GwString() : ": " + gw_def_mgr()->last_error());
    std::fprintf(stderr, "dxpmain: %s\n", text.c_str());
    if (hasDisplay())
        ErrorHandler::show_system("DXPMain", text);
    return app::kExitNoMainWindow;
}

}  // namespace

void RegisterResourceFiles(const GwString& dataDir)
{
    // The page table is complete before any family file is registered with it.
    tools::RegisterToolCallbacks();
    GwRcMgr* mgr = gw_def_mgr();
    mgr->add_search_dir(dataDir);
    mgr->add_search_dir(dataDir + "/" + app::kBitmapFolder);
    // The library's file first, so that the main program's names win where both have one.
    if (mgr->use(dataDir + "/" + app::kDllResourceFile)) {
        mgr->use_func_desc(g_DllFuncDesc);
        mgr->use_func_desc(g_EditorFuncDesc);  // the editor dialogs of the library's file
    }
    if (mgr->use(dataDir + "/" + app::kMainResourceFile))
        mgr->use_func_desc(g_MainFuncDesc);
    CCommandHandler::SetFactory(&tools::CreateCommands);
}

void ReadSettings(const StartupArguments& arguments, const GwString& programFolder, MessageCollector* profileMessages)
{
    // Without "/INI" the ini file beside the settings store is used.
    gb_InitMgr->Init(arguments.iniFile.isEmpty() ? DefaultIniFile() : arguments.iniFile);
    gb_InitMgr->SetProgramDir(programFolder);
    gb_InitMgr->ReadInitFile();
    gw_def_mgr()->set_language(gb_InitMgr->get_language().toInt());
    // Without a collector the profile's messages go to a default-constructed sink.
    InitStaticRepo(profileMessages ? profileMessages->sink() : MessageSink());
    // The file is read a second time once the static repository exists, and the kit language is
    // set again from that reading.
    gb_InitMgr->ReadInitFile();
    gw_def_mgr()->set_language(gb_InitMgr->get_language().toInt());
}

void ShowSettingsMessages(const GwString& staticRepoFile, const MessageCollector& profileMessages)
{
    app::ShowProfileErrors(staticRepoFile, profileMessages);
    app::ShowRefusedSettings();
}

StartupArguments ReadArguments(int argc, const char* const* argv)
{
    StartupArguments arguments;
    // If kMaxArguments were 5 and argc 8, entries 0 to 4 are read and truncated is set; the
    // warning then speaks of 4 arguments, the program path not counted.
    arguments.count = std::min(argc, app::kMaxArguments);
    arguments.truncated = argc > app::kMaxArguments;
    for (int i = 0; i < arguments.count; ++i) {
        const GwString argument = argv[i] ? GwString(argv[i]) : GwString();
        if (i == 0) {
            arguments.programPath = argument;
            continue;
        }
        // Checked first, so an argument containing ".scl" in any case is a script even when it
        // also holds "/INI"; a later match overwrites an earlier one.
        if (argument.lower().contains(".scl"))
            arguments.scriptFile = argument;
        else if (argument.contains("/INI") && i + 1 < arguments.count)
            arguments.iniFile = argv[i + 1] ? GwString(argv[i + 1]) : GwString();
    }
    return arguments;
}

GwString DefaultIniFile()
{
    return folderOf(gb_InitMgr->settings_file()) + "/" + app::kIniFile;
}

void SetFatalExit(FatalExit fatalExit)
{
    // Null puts the default back in place.
    g_pfnFatalExit = fatalExit ? fatalExit : &defaultFatalExit;
}

ApplFrameMgr* RunningFrame()
{
    return g_pRunningFrame;
}

void HandleUnexpectedException(std::exception_ptr error)
{
    try {
        // Rethrowing sorts the exception by type; the cast and general cases also end the database
        // layer, while a thrown text beeps instead.
        std::rethrow_exception(error);
    } catch (const std::bad_cast&) {
        DXPApplication::CleanupOnException();
        // Called only when the database layer provides it.
        if (gwsql_exit)
            gwsql_exit();
        g_pfnFatalExit("Bad pointer cast!");
    } catch (const char* text) {
        GwBeep();
        DXPApplication::CleanupOnException();
        // A null text gives an empty message.
        g_pfnFatalExit(text ? GwString(text) : GwString());
    } catch (...) {
        DXPApplication::CleanupOnException();
        if (gwsql_exit)
            gwsql_exit();
        g_pfnFatalExit("General C++ exception!");
    }
}

int DXPMainRoutine(const StartupArguments& arguments)
{
    GwSetDebugLevel(10);
    theApp.InitApplication();
    if (g_pcoSplash)
        g_pcoSplash->SetText(GwString(app::kSplashTextPrefix) + app::kVersionText);
    // The program folder is the executable's (relative names on the command line keep meaning what
    // the user typed: the working directory is not changed).
    const GwString executable = GwApplicationFileName();
    // The kit's executable path is preferred; the first argument is the fallback, so "./dxpmain"
    // gives ".".
    const GwString programFolder = folderOf(executable.isEmpty() ? arguments.programPath : executable);
    MessageCollector staticRepoMessages;
    // The profile's messages are collected here because the error handler gets its message file
    // only once the main window exists.
    ReadSettings(arguments, programFolder, &staticRepoMessages);
    const GwString dataDir = gb_InitMgr->data_dir();
    RegisterResourceFiles(dataDir);
    RunTestTool(programFolder);

    const GwString mainFile = dataDir + "/" + app::kMainResourceFile;
    auto frame = std::make_unique<ApplFrameMgr>(app::kMainDialog, mainFile.c_str(), g_MainFuncDesc);
    int result = app::kExitOk;
    // Without a window the loop never runs and the exit code is kExitNoMainWindow.
    if (frame->window()) {
        ErrorHandler::init(frame->window(), dataDir + "/" + app::kMessageFile);
        ShowSettingsMessages(gb_InitMgr->data_file(core::kStaticRepoFile), staticRepoMessages);
        theApp.AddReceive_CB(&CDevRepoIf::ReceivedData_CB);
        theApp.AddSend_CB(&CDevRepoIf::SendData_CB);
        frame->SetScriptFile(arguments.scriptFile);
        {
            // The watch exists only around the loop; the running frame is set after the handlers
            // are in place and cleared before they are restored.
            SignalWatch watch;
            g_pRunningFrame = frame.get();
            RunDialog(frame->window());
            g_pRunningFrame = nullptr;
        }
        // A parametrisation bracket left open must not leave its values in the settings.
        CDlgHandler::CommandHandler()->RestoreBeforeExit();
        // Written after the restore, so the restored values are the ones saved.
        gb_InitMgr->WriteInitFile();
        // The frame goes before ErrorHandler::reset, since the handler was initialised with the
        // frame's window.
        frame.reset();
        ErrorHandler::reset();
    } else {
        RemoveSplash();
        result = ReportNoMainWindow(mainFile);
        frame.reset();
    }
    // Released on both paths, after the frame.
    DeleteStaticRepo();
    return result;
}

int RunProgram(int argc, char** argv)
{
    // The kit comes first here: the splash is a window of the kit.
    if (GwInitApplication(argc, argv) == 0)
        return app::kExitNoKit;
    // The bitmap folder is searchable before the splash, a window of the kit, is created.
    gw_def_mgr()->add_search_dir(gb_InitMgr->data_dir() + "/" + app::kBitmapFolder);
    g_pcoSplash = new CSplash;
    g_pcoSplash->Create();
    // From here on the kit hands exceptions thrown in callbacks to HandleUnexpectedException as
    // well.
    GwSetExceptionHandler(&HandleUnexpectedException);
    int result = app::kExitOk;
    try {
        if (inter_init)
            inter_init();
        if (gwsql_init)
            gwsql_init();
        const StartupArguments arguments = ReadArguments(argc, argv);
        if (arguments.truncated)
            std::fprintf(stderr, "dxpmain: only the first %d arguments are taken\n", app::kMaxArguments - 1);
        result = DXPMainRoutine(arguments);
        if (gwsql_exit)
            gwsql_exit();
        if (inter_exit)
            inter_exit();
    } catch (...) {
        // With the default fatal exit this does not return; the lines below run only when a
        // replacement returns.
        HandleUnexpectedException(std::current_exception());
    }
    RemoveSplash();
    GwSetExceptionHandler(nullptr);
    // The test module is released after the kit's handler is removed and before the kit is cleaned
    // up.
    testModule().reset();
    GwCleanupApplication(1);
    return result;
}
