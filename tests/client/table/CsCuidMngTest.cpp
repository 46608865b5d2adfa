/*
 * Exercises a word filter built from two pattern lists, one for names and one for chat.
 * IsAllowedText lowers the text and tests it against the name patterns by their mode and against
 * the chat patterns; FilterChat overwrites matches of the chat patterns alone. The binary load
 * keeps records as stored, so the patterns must already be lowered there, while the workbook load
 * trims, lowers, sorts and removes repeats itself. The last test ties the two together by
 * comparing their lists record by record.
 */
#include "client/table/CsCuidMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

using table_test::SetText;

namespace {

using sNAME_PATTERN = CsCuidMng::sNAME_PATTERN;
using sCHAT_PATTERN = CsCuidMng::sCHAT_PATTERN;

sNAME_PATTERN Name(const wchar_t* szText, int32_t nMode)
{
    // Starting from a zeroed record matters because whole records go into the file, including the
    // units behind the text.
    sNAME_PATTERN kName{};
    SetText(kName.szText, szText);
    kName.nMode = nMode;
    return kName;
}

sCHAT_PATTERN Chat(const wchar_t* szText)
{
    sCHAT_PATTERN kChat{};
    SetText(kChat.szText, szText);
    return kChat;
}

std::string CuidFile(const std::vector<sNAME_PATTERN>& kNames, const std::vector<sCHAT_PATTERN>& kChats)
{
    test::TableFileWriter kFile;
    // The name section comes first and the chat section second, both with their own count.
    kFile.PlainSection(kNames).PlainSection(kChats);
    return kFile.Str();
}

bool IsMaskSymbol(wchar_t c)
{
    // The terminator is not in the searched view, so a zero written into a masked range is not
    // taken for a symbol.
    return std::wstring_view(L"!@#$%&*").find(c) != std::wstring_view::npos;
}

// The text must keep its length and every unit outside the masked ranges; inside them every unit must be
// a mask symbol. `szMask` marks the masked units with '^'.
void ExpectMasked(const std::wstring& kResult, const std::wstring& kOriginal, const std::wstring& kMask)
{
    // Stops the helper before the loop indexes kResult with positions taken from the original.
    ASSERT_EQ(kResult.size(), kOriginal.size()) << "the length is kept";
    for (size_t i = 0; i < kOriginal.size(); ++i) {
        // Units beyond the end of the mask count as unmasked, so an empty mask demands an
        // unchanged text. For "you are bad" the mask has eight blanks and three marks, so units 8
        // to 10 must be symbols.
        if (i < kMask.size() && kMask[i] == L'^')
            EXPECT_TRUE(IsMaskSymbol(kResult[i])) << "unit " << i << " of " << testing::PrintToString(kOriginal);
        else
            EXPECT_EQ(kResult[i], kOriginal[i]) << "unit " << i << " of " << testing::PrintToString(kOriginal);
    }
}

class CuidTest : public table_test::ManagerTest<CsCuidMng> {
protected:
    CuidTest() : ManagerTest("Data\\Bin\\Thailand", "Cuid.bin") {}
};

} // namespace

