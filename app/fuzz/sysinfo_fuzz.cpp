// The system page's readers with any /etc/os-release, /proc/cpuinfo and /proc/meminfo texts
// (missing, truncated, huge values), the three separated by the byte 0x1E: the lines built
// from them are finite in number, each processor gives at most one line, and a memory text
// is there exactly when the memory reads. No crash, hang or sanitizer report.
#include <cstdint>
#include <string>

#include "app/m_sysInfo.h"
#include "foundation/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 64 * 1024, bytes)) return 0;
    startFuzzServices();
    std::string parts[3];
    std::size_t at = 0;
    for (std::string& part : parts) {
        const std::size_t end = bytes.find('\x1e', at);
        part = bytes.substr(std::min(at, bytes.size()), end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? bytes.size() : end + 1;
    }
    TsysFacts facts;
    facts.osRelease = parts[0];
    facts.cpuinfo = parts[1];
    facts.meminfo = parts[2];
    osName(facts.osRelease);
    const auto cpus = processors(facts.cpuinfo);
    const Tmemory memory = memoryOf(facts.meminfo);
    fuzzCheck(memoryUsedText(memory).empty() != memory.known, "a memory text without the memory, or none with it");
    const TStringList lines = systemLines(facts);
    int processorLines = 0;
    for (int i = 0; i < lines.count(); ++i) processorLines += lines[i].rfind("Processor: ", 0) == 0;
    fuzzCheck(processorLines <= static_cast<int>(cpus.size()), "more processor lines than processors");
    fuzzCheck(lines.count() <= 40 + static_cast<int>(cpus.size()), "lines beyond the facts");
    return 0;
}
