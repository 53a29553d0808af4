#pragma once
// Recent files per file group, the group's last folder, and the recent fonts, kept in
// "recent.ini". File names are compared exactly, case included.
#include <string>

#include "foundation/i_base_types.h"

class TQVini;

// The time a recent file was last recorded, as a Julian date; the object of each line of
// Trecent::getGroup's list.
class Ttime : public TObject {
public:
    explicit Ttime(long double jd) : jd(jd) {}
    long double jd;
};

class Trecent : public TObject {
public:
    Trecent();
    ~Trecent() override;
    Trecent(const Trecent&) = delete;
    Trecent& operator=(const Trecent&) = delete;

    void add(const std::string& group, const std::string& filename);
    // A folder then file names, all separated by "|".
    void addMultifile(const std::string& group, const std::string& barlist);
    void remove(const std::string& group, const std::string& filename);
    // The group's recent files, newest first, each with its Ttime; stale and surplus entries
    // leave the store.
    const TStringList& getGroup(const std::string& group);
    const TStringList& recentfiles(const std::string& group) { return getGroup(group); }
    // The group's last folder, or the default data folder (made when missing).
    std::string getrecent(const std::string& group);
    void setRecent(const std::string& group, const std::string& value);
    void addfont(const std::string& name);

    TStringList fonts;  // most recent first, at most 6

private:
    void clear();

    TQVini* ini;
    TStringList list;
    int limit = 12;
};

extern Trecent* recent;
