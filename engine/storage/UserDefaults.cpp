// The store keeps one table of (key, value) rows; SQLite's dynamic typing holds bools and
// ints as INTEGER, floats as REAL and strings as TEXT. Writes go to the same table in an
// attached in-memory database ("held"), so reads convert values exactly as the file would.
// Keys only ever travel as bound parameters. SQLite accepts any file at open time and reports
// "not a database" on first use, so open() reads the file (quick_check, the schema, the table)
// before trusting it.
#include "engine/storage/UserDefaults.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS main.defaults (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kHeldSchema =
    "ATTACH DATABASE ':memory:' AS held;"
    "CREATE TABLE held.defaults (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect =
    "SELECT COALESCE((SELECT value FROM held.defaults WHERE key = ?1),"
    " (SELECT value FROM main.defaults WHERE key = ?1))";
constexpr const char* kHold = "INSERT OR REPLACE INTO held.defaults (key, value) VALUES (?1, ?2)";
constexpr const char* kSave =
    "INSERT OR REPLACE INTO main.defaults SELECT key, value FROM held.defaults;"
    "DELETE FROM held.defaults";

// Errors that mean the file itself is not a usable store (as opposed to a locked, missing
// or read-only one, which must be left alone).
bool isUnreadable(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs PRAGMA quick_check; SQLITE_OK only when it answers the single row "ok".
int quickCheck(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_ROW &&
              std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
    if (rc == SQLITE_ROW) rc = ok ? SQLITE_OK : SQLITE_CORRUPT;
    sqlite3_finalize(stmt);
    return rc;
}

// SQLITE_OK when the file holds nothing but our table (or nothing yet), every row of which
// reads: a damaged table shows itself now rather than on a later read, and a database of
// another program is no store of ours to add a table to (it counts as not a database).
int readOurTable(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT count(*), count(*) FILTER (WHERE type = 'table' AND "
                                "name = 'defaults') FROM main.sqlite_master",
                                -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    int objects = 0, ours = 0;
    if ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        objects = sqlite3_column_int(stmt, 0);
        ours = sqlite3_column_int(stmt, 1);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK || objects == 0) return rc;
    if (objects != ours) return SQLITE_NOTADB;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM main.defaults", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &utc);
    return text;
}

// Creates `path` as an empty file, only if nothing has that name yet.
bool claim(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Renames the store file (and its write-ahead log) to "<name>.unreadable-<UTC time>[-n]". Both
// names are claimed exclusively before the renames, so an earlier copy is never overwritten.
// Returns the new file name, or an empty string when the file could not be moved.
std::string moveAside(const std::string& path) {
    const std::string base = path + ".unreadable-" + timestamp();
    for (int n = 0; n < 10000; ++n) {
        const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        if (!claim(target)) {
            if (errno == EEXIST) continue;
            return {};
        }
        if (!claim(target + "-wal")) {
            const int error = errno;
            ::unlink(target.c_str());
            if (error == EEXIST) continue;
            return {};
        }
        if (::rename(path.c_str(), target.c_str()) != 0) {
            ::unlink(target.c_str());
            ::unlink((target + "-wal").c_str());
            return {};
        }
        if (::rename((path + "-wal").c_str(), (target + "-wal").c_str()) != 0) {
            ::unlink((target + "-wal").c_str());  // there was no log
        }
        ::unlink((path + "-shm").c_str());
        return fs::path(target).filename().string();
    }
    return {};
}

}  // namespace

UserDefaults& UserDefaults::shared() {
    static UserDefaults store{OpenOnFirstUse{}};
    return store;
}

UserDefaults::~UserDefaults() {
    close();
}

bool UserDefaults::open(const std::string& directory) {
    close();
    std::error_code ec;
    fs::create_directories(directory, ec);
    const std::string path = (fs::path(directory) / kFileName).string();
    std::string reason;
    OpenResult result = openFile(path, reason);
    if (result == OpenResult::unreadable) {
        closeHandle();
        std::string aside = moveAside(path);
        if (aside.empty()) {
            log("store unreadable and cannot be moved aside: %s", path.c_str());
        } else {
            log("store unreadable, moved aside: %s", aside.c_str());
            result = openFile(path, reason);
        }
    }
    if (result != OpenResult::ok) {
        closeHandle();
        log("store cannot be opened: %s (%s); values will not persist", path.c_str(),
            reason.c_str());
        openInMemory();
        return false;
    }
    persistent_ = true;
    return true;
}

UserDefaults::OpenResult UserDefaults::openFile(const std::string& path, std::string& reason) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
        // Only reads until the file is known to be a store of ours: a foreign or damaged file
        // is moved aside as it was found.
        for (auto step : {+[](sqlite3* db) { return quickCheck(db); },
                          +[](sqlite3* db) { return readOurTable(db); },
                          +[](sqlite3* db) { return exec(db, "PRAGMA journal_mode=WAL"); },
                          +[](sqlite3* db) { return exec(db, "PRAGMA synchronous=FULL"); },
                          +[](sqlite3* db) { return exec(db, kSchema); }}) {
            if ((rc = step(db_)) != SQLITE_OK) break;
        }
    }
    if (rc != SQLITE_OK) {
        reason = sqlite3_errstr(rc);
        return isUnreadable(rc) ? OpenResult::unreadable : OpenResult::failed;
    }
    // SQLite falls back to reading a file it may not write; every save would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "read-only";
        return OpenResult::failed;
    }
    if (!prepareStatements()) {
        reason = sqlite3_errmsg(db_);
        return OpenResult::failed;
    }
    return OpenResult::ok;
}

