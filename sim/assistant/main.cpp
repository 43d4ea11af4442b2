// dxpassistant-demo: a stand-in for the assistant program, as test equipment and for the demo run.
// Called as the main program calls the assistant ("/OUTPUT file /INI file"), it writes a short
// script of a demo family with a few values off the factory defaults and ends with 0. The real
// assistant reads the connected device; this one takes the family of the demo run ($DXP_FAMILY,
// which ./run.sh hands on) unless --family names one, and the line scanner without either.
//
//   dxpassistant-demo /OUTPUT FILE /INI FILE [--family DXP73x|MPT17x] [--exit N]
//
// --exit N ends with N without writing anything (a run the user cancelled).

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Family {
    const char* name;
    const char* type;  // the script's device type
    std::vector<const char*> values;
};

// Values each family's factory defaults do not hold.
const Family kFamilies[] = {
    {"DXP73x", "73x", {"LKX=0150", "LTW=1500", "SZE=0"}},
    {"MPT17x", "17x", {"LKX=0150", "LTW=1500", "SZE=0"}},
};

const char* const kUsage = "usage: dxpassistant-demo /OUTPUT FILE /INI FILE [--family DXP73x|MPT17x] [--exit N]\n";

}  // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::string ini;
    const char* runFamily = std::getenv("DXP_FAMILY");
    std::string family = runFamily && *runFamily ? runFamily : "DXP73x";
    int exitCode = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "/OUTPUT")
            output = value;
        else if (option == "/INI")
            ini = value;
        else if (option == "--family")
            family = value;
        else if (option == "--exit")
            exitCode = std::atoi(value.c_str());
    }
    if (output.empty() || argc % 2 == 0) {
        std::cerr << kUsage;
        return 2;
    }
    if (exitCode >= 0)
        return exitCode;
    for (const Family& f : kFamilies) {
        if (family != f.name)
            continue;
        std::ofstream out(output, std::ios::trunc);
        out << "[Norv AG, Script DXP Language]\n"
            << "; Made by the demo assistant (settings: " << (ini.empty() ? "none" : ini) << ")\n"
            << "[DXP_Type_Target]\nType=" << f.type << "\n[Parameter]\n";
        for (const char* value : f.values)
            out << value << "\n";
        // The sections every script has, empty: no extra commands, no operating data, no notes.
        out << "[Extras]\n[Operating_Data_RO]\n[Notebook_RO]\n";
        out.close();
        if (!out) {
            std::cerr << "dxpassistant-demo: cannot write " << output << "\n";
            return 1;
        }
        return 0;
    }
    std::cerr << "dxpassistant-demo: no demo family " << family << "\n" << kUsage;
    return 2;
}
