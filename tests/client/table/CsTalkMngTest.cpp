/*
 * Checks the talk table, whose file carries five sections: talk lines, event talk, messages,
 * creature tips and loading tips. FullTalkFile supplies one sample of everything, and the tests
 * load it loose, from an archive or as a workbook, then query the manager by key, by message code
 * or by random draw. Duplicates, line break escapes, texts that fill their field and damaged
 * counts each get their own test. Random tips depend on a level bound, so those tests choose
 * bounds that make the possible results known.
 */
#include "client/table/CsTalkMng.h"

#include "ProgramRows.h"
#include "TalkTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"

#include <cstring>
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using table_test::SetText;

using namespace talk_data;

namespace {

// Builds a file with something in every section, including a repeated event key and a repeated
// message code, so that one sample serves both the lookup and the duplicate tests. The
// malformed-file test computes a byte offset from the two talk lines and two event entries stored
// here; changing their number means changing that offset too.
TalkFile FullTalkFile()
{
    TalkFile kFile;
    sTALK kTalk{};
    kTalk.nOption = 0b1010;
    kTalk.nCol2 = 3;
    SetText(kTalk.szCommon, L"안녕!");
    SetText(kTalk.szSituation, L"배고파");
    kFile.kTalks.push_back({ 12, kTalk });
    // The same record is reused with a new common text, so key 40 keeps the option, column value
    // and situation text of key 12.
    SetText(kTalk.szCommon, L"second");
    kFile.kTalks.push_back({ 40, kTalk });

    sEVENT_TALK kEvent{};
    kEvent.nID = 7;
    SetText(kEvent.szText, L"이벤트 첫째");
    kFile.kEventTalks.push_back({ 7, kEvent });
    SetText(kEvent.szText, L"이벤트 둘째");
    kFile.kEventTalks.push_back({ 7, kEvent });

    kFile.kMessages = {
        Message(10019, L"대기", L"잠시만\\n기다려 주세요", 0),
        Message(30555, L"old", L"first", 0),
        Message(30555, L"new\\n", L"second\\nline\\x", 10019),
    };

    sPELKO_TIP kPelkoTip{};
    SetText(kPelkoTip.szText, L"팁\\n둘째 줄");
    kFile.kPelkoTips.push_back({ 0, kPelkoTip });

    // The bounds 10, 99 and 50 are out of order on purpose of the lookup: a level of 11 leaves
    // exactly one candidate, whatever its position in the list.
    kFile.kTips = { { 0, Tip(L"low\\n", 10) }, { 1, Tip(L"high", 99) }, { 2, Tip(L"mid", 50) } };
    return kFile;
}

// Binds the shared manager fixture to the talk table and to the folder and file name used by
// LoadLoose.
class TalkTest : public table_test::ManagerTest<CsTalkMng> {
protected:
    TalkTest() : ManagerTest("Data\\Bin\\English_A", "Talk.bin") {}
};

} // namespace

// Key 13 lies between the stored keys 12 and 40 and must answer null, so lookups match exactly and
// do not fall back to a neighbour. The event section stores two entries under key 7 and ends with
// a count of 1.
TEST_F(TalkTest, AFiveSectionFileServesTalkLinesAndEventTalk)
{
    ASSERT_TRUE(LoadLoose(FullTalkFile().Str()));
    const sTALK* pTalk = m_kTable.FindTalk(12);
    ASSERT_NE(pTalk, nullptr);
    EXPECT_EQ(pTalk->nOption, 0b1010);
    EXPECT_EQ(pTalk->nCol2, 3);
    EXPECT_STREQ(pTalk->szCommon, L"안녕!");
    EXPECT_STREQ(pTalk->szSituation, L"배고파");
    ASSERT_NE(m_kTable.FindTalk(40), nullptr);
    EXPECT_STREQ(m_kTable.FindTalk(40)->szCommon, L"second");
    EXPECT_EQ(m_kTable.FindTalk(13), nullptr);

    EXPECT_EQ(m_kTable.GetEventTalkCount(), 1u);
    ASSERT_NE(m_kTable.FindEventTalk(7), nullptr);
    EXPECT_STREQ(m_kTable.FindEventTalk(7)->szText, L"이벤트 둘째") << "the later entry of a key wins";
}

