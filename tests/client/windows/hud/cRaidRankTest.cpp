// The raid ranking: its lines replace each other per sequence, sit at their rows in their colour, and
// the window closes on Esc.
#include "ChannelTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/cRaidRank.h"

#include <string>
#include <vector>

namespace {

// Opens the raid ranking, feeds it lines and reads its text objects back to check wording, order,
// row, colour and closing. The window keeps its title and column headers at the front of one text
// list and appends four texts for each line. A new sequence starts with ResetLines, which drops
// the line texts but keeps the headers, and then calls AddLine once per rank.
class RaidRankTest : public test::ChannelWindowsTest
{
protected:
    cRaidRank& Open()
    {
        auto* pWindow = dynamic_cast<cRaidRank*>(g_pGameIF->OpenWindow(cRaidRank::kWindowType));
        EXPECT_NE(pWindow, nullptr);
        return *pWindow;
    }
    static std::vector<std::wstring> Texts(const cRaidRank& kWindow)
    {
        std::vector<std::wstring> kTexts;
        for (const cText* pText : kWindow.GetTexts())
            kTexts.emplace_back(pText->GetInfo().GetText());
        return kTexts;
    }
    static std::vector<std::wstring> Headers()
    {
        // The title comes first, then the four column headers, in the order the window holds them.
        // They pass through the same translation call, so the comparison does not depend on the
        // language.
        return {TranslateKorToEng(L"누적 피해 량 순위"), TranslateKorToEng(L"순위"), TranslateKorToEng(L"테이머"),
                TranslateKorToEng(L"펠코"), TranslateKorToEng(L"수치")};
    }
};

TEST_F(RaidRankTest, ASequenceWritesItsLinesInTheirColoursAtTheirRows)
{
    cRaidRank& kWindow = Open();
    EXPECT_EQ(Texts(kWindow), Headers());
    kWindow.ResetLines();
    kWindow.AddLine(0, 1, L"Me", L"Pet", 900, 0.706f, 0.686f, 0.369f);
    kWindow.AddLine(1, 2, L"Ally", L"Wing", 500, 1.0f, 1.0f, 1.0f);
    kWindow.AddLine(2, 3, L"Me2", L"Fang", 7, 0.988f, 1.0f, 0.098f);
    std::vector<std::wstring> kExpected = Headers();
    for (const wchar_t* sz : {L"1", L"Me", L"Pet", L"900", L"2", L"Ally", L"Wing", L"500", L"3", L"Me2", L"Fang", L"7"})
        kExpected.emplace_back(sz);
    EXPECT_EQ(Texts(kWindow), kExpected);
    ASSERT_EQ(kWindow.GetLineCount(), 3);

    const auto& kTexts = kWindow.GetTexts();
    const CsPoint kRoot = kWindow.GetRootClient();
    for (int nLine = 0; nLine < 3; ++nLine) {
        for (int nColumn = 0; nColumn < 4; ++nColumn) {
            const cText& kText = *kTexts[static_cast<size_t>(cRaidRank::kHeaderTextCount + nLine * 4 + nColumn)];
            // Rows start at 58 and are 17 apart, so the third line sits at 92.
            EXPECT_EQ(kText.GetClientPos().y - kRoot.y, 58 + 17 * nLine) << "line " << nLine;
            EXPECT_EQ(kText.GetInfo().uAlign, cText::ALIGN_CENTER);
        }
    }
    // Texts 5, 9 and 13 are the first column of the three lines, one sample of each line's colour.
    EXPECT_FLOAT_EQ(kTexts[5]->GetInfo().fRed, 0.706f);
    EXPECT_FLOAT_EQ(kTexts[9]->GetInfo().fBlue, 1.0f);
    EXPECT_FLOAT_EQ(kTexts[13]->GetInfo().fBlue, 0.098f);

    // Starts the second sequence with fewer lines than the first, so any line left over from
    // before would show up in the comparison.
    kWindow.ResetLines();
    kWindow.AddLine(0, 1, L"Solo", L"One", 1, 1.0f, 1.0f, 1.0f);
    kExpected = Headers();
    for (const wchar_t* sz : {L"1", L"Solo", L"One", L"1"})
        kExpected.emplace_back(sz);
    EXPECT_EQ(Texts(kWindow), kExpected) << "a second sequence replaces every line";

    kWindow.ResetLines();
    EXPECT_EQ(Texts(kWindow), Headers()) << "a count of 0 leaves the title and the headers";
}

TEST_F(RaidRankTest, EscClosesTheWindowAndUsesTheKey)
{
    cRaidRank& kWindow = Open();
    EXPECT_EQ(kWindow.GetRootClient(), (CsPoint{1024 / 2 - 199, 768 / 3}));
    // Answering true tells the caller that the key has been used; the window itself must be closed
    // by then as well.
    EXPECT_TRUE(kWindow.OnEscape());
    EXPECT_FALSE(g_pGameIF->IsShowWindow(cRaidRank::kWindowType));
}

} // namespace
