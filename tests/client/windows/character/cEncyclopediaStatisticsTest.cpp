// The encyclopedia's statistics window (142) over the model: its place beside window 141, its rows, the
// sums (exception families skipped, the single-precision rate, truncated averages), the recomputation on
// the encyclopedia's refreshes, closing with window 141, Esc, the drag part and the statistics button.
#include "EncyclopediaWindowSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cEncyclopedia_Statistics.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

// Checks the statistics window against a model filled by events, reading its texts, totals and
// open state rather than pixels. The tests set up the tables, fire book entries, and then open
// both windows through OpenBoth, which clicks the real button. From there they compare the six
// value texts or drive Update, OnEscape and the mouse directly. The recorders and the fixture are
// members, so each test starts with fresh ones, and the fixture is stopped before the font support
// goes down.
class cEncyclopediaStatisticsTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        m_kFixture.Start();
    }
    void TearDown() override
    {
        m_kFixture.Stop();
        FontTest::TearDown();
    }

    // Opens window 141, then 142 with the statistics button.
    cEncyclopedia_Statistics* OpenBoth()
    {
        if (m_kFixture.Open() == nullptr)
            return nullptr;
        m_kFixture.Draw();
        const CsPoint kButton = m_kFixture.Window()->GetStatisticsButton()->GetClient();
        // The click lands 5 pixels inside the button's corner. The button toggles, so calling this
        // while window 142 is already open would close it.
        m_kFixture.Click({kButton.x + 5, kButton.y + 5});
        return Statistics();
    }
    static cEncyclopedia_Statistics* Statistics()
    {
        // Gives null both when window 142 is not there and when the window under that number has
        // another class, so callers assert on the result.
        return dynamic_cast<cEncyclopedia_Statistics*>(g_pGameIF->GetWindow(cEncyclopedia_Statistics::kWindowType));
    }
    static std::vector<std::wstring> Values(const cEncyclopedia_Statistics& kWindow)
    {
        // Gathers the rows from top to bottom, which lets a test compare all of them with one list
        // and see the whole set when it fails.
        std::vector<std::wstring> kValues;
        for (int i = 0; i < cEncyclopedia_Statistics::kRowCount; ++i)
            kValues.push_back(kWindow.GetValueText(i));
        return kValues;
    }

    GameEventRecorder m_kEvents;
    FakeMessageBoxes m_kMessages;
    EncyclopediaWindowFixture m_kFixture;
};

TEST_F(cEncyclopediaStatisticsTest, TheWindowStandsBesideTheEncyclopediaWithItsTitleAndSixRows)
{
    m_kFixture.Tables({{201, L"Aa", {1}}});
    cEncyclopedia_Statistics* pWindow = OpenBoth();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsShowWindow());
    // Window 141 starts at (321, 138) and is 383 wide, so the panel begins at its right edge, x
    // 704, and 326 lower, at y 464. Both windows end at y 630.
    EXPECT_EQ(pWindow->GetRootClient(), (CsPoint{321 + 383, 138 + 326}));
    EXPECT_EQ(pWindow->GetRootSize(), (CsPoint{240, 166}));
    EXPECT_TRUE(pWindow->IsMovable());

    const std::vector<cText*>& kTexts = pWindow->GetTexts();
    ASSERT_EQ(kTexts.size(), 13u) << "the title, then a label and a value per row";
    EXPECT_EQ(std::wstring(kTexts[0]->GetTextInfo().GetText()), L"*Partner Encyclopedia Statistics*");
    EXPECT_EQ(kTexts[0]->GetTextInfo().uAlign, cText::ALIGN_CENTER);
    EXPECT_EQ(kTexts[0]->GetTextInfo().nFontSize, 11);
    EXPECT_EQ(kTexts[0]->GetClientPos(), (CsPoint{321 + 383 + 120, 138 + 326 + 12}));
    const wchar_t* kLabels[] = {L"Families owned :", L"Completion rate :", L"Average level :",
                                L"Total level :",    L"Average scale :",   L"Stars earned :"};
    for (int i = 0; i < cEncyclopedia_Statistics::kRowCount; ++i) {
        // Label and value share one anchor: the right-aligned label ends at x 849 and the
        // left-aligned value starts there. Rows are 20 apart, from y 504 to 604.
        const CsPoint kAt{321 + 383 + 145, 138 + 326 + 40 + 20 * i};
        EXPECT_EQ(std::wstring(pWindow->GetLabel(i)->GetTextInfo().GetText()), kLabels[i]) << "row " << i + 1;
        EXPECT_EQ(pWindow->GetLabel(i)->GetTextInfo().uAlign, cText::ALIGN_RIGHT) << "row " << i + 1;
        EXPECT_EQ(pWindow->GetLabel(i)->GetClientPos(), kAt) << "row " << i + 1;
        EXPECT_EQ(pWindow->GetValue(i)->GetTextInfo().uAlign, cText::ALIGN_LEFT) << "row " << i + 1;
        EXPECT_EQ(pWindow->GetValue(i)->GetClientPos(), kAt) << "row " << i + 1;
        EXPECT_EQ(pWindow->GetValue(i)->GetTextInfo().nFontSize, 9);
    }
}

