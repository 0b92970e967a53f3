// Test fixtures for anything that touches the store: a fresh temporary directory per test,
// with the shared store opened in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/UserDefaults.h"

/// A fresh directory under the system's temporary folder, removed with its content.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Opens the shared store in a fresh directory; reopen() simulates a restart.
class StoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::UserDefaults::shared().open(dir.path())); }
    void TearDown() override { engine::UserDefaults::shared().close(); }
    void reopen() { ASSERT_TRUE(engine::UserDefaults::shared().open(dir.path())); }

    TempDir dir;
};
