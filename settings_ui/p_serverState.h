#pragma once
// The data servers page's state (TserverState): section "servers" of the settings store, the
// state itself, reloaded on every layout.
//
// Rules:
// - Every change is written at once as typed; the passwords go to the protected store
//   (database/i_serverPasswords), never to the settings file, and one the store cannot take
//   is reported and not written anywhere.
// - The Windows-authentication box is enabled only while the connection string is empty; the
//   MS SQL server edit with it, the user and password edits while it is enabled and clear.
#include <array>
#include <string>

class TQVini;

class TserverState {
public:
    enum Field {
        myServer, myUser, myPort, myPassword, msAuthentication, msUser, msPassword, msServer, msConnection
    };
    static constexpr int kFields = msConnection + 1;
    static const char* key(Field f);
    static const char* Default(Field f);

    explicit TserverState(TQVini& settings) : ini_(settings) {}

    // Loads the nine values and writes the authentication back.
    void load();
    const std::string& value(Field f) const { return values_[f]; }
    bool authentication() const { return values_[msAuthentication] == "yes"; }
    // False when a password could not be stored (reported).
    bool set(Field f, const std::string& text);
    void setAuthentication(bool on) { set(msAuthentication, on ? "yes" : "no"); }

    bool authEnabled() const { return values_[msConnection].empty(); }
    bool serverEnabled() const { return authEnabled(); }
    bool userEnabled() const { return authEnabled() && !authentication(); }

private:
    TQVini& ini_;
    std::array<std::string, kFields> values_;
};
