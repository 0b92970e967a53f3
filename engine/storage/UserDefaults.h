// UserDefaults: the persistent key-value store (bool, 32-bit int, float, string by text key),
// one SQLite database in WAL mode. Setters write at once inside an open transaction; flush()
// commits it durably, so a killed process loses at most what was written after the last
// flush(), never the file. A file that SQLite cannot read is moved aside and replaced.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefaults {
public:
    /// The store the application uses, opened in the writable directory at its first read or
    /// write unless open() pointed it elsewhere before (and again after a close()).
    static UserDefaults& shared();

    UserDefaults() = default;
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    /// Opens (creating it if needed) the store file in `directory`, committing and closing
    /// any store opened before. A corrupt file is logged, renamed aside with a timestamp and
    /// replaced by an empty store; when no file can be used, the values live in memory only.
    /// Returns false only in that last case.
    bool open(const std::string& directory);
    /// Commits pending writes and closes the file.
    void close();
    /// True once open() has succeeded on a file.
    bool isPersistent() const { return persistent_; }

    bool getBool(const std::string& key, bool fallback);
    int getInt(const std::string& key, int fallback);
    float getFloat(const std::string& key, float fallback);
    std::string getString(const std::string& key, const std::string& fallback);

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    /// Commits every write made since the last flush; returns when it is on disk.
    void flush();

    /// Every key with its value as text, in key order.
    std::vector<std::pair<std::string, std::string>> entries();
    /// Commits, then writes a consistent copy of the whole store to the file `path` (replacing
    /// it); false, after a log line, when the copy cannot be written.
    bool copyTo(const std::string& path);

    /// The store's file name inside its directory.
    static constexpr const char* kFileName = "UserDefault.sqlite";

private:
    struct OpenOnFirstUse {};
    explicit UserDefaults(OpenOnFirstUse) : opensOnFirstUse_(true) {}

    enum class OpenResult { ok, unreadable, failed };
    OpenResult openFile(const std::string& path);
    void openInMemory();
    void closeHandle();
    void ensureOpen();
    sqlite3_stmt* findValue(const std::string& key);
    void beginWrite(const std::string& key);
    void finishWrite(const std::string& key);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;  // value of one key
    sqlite3_stmt* upsert_ = nullptr;  // insert or replace one key's value
    bool inTransaction_ = false;
    bool persistent_ = false;
    bool opensOnFirstUse_ = false;  // the shared store: opens the writable directory when used
};

}  // namespace engine
