/*
 * Maps step names to handlers that turn the text after the colon into arguments, call one model
 * method and print a single result line. RunStep splits the step at its first colon, looks the
 * name up in a fixed table, wraps model, frame, arguments and stream in a Context, and runs the
 * handler. It then appends the text of every message box shown during that call. A handler returns
 * false only when its arguments cannot be parsed; a refused model call still prints "failed".
 * Steps share the model's parameter set, so values one step writes are what a later "download"
 * sends.
 */
#include "readerbasis/host/RbHostSteps.h"

#include "kit/GwCore.h"
#include "kit/GwTest.h"
#include "readerbasis/DXPReaderBasis.h"
#include "readerbasis/ReaderBasisConstants.h"

#include <functional>
#include <map>
#include <utility>
#include <sstream>
#include <vector>

namespace rbhost {

namespace {

// The values handed to GwTest::answer_dialog for the "Download Mode" dialog, so a download runs
// without anyone answering it.
constexpr int kTemporaryDownload = 17;  // the "Download Mode" dialog's answers
constexpr int kPermanentDownload = 10;

// Empty text gives no parts, and a trailing separator adds no empty last part, yet "a,,b" keeps an
// empty middle part.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// "key=value,key=value" into a map; false for a part without "=".
bool ReadKeys(const std::string& text, std::map<std::string, double>& values)
{
    // Empty text has no parts and yields true with an empty map; a key given twice keeps its last
    // value.
    for (const std::string& part : Split(text, ',')) {
        const auto equals = part.find('=');
        if (equals == std::string::npos)
            return false;
        values[part.substr(0, equals)] = GwString(part.substr(equals + 1)).toDouble();
    }
    return true;
}

// Comma-separated integers, exactly `count` of them.
bool ReadInts(const std::string& text, size_t count, std::vector<int>& values)
{
    // Values are appended before the count is checked, so "1,2" against a count of 3 fails, and so
    // does "1,2,3,4".
    for (const std::string& part : Split(text, ','))
        values.push_back(GwString(part).toInt());
    return values.size() == count;
}

// Lets each step choose its own default: Situation passes the model's missing-value marker,
// DepthOfField passes 0.
double ValueOr(const std::map<std::string, double>& values, const char* key, double missing)
{
    auto it = values.find(key);
    return it == values.end() ? missing : it->second;
}

// "\n", "\r" and "\\" of a command line read as the characters.
GwString Unescape(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash followed by any other character yields that character ("\\x" becomes "x"),
        // and a lone trailing backslash is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            plain += text[i];
        }
    }
    return GwString(plain);
}

// The raw values of the parameters, "NAME=value" separated by blanks.
std::string Values(const DXPReaderBasis& model, std::initializer_list<const char*> names)
{
    // Each entry starts with a blank, so the result can follow other output directly, e.g. " LKS=7
    // ADA=2".
    std::string line;
    for (const char* name : names)
        line += std::string(" ") + name + "=" + model.GetScannerValue(name).str();
    return line;
}

const char* Result(bool ok) { return ok ? "ok" : "failed"; }

// A text with its line breaks shown, so that one step stays one line.
std::string OneLine(const GwString& text)
{
    std::string line;
    // Reverses Unescape for line breaks, so content read from a multi-line reply still prints on
    // the step's single line.
    for (char c : text.str())
        line += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return line;
}

// Built fresh for each step by RunStep; arguments is the text after the first colon, empty when
// there is none.
struct Context {
    DXPReaderBasis& model;
    GwCore* frame;
    std::string arguments;
    std::ostream& out;
};

bool Situation(Context& c)
{
    std::map<std::string, double> keys;
    if (!ReadKeys(c.arguments, keys))
        return false;
    DXPReadSituationSetup setup;
    const double missing = readerbasis::kMissingValue;
    // Missing "dir" and "scans" become 0 rather than the marker, because both are converted to
    // integers.
    setup.SetReadDirection(TyReadDirection(static_cast<int>(ValueOr(keys, "dir", 0))));
    setup.SetSpeed(ValueOr(keys, "speed", missing));
    setup.SetMinReadingDistance(ValueOr(keys, "min", missing));
    setup.SetMaxReadingDistance(ValueOr(keys, "max", missing));
    setup.SetCodeHeight(ValueOr(keys, "height", missing));
    setup.SetCodeLength(ValueOr(keys, "length", missing));
    setup.SetModuleWidth(ValueOr(keys, "module", missing));
    setup.SetScansPerReadingWindowMin(static_cast<int>(ValueOr(keys, "scans", 0)));
    long frequency = 0;
    double ratio = 0;
    GwString message;
    const bool ok = c.model.ComputeScanFrequency(setup, frequency, ratio, message);
    // Frequency and ratio are printed even on failure, when they show whatever
    // ComputeScanFrequency left in them.
    c.out << Result(ok) << " frequency=" << frequency << " ratio=" << GwString::fromDouble(ratio) << " " << message;
    return true;
}

