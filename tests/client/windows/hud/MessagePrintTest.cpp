/*
 * Drives PrintMessageEntry with a small message table and checks where the text lands: in one of
 * two notice panels, in a recorded event stream, or in a recorded chat line. A row's second value
 * picks the route, and its last value, when given, names a further code to print. The fixture
 * brings up the text pools, the parser and the panels before a test and takes them down in
 * reverse, while the fakes are members and so exist before that set-up starts. Tests then read the
 * panels or the recorder, and check the return value where it matters.
 */
#include "client/windows/common/MessagePrint.h"

#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cNoticeLines.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWindows.h"
#include "support/ui/UITestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using test::MessageRow;

// As the tests below show, types 2 and 5 go to panels 0 and 1, type 3 to a chat event, type 4 to a
// system chat line, and type 6 shows nothing. For type 3 the third value picks the flag bytes: 1
// gives {1, 0} and 2 gives {1, 1}. Codes 106, 107 and 108 chain to 100, 999 and 109; 999 must stay
// out of this table, because two tests rely on it being unknown.
const std::vector<MessageRow> kRows = {
    {100, 2, 0, L"", L"to panel zero"},
    {101, 5, 0, L"", L"to panel one"},
    {102, 3, 1, L"", L"chat one"},
    {103, 3, 2, L"", L"chat two"},
    {11023, 3, 1, L"", L"data"},
    {104, 4, 0, L"", L"again [int]%"},
    {12000, 6, 0, L"", L"[str]%"},
    {105, 6, 0, L"", L"shows nothing"},
    {106, 2, 0, L"", L"first", 100},
    {107, 2, 0, L"", L"lost", 999},
    {108, 2, 0, L"", L"[str]%", 109},
    {109, 2, 0, L"", L"[str][str][str][str]+[str]%"},
};

class MessagePrintTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        WriteTga("Region\\Region02.tga", 4, 4);
        cString::CreateElementPools();
        cStringParser::Create();
        cNoticeLines::CreatePanels();
        // Chat output depends on this flag: a system line is dropped while the window manager is
        // down, so without it the chat tests would see nothing.
        m_kWindows.bWindowManagerUp = true;
    }
    void TearDown() override
    {
        // The panels go first because they were built last, on top of the parser and the element
        // pools.
        cNoticeLines::DestroyPanels();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        UITest::TearDown();
    }

    // Reads the front of the panel's list, which holds the latest line. An empty panel gives an
    // empty string, so a missing line fails a comparison instead of reading past the list.
    static std::wstring Newest(int nPanel)
    {
        const auto& kLines = g_pNoticeLines[nPanel]->GetShownLines();
        return kLines.empty() ? std::wstring() : std::wstring(kLines.front()->szText);
    }
    static int Lines(int nPanel) { return static_cast<int>(g_pNoticeLines[nPanel]->GetShownLines().size()); }

    // The bytes a chat line's stream holds: the text as the stream writes it, then the flag bytes and
    // integers.
    static std::vector<uint8_t> ChatBytes(const wchar_t* szText, std::vector<uint8_t> kTail)
    {
        // Writing the text through a real ContentsStream keeps the expected bytes in step with the
        // stream's own string format; the write position gives the number of bytes used.
        ContentsStream kStream;
        kStream.WriteWString(szText);
        std::vector<uint8_t> kBytes(kStream.GetData(), kStream.GetData() + kStream.GetWritePos());
        kBytes.insert(kBytes.end(), kTail.begin(), kTail.end());
        return kBytes;
    }

    test::FakeMessageBoxes m_kMessages;
    test::FakeWindows m_kWindows;
    test::MessageTable m_kTable{kRows};
    // Keeps the byte streams by event number and the chat lines in order of arrival, so a test can
    // also prove that nothing was fired.
    test::GameEventRecorder m_kEvents;
};