TEST_F(cEncyclopediaStatisticsTest, TheRowsSumEveryFamilyButTheExceptions)
{
    // Eight counted families: three complete (two of them registered), one excepted family.
    m_kFixture.Tables({{201, L"Aa", {1}}, {202, L"Ab", {1}}, {203, L"Ac", {1}}, {204, L"Ad", {1}}, {205, L"Ae", {1}},
                       {206, L"Af", {1}}, {207, L"Ag", {1}}, {208, L"Ah", {1}}, {209, L"Ai", {1}}},
                      {}, {209});
    // Levels 10 and 25 make two registered families. Total level is 35, the average 35 / 2 = 17,
    // the scale (100 + 121) / 2 = 110, and the stars are 1 + 5, one more than the grade for each.
    FireBookEntry(201, 10, {1}, {0, 0, 0, 0}, 10000, 0);    // grade 0, size 100
    FireBookEntry(202, 25, {1}, {12, 0, 12, 0}, 12100, 0);  // grade 4, size 121
    // Level 0 keeps this family out of the levels, the scale and the stars, although its opened
    // slot still counts towards completion: 3 of 8 is 37.5, shown as 37.
    FireBookEntry(203, 0, {1}, {12, 0, 12, 0}, 12100, 0);   // complete, not registered
    // Its level 99 would raise the total level from 35 to 134 if the exception list were ignored.
    FireBookEntry(209, 99, {1}, {12, 0, 12, 0}, 12900, 0);  // excepted
    cEncyclopedia_Statistics* pWindow = OpenBoth();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(Values(*pWindow),
              (std::vector<std::wstring>{L"3 pcs", L"37 %", L"17 Lv", L"35 Lv", L"110 %", L"6 pcs"}));
    EXPECT_EQ(std::wstring(pWindow->GetValue(1)->GetTextInfo().GetText()), L"37 %");

    const cEncyclopedia_Statistics::sTOTALS kTotals = cEncyclopedia_Statistics::Sum(*m_kFixture.Contents());
    EXPECT_EQ(kTotals.nCounted, 8);
    EXPECT_EQ(kTotals.nComplete, 3);
    EXPECT_EQ(kTotals.nRegistered, 2);
    EXPECT_EQ(kTotals.nStars, 6);

    // A refresh of the encyclopedia recomputes the shown statistics.
    sBOOK_LEVEL kLevel{204, 5};
    g_pGameEventMng->FireEvent(EncyclopediaContents::EVENT_LEVEL, &kLevel);
    EXPECT_EQ(Values(*pWindow),
              (std::vector<std::wstring>{L"3 pcs", L"37 %", L"13 Lv", L"40 Lv", L"73 %", L"7 pcs"}));
}

TEST_F(cEncyclopediaStatisticsTest, WithoutFamiliesTheRowsReadZero)
{
    // With no family at all the rate and both averages have a divisor of zero; they must read 0
    // instead of dividing.
    m_kFixture.Tables({});
    cEncyclopedia_Statistics* pWindow = OpenBoth();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(Values(*pWindow), (std::vector<std::wstring>{L"0 pcs", L"0 %", L"0 Lv", L"0 Lv", L"0 %", L"0 pcs"}));
}

TEST_F(cEncyclopediaStatisticsTest, ARegisteredFamilyOfSizeZeroShowsZeroPercent)
{
    m_kFixture.Tables({{201, L"Aa", {1}}});
    // Level 5 registers the family, but its slot is closed and its size is 0. So it adds to the
    // levels and one star, yet nothing to completion or scale.
    FireBookEntry(201, 5, {0}, {0, 0, 0, 0}, 0, 0);
    cEncyclopedia_Statistics* pWindow = OpenBoth();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(Values(*pWindow), (std::vector<std::wstring>{L"0 pcs", L"0 %", L"5 Lv", L"5 Lv", L"0 %", L"1 pcs"}));
}