// Three messages are stored but two codes exist, so the count is 2. Just the message text has its
// backslash-n pairs turned into line feeds; the title with the same pair, and the pair backslash-x
// in the text, stay as they are.
TEST_F(TalkTest, MessagesTakeTheLaterRecordOfACodeAndTheirLineBreaks)
{
    ASSERT_TRUE(LoadLoose(FullTalkFile().Str()));
    EXPECT_EQ(m_kTable.GetMessageCount(), 2u);
    const sMESSAGE* pMessage = m_kTable.FindMessage(30555);
    ASSERT_NE(pMessage, nullptr);
    EXPECT_EQ(pMessage->nType, 1);
    EXPECT_EQ(pMessage->nOption, 2);
    EXPECT_EQ(pMessage->nNextCode, 10019);
    EXPECT_STREQ(pMessage->szText, L"second\nline\\x") << "backslash-n becomes a line feed, other escapes stay";
    EXPECT_STREQ(pMessage->szTitle, L"new\\n") << "titles are kept as stored";
    ASSERT_NE(m_kTable.FindMessage(10019), nullptr);
    EXPECT_STREQ(m_kTable.FindMessage(10019)->szText, L"잠시만\n기다려 주세요");
    EXPECT_EQ(m_kTable.FindMessage(12000), nullptr);
    EXPECT_EQ(m_kTable.FindMessage(0), nullptr);
}

TEST_F(TalkTest, CreatureTipsTakeTheirLineBreaksAndLoadingTipsKeepTheEscape)
{
    ASSERT_TRUE(LoadLoose(FullTalkFile().Str()));
    // With a single creature tip in the file the random draw has one possible result, so its text
    // can be compared directly.
    ASSERT_NE(m_kTable.GetRandomPelkoTip(), nullptr);
    EXPECT_STREQ(m_kTable.GetRandomPelkoTip(), L"팁\n둘째 줄");
    // A tip qualifies when its bound is strictly below the level asked for: 10 is below 11, while
    // 50 and 99 are not.
    const sTIP* pTip = m_kTable.GetRandomTip(11);
    ASSERT_NE(pTip, nullptr) << "only the tip of bound 10 qualifies";
    EXPECT_STREQ(pTip->szText, L"low\\n");
}

// Checks the random draw over keys with gaps and over bounds on both sides of the level. For level
// 99 the bounds 0, 98 and -5 qualify, 99 itself does not, and 150 is far above.
TEST_F(TalkTest, RandomTipsAreNeverOnesWhoseBoundIsNotBelowTheLevel)
{
    TalkFile kFile;
    // Keys with gaps: the draw must still end and reach every qualifying tip.
    kFile.kTips = { { 3, Tip(L"a", 0) }, { 8, Tip(L"b", 98) }, { 20, Tip(L"c", 99) }, { 21, Tip(L"d", 150) },
                    { 40, Tip(L"e", -5) } };
    // These creature tips have empty texts. The draw must still return a pointer to a text,
    // because null is kept for a table without any tips.
    kFile.kPelkoTips = { { 5, sPELKO_TIP{} }, { 9, sPELKO_TIP{} } };
    ASSERT_TRUE(LoadLoose(kFile.Str()));

    // A fixed seed makes std::rand give the same sequence in each run with the same library. Over
    // 500 draws, each of the three qualifying tips is expected to turn up at least once, which the
    // set comparison afterwards requires.
    std::srand(12345);
    std::set<std::wstring> kSeen;
    for (int i = 0; i < 500; ++i) {
        const sTIP* pTip = m_kTable.GetRandomTip(99);
        ASSERT_NE(pTip, nullptr);
        ASSERT_LT(pTip->nLevel, 99) << "the loading screen asks with 99";
        kSeen.insert(pTip->szText);
        ASSERT_NE(m_kTable.GetRandomPelkoTip(), nullptr);
    }
    EXPECT_EQ(kSeen, (std::set<std::wstring>{ L"a", L"b", L"e" }));

    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(std::wstring(m_kTable.GetRandomTip(0)->szText), L"e") << "bound 0 leaves the negative one";
    // The lowest bound is -5, and -5 is not below -5, so even the tip that level 0 could reach is
    // excluded and the answer is null.
    EXPECT_EQ(m_kTable.GetRandomTip(-5), nullptr) << "no tip qualifies";
}

