/*
 * Creates a uniquely named temporary directory and deletes it, with its contents, on destruction.
 */
#include "ScratchDirectory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/storage/UserDefaults.h"

bool ScratchDirectory::create() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumora-scratch-XXXXXX").string();
    // mkdtemp writes the real name over the X's in this buffer, so pattern is the finished path
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "lumora: cannot create a scratch directory: %s\n",
                     std::strerror(errno));
        return false;
    }
    path_ = pattern;
    return true;
}

ScratchDirectory::~ScratchDirectory() {
    // Empty means create() never succeeded, so there is nothing to delete.
    if (path_.empty()) return;
    engine::UserDefaults::shared().close();
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}