TEST_F(CuidTest, NamesAreLoweredAndTestedAgainstEachPatternByItsMode)
{
    ASSERT_TRUE(LoadLoose(CuidFile({ Name(L"bad", CsCuidMng::MATCH_CONTAINS), Name(L"admin", CsCuidMng::MATCH_EQUALS),
                                     Name(L"GM", CsCuidMng::MATCH_CONTAINS), Name(L"욕", CsCuidMng::MATCH_CONTAINS),
                                     Name(L"nice", 3), Name(L"", CsCuidMng::MATCH_CONTAINS) },
                                   { Chat(L"spam") })));
    struct Case {
        const wchar_t* szName;
        bool bAllowed;
        const char* szWhy;
    };
    // The text is lowered but the patterns are not. "XBADX" becomes "xbadx" and holds "bad", so it
    // is refused; "GMtamer" becomes "gmtamer", which does not hold the stored "GM", so it is
    // allowed.
    const Case kCases[] = {
        { L"goodname", true, "nothing matches" },
        { L"xbadx", false, "contains a contains-pattern" },
        { L"XBADX", false, "capitals are lowered before the test" },
        { L"admin", false, "equals an equals-pattern" },
        { L"ADMIN", false, "lowered, then equal" },
        { L"admin2", true, "merely begins with an equals-pattern" },
        { L"gmtamer", true, "a pattern stored with capitals never matches" },
        { L"GMtamer", true, "not even the same capitals" },
        { L"욕쟁이", false, "Hangul compares exactly" },
        { L"ＢＡＤ", true, "no case folding beyond ASCII" },
        { L"nice", true, "a mode other than 1 or 2 never matches" },
        { L"mySPAMbot", false, "a chat word forbids every name holding it" },
        { L"", true, "an empty pattern occurs nowhere" },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(m_kTable.IsAllowedText(c.szName), c.bAllowed) << c.szWhy;
}

TEST_F(CuidTest, AnEqualsPatternThatAContainsPatternWouldCatchStaysExact)
{
    ASSERT_TRUE(LoadLoose(CuidFile({ Name(L"lord", CsCuidMng::MATCH_EQUALS) }, {})));
    EXPECT_FALSE(m_kTable.IsAllowedText(L"Lord"));
    EXPECT_TRUE(m_kTable.IsAllowedText(L"Lordly"));
    // Drops the equals pattern, so that the refusal of "Lordly" below can come from the contains
    // pattern alone.
    m_kTable.Delete();
    ASSERT_TRUE(LoadLoose(CuidFile({ Name(L"lord", CsCuidMng::MATCH_CONTAINS) }, {})));
    EXPECT_FALSE(m_kTable.IsAllowedText(L"Lordly"));
}

TEST_F(CuidTest, FilterChatMasksEveryOccurrenceAndKeepsEverythingElse)
{
    ASSERT_TRUE(LoadLoose(CuidFile({ Name(L"zzz", CsCuidMng::MATCH_CONTAINS) },
                                   { Chat(L"bad"), Chat(L"Spam"), Chat(L"욕설"), Chat(L"") })));
    struct Case {
        const wchar_t* szText;
        const wchar_t* szMask;
        const char* szWhy;
    };
    // Fixes the std::rand sequence for repeatable runs. The checks accept whichever mask symbol
    // appears, so the expected results do not rest on this seed.
    std::srand(7);
    // Matching ignores the case of ASCII letters in the text, yet unmasked units keep theirs: "BAD
    // and Bad!" is masked at units 0 to 2 and 8 to 10, and "a Spam b" comes back with its capital.
    const Case kCases[] = {
        { L"you are bad", L"        ^^^", "one word" },
        { L"BAD and Bad!", L"^^^     ^^^ ", "both occurrences, in their own case" },
        { L"badbad", L"^^^^^^", "back to back" },
        { L"a Spam b", L"", "a chat pattern stored with capitals never matches" },
        { L"이 욕설은", L"  ^^ ", "Hangul exactly" },
        { L"zzz", L"", "name patterns do not mask chat" },
        { L"nothing here", L"", "nothing to mask" },
    };
    for (const Case& c : kCases) {
        // FilterChat edits the string in place, so it gets a copy and the case's text remains for
        // comparison.
        std::wstring kText = c.szText;
        m_kTable.FilterChat(kText);
        SCOPED_TRACE(c.szWhy);
        ExpectMasked(kText, c.szText, c.szMask);
    }
}

TEST_F(CuidTest, FilterChatOnABufferKeepsItsTerminatorAndIgnoresNull)
{
    ASSERT_TRUE(LoadLoose(CuidFile({}, { Chat(L"bad") })));
    wchar_t szBuffer[16] = L"so bad";
    // "so bad" fills units 0 to 5 and its terminator is unit 6. The marker in unit 7 shows whether
    // the filter works on the whole array instead of stopping at the terminator.
    szBuffer[7] = L'Q'; // past the terminator: must stay
    m_kTable.FilterChat(szBuffer);
    ExpectMasked(std::wstring(szBuffer), L"so bad", L"   ^^^");
    EXPECT_EQ(szBuffer[6], L'\0');
    EXPECT_EQ(szBuffer[7], L'Q');
    m_kTable.FilterChat(static_cast<wchar_t*>(nullptr));
    // There is room for the terminator and nothing else, so the empty text must be left without a
    // write behind it.
    wchar_t szEmpty[1] = L"";
    m_kTable.FilterChat(szEmpty);
    EXPECT_EQ(szEmpty[0], L'\0');
}

TEST_F(CuidTest, RecordsAreUsedAsStoredAndInFileOrder)
{
    sCHAT_PATTERN kFull{};
    // Fills the whole field and leaves no terminator in the file. The load has to write one over
    // the last unit, which leaves 31 letters; without it, reading the pattern as a string would
    // run past the record.
    std::fill(std::begin(kFull.szText), std::end(kFull.szText), L'q');
    // Names out of alphabetical order, a repeated "zz" and a longer word behind it would show up
    // sorting or removal of repeats in the binary load.
    ASSERT_TRUE(LoadLoose(CuidFile({ Name(L"b", 2), Name(L"a", 1) }, { Chat(L"zz"), Chat(L"zz"), Chat(L"aaa"), kFull })));
    ASSERT_EQ(m_kTable.GetNameList().size(), 2u);
    EXPECT_STREQ(m_kTable.GetNameList()[0].szText, L"b");
    ASSERT_EQ(m_kTable.GetChatList().size(), 4u) << "no duplicate is removed";
    EXPECT_STREQ(m_kTable.GetChatList()[2].szText, L"aaa") << "not sorted by length";
    EXPECT_EQ(std::wcslen(m_kTable.GetChatList()[3].szText), 31u) << "a full field is closed on its last unit";
    EXPECT_FALSE(m_kTable.IsAllowedText(std::wstring(31, L'q')));
}

TEST_F(CuidTest, EmptyListsAllowEverythingAndMaskNothing)
{
    test::TableFileWriter kFile;
    kFile.Count(0).Count(0);
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    EXPECT_TRUE(m_kTable.IsAllowedText(L"anything"));
    std::wstring kText = L"anything";
    m_kTable.FilterChat(kText);
    EXPECT_EQ(kText, L"anything");
}

TEST_F(CuidTest, AMissingOrMalformedFileFailsTheLoad)
{
    {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Thailand", FT_FILE));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Thailand\\Cuid.bin 파일이 존재 하지 않습니다.");
    }
    test::TableFileWriter kNoChatCount;
    // The file ends after a complete name section. The load has already read one name when it
    // misses the chat count, and must give it up again.
    kNoChatCount.PlainSection(std::vector<sNAME_PATTERN>{ Name(L"x", 1) });
    EXPECT_FALSE(LoadLoose(kNoChatCount.Str()));
    EXPECT_TRUE(m_kTable.GetNameList().empty()) << "what was read is freed";
    test::TableFileWriter kHugeCount;
    // The count claims 2147483647 records while one follows, so the load has to refuse it on the
    // bytes that are present.
    kHugeCount.Count(0).Count(0x7FFFFFFF).Record(Chat(L"x"));
    EXPECT_FALSE(LoadLoose(kHugeCount.Str()));
}