TEST_F(TalkTest, EmptySectionsLoadEmptyAndLookupsAnswerNull)
{
    test::TableFileWriter kFile;
    // The third count, that of the messages, is -1. It must be taken as an empty section and not
    // as an error, and the two counts behind it must still be read from the right place.
    kFile.Count(0).Count(0).Count(-1).Count(0).Count(0);
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    EXPECT_EQ(m_kTable.FindTalk(0), nullptr);
    EXPECT_EQ(m_kTable.FindMessage(1), nullptr);
    EXPECT_EQ(m_kTable.GetRandomPelkoTip(), nullptr);
    EXPECT_EQ(m_kTable.GetRandomTip(99), nullptr);
}

// The talk, event talk and creature tip sections are all empty here. An empty section takes up its
// count and nothing else, so the message and the tip are found only if the reader moves on by
// exactly that much.
TEST_F(TalkTest, AMessageSectionAfterAnEmptyOneIsReadFromTheNextBytes)
{
    TalkFile kFile;
    kFile.kMessages = { Message(5, L"t", L"x") };
    kFile.kTips = { { 0, Tip(L"tip", 1) } };
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    EXPECT_NE(m_kTable.FindMessage(5), nullptr);
    EXPECT_EQ(m_kTable.GetTipCount(), 1u);
}

// Three kinds of damage are tried: two bytes missing at the end, a message count that is too
// large, and one byte too many. All of them must empty every section, including those that were
// read in full before the error.
TEST_F(TalkTest, AMalformedFileFailsAndFreesEverySection)
{
    const std::string kGood = FullTalkFile().Str();
    TalkFile kLongCount = FullTalkFile();
    std::string kBadMessages = kLongCount.Str();
    // The message count sits after the two keyed sections: make it claim more records than remain.
    const size_t nMessageCount = 4 + 2 * (4 + sizeof(sTALK)) + 4 + 2 * (4 + sizeof(sEVENT_TALK));
    // Changes the stored count from 3 to 100, so the reader would need 97 more message records
    // than were written.
    kBadMessages[nMessageCount] = 100;
    const std::string kCases[] = { kGood.substr(0, kGood.size() - 2), kBadMessages, kGood + "x" };
    for (const std::string& kBytes : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(kBytes));
        // The counts are unsigned, so a sum of 0 means that each one is 0.
        EXPECT_EQ(m_kTable.GetTalkCount() + m_kTable.GetEventTalkCount() + m_kTable.GetMessageCount() +
                      m_kTable.GetPelkoTipCount() + m_kTable.GetTipCount(),
                  0u);
        // Damaged content fails silently; the box about a file that does not exist is not shown
        // for a file that was found but could not be read.
        EXPECT_EQ(kBoxes.Count(), 0u);
    }
}

