// FileUtils: resource lookup along the search path, whole-file reads, the writable directory.
#include "engine/files/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

/// True when a relative name stays inside the folder it is looked up in.
bool staysInside(const std::string& name) {
    if (name.empty()) return false;
    for (const auto& part : fs::path(name)) {
        // Whole components are compared, so "a..b" passes while "a/../b" is refused although it
        // would normalise to "b". A leading "/" is not refused here; callers that need a relative
        // name test for it themselves.
        if (part == "..") return false;
    }
    return true;
}

// The error_code overload answers false for a missing or unreachable path instead of throwing.
// Symlinks are followed, so a link to a regular file counts; locate() then checks with
// resolvesInside() where it leads.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

/// True when `path`, with every symlink resolved, lies inside the folder `dir`.
bool resolvesInside(const std::string& dir, const std::string& path) {
    std::error_code rootError, pathError;
    // canonical() needs an existing path, so a folder or file that cannot be resolved counts as
    // outside.
    const fs::path root = fs::canonical(dir, rootError);
    const fs::path resolved = fs::canonical(path, pathError);
    if (rootError || pathError) return false;
    // The comparison goes component by component: for root "/data/pack" the path "/data/pack2/a"
    // differs at "pack2" before the root is used up, where a plain string prefix test would have
    // accepted it.
    return std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end()).first ==
           root.end();
}

// The one reader behind both readRegularFile overloads (`Buffer`: std::string or a byte vector).
template <class Buffer>
FileRead readCapped(const std::string& path, size_t maxBytes, Buffer& bytes) {
    // Cleared before the open, so that the early return below also leaves the caller with an empty
    // buffer.
    bytes.clear();
    // O_NONBLOCK: opening a FIFO must not wait for a writer (it is refused just after).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a folder in the path is really a file, so nothing can exist under
        // that name. Other errors, such as a denied permission, are reported as unreadable.
        return errno == ENOENT || errno == ENOTDIR ? FileRead::missing : FileRead::unreadable;
    }
    struct stat info {};
    FileRead result = FileRead::ok;
    if (fstat(fd, &info) != 0) {
        result = FileRead::unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result = FileRead::notRegularFile;
    } else if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        result = FileRead::tooLarge;
    } else {
        // One byte beyond the size (and beyond the cap) shows the end of the file, or that it
        // grew past the cap while being read.
        const size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
        // A 10-byte file under a cap of 100 gets 11 bytes: the first read can fill 10 and the next
        // one returns 0, the end. The SIZE_MAX case above keeps the added byte from wrapping the
        // limit to 0.
        bytes.resize(std::min(static_cast<size_t>(info.st_size) + 1, limit));
        size_t got = 0;
        while (result == FileRead::ok) {
            // A full buffer means the file holds more than its reported size. At the limit it is
            // over the cap; otherwise the buffer doubles, to at least 4096 bytes, but never past
            // the limit.
            if (got == bytes.size()) {
                if (got >= limit) {
                    result = FileRead::tooLarge;
                    break;
                }
                bytes.resize(std::min(limit, std::max<size_t>(got * 2, 4096)));
            }
            // The check above guarantees room in the buffer, so the request is never for 0 bytes
            // and a result of 0 can only mean the end of the file.
            const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
            if (n == 0) break;
            if (n > 0) {
                got += static_cast<size_t>(n);
            } else if (errno != EINTR) {
                result = FileRead::unreadable;
            }
        }
        // Cuts off the unused spare bytes, or drops a partial read entirely on failure.
        bytes.resize(result == FileRead::ok ? got : 0);
    }
    ::close(fd);
    return result;
}

fs::path executablePath() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe;
}

std::string executableDirectory() {
    fs::path exe = executablePath();
    return exe.empty() ? std::string(".") : exe.parent_path().string();
}

// The pack beside the executable (a build tree), else the installed layout's
// <prefix>/share/<name> for <prefix>/bin/<executable>.
std::string defaultResourceDirectory(const std::string& applicationName) {
    const fs::path exeDir = executableDirectory();
    const fs::path beside = exeDir / "Resources";
    std::error_code error;
    if (fs::is_directory(beside, error)) return beside.string();
    // The ".." is folded as text: "/usr/bin" with the name "game" gives "/usr/share/game".
    const fs::path installed = (exeDir / ".." / "share" / applicationName).lexically_normal();
    // With neither folder present the path beside the executable is still returned, so the search
    // path has an entry and lookups just find nothing.
    return fs::is_directory(installed, error) ? installed.string() : beside.string();
}

