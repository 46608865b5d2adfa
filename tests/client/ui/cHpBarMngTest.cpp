// Overhead HP bars: the range and play-mode rules of adding and keeping a bar, the gauge widths, which
// bars are placed and in what order they draw, the gauge setting, and the pooled bars keeping their sprites.
#include "support/ui/UITestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/ui/cHpBarMng.h"
#include "client/ui/cSprite.h"

#include "support/client/FakeWorldView.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace test {
namespace {

// Values for nClassID. Play mode 3 is where the tests see a monster and a partner treated
// differently: the monster's bar is held to a shorter range.
constexpr int kMonster = 15;
constexpr int kPartner = 11;
constexpr int kTamer = 13;

// Drives the global bar manager against a fake world and compares what the recording renderer
// drew. Put places a character, Add gives it a bar, and Render drops bars, places the rest and
// draws them; Bar and Quad then turn an object id into the quads to look for in Drawn. The own
// tamer stays at the origin, so an object's x and y give its distance directly.
class cHpBarMngTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The play mode is a global that outlives the test, so it is saved here and put back in
        // TearDown; a test may then change it freely.
        m_nSavedPlayMode = g_nPlayMode;
        g_nPlayMode = 1;
        m_kWorld.kOwn.bTamer = true;
        // The fake projection puts an anchor at its (x, y) with depth z / 10000.
        m_kWorld.fnProject = [](const NiPoint3& p) { return NiPoint3(p.x, p.y, p.z / 10000.0f); };
        CreateHpBarMng();
    }
    void TearDown() override
    {
        DestroyHpBarMng();
        g_nPlayMode = m_nSavedPlayMode;
        UITest::TearDown();
    }

    // A loaded, rendered character at (x, y) with height 100 and the ratios.
    UI::sWORLD_OBJECT& Put(uint32_t nID, int nClass, float x, float y, float fHp = 1.0f, float fDs = 1.0f,
                           float fThird = 0.0f)
    {
        UI::sWORLD_OBJECT& kObject = m_kWorld.Object(UI::OBJECT_CHARACTER, nID);
        kObject.nClassID = nClass;
        kObject.kPos = {x, y, 0.0f};
        kObject.fHeight = 100.0f;
        kObject.bLoaded = kObject.bRender = true;
        kObject.fHpRatio = fHp;
        kObject.fDsRatio = fDs;
        kObject.fThirdRatio = fThird;
        return kObject;
    }
    size_t BarCount() const { return g_pHpBarMng->GetBars().size(); }
    // Null means the object has no bar.
    sHP_BAR* Bar(uint32_t nID) const
    {
        for (sHP_BAR* pBar : g_pHpBarMng->GetBars()) {
            if (pBar->nObjectID == nID)
                return pBar;
        }
        return nullptr;
    }
    // The drawn quads in order.
    std::vector<const void*> Drawn() const { return m_spRenderer->m_kDrawn; }
    static const void* Quad(const cSprite* pSprite) { return pSprite->GetScreen(); }
    // The width in pixels of a sprite's quad as last placed.
    static int QuadWidth(const cSprite* pSprite)
    {
        // Positions are fractions of a 1024-pixel-wide screen: a width of 51 is stored as 51 /
        // 1024, and adding 0.5 before the cast keeps a float error from turning it into 50.
        const auto akPos = Positions(pSprite->GetScreenData());
        return static_cast<int>((akPos[2].x - akPos[0].x) * 1024.0f + 0.5f);
    }

    FakeWorldView m_kWorld;
    int32_t m_nSavedPlayMode = 1;
};

TEST_F(cHpBarMngTest, AddsABarOnlyWithinTwoThousandOfTheTamer)
{
    struct Case {
        float fDistance;
        bool bAdded;
    };
    for (const Case& kCase : {Case{2000.0f, true}, Case{2000.5f, false}}) {
        Put(7, kMonster, kCase.fDistance, 0.0f);
        g_pHpBarMng->Add(0, 7);
        EXPECT_EQ(BarCount(), kCase.bAdded ? 1u : 0u) << "at " << kCase.fDistance;
        g_pHpBarMng->ReleaseAll();
    }
}

