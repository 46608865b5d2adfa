// The tamer, partner and mercenary frames: levels, the health trail's draw order, the experience
// needed, the tooltips, the clicks and the partner's death on the frames.
#include "HudFramesTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cText.h"
#include "client/windows/hud/cMainPelkoWindow.h"
#include "client/windows/hud/cTacticsWindow.h"
#include "client/windows/hud/cTamerWindow.h"
#include "client/windows/common/cTooltip.h"
#include "support/net/game/GameTables.h"

#include <climits>
#include <string>

namespace test {
namespace {

// The item that the table in the dead partner test describes and HoldBattleTag puts in the bag;
// both must use the same number.
constexpr int kBattleTagItem = 7001;

std::wstring TextIn(const cText* pText)
{
    return pText->GetTextInfo().GetText();
}

// Opens the tamer's and the partner's frames and ties them to two test characters. Tests change a
// character's values and then call an update, because the texts and bars are checked after the
// frame has read the new values.
class PortraitFramesTest : public HudFramesTest {
protected:
    void SetUp() override
    {
        HudFramesTest::SetUp();
        m_pTamerFrame = static_cast<cTamerWindow*>(Open(cTamerWindow::kWindowType));
        m_pPelkoFrame = static_cast<cMainPelkoWindow*>(Open(cMainPelkoWindow::kWindowType));
        ASSERT_NE(m_pTamerFrame, nullptr);
        ASSERT_NE(m_pPelkoFrame, nullptr);
        m_pTamerFrame->SetTamer(&m_kTamer);
        m_pPelkoFrame->SetPelko(&m_kPartner);
        // A test may change the global play mode, so it is kept here and put back in TearDown.
        m_nSavedPlayMode = g_nPlayMode;
    }
    void TearDown() override
    {
        g_nPlayMode = m_nSavedPlayMode;
        HudFramesTest::TearDown();
    }
    // The frame takes the elapsed time by address, which is why the value goes through a
    // parameter. Zero reads the values anew without moving any animation forward.
    void UpdateTamer(float fElapsed = 0.0f) { m_pTamerFrame->Update(&fElapsed); }
    void UpdatePelko(float fElapsed) { m_pPelkoFrame->Update(&fElapsed); }
    // A battle tag (item type 164) in the first bag slot.
    void HoldBattleTag()
    {
        // The slots are opened before the first one is filled. The packed type carries the count
        // 2, which the frame later shows as "x2".
        m_pData->GetInven().SetOpenSlotCount(21);
        m_pData->GetInven().GetSlot(0)->m_nType = cItemData::PackType(kBattleTagItem, 2);
    }