// Accepts null, which getenv() returns for an unset variable; an empty string is not absolute
// either.
bool isAbsolute(const char* path) {
    return path && *path == '/';
}

// The user's home: $HOME when it is absolute, else the password database's entry.
std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); isAbsolute(home)) return home;
    // getpwuid() answers null for a user without an entry, and otherwise points to storage that a
    // later call may overwrite, so the folder is returned as a string copy.
    const passwd* entry = getpwuid(getuid());
    return entry && isAbsolute(entry->pw_dir) ? entry->pw_dir : std::string();
}

// Writes all of `bytes` to `fd`, past short writes and interruptions; false with `error` set.
bool writeAll(int fd, const std::string& bytes, std::string& error) {
    // If 6 of 10 bytes are accepted, the next write starts at byte 6 with 4 to go. Empty input
    // writes nothing and succeeds.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            error = std::strerror(errno);
            return false;
        }
    }
    return true;
}

// Closes `fd`; a failing close (a deferred write error) turns `ok` false with `error` set.
bool closeChecked(int fd, bool ok, std::string& error) {
    // The close comes first in the condition so that it happens even when `ok` is already false;
    // the earlier error text is then kept.
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        return false;
    }
    return ok;
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    restoreDefaults();
}

void FileUtils::restoreDefaults() {
    // The name has to be settled before the search path, because the installed folder is built
    // from it.
    applicationName_ = executablePath().filename().string();
    if (applicationName_.empty()) applicationName_ = "engine";
    searchPaths_ = {defaultResourceDirectory(applicationName_)};
    defaultSearchPath_ = true;
    writableDirectory_.clear();
    writableReady_ = false;
    maxFileBytes_ = kDefaultMaxFileBytes;
}

std::string FileUtils::defaultWritableDirectory() const {
    // A relative XDG_DATA_HOME is treated like an unset one.
    if (const char* data = std::getenv("XDG_DATA_HOME"); isAbsolute(data)) {
        return std::string(data) + "/" + applicationName_;
    }
    std::string home = homeDirectory();
    // An empty home stays empty; appending to it would yield "/.local/share/..." at the root of
    // the file system.
    return home.empty() ? home : home + "/.local/share/" + applicationName_;
}

void FileUtils::setApplicationName(const std::string& name) {
    // staysInside() accepts names of several components, so the slash test is what narrows this to
    // a single folder name: "a/b", ".." and "" are all refused and the old name stays.
    if (!staysInside(name) || name.find('/') != std::string::npos) {
        log("FileUtils: application name \"%s\" is not a folder name; ignored", name.c_str());
        return;
    }
    applicationName_ = name;
    // Recomputed only while the search path is still the default, so directories chosen by the
    // caller survive a rename. A writable directory already worked out is kept as well.
    if (defaultSearchPath_) searchPaths_ = {defaultResourceDirectory(applicationName_)};
}

void FileUtils::setResourceDirectory(const std::string& dir) {
    searchPaths_ = {dir};
    defaultSearchPath_ = false;
}

void FileUtils::addSearchPath(const std::string& dir) {
    // The default pack stays on the path, ahead of `dir`. Clearing the flag stops a later
    // setApplicationName() from rebuilding the path and losing this entry.
    searchPaths_.push_back(dir);
    defaultSearchPath_ = false;
}

std::string FileUtils::locate(const std::string& name) const {
    if (name.empty()) return {};
    // An absolute name bypasses the search path and the checks on leaving a folder; it only has to
    // be a regular file.
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    if (!staysInside(name)) return {};
    for (const std::string& dir : searchPaths_) {
        std::string path = dir + "/" + name;
        // The first directory holding the file decides. If its entry leads outside through a
        // symlink the answer is empty, and later directories are not tried.
        if (isRegularFile(path)) return resolvesInside(dir, path) ? path : std::string();
    }
    return {};
}

std::string FileUtils::fullPath(const std::string& name) const {
    std::string path = locate(name);
    return path.empty() ? name : path;
}

bool FileUtils::exists(const std::string& name) const {
    return !locate(name).empty();
}