TEST_F(cHpBarMngTest, InPlayModeThreeAMonsterAtNineHundredIsDroppedInTheSameRenderWhileAPartnerKeepsItsBar)
{
    g_nPlayMode = 3;
    Put(7, kMonster, 900.0f, 0.0f);
    // 540 x 540 + 720 x 720 = 810000, the square of 900: the same distance as the monster, so
    // distance cannot explain the different outcome.
    Put(8, kPartner, 540.0f, 720.0f);  // 900 from the tamer, on screen
    g_pHpBarMng->Add(0, 7);
    g_pHpBarMng->Add(1, 8);
    EXPECT_EQ(BarCount(), 2u) << "both are added within 2000";
    g_pHpBarMng->Render();
    EXPECT_EQ(Bar(7), nullptr) << "a monster farther than 850 in play mode 3 loses its bar";
    ASSERT_NE(Bar(8), nullptr);
    const std::vector<const void*> kDrawn = Drawn();
    // A type 1 bar has an HP and a DS gauge, and one frame sprite is drawn once for each, so its
    // quad counts twice; with the two fills that makes 4.
    EXPECT_EQ(std::count(kDrawn.begin(), kDrawn.end(), Quad(Bar(8)->pFrame)), 2) << "the partner's two frames";
    EXPECT_EQ(kDrawn.size(), 4u) << "only the partner's frames and fills";
}

TEST_F(cHpBarMngTest, ARatioAboveOneFillsTypesZeroToTwoButTypeThreeDrawsPastTheFrame)
{
    for (int nType = 0; nType < 4; ++nType)
        Put(10 + nType, kTamer, 100.0f * nType, 0.0f, 1.2f, 1.2f, 0.0f);
    for (int nType = 0; nType < 4; ++nType)
        g_pHpBarMng->Add(nType, 10 + nType);
    // 51 x 1.2 = 61.2, cut to 61. Add stores this width as it is; the limit to 51 comes in Render,
    // which is why the quads are measured only afterwards.
    EXPECT_EQ(Bar(10)->nHpWidth, 61) << "adding does not clamp";
    g_pHpBarMng->Render();
    EXPECT_EQ(QuadWidth(Bar(10)->pHpFill), 51);
    EXPECT_EQ(QuadWidth(Bar(11)->pHpFill), 51);
    EXPECT_EQ(QuadWidth(Bar(11)->pDsFill), 51);
    EXPECT_EQ(QuadWidth(Bar(12)->pDsFill), 51);
    // The third ratio is 0 here, so HP is the longer gauge and is drawn with pHpFill; with HP
    // shorter it would be pHpOverFill that gets drawn.
    EXPECT_EQ(QuadWidth(Bar(13)->pHpFill), 61) << "type 3 is not clamped";
    EXPECT_EQ(QuadWidth(Bar(13)->pDsFill), 61);
}

TEST_F(cHpBarMngTest, TypeThreeDrawsTheShorterHpGaugeOnTop)
{
    struct Case {
        float fHp, fSecond;
        bool bSecondOnTop;
    };
    for (const Case& kCase : {Case{0.5f, 0.3f, true}, Case{0.3f, 0.5f, false}}) {
        Put(9, kTamer, 0.0f, 0.0f, kCase.fHp, 1.0f, kCase.fSecond);
        g_pHpBarMng->Add(3, 9);
        // Draws pile up across Render calls, so the first case's quads would otherwise lead the
        // second case's list.
        m_spRenderer->m_kDrawn.clear();
        g_pHpBarMng->Render();
        const sHP_BAR& kBar = *Bar(9);
        // Later quads cover earlier ones, so the longer gauge must be drawn first or it would hide
        // the shorter. At HP 0.5 and second 0.3 pHpFill comes before pSecondFill; at 0.3 and 0.5
        // pSecondFill comes before pHpOverFill.
        const std::vector<const void*> kExpected =
            kCase.bSecondOnTop
                ? std::vector<const void*>{Quad(kBar.pFrame), Quad(kBar.pHpFill), Quad(kBar.pSecondFill),
                                           Quad(kBar.pFrame), Quad(kBar.pDsFill)}
                : std::vector<const void*>{Quad(kBar.pFrame), Quad(kBar.pSecondFill), Quad(kBar.pHpOverFill),
                                           Quad(kBar.pFrame), Quad(kBar.pDsFill)};
        EXPECT_EQ(Drawn(), kExpected) << "HP " << kCase.fHp << ", second " << kCase.fSecond;
        g_pHpBarMng->ReleaseAll();
    }
}

TEST_F(cHpBarMngTest, BarsOutOfDepthOrOffScreenAreNotDrawn)
{
    m_kWorld.fnProject = [](const NiPoint3& p) { return NiPoint3(p.x, p.y, p.x > 500.0f ? 1.2f : 0.5f); };
    Put(1, kMonster, 600.0f, 10.0f);  // depth 1.2
    Put(2, kMonster, -28.0f, 10.0f);  // x = -28 - 26 = -54: x + 53 < 0
    Put(3, kMonster, -27.0f, 10.0f);  // x = -53: its right edge is on screen
    for (uint32_t nID : {1u, 2u, 3u})
        g_pHpBarMng->Add(0, nID);
    g_pHpBarMng->Render();
    EXPECT_EQ(Drawn(), (std::vector<const void*>{Quad(Bar(3)->pFrame), Quad(Bar(3)->pHpFill)}));
    EXPECT_EQ(BarCount(), 3u) << "bars not drawn stay in the list";
}