// Fills the title and the text to their last unit, without a terminator. Closing them overwrites
// the last character, so 16 units read back as 15 and 256 as 255. The next code must keep its 77,
// which shows that closing a text does not disturb the rest of the record.
TEST_F(TalkTest, TextsThatFillTheirFieldAreClosed)
{
    TalkFile kFile;
    sMESSAGE kMessage = Message(1, L"", L"");
    std::fill(std::begin(kMessage.szTitle), std::end(kMessage.szTitle), L'T');
    std::fill(std::begin(kMessage.szText), std::end(kMessage.szText), L'x');
    kMessage.nNextCode = 77;
    kFile.kMessages = { kMessage };
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    const sMESSAGE* pMessage = m_kTable.FindMessage(1);
    ASSERT_NE(pMessage, nullptr);
    EXPECT_EQ(std::wcslen(pMessage->szTitle), 15u);
    EXPECT_EQ(std::wcslen(pMessage->szText), 255u);
    EXPECT_EQ(pMessage->nNextCode, 77);
}

TEST_F(TalkTest, TheTableSystemAlwaysCreatesItAndReadsItFromTheArchive)
{
    // The first set is empty and the second one holds the file, because the tables are read from
    // archive 1. Country 106 selects the HongKong folder.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\HongKong\\Talk.bin", FullTalkFile().Str()));
    CsTableMng::SetUseFlag(TABLE_TALK, 0);
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_TALK }), FT_FILEPACK, 106));
    ASSERT_NE(g_pTalkMng, nullptr) << "the talk table has no use flag";
    EXPECT_NE(g_pTalkMng->FindMessage(10019), nullptr);
    CsTableMng::Delete();
    EXPECT_EQ(g_pTalkMng, nullptr);

    // The file exists just inside the archive, so reading it loose must fail. The first box is the
    // notice about the table type and the second names the absent file.
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(InitTableRows(table_test::ProgramRows({ TABLE_TALK }), FT_FILE, 106));
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[1].text, L"Data\\Bin\\HongKong\\Talk.bin 파일이 존재 하지 않습니다.");
}

// Writes one set of records both as a binary file and as a workbook, loads each into its own
// manager and compares them byte by byte. This runs for a country with Korean text and for one
// whose text needs the wide rule.
TEST_F(TalkTest, TheWorkbookLoadsTheSameRecordsByTheCountrysTextRule)
{
    struct Case {
        int nCountry;
        const char* szBin;
        const wchar_t* szText;  // 们 is no character of code page 949: only the wide rule keeps it
    };
    for (const Case& c : { Case{ 100, "Data\\Bin\\Korea_Tr", L"배고파" }, Case{ 105, "Data\\Bin\\Taiwan", L"我们饿了" } }) {
        SCOPED_TRACE(c.nCountry);
        g_nCountryCode = c.nCountry;
        TalkFile kFile;
        sTALK kTalk{};
        kTalk.nOption = 0b1010;
        kTalk.nCol2 = 3;
        SetText(kTalk.szCommon, L"안녕!");
        SetText(kTalk.szSituation, c.szText);
        kFile.kTalks = { { 12, kTalk }, { 40, kTalk } };
        sEVENT_TALK kEvent{};
        kEvent.nID = 7;
        SetText(kEvent.szText, c.szText);
        kFile.kEventTalks = { { 7, kEvent } };
        kFile.kMessages = { Message(10019, L"대기", L"잠시만\\n기다려 주세요", 0), Message(30555, c.szText, L"second", 10019) };
        sPELKO_TIP kPelkoTip{};
        SetText(kPelkoTip.szText, L"팁\\n둘째 줄");
        kFile.kPelkoTips = { { 0, kPelkoTip }, { 1, kPelkoTip } };
        kFile.kTips = { { 0, Tip(L"low\\n", 10) }, { 1, Tip(c.szText, 99) } };
        WriteTableFile(c.szBin, kFile.Str());
        ASSERT_TRUE(table_test::SaveWorkbook(TalkWorkbook(kFile, c.nCountry), GetTalkWorkbookPath()));

        CsTalkMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(c.szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(c.szBin, FT_EXCEL));
        // The lambda treats a null on either side as a mismatch before it compares, so two failed
        // lookups cannot pass as equal records.
        auto same = [](const auto* a, const auto* b) { return a != nullptr && b != nullptr && std::memcmp(a, b, sizeof *a) == 0; };
        EXPECT_EQ(kWorkbook.GetTalkCount(), 2u);
        for (int32_t nKey : { 12, 40 })
            EXPECT_TRUE(same(kWorkbook.FindTalk(nKey), kFileTable.FindTalk(nKey))) << nKey;
        EXPECT_EQ(kWorkbook.GetEventTalkCount(), 1u);
        EXPECT_TRUE(same(kWorkbook.FindEventTalk(7), kFileTable.FindEventTalk(7)));
        EXPECT_EQ(kWorkbook.GetMessageCount(), 2u);
        for (int32_t nCode : { 10019, 30555 })
            EXPECT_TRUE(same(kWorkbook.FindMessage(nCode), kFileTable.FindMessage(nCode))) << nCode;
        // Equality alone would also hold if both loaders left the escape in place, so the
        // converted line break is checked on its own.
        EXPECT_STREQ(kWorkbook.FindMessage(10019)->szText, L"잠시만\n기다려 주세요");
        for (int32_t n : { 0, 1 }) {
            EXPECT_TRUE(same(kWorkbook.FindPelkoTip(n), kFileTable.FindPelkoTip(n))) << n;
            EXPECT_TRUE(same(kWorkbook.FindTip(n), kFileTable.FindTip(n))) << n;
        }
        EXPECT_STREQ(kWorkbook.FindTip(0)->szText, L"low\\n") << "tips keep the escape";
    }
}

