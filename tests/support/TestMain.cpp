// The main of every test executable: no test may ever wait on a modal box.
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

int main(int argc, char** argv)
{
    // A crash must end the process, not wait on Wine's crash dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    test::InstallUnexpectedBoxGuard();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