TEST(cEncyclopediaStatisticsRate, TheRateIsTakenInSinglePrecisionAndTruncated)
{
    struct sCASE
    {
        int nComplete;
        int nCounted;
        int nRate;
    };
    // For 29 of 100 the single-precision product 0.29f * 100 rounds to exactly 29, so truncation
    // keeps 29. The same steps in double precision would truncate to 28.
    const sCASE kCases[] = {
        {3, 8, 37}, {1, 3, 33}, {8, 8, 100}, {0, 5, 0},
        {29, 100, 29},  // 28.999... in double precision
        {0, 0, 0},      // nothing counted
    };
    for (const sCASE& kCase : kCases) {
        cEncyclopedia_Statistics::sTOTALS kTotals;
        kTotals.nComplete = kCase.nComplete;
        kTotals.nCounted = kCase.nCounted;
        EXPECT_EQ(cEncyclopedia_Statistics::RateOf(kTotals), kCase.nRate) << kCase.nComplete << " / " << kCase.nCounted;
    }
}

TEST_F(cEncyclopediaStatisticsTest, ClosingTheEncyclopediaClosesItWithItsSoundOnItsNextUpdate)
{
    // The path is copied before InitInterfaceResources and set again afterwards, so the test's own
    // interface folder stays in force whatever that call does to it.
    const std::string strPath = GetInterfacePath();
    InitInterfaceResources();  // the sound table
    SetInterfacePath(strPath.c_str());
    m_kFixture.Tables({{201, L"Aa", {1}}});
    cEncyclopedia_Statistics* pWindow = OpenBoth();
    ASSERT_NE(pWindow, nullptr);
    float fElapsed = 0.0f;
    // The elapsed time stays 0 for both updates, so what closes the window later is the state of
    // window 141 and not passing time.
    pWindow->Update(&fElapsed);
    EXPECT_TRUE(pWindow->IsShowWindow()) << "stays while window 141 is shown";

    m_kFixture.Window()->Close(false);
    EXPECT_TRUE(pWindow->IsShowWindow());
    // Sounds from opening and from the close of window 141 are dropped, so the list below holds
    // just what this Update plays.
    m_kHost.kPlayed.clear();
    pWindow->Update(&fElapsed);
    EXPECT_FALSE(pWindow->IsShowWindow());
    EXPECT_EQ(m_kHost.kPlayed, std::vector<std::string>{GetInterfaceSoundFile(7)});
}

TEST_F(cEncyclopediaStatisticsTest, EscClosesItSilentlyAndLeavesTheEncyclopediaOpen)
{
    const std::string strPath = GetInterfacePath();
    // The sound table is loaded here too, so the empty list below cannot come from a table that
    // was not there.
    InitInterfaceResources();
    SetInterfacePath(strPath.c_str());
    m_kFixture.Tables({{201, L"Aa", {1}}});
    cEncyclopedia_Statistics* pWindow = OpenBoth();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_FALSE(m_kFixture.Window()->OnEscape()) << "the encyclopedia leaves the key to it";
    m_kHost.kPlayed.clear();
    EXPECT_TRUE(pWindow->OnEscape());
    EXPECT_FALSE(pWindow->IsShowWindow());
    EXPECT_TRUE(m_kHost.kPlayed.empty()) << "no sound";
    EXPECT_TRUE(m_kFixture.Window()->IsShowWindow());
}

TEST_F(cEncyclopediaStatisticsTest, OnlyTheLabelsPartStartsADragAndTheButtonClosesTheWindowAgain)
{
    m_kFixture.Tables({{201, L"Aa", {1}}});
    cEncyclopedia_Statistics* pWindow = OpenBoth();
    ASSERT_NE(pWindow, nullptr);
    const CsPoint kRoot = pWindow->GetRootClient();
    // x 200 is right of the shared anchor at 145, over the values. The press is still taken, as
    // the non-zero result shows, but it starts no drag.
    m_kFixture.Cursor().SetPos({kRoot.x + 200, kRoot.y + 80});
    m_kFixture.Cursor().SetButtonState(CCursor::PRIMARY_DOWN);
    EXPECT_NE(pWindow->Update_ForMouse(), 0);
    EXPECT_FALSE(pWindow->IsDragging()) << "the values' part";
    m_kFixture.Cursor().SetButtonState(CCursor::NONE);
    // This update lets the window see the released button; without it the next PRIMARY_DOWN would
    // look like the old press held on.
    pWindow->Update_ForMouse();
    m_kFixture.Cursor().SetPos({kRoot.x + 140, kRoot.y + 80});
    m_kFixture.Cursor().SetButtonState(CCursor::PRIMARY_DOWN);
    pWindow->Update_ForMouse();
    EXPECT_TRUE(pWindow->IsDragging());
    m_kFixture.Cursor().SetButtonState(CCursor::NONE);

    const CsPoint kButton = m_kFixture.Window()->GetStatisticsButton()->GetClient();
    // The second click on the same button finds window 142 open and closes it.
    m_kFixture.Click({kButton.x + 5, kButton.y + 5});
    EXPECT_FALSE(g_pGameIF->IsShowWindow(cEncyclopedia_Statistics::kWindowType));
}

} // namespace
} // namespace test