// Country 102 refuses a workbook text that is one character short of its field size: 15 for 16,
// 255 for 256 and 199 for 200, while a title of 14 is accepted. Each refusal empties one field and
// shows one box, and the record stays findable.
TEST_F(TalkTest, TheEnglishWorkbookRefusesTextsAtTheirLimitsWithABox)
{
    g_nCountryCode = 102;
    TalkFile kFile;
    kFile.kMessages = { Message(1, std::wstring(14, L't').c_str(), L"short", 0),
                        Message(2, std::wstring(15, L't').c_str(), std::wstring(255, L'x').c_str(), 0) };
    sPELKO_TIP kPelkoTip{};
    SetText(kPelkoTip.szText, std::wstring(199, L'p'));
    kFile.kPelkoTips = { { 0, kPelkoTip } };
    ASSERT_TRUE(table_test::SaveWorkbook(TalkWorkbook(kFile, 102), GetTalkWorkbookPath()));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_EXCEL));
    EXPECT_EQ(std::wstring(m_kTable.FindMessage(1)->szTitle), std::wstring(14, L't'));
    EXPECT_STREQ(m_kTable.FindMessage(2)->szTitle, L"") << "15 characters are refused";
    EXPECT_STREQ(m_kTable.FindMessage(2)->szText, L"");
    EXPECT_STREQ(m_kTable.FindPelkoTip(0)->szText, L"");
    // The boxes come in reading order: the title before the text of message 2, then the creature
    // tip. That tip has key 0 but is reported as row 1.
    const std::vector<std::wstring> kWant = {
        L"QV_Message : 2, 의 TitleName 문자열이 너무 깁니다. \n현재길이 : 15 / 제한길이 : 16",
        L"QV_Message : 2, 의 Eng_Message 문자열이 너무 깁니다. \n현재길이 : 255 / 제한길이 : 256",
        L"QV_Tip의 Row : 1, 의 Message 문자열이 너무 깁니다. \n현재길이 : 199 / 제한길이 : 200",
    };
    ASSERT_EQ(kBoxes.Count(), kWant.size());
    for (size_t i = 0; i < kWant.size(); ++i)
        EXPECT_EQ(kBoxes.Boxes()[i].text, kWant[i]);
}
