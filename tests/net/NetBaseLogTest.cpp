// The log front end and the dated-file writer: line formats, escaping, limits, and traces that write
// nothing.
#include "support/net/NetLogTail.h"

#include "net/NetLog.h"
#include "net/cOutput.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

// Checks where the dated log file lies and what the log calls append to it, comparing the whole
// text that a tail has seen since it was made. Plain lines come from one call, while error lines
// and traces come as a begin and an end call. The error pair holds the log lock in between; a
// trace writes nothing to the log and goes to an observer if one is installed. The observer is
// shared by the program, so the test that sets it also removes it.
TEST(cOutput, BuildsTheDatedLogPathBesideTheProgram)
{
    char szFolder[260];
    char szFile[260];
    ASSERT_TRUE(cOutput::BuildLogPaths("C:\\Game\\Orvanta.exe", 2024, 3, 3, szFolder, szFile));
    EXPECT_STREQ(szFolder, "C:\\Game\\log");
    EXPECT_STREQ(szFile, "C:\\Game\\log\\Orvanta20240303.log");

    // The dot in the folder name is no extension: the file name has none, so it is kept whole.
    ASSERT_TRUE(cOutput::BuildLogPaths("D:\\a.b\\Velquist", 2010, 12, 31, szFolder, szFile));
    EXPECT_STREQ(szFile, "D:\\a.b\\log\\Velquist20101231.log");

    EXPECT_FALSE(cOutput::BuildLogPaths("Orvanta.exe", 2024, 3, 3, szFolder, szFile)) << "no folder";
    // Both buffers still held the previous result, so an empty string shows that a failure clears
    // them.
    EXPECT_STREQ(szFile, "");
    // The file path would take 3 + 250 + 4 + 20 = 277 characters, more than the 260 of the buffer.
    // The folder alone, at 257, would fit, but it is cleared as well.
    const std::string kLong = "C:\\" + std::string(250, 'x') + "\\Orvanta.exe";
    EXPECT_FALSE(cOutput::BuildLogPaths(kLong.c_str(), 2024, 3, 3, szFolder, szFile)) << "does not fit";
    EXPECT_STREQ(szFolder, "");
}

TEST(cOutput, WritesPercentSignsOnceAndBackslashesTwice)
{
    nettest::LogTail kTail;
    // Formatting turns the doubled percent into one, and the finished text is not formatted again,
    // so the percent inside the argument survives. Backslashes are doubled in the format and in
    // the argument alike.
    LogLine("rate 100%% of C:\\Game\\log %s", "50% done \\ ok");
    EXPECT_EQ(kTail.Tail(), "rate 100% of C:\\\\Game\\\\log 50% done \\\\ ok\r\n");
}

TEST(cOutput, WritesAnyLengthOfBackslashesWithoutLimit)
{
    cOutput* pOutput = GetNetLogOutput();
    ASSERT_NE(pOutput, nullptr);
    // Write takes its text as it is, so both percent signs stay. The expected size is 2 * 10000 +
    // 2 + 5000 = 25002, far beyond the limit that the formatted calls have.
    const std::string kText = std::string(10000, '\\') + "%%" + std::string(5000, 'a');
    nettest::LogTail kTail;
    pOutput->Write(kText.c_str());
    const std::string kWritten = kTail.Tail();
    ASSERT_EQ(kWritten.size(), 20000u + 2 + 5000);
    EXPECT_EQ(kWritten, std::string(20000, '\\') + "%%" + std::string(5000, 'a'));
}

TEST(NetLog, CutsFormattedLinesAt8192Characters)
{
    const std::string kLong(20000, 'z');
    nettest::LogTail kLine;
    LogLine("%s", kLong.c_str());
    // The line end is added after the cut, so even a cut line is closed.
    EXPECT_EQ(kLine.Tail(), std::string(8192, 'z') + "\r\n");

    nettest::LogTail kPrintf;
    GetNetLogOutput()->Printf("%s", kLong.c_str());
    // Printf keeps one character fewer than LogLine, 8191 against 8192, and adds no line end.
    EXPECT_EQ(kPrintf.Tail(), std::string(8191, 'z'));
}

TEST(NetLog, LineFormsOfTheFrontEnd)
{
    struct sCase
    {
        const char* szName;
        // A plain function pointer, which the lambdas in the table convert to because they capture
        // nothing.
        void (*pfnWrite)();
        const char* szPattern;
    };
    const sCase kCases[] = {
        {"error line", [] { NET_LOG_ERROR("cTest::Run", "code %d", 7); }, "\\d{4} \\d{6} cTest::Run code 7\r\n"},
        {"plain line", [] { LogLine("a%sc", "b"); }, "abc\r\n"},
        {"text", [] { LogText("x=%d", 5); }, "x=5"},
        {"line without lock", [] { LogLineNoLock("n%d", 1); }, "n1\r\n"},
        {"trace pair",
         [] {
             LogTraceBegin(__FILE__, "cTest::Trace");
             LogTraceEnd("hidden %d", 1);
         },
         ""},
        {"trace text", [] { LogTraceText("hidden %s", "too"); }, ""},
    };
    for (const sCase& kCase : kCases) {
        nettest::LogTail kTail;
        kCase.pfnWrite();
        // The whole tail must match, so the empty pattern of the trace cases proves that nothing
        // at all was written.
        EXPECT_TRUE(std::regex_match(kTail.Tail(), std::regex(kCase.szPattern)))
            << kCase.szName << ": " << kTail.Tail();
    }
}

