#pragma once
// The independent raster tools the tests check against (GDAL's gdal_translate and gdalinfo,
// libtiff's tiffcp and tiffdump, libgeotiff's listgeo), run as one shell script a sweep:
// each command's output follows a line "== <name>", and a command that fails adds a line
// "== failed".
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "raster_fixture.h"

inline bool haveRasterTools(const std::vector<std::string>& tools) {
    for (const std::string& tool : tools)
        if (plat::findExecutable(tool).empty()) return false;
    return !plat::findExecutable("sh").empty();
}

// A command of a sweep: its name and the shell line, run in the test's folder.
struct TtoolRun {
    std::string name, line;
};

// The output of each command by name; empty when the script could not run.
inline std::map<std::string, std::string> runTools(const std::filesystem::path& folder,
                                                   const std::vector<TtoolRun>& runs) {
    std::string script = "cd '" + folder.string() + "' || exit 1\n";
    for (const TtoolRun& run : runs)
        script += "echo '== " + run.name + "'\n" + run.line + " 2>&1 || echo '== failed'\n";
    writeFileBytes(folder / "sweep.sh", script);
    std::string output;
    std::map<std::string, std::string> byName;
    if (!plat::testing::runChecker("sh", {(folder / "sweep.sh").string()}, output)) return byName;
    std::istringstream in(output);
    std::string name;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("== ", 0) == 0 && line != "== failed") name = line.substr(3);
        else byName[name] += line + '\n';
    }
    return byName;
}

// The text after a key up to the end of its line; empty when the key is not in the output.
inline std::string afterKey(const std::string& output, const std::string& key) {
    const std::size_t at = output.find(key);
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size();
    return output.substr(from, output.find('\n', from) - from);
}

// The numbers of a text such as "(500000.0,200000.0)" or "400, 300", in order.
inline std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> numbers;
    std::string cleaned = text;
    for (char& c : cleaned)
        if (c == '(' || c == ')' || c == ',' || c == '<' || c == '>') c = ' ';
    std::istringstream in(cleaned);
    for (std::string word; in >> word;) {
        char* end = nullptr;
        const double d = std::strtod(word.c_str(), &end);
        if (end == word.c_str() + word.size()) numbers.push_back(d);
    }
    return numbers;
}
