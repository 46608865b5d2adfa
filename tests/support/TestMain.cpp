// The main of every test executable: no test may ever wait on a modal box.
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace {

// A quit message a test left in the thread's queue (a message box that ends the program posts one) is
// taken away after the test, so it never ends a message loop of a later test.
class QuitMessageSweeper final : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo&) override
    {
        MSG kMessage;
        while (PeekMessageW(&kMessage, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // A crash must end the process, not wait on Wine's crash dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    test::InstallUnexpectedBoxGuard();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new QuitMessageSweeper);
    const int result = RUN_ALL_TESTS();
    // A filter (GTEST_FILTER, --gtest_filter) that selects nothing is a mistake, not a pass.
    if (result == 0 && !GTEST_FLAG_GET(list_tests) && testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no test case matches the filter \"%s\"\n", GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    return result;
}
