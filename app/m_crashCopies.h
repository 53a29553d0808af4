#pragma once
// The live layer's crash copies: "live layer " + n + ".dra" in the application folder, which
// the live layer rewrites on every change, and the counter n (key `session` of section
// `configuration` in the main settings file) that numbers them.
//
// Rules:
// - Each start takes the stored n and stores n + 1 for its own copy; the counter changes under
//   the settings file's lock and is written whole (p_fileLock).
// - An instance marks its number as its own ("live layer " + n + ".owner", holding its handle)
//   before its copy can exist. A copy is a live instance's while its mark names an instance
//   that still runs and answers: such a copy is never offered or deleted. Every other copy was
//   left behind by a run that ended without closing: it is offered once and deleted.
// - A close deletes the instance's copy and its mark; a close that keeps the copy (it could not
//   ask) drops only the mark, so the next start offers the copy.
#include <string>
#include <vector>

class TinstanceLink;

class TcrashCopies {
public:
    // settingsFile: the main settings file that holds the counter.
    TcrashCopies(std::string settingsFile, TinstanceLink& link);

    // The stored counter (0 when none).
    int stored() const;
    // The copies left behind by runs that no longer run, by their numbers.
    std::vector<std::string> leftBehind() const;
    // Deletes the marks of runs that no longer run and left no copy.
    void dropDeadMarks() const;
    // Deletes a copy left behind and its mark.
    void remove(const std::string& copy) const;
    // Stores the next number, marks it as this instance's and returns the name of its copy;
    // empty when the counter could not be stored.
    std::string takeNext();
    // Deletes this instance's copy, unless kept, and its mark.
    void release(bool keepCopy);

    int number() const { return number_; }  // this instance's, 0 before takeNext

    // The owner mark of a copy.
    static std::string markOf(const std::string& copy);

private:
    bool live(const std::string& copy) const;

    std::string settingsFile_;
    TinstanceLink& link_;
    int number_ = 0;
};
