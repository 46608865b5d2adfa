#include "client/table/CsTamerMng.h"

#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

using table_test::SetText;

namespace {

using sTAMER = CsTamerMng::sTAMER;
using sEMOTION = CsTamerMng::sEMOTION;

sTAMER Tamer(int32_t nID, const wchar_t* szName)
{
    sTAMER kTamer{};
    kTamer.nTamerID = nID;
    SetText(kTamer.szName, szName);
    SetText(kTamer.szNarrow, "tamer_a");
    kTamer.nType = 3;
    kTamer.aValue[4] = 23;
    SetText(kTamer.szText29, L"끝");
    return kTamer;
}

// The command count is what the workbook reader computes: the commands that begin with "/".
sEMOTION Emotion(int32_t nID, std::initializer_list<const wchar_t*> kCommands, int nCount = -1)
{
    sEMOTION kEmotion{};
    kEmotion.nEmotionID = nID;
    SetText(kEmotion.szName, L"emotion");
    int i = 0;
    int nSlash = 0;
    for (const wchar_t* szCommand : kCommands) {
        SetText(kEmotion.szCommand[i++], szCommand);
        nSlash += szCommand[0] == L'/' ? 1 : 0;
    }
    kEmotion.nCommandCount = static_cast<uint8_t>(nCount < 0 ? nSlash : nCount);
    return kEmotion;
}

std::string TamerFile(const std::vector<sTAMER>& vecTamers, const std::vector<sEMOTION>& vecEmotions)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(vecTamers).PlainSection(vecEmotions);
    return kFile.Str();
}

class TamerTest : public table_test::ManagerTest<CsTamerMng> {
protected:
    TamerTest() : ManagerTest("Data\\Bin\\Korea_Tr", "TamerList.bin") {}
};

} // namespace

TEST_F(TamerTest, EmotionCommandsAreFoundOnlyAmongTheCountedOnes)
{
    // Emotion 1: "/a", "b", "/c" gives a count of 2, so only "/a" and "b" are matched.
    ASSERT_TRUE(LoadLoose(TamerFile({}, {
        Emotion(5, { L"/wave", L"/a" }),
        Emotion(1, { L"/a", L"b", L"/c" }),
        Emotion(3, { L"/sit", L"/앉기", L"/x", L"/y", L"/z" }),
    })));
    struct Case {
        const wchar_t* szText;
        int32_t nEmotion;  // 0: none
        int32_t nIndex;
    };
    const Case kCases[] = {
        { L"/a", 1, 0 },       // emotion 5 has it too: the lower id wins
        { L"b", 1, 1 },
        { L"/c", 0, 0 },       // third command, beyond the count
        { L"/wave", 5, 0 },
        { L"/앉기", 3, 1 },
        { L"/z", 3, 4 },
        { L"/A", 0, 0 },       // case matters
        { L"/wav", 0, 0 },     // whole texts only
        { L"", 0, 0 },
    };
    for (const Case& c : kCases) {
        int32_t nIndex = -7;
        const sEMOTION* pEmotion = m_kTable.FindEmotionByCommand(c.szText, nIndex);
        if (c.nEmotion == 0) {
            EXPECT_EQ(pEmotion, nullptr) << c.szText;
            EXPECT_EQ(nIndex, -7) << "left as it was: " << c.szText;
            continue;
        }
        ASSERT_NE(pEmotion, nullptr) << c.szText;
        EXPECT_EQ(pEmotion->nEmotionID, c.nEmotion) << c.szText;
        EXPECT_EQ(nIndex, c.nIndex) << c.szText;
    }
    int32_t nIndex = 0;
    EXPECT_EQ(m_kTable.FindEmotionByCommand(nullptr, nIndex), nullptr);
}

TEST_F(TamerTest, TamersAreReadWholeAndALaterIdWins)
{
    sTAMER kFull = Tamer(80001, L"");
    std::fill(std::begin(kFull.szDesc), std::end(kFull.szDesc), L'd');
    ASSERT_TRUE(LoadLoose(TamerFile({ Tamer(80002, L"old"), kFull, Tamer(80002, L"마사루") }, {})));
    EXPECT_EQ(m_kTable.GetTamerMap().size(), 2u);
    const sTAMER* pTamer = FindRecord(m_kTable.GetTamerMap(), 80002);
    ASSERT_NE(pTamer, nullptr);
    EXPECT_STREQ(pTamer->szName, L"마사루");
    EXPECT_STREQ(pTamer->szNarrow, "tamer_a");
    EXPECT_EQ(pTamer->nType, 3);
    EXPECT_EQ(pTamer->aValue[4], 23);
    EXPECT_STREQ(pTamer->szText29, L"끝");
    EXPECT_EQ(std::wcslen(FindRecord(m_kTable.GetTamerMap(), 80001)->szDesc), 511u)
        << "a full description is closed on its last unit";
}

TEST_F(TamerTest, ACommandCountAboveFiveFailsTheFile)
{
    EXPECT_TRUE(LoadLoose(TamerFile({}, { Emotion(1, { L"/a", L"/b", L"/c", L"/d", L"/e" }) })));
    EXPECT_FALSE(LoadLoose(TamerFile({ Tamer(1, L"t") }, { Emotion(1, { L"/a" }, 6) })));
    EXPECT_TRUE(m_kTable.GetTamerMap().empty());
    EXPECT_TRUE(m_kTable.GetEmotionMap().empty());
}

TEST_F(TamerTest, AShortFileFailsAndAMissingOneShowsItsPath)
{
    std::string kShort = TamerFile({ Tamer(1, L"t") }, { Emotion(2, { L"/a" }) });
    kShort.resize(kShort.size() - 1);
    EXPECT_FALSE(LoadLoose(kShort));
    EXPECT_TRUE(m_kTable.GetTamerMap().empty());

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Taiwan", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Taiwan\\TamerList.bin 파일이 존재 하지 않습니다.");
}

TEST_F(TamerTest, ThePackModeReadsTheSameFileOutOfArchiveOne)
{
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\TamerList.bin",
                                                                TamerFile({ Tamer(7, L"pack") }, { Emotion(1, { L"/a" }) })));
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    EXPECT_NE(FindRecord(m_kTable.GetTamerMap(), 7), nullptr);
    int32_t nIndex = -1;
    EXPECT_NE(m_kTable.FindEmotionByCommand(L"/a", nIndex), nullptr);
}