bool DepthOfField(Context& c)
{
    std::map<std::string, double> keys;
    if (!ReadKeys(c.arguments, keys))
        return false;
    DXPReadSituationSetup setup;
    setup.SetModuleWidth(ValueOr(keys, "module", 0));
    setup.SetMinReadingDistance(ValueOr(keys, "min", 0));
    setup.SetMaxReadingDistance(ValueOr(keys, "max", 0));
    CDepthOfFieldInfo table;
    const bool ok = c.model.ComputeDistConf(table, &setup, static_cast<int>(ValueOr(keys, "wanted", 0)));
    // The table is checked only after a successful computation, and only a checked table is
    // written into the parameters.
    const bool checked = ok && table.CheckResults(&c.model);
    const int count = table.GetNumberOfNeededDistConf();
    c.out << Result(ok) << " configurations=" << count;
    std::vector<int> foci;
    // Configurations are numbered from 1 up to the count; the foci are collected in that order to
    // be written as a chain.
    for (int n = 1; n <= count; ++n) {
        c.out << " " << n << ":focus=" << table.GetResultFocus(n) << ",min=" << table.GetResultMinRead(n)
              << ",max=" << table.GetResultMaxRead(n);
        foci.push_back(table.GetResultFocus(n));
    }
    c.out << " check=" << Result(checked);
    // The checked chain goes into the parameters, for a later "download".
    if (checked)
        c.out << " written=" << Result(c.model.SetDistanceConfigurations(count, foci.data()))
              << Values(c.model, {"ADA"});
    return true;
}

bool Frequency(Context& c)
{
    // The whole argument is read as one integer.
    const bool ok = c.model.SetScanFrequency(GwString(c.arguments).toInt());
    c.out << Result(ok) << Values(c.model, {"LKS"}) << " frequency=" << c.model.GetScanFrequency();
    return true;
}

bool Trigger(Context& c)
{
    std::vector<int> v;
    if (!ReadInts(c.arguments, 3, v))
        return false;
    // The three integers are cast straight to the enums, so any range check is left to
    // SetReadTrigger.
    const bool ok = c.model.SetReadTrigger(TyStartTrigger(v[0]), TyOutputResult(v[1]), TyOutputNetwork(v[2]));
    c.out << Result(ok) << Values(c.model, {"LTM", "SZE", "MSB"});
    return true;
}

bool Host(Context& c)
{
    std::vector<int> v;
    if (!ReadInts(c.arguments, 6, v))
        return false;
    const bool ok = c.model.SetHostCommunication(TyHostBaudrate(v[0]), TyDataParityBits(v[1]), TyStopBits(v[2]),
                                                 TyHostHardware(v[3]), TyProtocolType(v[4]), TyProtocolFormat(v[5]));
    c.out << Result(ok) << Values(c.model, {"HSB", "HSD", "HSS", "HSH", "SPT", "SPB", "TFT", "TFS", "SPE"});
    return true;
}

bool Focus(Context& c)
{
    const std::vector<std::string> parts = Split(c.arguments, ',');
    if (parts.size() != 3)
        return false;
    // The third part goes to the model unconverted, as text.
    const bool ok = c.model.SetFocusConditions(TyAutoFocusMode(GwString(parts[0]).toInt()),
                                               TyPreferenceFocus(GwString(parts[1]).toInt()), GwString(parts[2]));
    c.out << Result(ok) << Values(c.model, {"AFM", "LTM", "CNI", "AFV", "AFW"});
    return true;
}

bool Lists(Context& c)
{
    const bool ok = c.model.InitConfigurationMap();
    c.out << Result(ok);
    for (int n = 0; n < c.model.GetSizeOfConfigMap(); ++n) {
        c.out << " " << c.model.GetConfigType(n) << "=";
        // A type with no list still prints as "TYPE=" with nothing after it.
        const std::vector<GwString>* list = c.model.GetConfigurationList(n);
        for (size_t i = 0; list && i < list->size(); ++i)
            c.out << (i ? "," : "") << (*list)[i];
    }
    c.out << " highest focus=" << c.model.GetMaxFocusPosistion();
    return true;
}

bool Modules(Context& c)
{
    // A list child of the frame that exists only for this step; the step counts as "ok" when at
    // least one width was filled in.
    GwCore list(GwKind::List, "widths", c.frame);
    c.model.FillModuleWidthList(&list);
    c.out << Result(list.item_count() > 0);
    for (int i = 0; i < list.item_count(); ++i)
        c.out << " " << list.item_text(i);
    return true;
}

