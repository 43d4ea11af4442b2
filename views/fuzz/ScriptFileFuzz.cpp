// Fuzz target: a script of any content is split into lines, its sections are looked up, every
// line is cut as a key-value line and as an extra command, and the whole file is read into a
// DXP73x device's repositories, starting from the family's default commands, as a script file is
// read (without writing the input to a file). Messages are recorded by the kit's test driver,
// unbuilt.
//
//   build/fuzz/views/ScriptFileFuzz -max_total_time=300

#include "core/ErrorHandler.h"
#include "core/EwDataSet.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "kit/GwTest.h"
#include "kit/fuzz/FuzzBoxes.h"
#include "views/FileRepositoryInterface.h"
#include "views/ScriptFileConstants.h"
#include "views/fuzz/Dxp73xFuzzDevice.h"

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

// The values and profile values of every parameter of the repository (device forms) right after
// the family's default commands were read: what an input may change. Each parameter is held by
// its object, so putting back the values that differ costs a comparison per parameter, without a
// lookup by name; reading the default commands again would cost a parse of every line.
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
        for (int set = 0; set < parameters.size(); ++set) {
            const EwDataSet& dataSet = *parameters.at(set);
            for (int item = 0; item < dataSet.size(); ++item) {
                EwType* parameter = dataSet.at(item);
                m_values.push_back({parameter, parameter->value_str(true), parameter->stored_prf_value()});
            }
        }
    }

    void restore(EwRepository& parameters) const
    {
        for (const Kept& kept : m_values) {
            if (kept.parameter->value_str(true) != kept.value)
                kept.parameter->set_value(kept.value, true);
            if (kept.parameter->stored_prf_value() != kept.profileValue)
                kept.parameter->restore_prf_value(kept.profileValue);
        }
        parameters.ResetChanged();
    }

private:
    struct Kept {
        EwType* parameter;
        GwString value;
        GwString profileValue;
    };
    std::vector<Kept> m_values;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDriveBoxes();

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
    FileRepositoryInterface files(demo.device.get(), &demo.repositories, nullptr);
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
