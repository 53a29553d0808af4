#pragma once
// A MariaDB server of the tests' own: a fresh data folder made by mariadb-install-db,
// mariadbd on a private socket and on 127.0.0.1 at a free port, and the user "qvtest" with
// a generated password and every right. Started once per test program (or once per CTest
// run, whose set-up test starts it and whose clean-up test stops it by its pid) and checked
// through the `mariadb` client as root over the socket.
#include <string>
#include <vector>

class MariadbServer {
public:
    // Starts a server whose files go into folder; started() tells whether it answers.
    static MariadbServer start(const std::string& folder);
    // The server that a set-up run left in folder; started() false when there is none.
    static MariadbServer attach(const std::string& folder);
    // Stops the server by its pid and removes its folder.
    void stop();
    // The server of the test program: the one named by QV_MARIADB_STATE, else one of its own.
    static MariadbServer& shared();

    bool started() const { return pid > 0; }
    // The statements run by the `mariadb` client as root in one batch: the rows it printed,
    // tab-separated, without column names; false when the client failed.
    bool query(const std::string& statements, std::string& rows) const;
    // Query that must succeed; its rows.
    std::string rows(const std::string& statements) const;

    std::string folder;
    std::string socket;
    int port = 0;
    int pid = 0;
    std::string user = "qvtest";
    std::string password;

private:
    bool saveState() const;
    bool ownChild = false;
};

// The SQL literal of a text for the checker's statements.
std::string sqlText(const std::string& text);