std::vector<uint8_t> FileUtils::readFile(const std::string& name, FileRead* outcome) const {
    std::vector<uint8_t> bytes;
    const std::string path = locate(name);
    // The file can still vanish after locate() found it; the reader then answers missing too, and
    // both cases give the same log line.
    const FileRead result =
        path.empty() ? FileRead::missing : readRegularFile(path, maxFileBytes_, bytes);
    if (result == FileRead::missing) {
        log("missing resource: %s", name.c_str());
    } else if (result != FileRead::ok) {
        log("missing resource: %s (%s)", name.c_str(), describe(result, maxFileBytes_).c_str());
    }
    if (outcome) *outcome = result;
    return bytes;
}

FileRead FileUtils::readRegularFile(const std::string& path, size_t maxBytes, std::string& bytes) {
    return readCapped(path, maxBytes, bytes);
}

FileRead FileUtils::readRegularFile(const std::string& path, size_t maxBytes,
                                    std::vector<uint8_t>& bytes) {
    return readCapped(path, maxBytes, bytes);
}

std::string FileUtils::describe(FileRead result, size_t maxBytes) {
    switch (result) {
        case FileRead::ok:
            return "read";
        case FileRead::missing:
            return "missing";
        case FileRead::notRegularFile:
            return "not a regular file";
        case FileRead::tooLarge:
            return "larger than " + std::to_string(maxBytes) + " bytes";
        case FileRead::unreadable:
            break;
    }
    return "unreadable";
}

std::string FileUtils::readText(const std::string& name) const {
    std::vector<uint8_t> bytes = readFile(name);
    return std::string(bytes.begin(), bytes.end());
}

bool FileUtils::writeFileReplacing(const std::string& path, const std::string& bytes,
                                   std::string& error) {
    struct stat existing {};
    // A failing stat is let through, since the target normally need not exist yet; other trouble
    // with the path shows up when the temporary file is opened.
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        error = "not a regular file";
        return false;
    }
    std::string temporary;
    int fd = -1;
    // O_EXCL refuses a name already in use, so the counter moves on from "save.tmp-812-0" to
    // "save.tmp-812-1". Any other error ends the loop at once, as another name would not cure it.
    for (int n = 0; fd < 0 && n < 100; ++n) {
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, bytes, error);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete content.
    if (ok && ::fsync(fd) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    ok = closeChecked(fd, ok, error);
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // readers see either the old file or the new one.
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool FileUtils::appendLineToRegularFile(const std::string& path, const std::string& line,
                                        std::string& error) {
    // Read access is needed for the look at the last byte below; O_APPEND puts each write at the
    // current end of the file.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) error = "not a regular file";
    // A last line without its newline (a write cut short) must not swallow this one.
    char last = '\n';
    // For a file ending in "b" without a newline, adding "c" writes "\nc\n". An empty file, or a
    // last byte that cannot be read, counts as a finished line and gets no extra newline.
    if (ok && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1) last = '\n';
    ok = ok && writeAll(fd, (last == '\n' ? "" : "\n") + line + '\n', error);
    return closeChecked(fd, ok, error);
}

std::string FileUtils::siblingName(const std::string& file, const std::string& name) {
    if (name.empty() || name.front() == '/' || !staysInside(name)) return {};
    fs::path folder = fs::path(file).parent_path();
    // "ui/sheet.plist" with "a.png" gives "ui/a.png"; a file without a folder gives the name
    // alone.
    return folder.empty() ? name : (folder / name).string();
}

const std::string& FileUtils::writableDirectory() {
    if (writableReady_) return writableDirectory_;
    // Set before the work is done, so a failure is logged once and later calls return the same
    // answer without trying again.
    writableReady_ = true;
    if (writableDirectory_.empty()) writableDirectory_ = defaultWritableDirectory();
    if (writableDirectory_.empty()) {
        log("no writable directory: neither XDG_DATA_HOME nor HOME is an absolute path and the "
            "user has no home; nothing will be saved");
        return writableDirectory_;
    }
    std::error_code error;
    // Missing parents are created too, and an existing directory is no error. After a failure the
    // path is still returned, so writes into it report their own errors.
    fs::create_directories(writableDirectory_, error);
    if (error) {
        log("cannot create writable directory %s: %s", writableDirectory_.c_str(),
            error.message().c_str());
    }
    return writableDirectory_;
}

void FileUtils::setWritableDirectory(const std::string& dir) {
    writableDirectory_ = dir;
    // The size test keeps "/" itself intact, while "/save//" becomes "/save".
    while (writableDirectory_.size() > 1 && writableDirectory_.back() == '/') {
        writableDirectory_.pop_back();
    }
    // The next writableDirectory() call creates the new folder; an empty `dir` brings the default
    // back.
    writableReady_ = false;
}

}  // namespace engine