bool UserDefaults::prepareStatements() {
    return exec(db_, kHeldSchema) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, kSelect, -1, &select_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, kHold, -1, &hold_, nullptr) == SQLITE_OK;
}

void UserDefaults::openInMemory() {
    persistent_ = false;
    sqlite3_open(":memory:", &db_);
    exec(db_, kSchema);
    prepareStatements();
}

void UserDefaults::close() {
    flush();
    closeHandle();
    persistent_ = false;
}

std::vector<std::pair<std::string, std::string>> UserDefaults::entries() {
    ensureOpen();
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM defaults ORDER BY key", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        rows.emplace_back(key ? key : "", value ? value : "");
    }
    sqlite3_finalize(stmt);
    return rows;
}

bool UserDefaults::copyTo(const std::string& path) {
    ensureOpen();
    flush();
    sqlite3* copy = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
        if (backup) sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) log("store: cannot copy to %s: %s", path.c_str(), sqlite3_errstr(rc));
    sqlite3_close(copy);
    return rc == SQLITE_OK;
}

void UserDefaults::closeHandle() {
    sqlite3_finalize(select_);
    sqlite3_finalize(hold_);
    select_ = hold_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    holding_ = false;
    mayWait_ = true;
}

void UserDefaults::ensureOpen() {
    if (db_) return;
    if (opensOnFirstUse_) {
        const std::string& directory = FileUtils::shared().writableDirectory();
        if (!directory.empty()) {
            open(directory);
            return;
        }
    }
    log("store used before it was opened; values will not persist");
    openInMemory();
}

void UserDefaults::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    if (db_) sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

// Leaves `select_` on the key's row and returns it, or returns null when the key is absent
// or its value is NULL. The caller reads column 0 and then resets the statement.
sqlite3_stmt* UserDefaults::findValue(const std::string& key) {
    ensureOpen();
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(select_) != SQLITE_ROW || sqlite3_column_type(select_, 0) == SQLITE_NULL) {
        sqlite3_reset(select_);
        return nullptr;
    }
    return select_;
}
bool UserDefaults::getBool(const std::string& key, bool fallback) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return fallback;
    bool value = sqlite3_column_int(row, 0) != 0;
    sqlite3_reset(row);
    return value;
}

int UserDefaults::getInt(const std::string& key, int fallback) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return fallback;
    int value = sqlite3_column_int(row, 0);
    sqlite3_reset(row);
    return value;
}

float UserDefaults::getFloat(const std::string& key, float fallback) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return fallback;
    float value = static_cast<float>(sqlite3_column_double(row, 0));
    sqlite3_reset(row);
    return value;
}

std::string UserDefaults::getString(const std::string& key, const std::string& fallback) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return fallback;
    const unsigned char* text = sqlite3_column_text(row, 0);
    std::string value;
    if (text) value.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(row, 0));
    sqlite3_reset(row);
    return value;
}

void UserDefaults::beginWrite(const std::string& key) {
    ensureOpen();
    sqlite3_reset(hold_);
    sqlite3_bind_text(hold_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

void UserDefaults::finishWrite(const std::string& key) {
    const int rc = sqlite3_step(hold_);
    sqlite3_reset(hold_);
    if (rc != SQLITE_DONE) {
        log("store write failed for %s: %s", key.c_str(), sqlite3_errstr(rc));
        return;
    }
    holding_ = true;
    mayWait_ = true;
}

void UserDefaults::setBool(const std::string& key, bool value) {
    setInt(key, value ? 1 : 0);
}

void UserDefaults::setInt(const std::string& key, int value) {
    beginWrite(key);
    sqlite3_bind_int(hold_, 2, value);
    finishWrite(key);
}

void UserDefaults::setFloat(const std::string& key, float value) {
    beginWrite(key);
    sqlite3_bind_double(hold_, 2, value);
    finishWrite(key);
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    beginWrite(key);
    sqlite3_bind_text(hold_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    finishWrite(key);
}

bool UserDefaults::flush() {
    if (!holding_) return true;
    if (!persistent_ || !mayWait_) return false;
    // BEGIN IMMEDIATE takes the write lock first: the one wait for another process.
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = exec(db_, kSave);
    if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        log("store save failed: %s; the values stay in memory for the next save",
            sqlite3_errstr(rc));
        mayWait_ = false;
        return false;
    }
    holding_ = false;
    return true;
}

}  // namespace engine