TEST_F(cHpBarMngTest, DrawsFarBarsFirstAndKeepsListOrderAtEqualDepth)
{
    Put(1, kMonster, 0.0f, 0.0f).fHeight = 100.0f;   // depth 0.0123
    Put(2, kMonster, 10.0f, 0.0f).fHeight = 500.0f;  // depth 0.0523: farther
    Put(3, kMonster, 20.0f, 0.0f).fHeight = 100.0f;  // as 1
    for (uint32_t nID : {1u, 2u, 3u})
        g_pHpBarMng->Add(0, nID);
    g_pHpBarMng->Render();
    // Bars 1 and 3 tie at 0.0123, so the sort must be stable: 2, then 1 and 3 as added. An
    // unstable one could swap equal bars from frame to frame.
    EXPECT_EQ(Drawn(), (std::vector<const void*>{Quad(Bar(2)->pFrame), Quad(Bar(2)->pHpFill), Quad(Bar(1)->pFrame),
                                                 Quad(Bar(1)->pHpFill), Quad(Bar(3)->pFrame), Quad(Bar(3)->pHpFill)}));
}

TEST_F(cHpBarMngTest, AnObjectWithABarOfAnyTypeGetsNoSecond)
{
    Put(5, kPartner, 0.0f, 0.0f);
    g_pHpBarMng->Add(1, 5);
    g_pHpBarMng->Add(0, 5);
    g_pHpBarMng->Add(3, 5);
    ASSERT_EQ(BarCount(), 1u);
    EXPECT_EQ(Bar(5)->nType, 1);
}

TEST_F(cHpBarMngTest, WithTheGaugeSettingOffBarsStillLeaveButNothingDraws)
{
    auto pSettings = std::make_unique<cResist>();
    pSettings->m_Global.bGauges = 1;
    Put(1, kMonster, 0.0f, 0.0f);
    Put(2, kMonster, 100.0f, 0.0f);
    Put(3, kMonster, 200.0f, 0.0f);
    for (uint32_t nID : {1u, 2u, 3u})
        g_pHpBarMng->Add(0, nID);
    // Switched off only now, because Add refuses while the setting is off and there would be no
    // bars to lose.
    pSettings->m_Global.bGauges = 0;
    m_kWorld.kObjects.erase({UI::OBJECT_CHARACTER, 1u});
    Put(2, kMonster, 3000.0f, 0.0f);
    // Render still has to drop bars when nothing is drawn, or those of vanished objects would pile
    // up until the setting is switched on again.
    g_pHpBarMng->Render();
    EXPECT_EQ(Bar(1), nullptr) << "the vanished object loses its bar";
    EXPECT_EQ(Bar(2), nullptr) << "the distant one too";
    EXPECT_NE(Bar(3), nullptr);
    EXPECT_TRUE(Drawn().empty());
    Put(4, kMonster, 0.0f, 0.0f);
    g_pHpBarMng->Add(0, 4);
    EXPECT_EQ(Bar(4), nullptr) << "no bar is added while the setting is off";
}

TEST_F(cHpBarMngTest, ABarRemovedAndAddedAgainReusesItsSprites)
{
    Put(4, kMonster, 0.0f, 0.0f);
    g_pHpBarMng->Add(0, 4);
    const cSprite* pFrame = Bar(4)->pFrame;
    const NiScreenElements* pQuad = pFrame->GetScreen();
    g_pHpBarMng->Remove(4);
    EXPECT_EQ(BarCount(), 0u);
    // The pools are indexed by bar type. These counts hold because type 0's pool has made no other
    // bar in this test.
    EXPECT_EQ(g_HpBarPool[0]->GetFreeCount(), 1u);
    g_pHpBarMng->Add(0, 4);
    ASSERT_NE(Bar(4), nullptr);
    EXPECT_EQ(Bar(4)->pFrame, pFrame) << "the pooled bar comes back";
    EXPECT_EQ(Bar(4)->pFrame->GetScreen(), pQuad) << "with the quad and texture it had";
    EXPECT_EQ(g_HpBarPool[0]->GetCapacity(), 1u) << "no new bar was made";
}

} // namespace
} // namespace test