namespace {
// Kept outside the test because the observer is a plain function and has no other place to store
// what it receives.
std::vector<std::string> g_traces;
void RecordTrace(const char* szFunction, const char* szText)
{
    g_traces.push_back(std::string(szFunction) + "|" + szText);
}
} // namespace

TEST(NetLog, TracesReachAnInstalledObserverAndStillWriteNothing)
{
    g_traces.clear();
    nettest::LogTail kTail;
    // Returns the observer that was installed before; null here means that no earlier test left
    // one.
    EXPECT_EQ(SetNetTraceObserver(&RecordTrace), nullptr);
    LogTraceBegin(__FILE__, "cTest::Trace");
    LogTraceEnd("seen %d", 1);
    LogTraceText("text %s", "too");
    EXPECT_EQ(SetNetTraceObserver(nullptr), &RecordTrace);
    LogTraceBegin(__FILE__, "cTest::Trace");
    LogTraceEnd("after %d", 2);
    // The function name given at the begin call arrives together with the text of the end call.
    // LogTraceText has no begin call, so its name is empty. The pair sent after the removal is not
    // in the list.
    EXPECT_EQ(g_traces, (std::vector<std::string>{"cTest::Trace|seen 1", "|text too"}));
    EXPECT_EQ(kTail.Tail(), "");
}

namespace {
DWORD WINAPI WriteOtherLine(void*)
{
    LogLine("other thread");
    return 0;
}
} // namespace

TEST(NetLog, ErrorLineHoldsTheLogLockUntilItEnds)
{
    // Another thread's line waits for the error line to finish, so the two never interleave.
    nettest::LogTail kTail;
    LogErrorBegin(__FILE__, "cTest::Hold");
    HANDLE hThread = CreateThread(nullptr, 0, &WriteOtherLine, nullptr, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    // The timeout is the wanted result: the other thread is still waiting for the lock that the
    // begin call took.
    EXPECT_EQ(WaitForSingleObject(hThread, 100), static_cast<DWORD>(WAIT_TIMEOUT));
    LogErrorEnd("held");
    EXPECT_EQ(WaitForSingleObject(hThread, 60000), WAIT_OBJECT_0);  // a hang guard, generous for loaded machines
    CloseHandle(hThread);
    EXPECT_TRUE(std::regex_match(kTail.Tail(), std::regex("\\d{4} \\d{6} cTest::Hold held\r\nother thread\r\n")))
        << kTail.Tail();
}

TEST(NetLog, SystemErrorNamesTheCodeAndItsText)
{
    nettest::LogTail kKnown;
    // Set after the tail is made and right before the call, since other system calls in between
    // could replace the error code.
    SetLastError(ERROR_FILE_NOT_FOUND);
    LogSystemError("cTest.cpp", 42, "cTest::Open");
    // The message text comes from the system and depends on its language, so any text on the line
    // is accepted.
    EXPECT_TRUE(std::regex_match(kKnown.Tail(),
                                 std::regex("cTest\\.cpp 42 cTest::Open \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "
                                            "SCAN_ERROR\r\nErrNo:2 cTest::Open [^\r\n]+\r\n")))
        << kKnown.Tail();

    nettest::LogTail kUnknown;
    // Bit 29 marks codes that applications define, so the system has no text for it and the
    // fallback appears. In decimal, 0x2000ABCD is 536914893.
    SetLastError(0x2000ABCD);
    LogSystemError("cTest.cpp", 43, "cTest::Odd");
    EXPECT_TRUE(
        std::regex_search(kUnknown.Tail(), std::regex("SCAN_ERROR\r\nErrNo:536914893 cTest::Odd unknown error\r\n$")))
        << kUnknown.Tail();
}

TEST(cOutput, PutWritesDateAndTimeTokens)
{
    cOutput* pOutput = GetNetLogOutput();
    ASSERT_NE(pOutput, nullptr);
    struct sCase
    {
        int iToken;
        const char* szPattern;
    };
    // The output depends on the current time, so the patterns check its form; the month is also
    // held to 01 to 12 and the second to 00 to 59.
    const sCase kCases[] = {
        {cOutput::TOKEN_TAB, "\t"},
        {cOutput::TOKEN_CRLF, "\r\n"},
        {cOutput::TOKEN_YEAR, "\\d{4}"},
        {cOutput::TOKEN_MONTH, "(0[1-9]|1[0-2])"},
        {cOutput::TOKEN_SECOND, "[0-5]\\d"},
        {cOutput::TOKEN_DATE, "\\d{4}-\\d\\d-\\d\\d"},
        {cOutput::TOKEN_DATE_COMPACT, "\\d{8}"},
        {cOutput::TOKEN_TIME, "\\d\\d:\\d\\d:\\d\\d"},
        {cOutput::TOKEN_TIME_COMPACT, "\\d{6}"},
        {cOutput::TOKEN_DATETIME, "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"},
    };
    for (const sCase& kCase : kCases) {
        nettest::LogTail kTail;
        pOutput->Put(kCase.iToken);
        EXPECT_TRUE(std::regex_match(kTail.Tail(), std::regex(kCase.szPattern)))
            << kCase.iToken << ": " << kTail.Tail();
    }
    nettest::LogTail kChain;
    // Write and WriteInt give back the object they were called on, which lets the calls be
    // chained.
    pOutput->Write("n=").WriteInt(-12).Put(cOutput::TOKEN_CRLF);
    EXPECT_EQ(kChain.Tail(), "n=-12\r\n");
}
