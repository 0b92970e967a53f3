// FileUtils: resource lookup along the search path, whole-file reads, the writable directory.
#include "engine/files/FileUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
        if (part == "..") return false;
    }
    return true;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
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

bool isAbsolute(const char* path) {
    return path && *path == '/';
}

// The user's home: $HOME when it is absolute, else the password database's entry.
std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); isAbsolute(home)) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && isAbsolute(entry->pw_dir) ? entry->pw_dir : std::string();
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
    searchPaths_ = {executableDirectory() + "/Resources"};
    applicationName_ = executablePath().filename().string();
    if (applicationName_.empty()) applicationName_ = "engine";
    writableDirectory_.clear();
    writableReady_ = false;
}

std::string FileUtils::defaultWritableDirectory() const {
    if (const char* data = std::getenv("XDG_DATA_HOME"); isAbsolute(data)) {
        return std::string(data) + "/" + applicationName_;
    }
    std::string home = homeDirectory();
    return home.empty() ? home : home + "/.local/share/" + applicationName_;
}

void FileUtils::setApplicationName(const std::string& name) {
    if (!staysInside(name) || name.find('/') != std::string::npos) {
        log("FileUtils: application name \"%s\" is not a folder name; ignored", name.c_str());
        return;
    }
    applicationName_ = name;
}

void FileUtils::setResourceDirectory(const std::string& dir) {
    searchPaths_ = {dir};
}

void FileUtils::addSearchPath(const std::string& dir) {
    searchPaths_.push_back(dir);
}

std::string FileUtils::locate(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    if (!staysInside(name)) return {};
    for (const std::string& dir : searchPaths_) {
        std::string path = dir + "/" + name;
        if (isRegularFile(path)) return path;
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

std::vector<uint8_t> FileUtils::readFile(const std::string& name) const {
    std::vector<uint8_t> bytes;
    std::string path = locate(name);
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file) {
        log("missing resource: %s", name.c_str());
        return bytes;
    }
    uint8_t chunk[16384];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        log("missing resource: %s", name.c_str());
        bytes.clear();
    }
    return bytes;
}

std::string FileUtils::readText(const std::string& name) const {
    std::vector<uint8_t> bytes = readFile(name);
    return std::string(bytes.begin(), bytes.end());
}

std::string FileUtils::siblingName(const std::string& file, const std::string& name) {
    if (name.empty() || name.front() == '/' || !staysInside(name)) return {};
    fs::path folder = fs::path(file).parent_path();
    return folder.empty() ? name : (folder / name).string();
}

const std::string& FileUtils::writableDirectory() {
    if (writableReady_) return writableDirectory_;
    writableReady_ = true;
    if (writableDirectory_.empty()) writableDirectory_ = defaultWritableDirectory();
    if (writableDirectory_.empty()) {
        log("no writable directory: neither XDG_DATA_HOME nor HOME is an absolute path and the "
            "user has no home; nothing will be saved");
        return writableDirectory_;
    }
    std::error_code error;
    fs::create_directories(writableDirectory_, error);
    if (error) {
        log("cannot create writable directory %s: %s", writableDirectory_.c_str(),
            error.message().c_str());
    }
    return writableDirectory_;
}

void FileUtils::setWritableDirectory(const std::string& dir) {
    writableDirectory_ = dir;
    while (writableDirectory_.size() > 1 && writableDirectory_.back() == '/') {
        writableDirectory_.pop_back();
    }
    writableReady_ = false;
}

}  // namespace engine
