// The main of a fuzz target built without libFuzzer, as the test run builds each one: it replays the
// inputs named on the command line (files, or folders whose files are read in name order), each whole,
// cut to half its length and with its middle byte changed, and an empty input. A target that no longer
// compiles or that fails on its seeds fails the test run; real fuzzing builds the same target with
// clang and libFuzzer (fuzz/*/build.sh).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Optional, as with libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

void replay(std::vector<uint8_t> bytes)
{
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    if (bytes.empty())
        return;
    const std::vector<uint8_t> half(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    LLVMFuzzerTestOneInput(half.data(), half.size());
    bytes[bytes.size() / 2] ^= 0xff;
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(named, error)) {
            for (const auto &entry : std::filesystem::directory_iterator(named, error))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(named, error)) {
            inputs.push_back(named);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay: name files or folders of seeds\n");
        return 2;
    }
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (const std::filesystem::path &input : inputs) {
        std::ifstream file(input, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 2;
        }
        replay(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    }
    std::printf("replayed %zu seeds\n", inputs.size());
    return 0;
}