// The file holds the lists as the workbook load leaves them: chat patterns trimmed, lowered, without
// repeats and longest first.
TEST_F(CuidTest, TheWorkbookLoadsTheSameListsByTheCountrysTextRule)
{
    struct Case {
        int nCountry;
        const char* szBin;
        const wchar_t* szWord;  // 们 is no character of code page 949: only the wide rule keeps it
    };
    for (const Case& c : { Case{ 100, "Data\\Bin\\Korea_Tr", L"나쁜말" }, Case{ 105, "Data\\Bin\\Taiwan", L"们们们" } }) {
        // Set before the workbook path is requested and the tables are loaded, since the text rule
        // under test depends on the country.
        g_nCountryCode = c.nCountry;
        const std::vector<sNAME_PATTERN> kNames = { Name(L"gm", 1), Name(c.szWord, 2) };
        const std::vector<sCHAT_PATTERN> kChats = { Chat(L"longest"), Chat(c.szWord), Chat(L"ab") };
        WriteTableFile(c.szBin, CuidFile(kNames, kChats));

        test::WorkbookWriter kBook;
        kBook.Sheet(L"ID").Row(0, { L"no", L"text", L"mode" });
        // Row 2 has a mode but no text. The expected name list holds two records, so such a row
        // must give none.
        kBook.Row(1, { 1, L"gm", 1 }).Row(2, { 2, L"", 1 }).Row(3, { 3, c.szWord, 2 });
        kBook.Sheet(L"Chatting").Row(0, { L"no", L"text" });
        // "  AB" with its tab becomes "ab", the later "ab" is a repeat, and the blank-only row
        // trims to nothing. With "LONGEST" lowered, three patterns of 7, 3 and 2 units remain, in
        // that order.
        kBook.Row(1, { 1, L"  AB\t" }).Row(2, { 2, c.szWord }).Row(3, { 3, L"ab" }).Row(4, { 4, L" \n" });
        kBook.Row(5, { 5, L"LONGEST" });
        ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetCuidWorkbookPath()));

        CsCuidMng kFile, kWorkbook;
        ASSERT_TRUE(kFile.Load(c.szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(c.szBin, FT_EXCEL));
        SCOPED_TRACE(c.nCountry);
        table_test::ExpectSameRecordList(kFile.GetNameList(), kWorkbook.GetNameList());
        table_test::ExpectSameRecordList(kFile.GetChatList(), kWorkbook.GetChatList());
    }
}
