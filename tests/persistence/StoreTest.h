// StoreTest: the fixture for anything that touches the store: the shared store opened in a
// fresh temporary directory of the test's own.
#pragma once

#include <gtest/gtest.h>

#include "engine/storage/UserDefaults.h"
#include "support/TempDir.h"

/// Opens the shared store in a fresh directory; reopen() simulates a restart.
class StoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::UserDefaults::shared().open(dir.path())); }
    void TearDown() override { engine::UserDefaults::shared().close(); }
    void reopen() { ASSERT_TRUE(engine::UserDefaults::shared().open(dir.path())); }

    TempDir dir;
};
