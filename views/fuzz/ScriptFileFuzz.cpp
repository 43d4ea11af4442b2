// Fuzz target: a script of any content is split into lines, its sections are looked up, every
// line is cut as a key-value line and as an extra command, and the whole file is read into a
// DXP73x device's repositories, starting from the family's default commands, as a script file is
// read (without writing the input to a file). Messages are recorded by the kit's test driver.
//
//   build/fuzz/views/ScriptFileFuzz -max_total_time=300

#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "kit/GwTest.h"
#include "platform/fuzz/FuzzApplication.h"
#include "views/FileRepositoryInterface.h"
#include "views/ScriptFileConstants.h"
#include "views/fuzz/Dxp73xFuzzDevice.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Line splitting: as many lines as LFs, plus one for text after the last LF.
void checkLines(const ScriptFileReader& in, std::string_view bytes)
{
    const auto breaks = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
    const bool tail = !bytes.empty() && bytes.back() != '\n';
    check(in.line_count() == breaks + (tail ? 1 : 0));
    for (int i = 0; i < in.line_count(); ++i)
        check(in.line(i).find('\n') < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApplication<QApplication>();
    GwTest::enable();

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ScriptFileReader in;
    in.set_text(bytes);
    checkLines(in, bytes);
    int status = 0;
    int lineNumber = 0;
    for (const char* section : {scriptfile::kParameterSection, "Extras", "["})
        ScriptFileReader::goto_section(in, section, status, lineNumber, 0);
    ScriptFileReader::goto_section(in, scriptfile::kParameterSection, status, lineNumber, 2);
    for (int i = 0; i < in.line_count(); ++i) {
        GwString text;
        if (FileRepositoryInterface::ExtractLine(in.line(i), text))
            check((!text.isEmpty() && text.find(';') < 0) || in.line(i).contains(scriptfile::kSemicolonValueLine));
        FileRepositoryInterface::ExtractExtrasLine(in.line(i), text);
    }

    // Read as a script file is read, without the file: the door of every script is the reader.
    Dxp73xFuzzDevice& demo = Dxp73xFuzzDevice::Get();
    static const std::string defaultCommands = [&demo] {
        QFile file((demo.device->GetDeviceDir() + demo.device->GetDefaultCmdFile()).toQString());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }();
    FileRepositoryInterface files(demo.device.get(), demo.parametersRaw, demo.opDataRaw, nullptr);
    // Every input starts from the family's defaults, as a script read starts from them. Reading
    // them costs far more than most inputs do, so they are read again only after an input changed
    // a value: the repository says so.
    static bool changed = true;
    if (changed) {
        ScriptFileReader defaults;
        defaults.set_text(defaultCommands);
        files.commands_to_repository(defaults, 0);
    }
    demo.parameters->ResetChanged();
    EwExtraCommands extras;
    GwMessageBox* box = nullptr;
    in.rewind();
    files.script_to_repository(&extras, in, "fuzz.scl", box, nullptr);
    changed = demo.parameters->HasChanged() != 0;
    // The reading's message box is the caller's to close, as the document closes it.
    ErrorHandler::msgbox_destroy(box);
    // Nothing unsafe reaches the extra commands.
    if (DynGwStringPtrArray* lines = extras.item_list())
        for (const GwString* line : *lines)
            check(line->startsWith("3") && CDevRepoIf::IsSafeTelegramText(*line));
    in.rewind();
    files.commands_to_repository(in, 1);
    GwTest::reset();
    return 0;
}
