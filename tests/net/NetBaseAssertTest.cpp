// The assertion box: what it logs, what it shows, and what each answer means to the caller.
#include "support/net/NetLogTail.h"

#include "net/NetAssert.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <regex>
#include <string>

// Drives the assertion box through a recorder that stands in for the real message box, then reads
// back both outputs of one call: the box text and the log text. The return value tells the caller
// whether to break: Ignore gives false, Abort and Retry give true. The recorder and the log tail
// are made before the call, so that they hold what that call produced. A second test feeds an
// overlong message and checks that the box text is cut while its start stays whole.
TEST(ShowAssertBox, LogsShowsAndAsksToBreakUnlessIgnored)
{
    struct sCase
    {
        int iAnswer;
        bool bBreak;
    };
    const sCase kCases[] = {{IDIGNORE, false}, {IDABORT, true}, {IDRETRY, true}};
    for (const sCase& kCase : kCases) {
        test::MessageBoxRecorder kBoxes;
        kBoxes.QueueAnswer(kCase.iAnswer);
        nettest::LogTail kTail;
        EXPECT_EQ(ShowAssertBox("cPacket.cpp(12) : cPacket::push", "size < 100", "(int size:%d)", 120), kCase.bBreak)
            << kCase.iAnswer;

        // Stops the test here when no box was shown, since the next line indexes the first one.
        ASSERT_EQ(kBoxes.Count(), 1u);
        const test::RecordedBox kBox = kBoxes.Boxes()[0];
        EXPECT_EQ(kBox.text,
                  L"위치 : cPacket.cpp(12) : cPacket::push   \n\n조건 : size < 100\n\n내용 : (int size:120)   \n");
        EXPECT_EQ(kBox.caption, L" xstop...");
        EXPECT_EQ(kBox.style, static_cast<unsigned>(MB_ABORTRETRYIGNORE | MB_TOPMOST));

        char szThread[16];
        // Pads the thread id to at least four digits, so 87 reads 0087, while a longer id is
        // written in full.
        snprintf(szThread, sizeof(szThread), "%04lu", GetCurrentThreadId());
        const std::string kExpected = "cPacket.cpp(12) : cPacket::push : " + std::string(szThread) +
                                      "\r\n\xC1\xB6\xB0\xC7 : size < 100\r\n\xB3\xBB\xBF\xEB : (int size:120)\r\n";
        EXPECT_EQ(kTail.Tail(), kExpected);
    }
}

TEST(ShowAssertBox, CutsTheContentToTheBoxLimit)
{
    test::MessageBoxRecorder kBoxes(IDIGNORE);
    const std::string kLong(5000, 'q');
    EXPECT_FALSE(ShowAssertBox("here", "cond", "%s", kLong.c_str()));
    ASSERT_EQ(kBoxes.Count(), 1u);
    const std::wstring kText = kBoxes.Boxes()[0].text;
    EXPECT_LT(kText.size(), 2048u);
    // Searching backwards from position 0 can match at the very start alone, so this is a "starts
    // with" test.
    EXPECT_EQ(kText.rfind(L"위치 : here", 0), 0u);
}
