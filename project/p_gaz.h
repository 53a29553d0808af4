#pragma once
// A map's gazetteers (Tgaz): named lists of places to go to, with the name of the one last
// used. Each entry is a line name=x,y,scale, x and y with 2 decimals and the scale with none,
// all with a point. Gazetteer and entry names are found in any letter case.
//
// The project file keeps one section "[gazetteer:<name>]" a gazetteer, its entry lines in
// order; the map's own section holds "gazetteers" (the number) and "last gazetteer".
//
// The default gazetteer, empty and named by the interface text "Default gazetteer" (group
// "navigate"), is made whenever the list would be empty: by getCount and by deleting the
// last one, and on loading a map whose "gazetteers" is 0 or missing. clear makes none.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class TQVini;

class Tgaz : public TqvObject {
public:
    Tgaz() = default;

    // Frees all gazetteers; no default is made.
    void clear() { gazetteers.clear(); }
    // The number of gazetteers, the default one made first when there is none.
    int getCount();
    // The number of gazetteers as they stand.
    int size() const { return static_cast<int>(gazetteers.size()); }
    // The entry list of a gazetteer, and its name; the index must be below getCount().
    TStringList* getgaz(int index) const { return gazetteers.at(index).entries.get(); }
    const std::string& getname(int index) const { return gazetteers.at(index).name; }
    // The index of the gazetteer of that name; a missing one is appended with a copy of the
    // lines of list (none for nullptr).
    int addGazetteer(const std::string& name, const TStringList* list);
    int addGazetteer(const std::string& name) { return addGazetteer(name, nullptr); }
    // Puts the entry into the gazetteer group (made when missing), replacing an entry of
    // that name in its place, else appended.
    void add(const std::string& group, const std::string& name, double x, double y, double scale);
    // The entry's place and scale; false when the gazetteer or the entry is missing. Parts
    // that are not numbers read as 0, and a scale of 0 or less as 10000.
    bool find(const std::string& group, const std::string& name, double& x, double& y, double& scale) const;
    // Frees and removes a gazetteer (an index out of range does nothing); the default is
    // made when none remain.
    void deleteGazetteer(int index);
    // Replaces the gazetteers by those of the project file whose map section is group.
    void loadfromIni(const std::string& group, TQVini& ini);
    // Appends the gazetteer sections, each followed by an empty line.
    void savetoList(TStringList& list) const;

    // The name of the default gazetteer, in the user's language.
    static std::string defaultName();

    std::string lastGaz;  // the gazetteer last used; set by the navigation dialogs

private:
    struct Tgazetteer {
        std::string name;
        std::unique_ptr<TStringList> entries;
    };
    int indexOf(const std::string& name) const;
    int append(const std::string& name, const TStringList* list);

    std::vector<Tgazetteer> gazetteers;
};
