/*
 * Tests notice panels 0 and 1: how lines are added, merged, aged out, faded and drawn. The fixture
 * builds both panels anew for each test, which then drives them through AddLine, Update and Render
 * and reads the result back from the getters. Time reaches a panel in two ways: Update takes
 * elapsed seconds and ages the lines, while Render is tested against the global g_dGameTime. That
 * global outlives a test, so the fixture saves it and puts it back.
 */
#include "client/windows/common/cNoticeLines.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "support/ui/FontTestSupport.h"

#include <string>

namespace {

class cNoticeLinesTest : public test::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        WriteTga("Region\\Region02.tga", 4, 4);
        // The pools and the parser come up before the panels, and TearDown takes them down in the
        // reverse order.
        cString::CreateElementPools();
        cStringParser::Create();
        cNoticeLines::CreatePanels();
        m_dSavedTime = g_dGameTime;
    }
    void TearDown() override
    {
        g_dGameTime = m_dSavedTime;
        cNoticeLines::DestroyPanels();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        FontTest::TearDown();
    }

    static cNoticeLines& Panel(int n) { return *g_pNoticeLines[n]; }
    // The front of the shown lines is the newest one, so at least one line must be showing.
    static std::wstring NewestText(int n) { return Panel(n).GetShownLines().front()->szText; }

    double m_dSavedTime = 0.0;
};

TEST_F(cNoticeLinesTest, PanelsStartEmptyWithNoCount)
{
    EXPECT_EQ(Panel(0).GetKind(), 0);
    EXPECT_EQ(Panel(1).GetKind(), 1);
    // A panel that has never held a line reports -1, whereas one whose lines have all expired
    // reports 0.
    EXPECT_EQ(Panel(0).GetCount(), -1);
    EXPECT_FALSE(Panel(0).HasLines());
}

TEST_F(cNoticeLinesTest, TheSameTextTwiceIsOneLineWhoseTimeStartsAgain)
{
    Panel(0).AddLine(L"hello");
    // Lets time pass, so that a line keeping its old time would fall short of LINE_TIME below.
    Panel(0).Update(2.0f);
    Panel(0).AddLine(L"hello");

    ASSERT_EQ(Panel(0).GetCount(), 1);
    EXPECT_FLOAT_EQ(Panel(0).GetShownLines().front()->fTime, cNoticeLines::LINE_TIME);
}

TEST_F(cNoticeLinesTest, SixTextsLeaveFiveLinesWithoutTheFirst)
{
    for (const wchar_t* szText : {L"1", L"2", L"3", L"4", L"5", L"6"})
        Panel(0).AddLine(szText);

    ASSERT_EQ(Panel(0).GetCount(), 5);
    EXPECT_EQ(NewestText(0), L"6");
    EXPECT_EQ(std::wstring(Panel(0).GetShownLines().back()->szText), L"2");
}

TEST_F(cNoticeLinesTest, AfterExpiryTheLastTextShowsAgain)
{
    Panel(0).AddLine(L"again");
    Panel(0).Update(6.5f);
    ASSERT_EQ(Panel(0).GetCount(), 0);
    // Expiry clears the remembered text too, so the second "again" counts as new and not as a
    // repeat.
    EXPECT_STREQ(Panel(0).GetLastText(), L"");

    Panel(0).AddLine(L"again");
    EXPECT_EQ(Panel(0).GetCount(), 1);
}

TEST_F(cNoticeLinesTest, ExpireAllLetsEveryLineGoAtTheNextUpdate)
{
    Panel(1).AddLine(L"a");
    Panel(1).AddLine(L"b");
    Panel(1).ExpireAll();
    Panel(1).Update(0.01f);
    EXPECT_FALSE(Panel(1).HasLines());
}

TEST_F(cNoticeLinesTest, PanelZeroStepsBackWhilePanelOneShowsLines)
{
    Panel(0).AddLine(L"zero");
    EXPECT_FLOAT_EQ(Panel(0).GetStripAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Panel(0).GetEntryAlpha(), 1.0f);

    Panel(1).AddLine(L"one");
    EXPECT_FLOAT_EQ(Panel(0).GetStripAlpha(), 0.6f);
    EXPECT_FLOAT_EQ(Panel(0).GetEntryAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(Panel(1).GetStripAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Panel(1).GetEntryAlpha(), 1.0f);
}

TEST_F(cNoticeLinesTest, TheStripFadesWithTheNewestLinesLastMoments)
{
    Panel(0).AddLine(L"fading");
    Panel(0).Update(cNoticeLines::LINE_TIME - 0.3f);
    EXPECT_NEAR(Panel(0).GetStripAlpha(), 0.5f, 1e-4f);
}

TEST_F(cNoticeLinesTest, AWrappedNewestLineMakesTheStripTwoLinesHigh)
{
    Panel(0).AddLine(L"short");
    EXPECT_EQ(Panel(0).GetStripHeight(), 30);

    Panel(0).AddLine(std::wstring(60, L'W').c_str());
    ASSERT_EQ(Panel(0).GetShownLines().front()->kLines.GetSize(), 2);
    // Only the newest line sets the height: two rows of 30 give 60, and the older "short" adds
    // nothing.
    EXPECT_EQ(Panel(0).GetStripHeight(), 60);
}

TEST_F(cNoticeLinesTest, ALongTextIsKeptCutToTheLineLength)
{
    Panel(0).AddLine(std::wstring(300, L'x').c_str());
    // One place of TEXT_LENGTH goes to the terminating null.
    EXPECT_EQ(NewestText(0).size(), static_cast<size_t>(cNoticeLines::TEXT_LENGTH - 1));
}

TEST_F(cNoticeLinesTest, APanelAskedTwiceInOneFrameDrawsOnce)
{
    Panel(1).AddLine(L"once");
    g_dGameTime = 10.0;
    Panel(1).Render();
    const size_t nOnce = m_spRenderer->m_kDrawn.size();
    // Without this check, a panel that draws nothing would pass the comparisons below as 0 == 0.
    ASSERT_GT(nOnce, 0u);

    Panel(1).Render();
    EXPECT_EQ(m_spRenderer->m_kDrawn.size(), nOnce);

    // A changed game time counts as a new frame. The renderer's list keeps growing, hence twice
    // the first count.
    g_dGameTime = 10.1;
    Panel(1).Render();
    EXPECT_EQ(m_spRenderer->m_kDrawn.size(), 2 * nOnce);
}

} // namespace
