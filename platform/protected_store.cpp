#include "platform/protected_store.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/text_encoding.h"

namespace plat {
namespace {

const SecretSchema* keyringSchema() {
    static const SecretSchema schema = {
        "org.quorvale4.Secret", SECRET_SCHEMA_NONE, {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}}, 0, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// A lookup that comes back without an error, found or not, shows a Secret Service.
bool keyringAnswers() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return false;
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(keyringSchema(), nullptr, &error, "key", "", nullptr);
    if (found) secret_password_free(found);
    if (!error) return true;
    g_error_free(error);
    return false;
}

using Key = unsigned char[crypto_secretbox_KEYBYTES];

std::string toBase64(const std::string& bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the closing zero
    return text;
}

bool fromBase64(const std::string& text, std::string& bytes) {
    bytes.assign(text.size(), '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    bytes.resize(length);
    return true;
}

enum class KeyFile { read, missing, empty, refused };

// The key file's key. A file shorter than a key (a creation cut short) never sealed a
// secret: it is "empty". One that others than its owner may read or change is refused.
KeyFile readKeyFile(const std::string& path, Key key) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? KeyFile::missing : KeyFile::refused;
    struct stat facts {};
    const bool owned = fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_uid == geteuid() &&
                       (facts.st_mode & 077) == 0;
    KeyFile state = KeyFile::refused;
    if (owned && facts.st_size < static_cast<off_t>(sizeof(Key))) state = KeyFile::empty;
    else if (owned && ::read(fd, key, sizeof(Key)) == static_cast<ssize_t>(sizeof(Key))) state = KeyFile::read;
    close(fd);
    return state;
}

// A new key written whole to a temporary (mode 0600) beside the key file, flushed, then put
// in place: over an empty key file, or where none is, never over another store's new key.
bool makeKeyFile(const std::string& path, bool overEmpty, Key key) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    randombytes_buf(key, sizeof(Key));
    bool made = ::write(fd, key, sizeof(Key)) == static_cast<ssize_t>(sizeof(Key)) && fsync(fd) == 0;
    close(fd);
    const char* from = temporary.c_str();
    made = made && (overEmpty ? std::rename(from, path.c_str()) : link(from, path.c_str())) == 0;
    if (!made || !overEmpty) unlink(temporary.c_str());
    return made;
}

// The key of the folder's files, made on first need; false when it is missing and cannot be
// made, or when others than its owner may read or change it.
bool fileKey(const std::string& folder, bool make, Key key) {
    const std::string path = folder + "protected.key";
    const KeyFile state = readKeyFile(path, key);
    if (state == KeyFile::read) return true;
    if (!make || state == KeyFile::refused) return false;
    // Another store may have made it meanwhile: then its key is used.
    return makeKeyFile(path, state == KeyFile::empty, key) || readKeyFile(path, key) == KeyFile::read;
}

// Key names and sealed values of the folder's data file, both in base 64.
std::map<std::string, std::string> readEntries(const std::string& folder) {
    std::map<std::string, std::string> entries;
    std::string bytes;
    if (!readFileBytes(folder + "protected.dat", bytes)) return entries;
    std::istringstream lines(bytes);
    std::string name, sealed;
    while (lines >> name >> sealed) entries[name] = sealed;
    return entries;
}

// The entries through a temporary file renamed over the data file.
bool writeEntries(const std::string& folder, const std::map<std::string, std::string>& entries) {
    std::string bytes;
    for (const auto& [name, sealed] : entries) bytes += name + ' ' + sealed + '\n';
    const std::string path = folder + "protected.dat";
    const std::string temporary = path + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::filesystem::remove(temporary);
    return false;
}

std::string seal(const std::string& value, const Key key) {
    std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + value.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(value.data()),
                          value.size(), nonce, key);
    return toBase64(box);
}

bool unseal(const std::string& sealed, const Key key, std::string& value) {
    std::string box;
    if (!fromBase64(sealed, box) || box.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.data());
    value.assign(box.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    return crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(value.data()),
                                      nonce + crypto_secretbox_NONCEBYTES, box.size() - crypto_secretbox_NONCEBYTES,
                                      nonce, key) == 0;
}

class KeyGuard {
public:
    ~KeyGuard() { sodium_memzero(key, sizeof(Key)); }
    Key key{};
};

}  // namespace

ProtectedStore::ProtectedStore(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    keyring_ = keyringAnswers();
    if (!keyring_) {
        std::error_code ignored;
        std::filesystem::create_directories(folder_, ignored);
    }
}

bool ProtectedStore::read(const std::string& key, std::string& value) const {
    value.clear();
    if (keyring_) {
        gchar* found = secret_password_lookup_sync(keyringSchema(), nullptr, nullptr, "key", key.c_str(), nullptr);
        if (!found) return false;
        value = found;
        secret_password_free(found);
        return true;
    }
    const auto entries = readEntries(folder_);
    const auto entry = entries.find(toBase64(key));
    KeyGuard guard;
    if (entry == entries.end() || sodium_init() < 0 || !fileKey(folder_, false, guard.key)) return false;
    if (unseal(entry->second, guard.key, value)) return true;
    value.clear();
    return false;
}

bool ProtectedStore::write(const std::string& key, const std::string& value) const {
    if (keyring_)
        return secret_password_store_sync(keyringSchema(), SECRET_COLLECTION_DEFAULT, key.c_str(), value.c_str(),
                                           nullptr, nullptr, "key", key.c_str(), nullptr);
    KeyGuard guard;
    if (sodium_init() < 0 || !fileKey(folder_, true, guard.key)) return false;
    auto entries = readEntries(folder_);
    entries[toBase64(key)] = seal(value, guard.key);
    return writeEntries(folder_, entries);
}

bool ProtectedStore::erase(const std::string& key) const {
    if (keyring_) {
        GError* error = nullptr;
        secret_password_clear_sync(keyringSchema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (!error) return true;
        g_error_free(error);
        return false;
    }
    auto entries = readEntries(folder_);
    return entries.erase(toBase64(key)) == 0 || writeEntries(folder_, entries);
}

}  // namespace plat