    // The frames are given the addresses of these characters, so they are members and stay alive
    // through TearDown.
    FrameCharacter m_kTamer{CHAR_CLASS_TAMER_USER, L"Tai"};
    FrameCharacter m_kPartner{CHAR_CLASS_PELKO_USER, L"Agu"};
    cTamerWindow* m_pTamerFrame = nullptr;
    cMainPelkoWindow* m_pPelkoFrame = nullptr;
    int32_t m_nSavedPlayMode = 0;
};

TEST_F(PortraitFramesTest, TheFramesShowTheirCharactersNames)
{
    EXPECT_EQ(TextIn(m_pTamerFrame->GetNameText()), L"Tai");
    EXPECT_EQ(TextIn(m_pPelkoFrame->GetNameText()), L"Agu");
    EXPECT_EQ(m_pTamerFrame->GetRootClient(), (CsPoint{0, 0}));
    // The partner's frame stands lower and further right, so the click tests use a different y for
    // each frame.
    EXPECT_EQ(m_pPelkoFrame->GetRootClient(), (CsPoint{22, 96}));
}

TEST_F(PortraitFramesTest, AnUnknownLevelShowsAQuestionMark)
{
    const struct
    {
        int32_t nLevel;
        const wchar_t* szText;
    } kCases[] = {{2147483647, L"?"}, {12, L"12"}, {1, L"1"}};
    // The largest 32-bit value stands for a level that is not known. It comes first, so the later
    // cases also prove that the question mark gives way to a number again.
    for (const auto& kCase : kCases) {
        m_kTamer.GetBaseStat()->m_nLevel = kCase.nLevel;
        m_kPartner.GetBaseStat()->m_nLevel = kCase.nLevel;
        UpdateTamer();
        UpdatePelko(0.0f);
        EXPECT_EQ(TextIn(m_pTamerFrame->GetLevelText()), kCase.szText);
        EXPECT_EQ(TextIn(m_pPelkoFrame->GetLevelText()), kCase.szText);
    }
}

// The longer bar is drawn first so that the shorter one stays visible on top. With health 80 and
// the trail at 60, the current bar lies under the trail; with the trail at 95, a second current
// bar at 80 is drawn over it and the part from 80 to 95 shows the loss.
TEST_F(PortraitFramesTest, TheHealthTrailIsDrawnUnderOrOverTheCurrentBar)
{
    m_kTamer.User().SetMaxHP(100);
    m_kTamer.User().SetHP(80);
    m_kTamer.User().SetValue3(60);  // the trail below: healing
    UpdateTamer();
    auto kOrder = m_pTamerFrame->GetHealthDrawOrder();
    EXPECT_EQ(kOrder[0], m_pTamerFrame->GetHealthBar(cTamerWindow::HP_CURRENT)) << "HpBar1 first";
    EXPECT_EQ(kOrder[1], m_pTamerFrame->GetHealthBar(cTamerWindow::HP_TRAIL)) << "then Hp2Bar1 over it";
    EXPECT_EQ(m_pTamerFrame->GetHealthBar(cTamerWindow::HP_TRAIL)->GetValue(), 60);

    m_kTamer.User().SetValue3(95);  // the trail above: damage
    UpdateTamer();
    kOrder = m_pTamerFrame->GetHealthDrawOrder();
    EXPECT_EQ(kOrder[0], m_pTamerFrame->GetHealthBar(cTamerWindow::HP_TRAIL)) << "Hp2Bar1 first";
    EXPECT_EQ(kOrder[1], m_pTamerFrame->GetHealthBar(cTamerWindow::HP_CURRENT_OVER)) << "then Hp3Bar1 over it";
    EXPECT_EQ(m_pTamerFrame->GetHealthBar(cTamerWindow::HP_CURRENT_OVER)->GetValue(), 80);
}

TEST_F(PortraitFramesTest, TheExperienceNeededComesFromTheLevelBase)
{
    // The first list holds the tamer's level 7 and the second the partner's level 1. The needed
    // amount is a hundredth of the base without its fraction, so 12345 gives 123, and 41 of 123 is
    // 33.333%.
    FrameTables kTables({FrameTables::Level(7, 12345)}, {FrameTables::Level(1, 200)});
    m_kTamer.GetBaseStat()->m_nLevel = 7;
    m_kTamer.User().SetExp(41);
    UpdateTamer();
    EXPECT_EQ(TextIn(m_pTamerFrame->GetExpText()), L"33.333%") << "41 of 123";

    // The tooltip is filled by the frame's mouse pass, so the cursor must be over the experience
    // bar before that call.
    m_pCursor->SetPos({100, 80});
    ASSERT_NE(m_pTamerFrame->Update_ForMouse(), 0);
    EXPECT_EQ(Tooltip().GetKind(), cTooltip::KIND_EXP);
    EXPECT_EQ(Tooltip().GetMinWidth(), 310);
    EXPECT_EQ(Tooltip().GetMainId(), 41);
    // Stops the test when there are too few lines, since the next check reads the second one.
    // Finding the text at position 0 means that the line begins with it.
    ASSERT_GE(TooltipLines().size(), 2u);
    EXPECT_EQ(TooltipLines()[1].find(L"41 / 123"), 0u) << "current and needed";

    // The partner's base of a level below 1 is read at level 1: 200 x 0.01 = 2 needed.
    m_kPartner.GetBaseStat()->m_nLevel = 0;
    m_kPartner.GetBaseStat()->m_nHP = 10;
    UpdatePelko(0.0f);
    EXPECT_EQ(TextIn(m_pPelkoFrame->GetExpText()), L"0.000%");
}

TEST_F(PortraitFramesTest, AClickTargetsTheFramesCharacterExceptInPlayMode2)
{
    // Records the targets asked for while it exists, as pairs whose first part is the character.
    FakeWorldHost kTargets;
    EXPECT_TRUE(m_pTamerFrame->OnLButtonUp({50, 50}));
    EXPECT_TRUE(m_pPelkoFrame->OnLButtonUp({50, 120}));
    ASSERT_EQ(kTargets.kTargets.size(), 2u);
    EXPECT_EQ(kTargets.kTargets[0].first, &m_kTamer);
    EXPECT_EQ(kTargets.kTargets[1].first, &m_kPartner);

    g_nPlayMode = 2;
    // The click is refused, and the list still holds the two targets from before, so nothing was
    // sent.
    EXPECT_FALSE(m_pTamerFrame->OnLButtonUp({50, 50}));
    EXPECT_EQ(kTargets.kTargets.size(), 2u) << "no target in play mode 2";
}

TEST_F(PortraitFramesTest, WithoutAPartyTheTamerFrameOpensNoMenu)
{
    // The refusal is checked twice, by the answer and by the shared pop-up window staying hidden,
    // because a menu could open even though the click is answered with false.
    EXPECT_FALSE(m_pTamerFrame->OnRButtonUp({50, 50}));
    EXPECT_FALSE(g_pPopUpWindow->IsShown());
}

TEST_F(PortraitFramesTest, TheDeadPartnersMaskFadesOutAndInOverOneSecond)
{
    UpdatePelko(0.1f);
    // A value of -1 means that no blink is running, which sets it apart from a mask that has faded
    // to 0.
    EXPECT_EQ(m_pPelkoFrame->GetBlinkAlpha(), -1.0f);
    m_pPelkoFrame->SetBlink(true);
    // The first step of 0 shows the starting value. After that the alpha changes by 2 a second:
    // 0.25 seconds take 1.0 to 0.5 and then to 0.0, and the next two steps bring it back to 1.0.
    const float kSteps[] = {0.0f, 0.25f, 0.25f, 0.25f, 0.25f};
    const float kAlphas[] = {1.0f, 0.5f, 0.0f, 0.5f, 1.0f};
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        UpdatePelko(kSteps[i]);
        EXPECT_FLOAT_EQ(m_pPelkoFrame->GetBlinkAlpha(), kAlphas[i]) << "step " << i;
    }
    // Stopping brings back -1 at the next update rather than letting the fade run to its end.
    m_pPelkoFrame->SetBlink(false);
    UpdatePelko(0.25f);
    EXPECT_EQ(m_pPelkoFrame->GetBlinkAlpha(), -1.0f);
}

TEST_F(PortraitFramesTest, TheInBattleMarkIsKept)
{
    EXPECT_FALSE(m_pPelkoFrame->IsBattle());
    m_pPelkoFrame->SetBattle(true);
    EXPECT_TRUE(m_pPelkoFrame->IsBattle());
}

TEST_F(PortraitFramesTest, ADeadPartnerGreysTheOpenSlotsUnlessABattleTagIsHeld)
{
    GameTables kItems({{kBattleTagItem, 16400, L"Tag"}}, {}, 0, 0);
    // Two open places make indexes 0 and 1 usable, so the slot opened below at index 0 is not
    // locked and can show the mask.
    m_pData->GetTactics().SetOpenSlotCount(2);
    auto* pSlot = static_cast<cTacticsWindow*>(Open(cTacticsWindow::kWindowType, 0, 0));
    ASSERT_NE(pSlot, nullptr);
    EXPECT_FALSE(pSlot->ShowsDeadMask());
    // The slot learns of the death from the blink of the partner's frame, so no health value has
    // to be changed here.
    m_pPelkoFrame->SetBlink(true);
    EXPECT_TRUE(pSlot->ShowsDeadMask());
    // The bag is looked at when the mask is asked for: the tag takes effect with no update in
    // between.
    HoldBattleTag();
    EXPECT_FALSE(pSlot->ShowsDeadMask()) << "a battle tag spares the slots";

    UpdatePelko(0.0f);
    m_pPelkoFrame->Render();  // writes the count text
    EXPECT_EQ(TextIn(m_pPelkoFrame->GetCountText()), L"x2");
}

TEST_F(PortraitFramesTest, ASlotBeyondTheOpenPlacesIsLockedWithoutTooltipOrMenu)
{
    m_pData->GetTactics().SetOpenSlotCount(2);
    auto* pSlot = static_cast<cTacticsWindow*>(Open(cTacticsWindow::kWindowType, 2, 2));
    ASSERT_NE(pSlot, nullptr);
    // Slots stand 36 apart from x = 76, so index 2 starts at 76 + 72 = 148.
    EXPECT_EQ(pSlot->GetRootClient(), (CsPoint{76 + 72, 158}));
    EXPECT_TRUE(pSlot->IsLocked());
    m_pPelkoFrame->SetBlink(true);
    // The partner counts as dead here, yet a locked slot keeps its lock and shows no mask.
    EXPECT_FALSE(pSlot->ShowsDeadMask()) << "the lock, not the mask";
    // Ten pixels inside the slot in both directions, so the missing tooltip and menu come from the
    // lock and not from a missed hit.
    const CsPoint kIn = {76 + 72 + 10, 168};
    Mouse(*pSlot, kIn, CCursor::PRIMARY_DOWN);
    EXPECT_FALSE(Tooltip().IsRequested());
    EXPECT_FALSE(pSlot->OnLButtonUp(kIn));
    EXPECT_FALSE(g_pPopUpWindow->IsShown());
}

TEST_F(PortraitFramesTest, AnOccupiedOpenPlaceNamesItsCreature)
{
    m_pData->GetTactics().SetOpenSlotCount(2);
    sCHAR_INFO kRecord{};
    // The creature's number sits above the low 15 bits of the record's type, which are left at 0.
    kRecord.kType = (31001u << 15);
    m_pData->GetTactics().SetRecord(1, kRecord);
    auto* pSlot = static_cast<cTacticsWindow*>(Open(cTacticsWindow::kWindowType, 1, 1));
    ASSERT_NE(pSlot, nullptr);
    // The slot window is told its creature separately from the record in the player data, and both
    // must name 31001.
    pSlot->SetTactics(31001);
    EXPECT_FALSE(pSlot->IsLocked());
    // Index 1 starts at 76 + 36 = 112, and the point lies 10 inside it.
    EXPECT_NE(Mouse(*pSlot, {76 + 36 + 10, 168}), 0);
    EXPECT_EQ(Tooltip().GetKind(), cTooltip::KIND_SLOT_LEVEL);
    EXPECT_EQ(Tooltip().GetMinWidth(), 140);
    EXPECT_EQ(Tooltip().GetMainId(), 1) << "the slot index";
    EXPECT_EQ(Tooltip().GetSubId(), 31001) << "the creature";
    EXPECT_FALSE(pSlot->OnLButtonUp({76 + 36 + 10, 168})) << "no portrait without the creature's model: no menu";
}

} // namespace
} // namespace test
