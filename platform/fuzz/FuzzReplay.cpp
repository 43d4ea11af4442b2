// The main of a fuzz target's replay program: the target's entry point linked with this instead of
// libFuzzer, built by the test tree's own compiler with its sanitizers. It feeds the empty input,
// then every file named or found in a folder named on the command line, each once, in name order,
// so a target that no longer builds or whose seeds now crash fails the test run.
//
//   <Target>_replay <seed file or folder>...      exit 0 when every input went through

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Defined by the targets that set up once before the first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& named)
{
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    if (std::filesystem::is_directory(named, error)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(named, error))
            if (entry.is_regular_file(error))
                inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::exists(named, error)) {
        inputs.push_back(named);
    }
    // A folder that does not exist is an empty corpus (git keeps no empty folders).
    return inputs;
}

bool feed(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    // As libFuzzer does, the empty input still points at memory.
    static const uint8_t nothing = 0;
    LLVMFuzzerTestOneInput(&nothing, 0);
    bool read = true;
    int count = 1;
    for (int i = 1; i < argc; ++i) {
        for (const auto& file : inputsOf(argv[i])) {
            read = feed(file) && read;
            ++count;
        }
    }
    std::printf("%d inputs replayed\n", count);
    return read ? 0 : 1;
}
