/*
 * Keeps one ini value per file, made of the file's modification stamp and the recorded values, and
 * hands the values back only while that stamp still applies. The recording methods all go through
 * write, which puts the stamp first; applyingRecord takes it off again, compares it with the file
 * on disk and leaves the rest for calibrated or hasAlias. Fields have to be read in the order in
 * which they were written. Calibrations are filed by folder and file name, aliases in one section
 * under the full name.
 */
#include "foundation/i_base_filerecords.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_date.h"

TFileMan* fileMan = nullptr;

namespace {

constexpr double kStampTolerance = 0.0001;  // days: 8.64 seconds

// A stamp is a date-time only in the form "yyyy-mm-dd hh:mm:ss".
bool validStamp(const std::string& stamp) {
    // Only the shape is tested, a digit for each d, so "2020-99-99 99:99:99" passes as well.
    static constexpr char kForm[] = "dddd-dd-dd dd:dd:dd";
    if (stamp.size() != sizeof kForm - 1) return false;
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
        if (kForm[i] == 'd' ? !digit : stamp[i] != kForm[i]) return false;
    }
    return true;
}

// Commas separate the fields of a record, so numbers are written and read with this matching pair
// of conversions and not with a decimal comma.
std::string number(double d) { return Tos::DoubleToStringUK(d, 10); }

double nextDouble(std::string& rest) { return Tos::StrToDoubleUK(Tos::getnext(rest)); }

}  // namespace

TFileMan::TFileMan() : filesIni(new TQVini(os->appDataDir() + "file lists.ini")) {}

TFileMan::~TFileMan() { delete filesIni; }

void TFileMan::write(const std::string& section, const std::string& name, const std::string& filename,
                     const std::string& values) {
    const std::string stamp = TdateMan::SQLtimestampDT(os->FileLastModified(filename));
    filesIni->writestring(section, name, stamp + "," + values);
}

void TFileMan::recordCalibration(const std::string& filename, double x1, double y1, double x2, double y2) {
    write(Tos::ExtractFilePath(filename), Tos::ExtractFileName(filename), filename,
          number(x1) + "," + number(y1) + "," + number(x2) + "," + number(y2));
}

void TFileMan::recordCalibration(const std::string& filename, double x1, double y1, double x2, double y2, double mp,
                                 int width, int height, int bitdepth) {
    write(Tos::ExtractFilePath(filename), Tos::ExtractFileName(filename), filename,
          number(x1) + "," + number(y1) + "," + number(x2) + "," + number(y2) + "," + number(mp) + "," +
              std::to_string(width) + "," + std::to_string(height) + "," + std::to_string(bitdepth));
}

bool TFileMan::applyingRecord(const std::string& section, const std::string& name, const std::string& filename,
                              std::string& rest) {
    rest = filesIni->readString(section, name, "");
    if (rest.empty()) return false;
    // A record whose stamp is no date does not apply.
    const std::string stamp = Tos::getnext(rest);
    if (!validStamp(stamp)) return false;
    const TDateTime recorded = TdateMan::DateTimeFromJulian(dateman->SQLtime(stamp));
    // The tolerance absorbs small differences from turning the time into text and back. A file
    // older than its record loses it, and a missing file counts as time 0.
    return os->FileLastModified(filename) >= recorded - kStampTolerance;
}

bool TFileMan::calibrated(const std::string& filename, double& x1, double& y1, double& x2, double& y2) {
    double mp;
    int width, height, bitdepth;
    return calibrated(filename, x1, y1, x2, y2, mp, width, height, bitdepth);
}

bool TFileMan::calibrated(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp,
                          int& width, int& height, int& bitdepth) {
    std::string rest;
    if (!applyingRecord(Tos::ExtractFilePath(filename), Tos::ExtractFileName(filename), filename, rest))
        return false;
    x1 = nextDouble(rest);
    y1 = nextDouble(rest);
    x2 = nextDouble(rest);
    y2 = nextDouble(rest);
    mp = nextDouble(rest);
    width = os->StrToInt(Tos::getnext(rest));
    height = os->StrToInt(Tos::getnext(rest));
    bitdepth = os->StrToInt(Tos::getnext(rest));
    // The results are filled in even when the answer is false, so callers must check it before
    // using them.
    return x2 > x1 && y2 > y1;
}

void TFileMan::RecordAlias(const std::string& filename, const std::string& alias) {
    write("alias", filename, filename, alias);
}

std::string TFileMan::hasAlias(const std::string& filename) {
    std::string rest;
    if (!applyingRecord("alias", filename, filename, rest)) return {};
    // Only the stamp has been taken off, so an alias may itself contain commas.
    return os->FileExists(rest) ? rest : std::string();
}

void TFileMan::changed(const std::string& filename) {
    changedfiles.add(filename);
    // The stored calibration goes at once, while the list remembers the name until clear.
    filesIni->EraseValue(Tos::ExtractFilePath(filename), Tos::ExtractFileName(filename));
}

bool TFileMan::isChanged(const std::string& filename) const {
    for (int i = 0; i < changedfiles.count(); ++i)
        if (changedfiles[i] == filename) return true;
    return false;
}

void TFileMan::forceSave() { filesIni->save(); }
