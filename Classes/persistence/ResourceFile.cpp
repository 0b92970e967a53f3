/*
 * Resolves resource names against one folder path held in a function-local static, and reads whole
 * files as raw bytes. The folder is worked out on first use; setResourceDirectory() overwrites it
 * and affects later lookups only.
 */
#include "persistence/ResourceFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

namespace fs = std::filesystem;

std::string& resourceDirectory() {
    static std::string directory = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // If the /proc link cannot be read, "Resources" is taken relative to the working
        // directory.
        return ec ? std::string("Resources") : (exe.parent_path() / "Resources").string();
    }();
    return directory;
}

}  // namespace

std::string resourceFullPath(const std::string& name) {
    if (fs::path(name).is_absolute()) return name;
    return (fs::path(resourceDirectory()) / name).string();
}

std::string readResourceFile(const std::string& name) {
    std::ifstream in(resourceFullPath(name), std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void setResourceDirectory(const std::string& directory) {
    resourceDirectory() = directory;
}
