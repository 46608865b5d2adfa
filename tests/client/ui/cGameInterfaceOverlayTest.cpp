// The window manager's own overlays: the HP bars and talk balloons it draws before the windows, the
// balloon timers and help tip it runs in its update, and the zone map the quest arrow closes.
#include "GameInterfaceTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cHpBarMng.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cSprite.h"
#include "client/ui/cTalkBalloon.h"

#include "support/client/FakeWorldView.h"

#include <algorithm>

namespace test {
namespace {

// Checks the order and effects of the manager's work outside its windows, using recorded draws and
// calls in place of a screen. SetUp places two characters at full HP in the world fake, for bars
// and balloons to attach to by type and number. DrawIndex turns the renderer's draw record into
// positions that can be compared. The frame time is global, so SetUp saves it and TearDown puts it
// back.
class cGameInterfaceOverlayTest : public GameInterfaceTest {
protected:
    void SetUp() override
    {
        GameInterfaceTest::SetUp();
        m_fSavedDelta = g_fDeltaTime;
        m_pResist->m_Global.bGauges = 1;
        for (uint32_t nID : {1u, 2u}) {
            UI::sWORLD_OBJECT& kObject = m_kView.Object(UI::OBJECT_CHARACTER, nID);
            kObject.nClassID = 15;
            kObject.kPos = {100.0f * static_cast<float>(nID), 100.0f, 0.0f};
            kObject.fHeight = 100.0f;
            kObject.bLoaded = kObject.bRender = true;
            kObject.fHpRatio = 1.0f;
        }
    }
    void TearDown() override
    {
        g_fDeltaTime = m_fSavedDelta;
        GameInterfaceTest::TearDown();
    }
    // A sprite that was not drawn gives the size of the record, so an index below the size means
    // drawn and one equal to it means absent.
    size_t DrawIndex(const cSprite* pSprite) const
    {
        const auto& kDrawn = m_spRenderer->m_kDrawn;
        return static_cast<size_t>(std::find(kDrawn.begin(), kDrawn.end(), pSprite->GetScreen()) - kDrawn.begin());
    }

    FakeWorldView m_kView;
    float m_fSavedDelta = 0.0f;
};

TEST_F(cGameInterfaceOverlayTest, RenderDrawsTheHpBarsThenTheBalloonsBeforeTheWindows)
{
    g_pHpBarMng->Add(0, 1);
    sBALLOON* pBalloon = g_pTalkBalloon->SetBalloon(4, 2, L"", true, UI::OBJECT_SHOP, sBALLOON::kNoExpiry);
    ASSERT_NE(pBalloon, nullptr);
    const sHP_BAR* pBar = g_pHpBarMng->GetBars().front();
    StubWindow::s_kTrail.clear();
    g_pGameIF->Render();
    const size_t nBar = DrawIndex(pBar->pFrame);
    const size_t nBalloon = DrawIndex(pBalloon->apPiece[0]);
    // Both must be known to be drawn before they are compared: a missing balloon would give the
    // size as its index and pass as later than the bar.
    ASSERT_LT(nBar, m_spRenderer->m_kDrawn.size());
    ASSERT_LT(nBalloon, m_spRenderer->m_kDrawn.size());
    EXPECT_LT(nBar, nBalloon);
    EXPECT_FALSE(StubWindow::s_kTrail.empty()) << "the windows come after";

    // The record grows over frames, so without this the bar of the first frame would still be
    // found.
    m_spRenderer->m_kDrawn.clear();
    g_pGameIF->SetInterfaceShown(false);
    g_pGameIF->Render();
    EXPECT_EQ(DrawIndex(pBar->pFrame), m_spRenderer->m_kDrawn.size()) << "no bars while the interface is hidden";
    EXPECT_LT(DrawIndex(pBalloon->apPiece[0]), m_spRenderer->m_kDrawn.size()) << "but the balloons";
}

TEST_F(cGameInterfaceOverlayTest, UpdateRunsTheBalloonTimers)
{
    // The balloon lasts 5 s and only 0.1 s passes, so its removal below comes from the erased
    // character and not from its time running out.
    g_pTalkBalloon->SetBalloon(0, 1, L"x", true, UI::OBJECT_CHARACTER, 5.0f);
    m_kView.kObjects.erase({UI::OBJECT_CHARACTER, 1u});
    float fElapsed = 0.1f;
    g_fDeltaTime = fElapsed;
    g_pGameIF->Update(&fElapsed);
    EXPECT_TRUE(g_pTalkBalloon->GetBalloons().empty()) << "its target is gone";
}

TEST_F(cGameInterfaceOverlayTest, ReleasingTheArrowClosesAShownZoneMap)
{
    // The first release, with no zone map open, must leave the log empty; only then does the
    // single entry at the end belong to the second release.
    cQuestArrow kArrow;
    kArrow.ReleaseArrow();
    EXPECT_TRUE(m_kView.kCalls.empty()) << "no zone map, nothing told";
    ASSERT_NE(g_pGameIF->OpenWindow(WT_ZONE_MAP), nullptr);
    ASSERT_TRUE(g_pGameIF->IsShowWindow(WT_ZONE_MAP));
    kArrow.ReleaseArrow();
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_ZONE_MAP));
    EXPECT_EQ(m_kView.kCalls, (std::vector<std::string>{"arrow released"}));
}

} // namespace
} // namespace test
