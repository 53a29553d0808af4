#pragma once
// The program's preferences (Tpreferences, global preferences): the keys of section
// "preferences" of a settings store, the main settings file in the program.
//
// Rules:
// - read gives a key's value; a key the section lacks is written with the default given, so
//   the first reader's default holds from then on.
// - readB is true exactly for the value "yes"; its default goes in as "yes" or "no".
// - write stores a value; onChange fires after a write that changed the stored value (a
//   default written back by a read is no change).
// - The store is the caller's and outlives the preferences; a store on a file saves each
//   change as its own rules say.
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class TQVini;

class Tpreferences : public TqvObject {
public:
    explicit Tpreferences(TQVini& store);

    std::string read(const std::string& key, const std::string& Default);
    bool readB(const std::string& key, bool Default);
    void write(const std::string& key, const std::string& value);
    // Whether the section holds the key (nothing is written).
    bool exists(const std::string& key) const;

    TNotifyEvent onChange;  // sender: the preferences

private:
    TQVini& store_;
};

// The program's preferences, made by the main window on the main settings store before its
// first preference is read and freed before that store; none in the model's own tests.
extern Tpreferences* preferences;
