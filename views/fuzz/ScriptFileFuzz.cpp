// Fuzz target: a script of any content is split into lines, its sections are looked up, every
// line is cut as a key-value line and as an extra command, and the whole file is read into a
// DXP73x device's repositories, starting from the family's default commands, as a script file is
// read (without writing the input to a file). Messages are recorded by the kit's test driver.
//
//   build/fuzz/views/ScriptFileFuzz -max_total_time=300

#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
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
#include <vector>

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

// The repository's values and profile values (device forms) right after the family's default
// commands were read: what an input may change. Putting back only the values that differ costs a
// comparison per parameter, where reading the default commands again costs a parse of every line.
class DefaultsSnapshot {
public:
    DefaultsSnapshot(FileRepositoryInterface& files, EwRepository& parameters)
    {
        Dxp73xFuzzDevice& demo = Dxp73xFuzzDevice::Get();
        QFile file((demo.device->GetDeviceDir() + demo.device->GetDefaultCmdFile()).toQString());
        check(file.open(QIODevice::ReadOnly));
        ScriptFileReader commands;
        commands.set_text(file.readAll().toStdString());
        files.commands_to_repository(commands, 0);
        std::vector<GwString> names;
        parameters.collect_names(names);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (const GwString& name : names)
            m_values.push_back({name, parameters.value(name, true), parameters.prf_value(name, true)});
    }

    void restore(EwRepository& parameters) const
    {
        for (const Kept& kept : m_values) {
            if (parameters.value(kept.name, true) != kept.value)
                parameters.set_value(kept.name, kept.value, true);
            if (parameters.prf_value(kept.name, true) != kept.profileValue)
                parameters.set_prf_value(kept.name, kept.profileValue, true);
        }
        parameters.ResetChanged();
    }

private:
    struct Kept {
        GwString name;
        GwString value;
        GwString profileValue;
    };
    std::vector<Kept> m_values;
};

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
        // The cut that ExtractLine makes, without the box it shows for a malformed line: the
        // reading below shows those of its sections' lines, as the program does.
        GwString text;
        if (ScriptFileReader::key_value_text(in.line(i), text) == ScriptFileReader::LineKind::KeyValue)
            check((!text.isEmpty() && text.find(';') < 0) || in.line(i).contains(scriptfile::kSemicolonValueLine));
        FileRepositoryInterface::ExtractExtrasLine(in.line(i), text);
    }

    // Read as a script file is read, without the file: the door of every script is the reader.
    Dxp73xFuzzDevice& demo = Dxp73xFuzzDevice::Get();
    FileRepositoryInterface files(demo.device.get(), demo.parametersRaw, demo.opDataRaw, nullptr);
    // Every input starts from the family's defaults, as a script read starts from them. They are
    // read once; each input then puts back only what the one before changed.
    static const DefaultsSnapshot defaults(files, *demo.parameters);
    defaults.restore(*demo.parameters);
    EwExtraCommands extras;
    GwMessageBox* box = nullptr;
    in.rewind();
    files.script_to_repository(&extras, in, "fuzz.scl", box, nullptr);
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
