#pragma once
// The facts of the "About your computer" page: the readers of the system's own texts
// (/etc/os-release, /proc/cpuinfo, /proc/meminfo), the time-zone and administrator rules,
// and the page's lines in their order. The readers take the texts as arguments, so any text
// can be fed to them; the drawing tier (m_about) reads the files and asks the desktop and
// CUPS for the rest.
//
// Rules:
// - A fact that cannot be read leaves its line out; nothing in a text can make a reader
//   fail. Numbers too large or not finite count as unread.
// - Captions go through the interface words (group "general" unless named).
// - A folder that cannot be written to the start-up settings file is reported.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

// The operating system's name: PRETTY_NAME, else NAME and VERSION; empty when neither.
std::string osName(const std::string& osRelease);

struct Tprocessor {
    std::string vendor, mhz;  // as the text gives them; mhz without decimals
};
// One entry a "processor" line, with the vendor and MHz lines that follow it.
std::vector<Tprocessor> processors(const std::string& cpuinfo);
// "GenuineIntel  2400MHz"; empty when neither is known.
std::string processorText(const Tprocessor& p);

struct Tmemory {
    bool known = false;
    double totalKiB = 0, availableKiB = 0;
};
// MemTotal and MemAvailable (else MemFree) of /proc/meminfo.
Tmemory memoryOf(const std::string& meminfo);
// "Memory used: 3.21 Gb   (40%)"; empty when unknown.
std::string memoryUsedText(const Tmemory& m);

// "Central European Time  (GMT +1.00)"; offsetSeconds east of UTC.
std::string zoneText(const std::string& zoneName, int offsetSeconds);
// uid 0, or a member of the sudo, wheel or admin group.
bool isAdministrator(unsigned uid, const std::vector<std::string>& groups);

struct TprinterFacts {
    bool present = false;  // the printer manager exists
    std::string name;
    double paperWidthMm = 0, paperHeightMm = 0;
    int dpi = 0;
    bool landscape = false;
    std::vector<std::string> installed;
};

struct TsysFacts {
    std::string program, programDate;  // programDate empty: no line
    std::string osRelease;             // the texts of the readers
    std::string kernel, user;
    std::string cpuinfo, meminfo;
    int screenWidth = 0, screenHeight = 0, screenBits = 0;
    double screenWidthMm = 0, screenHeightMm = 0;
    int fontScalePercent = 0;
    std::string installDir, dataDir, configDir, tempDir;
    TprinterFacts printer;
    bool administrator = false;
    std::string zoneName;
    int zoneOffsetSeconds = 0;
};
// The page's lines (getSystemData).
TStringList systemLines(const TsysFacts& facts);

// Writes the folder as the key of the start-up settings file (the session reads it at the
// next start); false, reported, when the file cannot be written.
bool saveStartFolder(const std::string& iniFile, const std::string& section, const std::string& key,
                     const std::string& folder);
