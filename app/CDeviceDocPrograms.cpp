// The document's sibling programs (the assistant, the user's tools, the image-transfer program)
// and the parameter export.
//
// Programs always start with an argument vector, never through a shell. The waits for the
// assistant and a tool block the GUI thread without handling events, as the user expects: the
// window is minimised meanwhile and nothing else runs until the program has ended.

#include "app/CDeviceDoc.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/ProfileErrors.h"
#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwPtrArrays.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwQt.h"
#include "platform/ProcessLauncher.h"
#include "views/CFileSelector.h"
#include "views/FileRepositoryInterface.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Waits until the process has ended; its exit status. Each look waits at most half a second and
// ends as soon as the process does: a short run (the demo assistant's takes tens of milliseconds)
// is not held up by the look. afterFirstPoll runs once the first half second is over.
int waitForEnd(int pid, const std::function<void()>& afterFirstPoll = {})
{
    int status = -1;
    bool ended = platform::endsWithin(pid, app::kProgramPollMs, &status);
    if (!ended && afterFirstPoll)
        afterFirstPoll();
    while (!ended)
        ended = platform::endsWithin(pid, app::kProgramPollMs, &status);
    return status;
}

// A program beside ours, else the setting's value when one is made.
GwString programOf(const char* setting, const GwString& besideName)
{
    const GwString chosen = gb_InitMgr->ReadReg(setting, "");
    return chosen.isEmpty() ? gb_InitMgr->program_dir() + "/" + besideName : chosen;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// the assistant

GwString CDeviceDoc::AssistantProgram()
{
    return programOf(app::kAssistantSetting, app::kAssistantProgram);
}

void CDeviceDoc::StartAssistantFromFrame()
{
    // As the frame's own button does it: the assistant, then the connection set up anew.
    if (m_pcoFrame && m_pcoFrame->window())
        m_pcoFrame->OnStartAssistant(m_pcoFrame->window(), nullptr, GwUD());
}

void CDeviceDoc::StartAssistant()
{
    // A value typed into the page in front counts as a change, as for every action that replaces
    // the document: the save question must know of it.
    StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return;
    // A folder of our own for the result: nobody else can plant or link a file there.
    QTemporaryDir folder;
    const GwString output = GwFromQString(folder.filePath(app::kAssistantOutputFile));
    gb_InitMgr->WriteInitFile();
    const platform::PolledStart start = folder.isValid()
        ? platform::startPolled(AssistantProgram().str(), {app::kAssistantOutputOption, output.str(),
                                                           app::kAssistantIniOption, gb_InitMgr->inifn().str()})
        : platform::PolledStart{-1, EACCES};
    if (!start.started()) {
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnAssistantNotStarted) + GwString::number(start.error));
        m_pcoFrame->Refresh();
        return;
    }
    GwCore* window = FrameWindow();
    if (window) {
        window->minimize();
        window->disable();
    }
    ShowInfo(ErrorHandler::GetInfStr(app::kInfoAssistantRunning));
    const int status = waitForEnd(start.pid, [this] { HideInfo(); });
    HideInfo();
    if (window) {
        window->enable();
        window->restore();
    }
    if (status == 0)
        m_oScriptFiles.LoadAssistantResult(output);
    else
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnAssistantNoResult));
    gb_InitMgr->ReadInitFile();
    app::ShowRefusedSettings();
    m_pcoFrame->Refresh();
}

// ---------------------------------------------------------------------------------------------
// the user's tools

bool CDeviceDoc::StartTool(GwCore* item)
{
    const GwString commandLine = item ? item->user_data().text() : GwString();
    // The user's own command line: split as a shell would quote it, but never run by one.
    std::vector<std::string> words = platform::splitCommandLine(commandLine.str());
    const std::string program = words.empty() ? std::string() : words.front();
    if (!words.empty())
        words.erase(words.begin());
    const platform::PolledStart start = platform::startPolled(program, words);
    if (!start.started()) {
        ErrorHandler::show_error(GwString(app::kToolNotStarted) + GwString::number(start.error));
        return false;
    }
    GwCore* window = FrameWindow();
    if (window)
        window->minimize();
    waitForEnd(start.pid);
    if (window)
        window->restore();
    return true;
}

// ---------------------------------------------------------------------------------------------
// the image-transfer program

GwString CDeviceDoc::PictureDropProgram()
{
    const GwString chosen = gb_InitMgr->ReadReg(app::kPictureDropSetting, "");
    if (!chosen.isEmpty())
        return chosen;
    const GwString beside = gb_InitMgr->program_dir() + "/" + app::kPictureDropName;
    if (QFileInfo::exists(GwToQString(beside)))
        return beside;
    return gb_InitMgr->program_dir() + "/" + app::kPictureDropInBuildTree;
}

bool CDeviceDoc::StartPictureDrop()
{
    const GwString program = PictureDropProgram();
    const QFileInfo file(GwToQString(program));
    const char* problem = nullptr;
    if (!file.isFile() || !file.isExecutable()) {
        problem = app::kPictureDropNotFound;
    } else {
        switch (platform::startDetachedChecked(program.str(), {})) {
        case platform::StartError::None: return true;
        case platform::StartError::OutOfMemory: problem = app::kPictureDropOutOfMemory; break;
        case platform::StartError::NotFound: problem = app::kPictureDropNotFound; break;
        case platform::StartError::Failed: problem = app::kPictureDropFailed; break;
        }
    }
    ErrorHandler::show_system(app::kPictureDropErrorTitle, problem);
    return false;
}

// ---------------------------------------------------------------------------------------------
// the parameter export

namespace {

void appendTelegram(std::string& text, const GwString& command)
{
    text += app::kTelegramStart;
    text += command.str();  // the repository's bytes as they are
    text += app::kTelegramStop;
    text += '\n';
}

}  // namespace

int CDeviceDoc::ParameterExport()
{
    // Without a device type there is no repository to compare with the factory defaults.
    if (!GetRepository() || !GetFileInterface())
        return 0;
    CFileSelector selector("IDD_FILESELECTOR", ErrorHandler::GetParent(), 1);
    selector.SetFilter(app::kExportFilter);
    selector.set_title(ErrorHandler::GetInfStr(app::kInfoExportTitle));
    if (selector.Go(gb_InitMgr->GetDataPath()) != app::kAnswerOk)
        return 0;
    const GwString fileName = selector.GetFilename();

    std::string text;
    appendTelegram(text, app::kModeParametrization);
    appendTelegram(text, GetInterface()->GetFactoryDefaultCmd());
    StoreActiveView();
    // The factory defaults become the profile values: the difference list holds exactly what a
    // device with factory settings must be told (the profile values keep them afterwards).
    GetFileInterface()->commandfile_to_repository(DeviceFile(GetInterface()->GetDefaultCmdFile()), 1);
    DynGwStringPtrArray* raw = nullptr;
    GetRepository()->diff_profiles(false, raw, true);
    std::unique_ptr<DynGwStringPtrArray> lines(raw);
    if (EwExtraCommands* extras = GetExtraCommands()) {
        raw = lines.release();
        extras->AddExtrasToList(raw);
        lines.reset(raw);
    }
    if (lines)
        for (const GwString* line : *lines)
            if (line)
                appendTelegram(text, *line);
    appendTelegram(text, app::kModeOperation);

    QSaveFile file(GwToQString(fileName));
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
                         file.commit();
    if (!written) {
        ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrFileNotWritten, 1) + fileName);
        return 0;
    }
    ErrorHandler::show_data(ErrorHandler::GetStr(app::kInfoExportWritten, core::kSectionSetupInfos, fileName));
    return 1;
}
