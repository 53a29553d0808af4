#pragma once
// The language page's state (TlanguageState): the language files of the program's own
// configuration folder and of the user's, listed together by name, the one chosen, imports
// into the user's folder and new files made from "English.txt".
//
// Rules:
// - Every ".txt" file but "epsg list.txt" is a language, shown without its extension; a name
//   in both folders is listed once.
// - An import never replaces "English.txt" or "epsg list.txt"; one named like a listed
//   language asks first. It is copied through a temporary; a failed copy is reported, and
//   the list gains the name only on success.
// - Choosing a language writes "language" and tells the user that a restart applies it.
#include <string>
#include <vector>

class Tpreferences;

class TlanguageState {
public:
    // shippedFolder: the program's own languages; userFolder: the user's (imports go there).
    TlanguageState(Tpreferences& prefs, std::string shippedFolder, std::string userFolder);

    void fill();
    const std::vector<std::string>& names() const { return names_; }
    int chosen() const { return chosen_; }
    void choose(int index);
    // False when nothing was imported (refused, declined or failed).
    bool import(const std::string& file);
    // "English.txt" copied to target; false (reported) when it failed.
    bool create(const std::string& target);

private:
    std::string pathOf(const std::string& name) const;
    Tpreferences& prefs_;
    std::string shipped_, user_;
    std::vector<std::string> names_;
    int chosen_ = -1;
};
