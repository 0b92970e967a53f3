// The test binary's main: every test starts and ends with the process in its start-up state
// (resetProcessState), so the suite passes in any order within one process, and the default
// writable directory lies in a temporary folder of the run, never in the user's home.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/ProcessReset.h"
#include "support/TempDir.h"

namespace {

class ResetBetweenTests : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { resetProcessState(); }
    void OnTestEnd(const testing::TestInfo&) override { resetProcessState(); }
};

}  // namespace

int main(int argc, char** argv) {
    TempDir dataHome;
    setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
    const int failed = RUN_ALL_TESTS();
    resetProcessState();
    return failed;
}
