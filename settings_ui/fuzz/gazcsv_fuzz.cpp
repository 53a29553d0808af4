// The gazetteer CSV reader on any file: the heading "x,y,name" or columns chosen by the
// input's first byte. Every imported entry keeps the form name=x,y,10000 with a name free of
// "=" and line breaks, and an export of the group imports again with the same names.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "project/p_gaz.h"
#include "settings_ui/p_gazFiles.h"
#include "settings_ui/p_gazState.h"

namespace {

void checkEntries(const TStringList& entries) {
    for (int i = 0; i < entries.count(); ++i) {
        const TgazEntry e = gazEntry(entries[i]);
        fuzzCheck(e.name.find_first_of("\r\n") == std::string::npos, "a line break in a name");
        fuzzCheck(entries[i].find_first_of("\r\n") == std::string::npos, "a line break in an entry");
        fuzzCheck(entries[i].compare(entries[i].size() - 6, 6, ",10000") == 0, "an imported scale not 10000");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 16384, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    dropReports();
    const int choice = static_cast<unsigned char>(bytes[0]);
    const std::string file = inputFile("places.csv", bytes.substr(1));
    TStringList lines;
    if (!gazReadLines(file, lines) || lines.count() == 0) return 0;
    TgazColumns columns{0, 1, {2}};
    if (!gazStandardHeading(lines[0])) columns = {choice & 3, (choice >> 2) & 3, {(choice >> 4) & 3, choice >> 6}};
    Tgaz gaz;
    int skipped = 0;
    const int group = gazImportCsv(gaz, lines, file, columns, skipped);
    if (group < 0) return 0;
    const TStringList& entries = *gaz.getgaz(group);
    fuzzCheck(entries.count() + skipped == lines.count() - 1, "lines neither imported nor skipped");
    checkEntries(entries);

    const std::string exported = file + ".out.csv";
    fuzzCheck(gazExportCsv(gaz, group, exported), "the export failed");
    TStringList again;
    fuzzCheck(gazReadLines(exported, again) && again.count() == entries.count() + 1, "the export lost lines");
    fuzzCheck(gazStandardHeading(again[0]), "the export's heading");
    // A name comes back as it was wherever x and y are plain fields.
    for (int i = 1; i < again.count(); ++i) {
        const std::vector<std::string> fields = gazFields(again[i]);
        const TgazEntry e = gazEntry(entries[i - 1]);
        if (fields.size() == 3 && fields[0] == e.x && fields[1] == e.y)
            fuzzCheck(fields[2] == e.name, "an exported name read back otherwise");
    }
    return 0;
}
