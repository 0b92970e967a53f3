// TempDir: a fresh directory of the test's own under the system temp folder, removed with its
// content at the end; tests run in parallel, so each one writes only here.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The directory (empty if it could not be made).
    const std::string& path() const { return path_; }
    /// The full path of `name` inside the directory.
    std::string file(const std::string& name) const {
        return (std::filesystem::path(path_) / name).string();
    }
    /// Writes `bytes` to `name` inside the directory (making subfolders) and answers its path.
    std::string write(const std::string& name, std::string_view bytes) const {
        std::filesystem::path target = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary).write(bytes.data(), bytes.size());
        return target.string();
    }

private:
    std::string path_;
};
