// UserDefaults: the persistent key-value store (bool, 32-bit int, float, string by text key),
// one SQLite database in WAL mode. Setters write at once into a table held in memory, which
// reads see first; flush() moves it into the file in one durable transaction, so a killed
// process loses at most what was written after the last flush(), never the file. A save the
// file refuses (locked by another process, disk full) keeps its values in memory for the next.
// A file that SQLite cannot read, or that holds another program's tables, is moved aside.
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
    /// any store opened before. A corrupt or foreign file is logged, renamed aside with a
    /// timestamp (never over an earlier copy) and replaced by an empty store; when no file can
    /// be used (locked, read-only, not a file), the values live in memory only, after one log
    /// line. Returns false only in that last case.
    bool open(const std::string& directory);
    /// Commits pending writes and closes the file.
    void close();
    /// True once open() has succeeded on a file.
    bool isPersistent() const { return persistent_; }
    /// True while values written are held in memory only: since a save that failed, or for
    /// good when the store is not persistent.
    bool hasUnsavedValues() const { return holding_; }

    bool getBool(const std::string& key, bool fallback);
    int getInt(const std::string& key, int fallback);
    float getFloat(const std::string& key, float fallback);
    std::string getString(const std::string& key, const std::string& fallback);

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    /// Moves every value written since the last successful flush into the file, waiting at
    /// most the busy timeout once for another process's lock; true when all are on disk. On
    /// failure they stay in memory, after one log line, for the next flush; a flush with nothing
    /// written since a failed one does not wait again.
    bool flush();
    /// How long a save waits for another process's lock, in milliseconds (default 2000).
    void setBusyTimeout(int milliseconds);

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
    OpenResult openFile(const std::string& path, std::string& reason);
    void openInMemory();
    bool prepareStatements();
    void closeHandle();
    void ensureOpen();
    sqlite3_stmt* findValue(const std::string& key);
    void beginWrite(const std::string& key);
    void finishWrite(const std::string& key);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;  // value of one key: the held one, else the file's
    sqlite3_stmt* hold_ = nullptr;    // insert or replace one key's value in the held table
    int busyTimeoutMs_ = 2000;
    bool holding_ = false;  // the held table has values the file does not
    bool mayWait_ = true;   // false after a failed flush until the next write
    bool persistent_ = false;
    bool opensOnFirstUse_ = false;  // the shared store: opens the writable directory when used
};

}  // namespace engine
