#pragma once
// Per-file records: calibrations and aliases of the user's files, kept in "file lists.ini",
// and the files whose calibration changed during the run.
#include <string>

#include "foundation/i_base_types.h"

class TQVini;

class TFileMan : public TObject {
public:
    TFileMan();
    ~TFileMan() override;
    TFileMan(const TFileMan&) = delete;
    TFileMan& operator=(const TFileMan&) = delete;

    void recordCalibration(const std::string& filename, double x1, double y1, double x2, double y2);
    void recordCalibration(const std::string& filename, double x1, double y1, double x2, double y2, double mp,
                           int width, int height, int bitdepth);
    // The recorded world rectangle, when the record applies and the rectangle is not empty.
    bool calibrated(const std::string& filename, double& x1, double& y1, double& x2, double& y2);
    bool calibrated(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp,
                    int& width, int& height, int& bitdepth);
    void RecordAlias(const std::string& filename, const std::string& alias);
    // The alias when its record applies and the alias file exists; empty otherwise.
    std::string hasAlias(const std::string& filename);

    void changed(const std::string& filename);
    bool isChanged(const std::string& filename) const;
    int count() const { return changedfiles.count(); }
    void clear() { changedfiles.clear(); }
    void forceSave();

private:
    // The value of a record after its stamp, when the record still applies to the file.
    bool applyingRecord(const std::string& section, const std::string& name, const std::string& filename,
                        std::string& rest);
    void write(const std::string& section, const std::string& name, const std::string& filename,
               const std::string& values);

    TQVini* filesIni;
    TStringList changedfiles;
};

extern TFileMan* fileMan;
