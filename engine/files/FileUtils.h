// FileUtils: where the resources and the writable directory are, and reading them.
// Resources are found by name along a search path (by default the pack beside the
// executable, or the installed one in <prefix>/share/<name>); a name found nowhere, or unreadable,
// gives one log line and an empty result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// What a capped read of one file found.
enum class FileRead { ok, missing, notRegularFile, tooLarge, unreadable };

class FileUtils {
public:
    /// The one instance; its search path starts as <executable dir>/Resources or, where that is
    /// missing, the installed <executable dir>/../share/<application name>.
    static FileUtils& shared();

    /// Replaces the search path with the one directory `dir` (the resource pack).
    void setResourceDirectory(const std::string& dir);
    /// Adds a directory searched after the ones already on the path.
    void addSearchPath(const std::string& dir);
    /// The directories searched, in order.
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    /// Full path of a resource; an absolute name stands as it is, a name found nowhere (or
    /// one that leaves its folder, by ".." or through a symlink) comes back unchanged.
    std::string fullPath(const std::string& name) const;
    /// True when the resource (or absolute path) is a readable regular file.
    bool exists(const std::string& name) const;
    /// The bytes of a resource or absolute path; empty, after the log line
    /// "missing resource: <name>", when it cannot be found or read, is not a regular file or
    /// holds more than maxFileBytes(). `outcome`, when given, says which.
    std::vector<uint8_t> readFile(const std::string& name, FileRead* outcome = nullptr) const;
    /// readFile as text.
    std::string readText(const std::string& name) const;

    /// The largest file readFile() reads (default 16 MiB).
    size_t maxFileBytes() const { return maxFileBytes_; }
    void setMaxFileBytes(size_t bytes) { maxFileBytes_ = bytes; }

    /// Reads the whole file at `path` into `bytes` when it is a regular file of at most
    /// `maxBytes`. Type and size are checked on the opened descriptor, so a name that is (or
    /// becomes) a folder, FIFO or device is refused; a FIFO is never waited on, and a file that
    /// grows past the cap while it is read is refused. Logs nothing: the caller knows what the file
    /// was for. `bytes` is empty unless the answer is ok.
    static FileRead readRegularFile(const std::string& path, size_t maxBytes, std::string& bytes);
    static FileRead readRegularFile(const std::string& path, size_t maxBytes,
                                    std::vector<uint8_t>& bytes);
    /// Why a read failed, in a few words for a log line ("not a regular file").
    static std::string describe(FileRead result, size_t maxBytes);

    /// Writes `bytes` as the file `path`: into a new file beside it, every write, the sync and
    /// the close checked, then renamed over `path`. On failure (`error` says why) nothing of the
    /// attempt is left and `path` is as it was; a `path` that is not a regular file is refused.
    static bool writeFileReplacing(const std::string& path, const std::string& bytes,
                                   std::string& error);
    /// Appends `line` and a newline to the regular file `path` (made if missing), on a line of
    /// its own even when an earlier write was cut short; every write and the close checked.
    /// False with `error` set otherwise (a FIFO is not waited on).
    static bool appendLineToRegularFile(const std::string& path, const std::string& line,
                                        std::string& error);

    /// The resource name of `name` taken relative to the folder of the resource `file` (how a
    /// sheet or font names its picture); empty when `name` is absolute or climbs out with "..".
    static std::string siblingName(const std::string& file, const std::string& name);

    /// The writable directory (no trailing slash), created on first use: the one set, else
    /// $XDG_DATA_HOME/<name>, else <home>/.local/share/<name>, the home being $HOME or, when
    /// that is unset or relative, the user's home in the password database. Empty, after one
    /// log line, when there is no absolute home at all.
    const std::string& writableDirectory();
    /// Sets the writable directory (created when first asked for).
    void setWritableDirectory(const std::string& dir);
    /// The name of the application's own folder in the default writable directory and the
    /// installed resource pack (until one is set: the executable's file name).
    void setApplicationName(const std::string& name);
    /// The writable directory used when none is set (not created; empty without a home).
    std::string defaultWritableDirectory() const;

    /// Back to the state of a fresh start: the default search path, writable directory and
    /// file size cap.
    void restoreDefaults();

private:
    static constexpr size_t kDefaultMaxFileBytes = size_t{16} << 20;

    FileUtils();
    /// The full path of an existing regular file for `name`, or empty.
    std::string locate(const std::string& name) const;

    std::vector<std::string> searchPaths_;
    std::string applicationName_;
    std::string writableDirectory_;
    size_t maxFileBytes_ = kDefaultMaxFileBytes;
    bool writableReady_ = false;
    bool defaultSearchPath_ = true;  // the search path is still the one found from the executable
                                     // // the directory has been created (or found) on disk
};

}  // namespace engine
