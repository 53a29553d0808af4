#pragma once
// Passwords and other secrets kept out of the settings file. The desktop's keyring holds
// them when a Secret Service answers on the session bus; otherwise they live encrypted
// (XSalsa20-Poly1305) in "protected.dat" of the store's folder, under a random key in
// "protected.key" that only its owner may read, made whole through a temporary. A key file
// that others can read is not used: reads and writes then fail. One shorter than a key (left
// by a creation cut short) sealed nothing and is made again.
#include <string>

namespace plat {

class ProtectedStore {
public:
    // The store whose files are in folder (made when missing).
    explicit ProtectedStore(std::string folder);

    // True when the keyring holds the secrets, false for the files.
    bool usesKeyring() const { return keyring_; }
    // The secret under key; false, value empty, when there is none or it cannot be read.
    bool read(const std::string& key, std::string& value) const;
    // False when the secret could not be stored.
    bool write(const std::string& key, const std::string& value) const;
    // True when no secret stays under key.
    bool erase(const std::string& key) const;

private:
    std::string folder_;
    bool keyring_ = false;
};

}  // namespace plat
