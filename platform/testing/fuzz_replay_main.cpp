// The driver of a fuzz target in the test build: runs the target's LLVMFuzzerTestOneInput
// once on each file of the folders it is given (the seeds and what the fuzzer found), or on
// the files it is given, as libFuzzer runs a single input. A failed check, a sanitizer report
// or an input that takes longer than scripts/fuzz.sh allows ends the program; the name of
// each file is printed before it runs, so the log names the input at fault.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

// As long as libFuzzer lets one input take in scripts/fuzz.sh.
constexpr unsigned kInputSeconds = 10;

void timedOut(int) {
    constexpr char message[] = "the input took more than 10 seconds\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    std::abort();
}

// The files named and those of the folders named, sorted; a missing folder holds none, and
// hidden files in a folder are skipped.
std::vector<fs::path> inputsOf(char** names, int count) {
    std::vector<fs::path> inputs;
    for (int i = 0; i < count; ++i) {
        if (fs::is_regular_file(names[i])) inputs.emplace_back(names[i]);
        if (!fs::is_directory(names[i])) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(names[i]))
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// Runs the target on the bytes of a file, in a block of exactly their size (never null, as
// libFuzzer gives them), so that reading past the end is caught.
void runOn(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    const auto block = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    LLVMFuzzerTestOneInput(block.get(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<fs::path> inputs = inputsOf(argv + 1, argc - 1);
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s FOLDER|FILE... (no input given)\n", argv[0]);
        return 1;
    }
    signal(SIGALRM, timedOut);
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& input : inputs) {
        std::printf("%s\n", input.c_str());
        std::fflush(stdout);
        alarm(kInputSeconds);
        runOn(input);
        alarm(0);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%zu inputs in %.2f s\n", inputs.size(), took.count());
    return 0;
}