TEST_F(MessagePrintTest, AnUnknownCodeShowsNothingAndAnswersZero)
{
    EXPECT_EQ(PrintMessageEntry(999, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Lines(0) + Lines(1), 0);
    EXPECT_TRUE(m_kEvents.kStreams.empty());
}

TEST_F(MessagePrintTest, NoticeTypesAddALineToTheirPanel)
{
    EXPECT_NE(PrintMessageEntry(100, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    PrintMessageEntry(101, nullptr, nullptr, nullptr, nullptr, nullptr);

    EXPECT_EQ(Newest(0), L"to panel zero");
    EXPECT_EQ(Newest(1), L"to panel one");
}

TEST_F(MessagePrintTest, ChatLinesFireTheNoticeEventWithTheirFlagBytes)
{
    PrintMessageEntry(102, nullptr, nullptr, nullptr, nullptr, nullptr);
    PrintMessageEntry(103, nullptr, nullptr, nullptr, nullptr, nullptr);

    ASSERT_EQ(m_kEvents.kStreams[GE_CHAT_NOTICE].size(), 2u);
    EXPECT_EQ(m_kEvents.kStreams[GE_CHAT_NOTICE][0], ChatBytes(L"chat one", {1, 0}));
    EXPECT_EQ(m_kEvents.kStreams[GE_CHAT_NOTICE][1], ChatBytes(L"chat two", {1, 1}));
}

TEST_F(MessagePrintTest, TheDataCodeAppendsTheThreeIntegersOfItsSecondArgument)
{
    int aValues[3] = {7, 8, 9};
    PrintMessageEntry(11023, nullptr, aValues, nullptr, nullptr, nullptr);

    std::vector<uint8_t> kTail = {1, 0};
    const size_t nAt = kTail.size();
    // The three integers follow the two flag bytes with no gap, copied in memory order, so with
    // 4-byte ints the tail grows from 2 to 14 bytes.
    kTail.resize(nAt + sizeof aValues);
    std::memcpy(kTail.data() + nAt, aValues, sizeof aValues);
    ASSERT_EQ(m_kEvents.kStreams[GE_CHAT_NOTICE_DATA].size(), 1u);
    EXPECT_EQ(m_kEvents.kStreams[GE_CHAT_NOTICE_DATA][0], ChatBytes(L"data", kTail));
    // The data code replaces the plain notice event and does not fire both.
    EXPECT_EQ(m_kEvents.kStreams.count(GE_CHAT_NOTICE), 0u);
}

TEST_F(MessagePrintTest, TheDataCodeWithoutItsIntegersFiresNothing)
{
    // The same code as above with a null second argument: the whole event is dropped, not sent
    // without its tail.
    PrintMessageEntry(11023, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(m_kEvents.kStreams.empty());
}

TEST_F(MessagePrintTest, ThePrintAgainTypeBecomesASystemChatLine)
{
    int nValue = 42;
    PrintMessageEntry(104, &nValue, nullptr, nullptr, nullptr, nullptr);

    ASSERT_EQ(m_kEvents.kChatLines.size(), 1u);
    EXPECT_EQ(m_kEvents.kChatLines[0].nCode, SYSTEM_MESSAGE_LINE_KIND);
    // The argument 42 takes the place of [int], and the closing % of the row's text does not
    // appear in the result.
    EXPECT_EQ(m_kEvents.kChatLines[0].strText, L"again 42");
}

// Two separate reasons for silence share one final check: the first text is too short while the
// windows are up, the second is long enough but the windows are down.
TEST_F(MessagePrintTest, ASystemLineOfOneCharacterOrWithoutWindowsIsNotSentToTheChat)
{
    wchar_t szOne[] = L"x";
    PrintMessageEntry(SYSTEM_MESSAGE_CODE, szOne, nullptr, nullptr, nullptr, nullptr);
    m_kWindows.bWindowManagerUp = false;
    wchar_t szLong[] = L"long enough";
    PrintMessageEntry(SYSTEM_MESSAGE_CODE, szLong, nullptr, nullptr, nullptr, nullptr);

    EXPECT_TRUE(m_kEvents.kChatLines.empty());
}

TEST_F(MessagePrintTest, AnOtherTypeShowsNothing)
{
    // A nonzero answer means that the code was found, not that something was shown.
    EXPECT_NE(PrintMessageEntry(105, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Lines(0) + Lines(1), 0);
    EXPECT_TRUE(m_kEvents.kStreams.empty());
    EXPECT_TRUE(m_kEvents.kChatLines.empty());
}

TEST_F(MessagePrintTest, TheNextCodeIsPrintedAfterAndAnUnknownOneEndsTheChain)
{
    // Code 106 adds its own line and then prints 100, so panel 0 holds two lines with the text of
    // 100 in front.
    EXPECT_NE(PrintMessageEntry(106, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Lines(0), 2);
    EXPECT_EQ(Newest(0), L"to panel zero");

    // The answer is that of the end of the chain: 107 shows its line first, then 999 is not found
    // and turns the result into 0.
    EXPECT_EQ(PrintMessageEntry(107, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Newest(0), L"lost");
}

TEST_F(MessagePrintTest, TheNextCodeGetsTheFirstFourArgumentsOnly)
{
    wchar_t szA[] = L"a";
    wchar_t szB[] = L"b";
    PrintMessageEntry(108, szA, szA, szA, szA, szB);
    // Code 109 has five [str] marks but receives four arguments through the chain, so the fifth
    // mark stays in the text as written and "b" is lost.
    EXPECT_EQ(Newest(0), L"aaaa+[str]");
}

} // namespace
