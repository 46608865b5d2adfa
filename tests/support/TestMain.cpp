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

// A crash prints where it happened, the test it happened in and the return addresses of the stack (for
// addr2line against the executable), then ends the process at once: a debugger waiting on a crashed test
// would hold the run until its time-out and say nothing.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* pInfo)
{
    const testing::TestInfo* pTest = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "\ncrash 0x%08lx at %p in %s.%s; image base %p\n",
                 static_cast<unsigned long>(pInfo->ExceptionRecord->ExceptionCode),
                 pInfo->ExceptionRecord->ExceptionAddress, pTest != nullptr ? pTest->test_suite_name() : "-",
                 pTest != nullptr ? pTest->name() : "-", static_cast<void*>(GetModuleHandleW(nullptr)));
#if defined(__x86_64__) || defined(_M_X64)
    CONTEXT kContext = *pInfo->ContextRecord;
    for (int nFrame = 0; nFrame < 48 && (nFrame == 0 || kContext.Rip != 0); ++nFrame) {
        std::fprintf(stderr, "  #%d %p\n", nFrame, reinterpret_cast<void*>(kContext.Rip));
        DWORD64 uImageBase = 0;
        RUNTIME_FUNCTION* pFunction = RtlLookupFunctionEntry(kContext.Rip, &uImageBase, nullptr);
        if (pFunction == nullptr) {
            // A leaf function (or a call through a null pointer): the return address is on the stack's top.
            kContext.Rip = *reinterpret_cast<DWORD64*>(kContext.Rsp);
            kContext.Rsp += sizeof(DWORD64);
            continue;
        }
        void* pHandlerData = nullptr;
        DWORD64 uFrame = 0;
        RtlVirtualUnwind(UNW_FLAG_NHANDLER, uImageBase, kContext.Rip, pFunction, &kContext, &pHandlerData, &uFrame,
                         nullptr);
    }
#endif
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char** argv)
{
    // A crash must end the process, not wait on Wine's crash dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&ReportCrash);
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
