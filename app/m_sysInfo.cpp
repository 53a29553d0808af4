/*
 * Builds the lines of a computer information page from facts handed in as plain texts and numbers.
 * Small parsers at the top pick fields out of key=value and "key : value" texts, the public
 * readers turn them into names, processors and memory figures, and systemLines puts the results in
 * page order, leaving out many facts that are empty or zero. The readers keep no state between
 * calls. Saving the start folder stands apart from this and is the one step that writes to disk.
 */
#include "app/m_sysInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

namespace {

std::string word(const std::string& group, const std::string& term) {
    // Without os the English term itself is used, so the lines can also be built before the
    // interface words exist.
    return os ? os->wd(group, term) : term;
}
std::string general(const std::string& term) { return word("general", term); }

std::string trimmed(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// key=value lines of os-release, the value unquoted.
std::string releaseValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        // The "=" is compared along with the key, so that "VERSION" does not match a "VERSION_ID="
        // line, and "NAME" must stand at the line's start, which keeps it from matching
        // "PRETTY_NAME=".
        if (line.compare(0, key.size() + 1, key + "=") != 0) continue;
        std::string value = trimmed(line.substr(key.size() + 1));
        if (value.empty() || (value.front() != '"' && value.front() != '\'')) return value;
        // A quote left open (a truncated text) is dropped with the rest kept.
        const bool closed = value.size() >= 2 && value.back() == value.front();
        // Both "Debian" in quotes (8 characters, less 2) and the same text without its closing
        // quote (7, less 1) give the 6 characters of the name. A lone quote gives an empty value.
        return value.substr(1, value.size() - (closed ? 2 : 1));
    }
    return {};
}

// "key : value" lines of /proc texts.
bool fieldOf(const std::string& line, std::string& key, std::string& value) {
    // Only the first colon splits the line; later ones stay in the value.
    const auto colon = line.find(':');
    if (colon == std::string::npos) return false;
    key = trimmed(line.substr(0, colon));
    value = trimmed(line.substr(colon + 1));
    return true;
}

// A kB figure of meminfo; false for anything but a finite number below 2^60.
bool kibOf(const std::string& value, double& kib) {
    // "16384 kB" is cut at the space to "16384"; a value without a space is taken whole. kib is
    // written only on success, so the caller's figure survives a bad line.
    const std::string digits = value.substr(0, value.find(' '));
    double v = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (error != std::errc{} || end == digits.data() || !std::isfinite(v) || v < 0 || v > 1e18) return false;
    kib = v;
    return true;
}

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

void caption(TStringList& lines, const std::string& term, const std::string& value,
             const std::string& group = "general") {
    lines.add(word(group, term) + ": " + value);
}

void printerLines(TStringList& lines, const TprinterFacts& p) {
    if (!p.present) return;
    lines.add("");
    lines.add("");
    caption(lines, "Current Printer", p.name, "print");
    caption(lines, "Paper width", std::to_string(std::lround(p.paperWidthMm)) + " mm", "print");
    caption(lines, "Paper length", std::to_string(std::lround(p.paperHeightMm)) + " mm", "print");
    caption(lines, "dpi", std::to_string(p.dpi), "print");
    caption(lines, "Paper orientation", word("print", p.landscape ? "Landscape" : "Portrait"), "print");
    lines.add("");
    lines.add(word("print", "Installed printer drivers"));
    if (p.installed.size() > 1)
        for (std::size_t i = 0; i < p.installed.size(); ++i)
            lines.add(word("print", "printer") + " " + std::to_string(i + 1) + ": " + p.installed[i]);
    lines.add("");
}

}  // namespace

std::string osName(const std::string& osRelease) {
    std::string name = releaseValue(osRelease, "PRETTY_NAME");
    if (!name.empty()) return name;
    name = releaseValue(osRelease, "NAME");
    const std::string version = releaseValue(osRelease, "VERSION");
    if (name.empty()) return version;
    return version.empty() ? name : name + " " + version;
}

std::vector<Tprocessor> processors(const std::string& cpuinfo) {
    std::vector<Tprocessor> found;
    std::istringstream lines(cpuinfo);
    std::string line, key, value;
    while (std::getline(lines, line)) {
        if (!fieldOf(line, key, value)) continue;
        if (key == "processor") found.emplace_back();
        // Vendor and speed belong to the entry opened last, so lines before the first "processor"
        // line are skipped; back() needs an entry to exist.
        if (found.empty()) continue;
        if (key == "vendor_id" || key == "CPU implementer") found.back().vendor = value;
        if (key == "cpu MHz") {
            double mhz = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), mhz);
            // 2399.998 becomes "2400". A figure that fails these tests leaves mhz empty, and
            // processorText then shows the vendor alone.
            if (error == std::errc{} && end != value.data() && std::isfinite(mhz) && mhz >= 0 && mhz < 1e9)
                found.back().mhz = std::to_string(std::lround(mhz));
        }
    }
    return found;
}

std::string processorText(const Tprocessor& p) {
    const std::string mhz = p.mhz.empty() ? "" : p.mhz + "MHz";
    if (p.vendor.empty()) return mhz;
    return mhz.empty() ? p.vendor : p.vendor + "  " + mhz;
}