bool ReadOnce(Context& c)
{
    GwString name, cp, cl, cs, content, message;
    // Judged against the base's own goodness limit; the argument's "\n" escapes rebuild the
    // reply's line breaks.
    const bool ok = c.model.GoodRead(Unescape(c.arguments), name, cp, cl, cs, content, message,
                                     c.model.GetGoodnessLowerLimit());
    c.out << Result(ok) << " code=" << name << " cp=" << cp << " cl=" << cl << " cs=" << cs
          << " content=" << OneLine(content) << " " << message;
    return true;
}

// A procedure that reads a code: the code search or the auto-setup.
bool Reading(Context& c, bool (DXPReaderBasis::*procedure)(GwString&, int&, GwString&))
{
    GwString name, content;
    int cl = 0;
    // DoFindCode and DoAutosetup share this signature, so one printer serves both procedures.
    const bool ok = (c.model.*procedure)(name, cl, content);
    c.out << Result(ok) << " code=" << name << " cl=" << cl << " content=" << OneLine(content);
    return true;
}

bool FindCode(Context& c) { return Reading(c, &DXPReaderBasis::DoFindCode); }
bool AutoSetup(Context& c) { return Reading(c, &DXPReaderBasis::DoAutosetup); }

bool TeachIn(Context& c)
{
    c.out << Result(c.model.DoBackgroundTeachIn());
    return true;
}

bool Adjust(Context& c)
{
    int status = 0;
    float x = 0, y = 0, z = 0, a = 0, b = 0, g = 0;
    c.model.GetAdjustmentParameters(status, x, y, z, a, b, g);
    // Always prints "ok", because GetAdjustmentParameters reports no success; the status field
    // carries the device's answer.
    c.out << "ok status=" << status;
    const std::pair<const char*, float> fields[] = {{"X", x}, {"Y", y}, {"Z", z}, {"A", a}, {"B", b}, {"G", g}};
    for (const auto& [letter, value] : fields)
        c.out << " " << letter << "=" << GwString::format("%.2f", static_cast<double>(value));
    return true;
}

bool Download(Context& c)
{
    // Only no argument (temporary) or "permanent" is accepted; anything else fails as unreadable
    // arguments.
    if (!c.arguments.empty() && c.arguments != "permanent")
        return false;
    // Nobody is there to answer the download dialog: the step's argument answers it.
    GwTest::answer_dialog("Download Mode", c.arguments == "permanent" ? kPermanentDownload : kTemporaryDownload);
    // DoOutputToMedium runs only when InitOutputToMedium succeeds, because of the short-circuit
    // "&&".
    const bool ok = c.model.InitOutputToMedium(true, false, false, GwString()) && c.model.DoOutputToMedium(c.frame);
    c.out << Result(ok);
    return true;
}

const std::map<std::string, std::function<bool(Context&)>>& Steps()
{
    // Built once, on the first call, and then shared by every later call.
    static const std::map<std::string, std::function<bool(Context&)>> steps{
        {"situation", Situation}, {"dof", DepthOfField}, {"frequency", Frequency}, {"trigger", Trigger},
        {"host", Host},           {"focus", Focus},      {"lists", Lists},         {"modules", Modules},
        {"goodread", ReadOnce},   {"findcode", FindCode}, {"autosetup", AutoSetup}, {"bgteach", TeachIn},
        {"adjust", Adjust},       {"download", Download},
    };
    return steps;
}

}  // namespace

bool RunStep(DXPReaderBasis& model, GwCore* frame, const std::string& step, std::ostream& out)
{
    // Without a colon the whole step is the name and its arguments stay empty.
    const auto colon = step.find(':');
    const std::string name = step.substr(0, colon);
    auto it = Steps().find(name);
    out << name << ": ";
    if (it == Steps().end()) {
        out << "unknown step\n";
        return false;
    }
    // Boxes from earlier steps stay in the list, so only those added after this count belong to
    // this step.
    const size_t boxesBefore = GwTest::boxes().size();
    Context context{model, frame, colon == std::string::npos ? std::string() : step.substr(colon + 1), out};
    if (!it->second(context)) {
        out << "cannot read the arguments " << context.arguments << "\n";
        return false;
    }
    // What the step showed: its error boxes carry the model's message.
    for (size_t i = boxesBefore; i < GwTest::boxes().size(); ++i)
        out << " | " << OneLine(GwTest::boxes()[i].text);
    out << "\n";
    return true;
}

}  // namespace rbhost