Tmemory memoryOf(const std::string& meminfo) {
    Tmemory m;
    bool total = false, available = false, free = false;
    double freeKiB = 0;
    std::istringstream lines(meminfo);
    std::string line, key, value;
    while (std::getline(lines, line)) {
        if (!fieldOf(line, key, value)) continue;
        if (key == "MemTotal") total = kibOf(value, m.totalKiB);
        else if (key == "MemAvailable") available = kibOf(value, m.availableKiB);
        else if (key == "MemFree") free = kibOf(value, freeKiB);
    }
    // MemFree stands in only after the whole text has been read, since MemAvailable may come on a
    // later line.
    if (!available && free) m.availableKiB = freeKiB;
    // memoryUsedText relies on this: a total above 0 makes its division valid, and an available
    // figure no larger than the total keeps the used part from going negative.
    m.known = total && m.totalKiB > 0 && (available || free) && m.availableKiB <= m.totalKiB;
    return m;
}

std::string memoryUsedText(const Tmemory& m) {
    if (!m.known) return {};
    // A total of 8388608 KiB with 5242880 available leaves 3145728 used, shown as "3.00 Gb
    // (38%)" since 37.5 rounds up.
    const double used = m.totalKiB - m.availableKiB;
    const long load = std::lround(100 * used / m.totalKiB);
    return general("Memory used") + ": " + fixed(used / (1024.0 * 1024.0), 2) + " Gb" + "   (" +
           std::to_string(load) + "%)";
}

std::string zoneText(const std::string& zoneName, int offsetSeconds) {
    // The offset is in decimal hours, not hours and minutes: 19800 seconds gives "+5.50" and
    // -12600 gives "-3.50". The plus is added by hand because the number formatting writes only a
    // minus.
    const double hours = offsetSeconds / 3600.0;
    return zoneName + "  (GMT " + (hours < 0 ? "" : "+") + fixed(hours, 2) + ")";
}

bool isAdministrator(unsigned uid, const std::vector<std::string>& groups) {
    if (uid == 0) return true;
    return std::any_of(groups.begin(), groups.end(),
                       [](const std::string& g) { return g == "sudo" || g == "wheel" || g == "admin"; });
}

TStringList systemLines(const TsysFacts& f) {
    TStringList lines;
    caption(lines, "Program", f.program);
    if (!f.programDate.empty()) caption(lines, "Program date", f.programDate);
    lines.add("");
    const std::string system = osName(f.osRelease);
    caption(lines, "Operating System", (system.empty() ? std::string("Linux") : system) + " 64 bit");
    if (!f.kernel.empty()) caption(lines, "Kernel release", f.kernel);
    if (!f.user.empty()) caption(lines, "User name", f.user);
    const std::vector<Tprocessor> cpus = processors(f.cpuinfo);
    if (cpus.size() > 1) lines.add(std::to_string(cpus.size()) + " " + general("processors"));
    // A processor with neither vendor nor speed gets no line of its own, though it is included in
    // the count above.
    for (const Tprocessor& p : cpus)
        if (const std::string text = processorText(p); !text.empty()) caption(lines, "Processor", text);
    if (f.screenWidth > 0 && f.screenHeight > 0) {
        const std::string depth = f.screenBits > 0 ? "  " + std::to_string(f.screenBits) + " bit colour" : "";
        caption(lines, "Monitor", std::to_string(f.screenWidth) + " x " + std::to_string(f.screenHeight) + depth);
        // The ratio is the width of a pixel over its height: 527 mm over 1920 pixels against 296
        // mm over 1080 gives 1.0015. The enclosing test has already ruled out pixel counts of
        // zero.
        if (f.screenWidthMm > 0 && f.screenHeightMm > 0)
            caption(lines, "Pixel aspect ratio",
                    fixed((f.screenWidthMm / f.screenWidth) / (f.screenHeightMm / f.screenHeight), 4));
    }
    if (f.fontScalePercent > 0) caption(lines, "Font scaling", std::to_string(f.fontScalePercent) + "%");
    if (const Tmemory m = memoryOf(f.meminfo); m.known)
        lines.add(std::to_string(std::lround(m.totalKiB / 1024)) + " " + general("Mb of memory"));
    lines.add("");
    caption(lines, "Installation directory", f.installDir);
    caption(lines, "Default data directory", f.dataDir);
    caption(lines, "Configuration directory", f.configDir);
    caption(lines, "Temporary data directory", f.tempDir);
    printerLines(lines, f.printer);
    lines.add("");
    lines.add(general(f.administrator ? "Logged on with administrator access" : "Not logged on with administrator access"));
    caption(lines, "Time zone", zoneText(f.zoneName, f.zoneOffsetSeconds));
    return lines;
}

bool saveStartFolder(const std::string& iniFile, const std::string& section, const std::string& key,
                     const std::string& folder) {
    const auto slash = iniFile.find_last_of('/');
    // The folder is made first because the settings file may be the first thing stored in it. A
    // name without a slash has no folder to make, and save() alone decides the result.
    if (os && slash != std::string::npos) os->MakeDirectory(iniFile.substr(0, slash + 1));
    TQVini store(iniFile);
    store.writestring(section, key, folder);
    if (store.save()) return true;
    reportError("The folder could not be written to " + iniFile);
    return false;
}
