// The party window: the members' frames in the model's order with the leader's crown, the updates of
// levels, bars and the partner portrait, targeting by a click, the party menu, the member tooltip with the
// adapter handed over, and the veil; and the social group's registration of the party's four windows.
#include "PartyWindowsTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/GamePayloads.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cListBox.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/social/cDivision.h"
#include "client/windows/social/cMyItemLoot.h"
#include "client/windows/social/cPartyItemLoot.h"
#include "client/windows/social/cPartyWindow.h"
#include "support/windows/CursorClick.h"
#include "support/windows/WindowsTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

using Names = std::vector<std::wstring>;
constexpr int kNameElement = 3; // background, tamer portrait, partner portrait, name

// Window() looks the window up anew on each call, so no helper holds a pointer across a rebuild or
// a close. The helpers use the result without a null check: a test must have joined a party before
// it calls them.
class cPartyWindowTest : public PartyWindowsTest
{
protected:
    static cPartyWindow* Window() { return cGameInterface::GetWindowSafe<cPartyWindow>(); }
    // Asks by party slot, not by place in the list. The reference points into the window's own
    // frames, so it must not be used after that member leaves, the list is rebuilt or the window
    // is deleted.
    static const cPartyWindow::sMEMBER_FRAME& Frame(int32_t nSlot) { return Window()->GetFrames().at(nSlot); }
    // The tamer names of the list's lines, top to bottom.
    static Names LineNames()
    {
        Names kNames;
        for (const cListBoxItem* pItem : Window()->GetList()->GetItems())
            kNames.push_back(TextAt(pItem, kNameElement));
        return kNames;
    }
    // The slots whose crown shows.
    static std::vector<int32_t> Crowned()
    {
        std::vector<int32_t> kSlots;
        for (const auto& [nSlot, kFrame] : Window()->GetFrames()) {
            if (kFrame.pCrown->IsVisible())
                kSlots.push_back(nSlot);
        }
        return kSlots;
    }
    // A point in the n-th line (from the top), nBelow pixels under its top.
    static CsPoint LinePoint(int nLine, int nBelow)
    {
        const CsPoint kRoot = Window()->GetRootClient();
        // Lines count from 0 and repeat every 89 pixels, a height of 74 plus a gap of 15.
        // LinePoint(1, 20) is thus 109 pixels under the root's top, in the second line.
        return {kRoot.x + 100, kRoot.y + nLine * (cPartyWindow::kLineHeight + cPartyWindow::kLineGap) + nBelow};
    }
    void LeftClick(CsPoint kPoint)
    {
        ClickFrames(*m_pCursor, kPoint, [] { return Window()->Update_ForMouse(); });
    }
    void RightPress(CsPoint kPoint)
    {
        // The first pass sees the cursor over the line with no button, so the press arrives as a
        // change. The last call only lets the button go, without a further mouse pass, so that the
        // next press starts from a released state.
        Mouse(kPoint, CCursor::NONE);
        Window()->Update_ForMouse();
        Mouse(kPoint, CCursor::SECONDARY_DOWN);
        Window()->Update_ForMouse();
        Mouse(kPoint, CCursor::NONE);
    }
    // Ann (1), Bob (2) and Cid (3); nLeader leads, the player is in slot 0.
    void JoinThree(uint8_t nLeader) { Join(77, 0, nLeader, {Member(1, L"Ann"), Member(2, L"Bob"), Member(3, L"Cid")}); }
};

// --- the registration ---

TEST_F(cPartyWindowTest, TheSocialGroupRegistersThePartysFourWindows)
{
    struct sROW
    {
        int nType;
        const char* szName;
        bool (*pfnIs)(cBaseWindow*);
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in the row.
    const sROW kRows[] = {
        {WT_PARTY, "PartyWindow", [](cBaseWindow* p) { return dynamic_cast<cPartyWindow*>(p) != nullptr; }},
        {WT_PARTY_ITEM_LOOT, "PartyItemLoot", [](cBaseWindow* p) { return dynamic_cast<cPartyItemLoot*>(p) != nullptr; }},
        {WT_MY_ITEM_LOOT, "MyItemLoot", [](cBaseWindow* p) { return dynamic_cast<cMyItemLoot*>(p) != nullptr; }},
        {WT_DIVISION, "Division", [](cBaseWindow* p) { return dynamic_cast<cDivision*>(p) != nullptr; }},
    };
    for (const sROW& kRow : kRows) {
        const UI::WindowCreator pfnMake = UI::GetWindowCreator(kRow.nType);
        ASSERT_NE(pfnMake, nullptr) << kRow.nType;
        // The creator hands back a window that nobody else holds, so the pointer owns it and
        // deletes it at the end of the row. The window is only constructed here, not opened
        // through the game interface.
        std::unique_ptr<cBaseWindow> pWindow(pfnMake());
        // The creator returns the base type, so only the dynamic cast shows that the type number
        // leads to the right concrete class.
        EXPECT_TRUE(kRow.pfnIs(pWindow.get())) << kRow.nType;
        EXPECT_EQ(pWindow->GetWindowType(), kRow.nType);
        EXPECT_EQ(pWindow->GetWindowName(), kRow.szName);
    }
}

// --- the frames ---

TEST_F(cPartyWindowTest, ThreeMembersFillTheListInMemberOrderWithoutACrownWhileThePlayerLeads)
{
    // Slot 0 is the player, who has no line in this window; a leader of 0 therefore leaves no
    // crown to show.
    JoinThree(0);
    ASSERT_NE(Window(), nullptr) << "the model opened the window";
    EXPECT_EQ(Window()->GetRootClient(), (CsPoint{8, 207}));
    EXPECT_EQ(Window()->GetRootSize(), (CsPoint{202, 260}));
    EXPECT_EQ(LineNames(), (Names{L"Ann", L"Bob", L"Cid"}));
    // 3 * 74 + 2 * 15 = 222 + 30 = 252, which fits the root's height of 260 with 8 pixels left.
    EXPECT_FLOAT_EQ(Window()->GetList()->GetTotalHeight(), 252.0f) << "three lines of 74 and two gaps of 15";
    // Rendering comes before the loop, because the loop asks each line whether it was drawn.
    Window()->Render();
    for (const cListBoxItem* pItem : Window()->GetList()->GetItems())
        EXPECT_TRUE(pItem->IsDrawn()) << "every line fits the list";
    EXPECT_TRUE(Crowned().empty()) << "the player's own mark is on the tamer frame";

    // The event passes only an address, so the variable's width must be the one its handlers read:
    // a new leader comes as 32 bits, a leaving member's slot further down as 8.
    uint32_t nLeader = 2;
    Fire(CPartyContents::EVENT_NEW_LEADER, &nLeader);
    EXPECT_EQ(Crowned(), (std::vector<int32_t>{2}));
}

TEST_F(cPartyWindowTest, ASecondJoinForASlotAddsNoLineAndARebuildFollowsTheMemberOrder)
{
    JoinThree(1);
    EXPECT_EQ(Crowned(), (std::vector<int32_t>{1}));
    // Same slot and same name as the Bob already listed; a window that added a line on every join
    // would now show four.
    sPARTY_MEMBER kAgain = Member(2, L"Bob");
    Fire(CPartyContents::EVENT_MEMBER_JOINED, &kAgain);
    EXPECT_EQ(LineNames(), (Names{L"Ann", L"Bob", L"Cid"}));

    // The map entry's block with a new member in slot 2 and another order: the model rebuilds (15).
    Sync(77, 3, {Member(3, L"Cid"), Member(1, L"Ann"), Member(2, L"Dan")});
    // The model's own order is checked first, so a failure in the next comparison points at the
    // window and not at the model. The order 3, 1, 2 differs from the slot order, so a list sorted
    // by slot would fail.
    ASSERT_EQ(MemberNames(), (Names{L"Cid", L"Ann", L"Dan"}));
    EXPECT_EQ(LineNames(), MemberNames());
    EXPECT_EQ(Crowned(), (std::vector<int32_t>{3}));
    // The count shows that the frames of the earlier list are gone and that slot 2 holds one
    // frame, now Dan's.
    EXPECT_EQ(Window()->GetFrames().size(), 3u);
}

TEST_F(cPartyWindowTest, AMemberLeavingTakesItsLineAndAPlaceChangeChangesNothing)
{
    JoinThree(0);
    // The line's address is kept because the names alone cannot tell a line that stayed from one
    // rebuilt with the same text.
    const cListBoxItem* pCid = Frame(3).pLine;
    net::sPARTY_MEMBER_STATS kPlace{2, 300, 4, TamerID(2), PartnerID(2)};
    Fire(CPartyContents::EVENT_MEMBER_PLACE, &kPlace);
    EXPECT_EQ(LineNames(), (Names{L"Ann", L"Bob", L"Cid"}));
    EXPECT_EQ(Frame(3).pLine, pCid) << "notification 5 rebuilds nothing";

    uint8_t nSlot = 2;
    Fire(CPartyContents::EVENT_MEMBER_LEFT, &nSlot);
    EXPECT_EQ(LineNames(), (Names{L"Ann", L"Cid"}));
    EXPECT_EQ(Window()->GetFrames().count(2), 0u);
    // Slots are not renumbered when a member leaves: Cid moves up to the second line but keeps
    // slot 3 and the same line object.
    EXPECT_EQ(Frame(3).pLine, pCid);
}

// Where the frame's elements are drawn, from the line's origin: each at its own point, as if alone on the
// line, so the whole frame stays inside the window.
TEST_F(cPartyWindowTest, EveryElementOfAFrameIsDrawnAtItsOwnPointFromTheLinesOriginInsideTheWindow)
{
    JoinThree(0);
    net::sPARTY_MEMBER_VALUES kValues; // Bob's bars get a length to draw
    kValues.nKey = 2;
    kValues.nValue = 31001;
    kValues.aValue = {50, 100, 20, 40, 7, 9, 3, 4};
    Fire(CPartyContents::EVENT_MEMBER_VALUES, &kValues);
    Window()->Render();
    const cPartyWindow::sMEMBER_FRAME& kBob = Frame(2);
    ASSERT_TRUE(kBob.pLine->IsDrawn());
    const cString* pLine = kBob.pLine->GetItem();
    const CsPoint kRoot = Window()->GetRootClient();
    // With the root at (8, 207) the second line starts at (8, 207 + 89) = (8, 296).
    const CsPoint kOrigin{kRoot.x, kRoot.y + cPartyWindow::kLineHeight + cPartyWindow::kLineGap}; // the 2nd line
    // The cast is unchecked, so the index must belong to a sprite element. The rows use 0 to 2 for
    // the background and portraits, 10 for the crown and 11 for the veil.
    const auto SpriteAt = [pLine](int nElement) {
        return static_cast<const cString::sSPRITE*>(pLine->GetElement(nElement))->GetPos();
    };
    auto* pName = static_cast<cString::sTEXT*>(pLine->GetElement(kNameElement));
    struct sROW
    {
        const char* szWhat;
        CsPoint kDrawn;
        CsPoint kAt;    // from the line's origin
        int nRight;     // the right edge from the point
    };
    // Sprites of the line report their own position, while the name and the bars are read from the
    // render offset of the image they draw with. Both are screen points, so one comparison serves
    // all rows.
    const sROW kRows[] = {
        // The background texture sits at (3, 6) inside its point.
        {"background", SpriteAt(0), {0, 0}, 3 + 192},
        {"tamer portrait", SpriteAt(1), {20, 5}, 44},
        {"partner portrait", SpriteAt(2), {50, 39}, 29},
        {"name", pName->m_kText.GetSprite()->GetRenderOffset(), {70, 25}, pName->m_nWidth},
        {"tamer HP bar", kBob.pTamerHP->GetBarImage()->GetRenderOffset(), {66, 7}, 128},
        {"tamer DS bar", kBob.pTamerDS->GetBarImage()->GetRenderOffset(), {66, 16}, 128},
        {"partner HP bar", kBob.pPartnerHP->GetBarImage()->GetRenderOffset(), {80, 41}, 114},
        {"partner DS bar", kBob.pPartnerDS->GetBarImage()->GetRenderOffset(), {80, 54}, 114},
        {"crown", SpriteAt(10), {20, 25}, 22},
        {"veil", SpriteAt(11), {0, 0}, 3 + 192},
    };
    for (const sROW& kRow : kRows) {
        // For the tamer HP bar the expected point is (8 + 66, 296 + 7) = (74, 303).
        EXPECT_EQ(kRow.kDrawn, (CsPoint{kOrigin.x + kRow.kAt.x, kOrigin.y + kRow.kAt.y})) << kRow.szWhat;
        // Taking off the root's x makes the edge relative to the window: the same bar ends at 74 -
        // 8 + 128 = 194.
        EXPECT_LE(kRow.kDrawn.x - kRoot.x + kRow.nRight, cPartyWindow::kWidth) << kRow.szWhat;
    }
}

// --- the updates ---

TEST_F(cPartyWindowTest, TheMemberValuesSetBothLevelsAndTheFourBars)
{
    JoinThree(0);
    net::sPARTY_MEMBER_VALUES kValues;
    kValues.nKey = 2;
    kValues.nValue = 31001; // the partner type it has
    kValues.nValue9 = 12;
    kValues.nValue10 = 34;
    // Pairs of value and maximum: tamer HP 50 of 100, tamer DS 20 of 40, partner HP 7 of 9,
    // partner DS 3 of 4. All eight numbers differ, so a swapped pair or bar shows up below.
    kValues.aValue = {50, 100, 20, 40, 7, 9, 3, 4};
    Fire(CPartyContents::EVENT_MEMBER_VALUES, &kValues);
    const cPartyWindow::sMEMBER_FRAME& kBob = Frame(2);
    EXPECT_EQ(kBob.pTamerLevel->m_kText.GetTextInfo().szText, L"12");
    EXPECT_EQ(kBob.pPartnerLevel->m_kText.GetTextInfo().szText, L"34");
    struct sBAR
    {
        const cProgressBar* pBar;
        int nMax;
        int nValue;
    };
    const sBAR kBars[] = {{kBob.pTamerHP, 100, 50}, {kBob.pTamerDS, 40, 20}, {kBob.pPartnerHP, 9, 7},
                          {kBob.pPartnerDS, 4, 3}};
    for (const sBAR& kBar : kBars) {
        EXPECT_EQ(kBar.pBar->m_nRangeMin, 0);
        EXPECT_EQ(kBar.pBar->m_nRangeMax, kBar.nMax);
        EXPECT_EQ(kBar.pBar->GetValue(), kBar.nValue);
    }
    // Only slot 2 was named by the update's key, so Ann keeps the level she joined with.
    EXPECT_EQ(Frame(1).pTamerLevel->m_kText.GetTextInfo().szText, L"11") << "another member's frame stays";
}

TEST_F(cPartyWindowTest, ThePartnerPartAloneFollowsThePartnerAndItsPortrait)
{
    JoinThree(0);
    const std::string strOld = Frame(1).strPartnerPortrait;
    EXPECT_EQ(strOld, m_pModel->FindMemberBySlot(1)->kPartner.strPortraitPath);
    // The model's own record moves on: a new tamer level (not sent) and a new partner portrait.
    party::sPARTY_MEMBER* pAnn = m_pModel->FindMemberBySlot(1);
    // The level is planted in the model without an event. If the partner update also refreshed the
    // tamer part from the model, Ann's label would read 99 instead of 11.
    pAnn->kTamer.nLevel = 99;
    pAnn->kPartner.strPortraitPath = "Data\\Pelko\\Gabu\\GabuS.tga";
    net::sPARTY_MEMBER_NAME kPartner;
    kPartner.nKey = 1;
    kPartner.nValue = 31001;
    kPartner.strName = L"Gabu";
    // Here the four values are the partner's alone: HP 5 of 8, then DS 1 of 2.
    kPartner.aValue = {5, 8, 1, 2};
    Fire(CPartyContents::EVENT_MEMBER_PARTNER, &kPartner);
    // This reference is used again after the second event; that works because both updates change
    // the frame in place and rebuild nothing.
    const cPartyWindow::sMEMBER_FRAME& kAnn = Frame(1);
    EXPECT_EQ(kAnn.strPartnerPortrait, "Data\\Pelko\\Gabu\\GabuS.tga") << "the portrait's texture changed";
    EXPECT_EQ(kAnn.pPartnerHP->GetValue(), 5);
    EXPECT_EQ(kAnn.pPartnerHP->m_nRangeMax, 8);
    EXPECT_EQ(kAnn.pPartnerDS->m_nRangeMax, 2);
    EXPECT_EQ(kAnn.pTamerLevel->m_kText.GetTextInfo().szText, L"11") << "notification 6 leaves the tamer part";

    // The full update takes the tamer part too.
    net::sPARTY_MEMBER_VALUES kValues;
    kValues.nKey = 1;
    kValues.nValue = 31001;
    kValues.nValue9 = 99;
    Fire(CPartyContents::EVENT_MEMBER_VALUES, &kValues);
    EXPECT_EQ(kAnn.pTamerLevel->m_kText.GetTextInfo().szText, L"99");
}

// --- the mouse ---

TEST_F(cPartyWindowTest, AClickTargetsTheTamerAboveAndThePartnerBelowAndInBattleMode)
{
    JoinThree(0);
    PartyTestCharacter& kBobTamer = PlaceTamer(2, L"Bob");
    PartyTestCharacter& kBobPartner = PlacePartner(2, L"BobMon");
    struct sROW
    {
        int nBelow;
        int32_t nPlayMode;
        CsC_AvObject* pTarget;
    };
    // The line divides at 35 pixels under its top: 34 still means the tamer, 35 the partner. In
    // play mode 2 the height no longer counts, so 20 gives the partner as well.
    const sROW kRows[] = {{20, 1, &kBobTamer}, {40, 1, &kBobPartner}, {34, 1, &kBobTamer}, {35, 1, &kBobPartner},
                          {20, 2, &kBobPartner}};
    for (const sROW& kRow : kRows) {
        // Emptied for each row, so the count of one below proves that this very click set a
        // target, and set it once.
        m_pWorld->kTargets.clear();
        g_nPlayMode = kRow.nPlayMode;
        LeftClick(LinePoint(1, kRow.nBelow));
        ASSERT_EQ(m_pWorld->kTargets.size(), 1u) << kRow.nBelow << " below, play mode " << kRow.nPlayMode;
        EXPECT_EQ(m_pWorld->kTargets[0].first, kRow.pTarget) << kRow.nBelow << " below, play mode " << kRow.nPlayMode;
        EXPECT_TRUE(m_pWorld->kTargets[0].second) << "flag 1";
    }
    EXPECT_EQ(Window()->GetList()->GetSelectedItem(), nullptr) << "the click itself selects nothing";

    // The world marks answer a target with event 224, which the model turns into the line's selection.
    uint32_t nTarget = TamerID(2);
    Fire(CPartyContents::EVENT_TARGET_SET, &nTarget);
    EXPECT_EQ(Window()->GetList()->GetSelectedItem(), Frame(2).pLine);
    Fire(CPartyContents::EVENT_TARGET_RELEASED, &nTarget);
    EXPECT_EQ(Window()->GetList()->GetSelectedItem(), nullptr);

    // Ann's tamer is not in the world.
    m_pWorld->kTargets.clear();
    // The last row left play mode 2, where the same point would ask for the partner; mode 1 makes
    // this click ask for Ann's tamer.
    g_nPlayMode = 1;
    LeftClick(LinePoint(0, 20));
    EXPECT_TRUE(m_pWorld->kTargets.empty());
}

TEST_F(cPartyWindowTest, ARightPressOpensThePartyMenuForTheMemberExceptInBattleMode)
{
    struct sROW
    {
        uint8_t nLeader;
        int32_t nPlayMode;
        bool bMenu;
        int nSubKind;
    };
    // Leader 0 is the player, who gets the leader's menu; with Ann leading, the player gets the
    // member's. The third row has the player leading too, so only the play mode keeps the menu
    // away.
    const sROW kRows[] = {{0, 1, true, cPartyWindow::kMenuLeader},
                          {1, 1, true, cPartyWindow::kMenuMember},
                          {0, 2, false, 0}};
    for (const sROW& kRow : kRows) {
        // The party and the menu of the row before are cleared first. Otherwise the third row,
        // which expects no menu, would still find the one opened by the second.
        m_pModel->ResetParty();
        m_pPopUp->Close();
        g_nPlayMode = 1;
        JoinThree(kRow.nLeader);
        ASSERT_NE(Window(), nullptr);
        // The row's mode is set only after the party was joined in mode 1, so it bears on the
        // press alone.
        g_nPlayMode = kRow.nPlayMode;
        // The third line, counted from 0, is Cid's, whose slot is 3.
        const CsPoint kPoint = LinePoint(2, 30);
        RightPress(kPoint);
        ASSERT_EQ(m_pPopUp->IsShown(), kRow.bMenu) << "leader " << int(kRow.nLeader) << ", mode " << kRow.nPlayMode;
        if (!kRow.bMenu)
            continue;
        EXPECT_EQ(m_pPopUp->GetKind(), cPopUpWindow::KIND_PARTY);
        EXPECT_EQ(m_pPopUp->GetTarget(), kRow.nSubKind);
        EXPECT_EQ(m_pPopUp->GetExtra(), 3) << "Cid's slot";
        EXPECT_EQ(m_pPopUp->GetAnchor(), (CsPoint{kPoint.x + 15, kPoint.y}));
        EXPECT_EQ(m_pPopUp->GetMinWidth(), 130);
    }
}

TEST_F(cPartyWindowTest, HoveringAFrameShowsThatMembersTooltipThroughTheAdapterHandedOver)
{
    JoinThree(2);
    cTooltip* pTooltip = m_pTooltips->GetTooltip();
    // The addresses are compared because the tooltip points at an adapter that lives inside the
    // window. That pointer must be taken back before the window goes, which the end of this test
    // checks.
    EXPECT_EQ(pTooltip->GetPartyAdapter(), &Window()->GetPartyAdapter()) << "handed over when the window opened";
    Mouse(LinePoint(1, 10), CCursor::NONE);
    EXPECT_NE(Window()->Update_ForMouse(), 0) << "over a frame the window takes the mouse";
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_PARTY_MEMBER);
    EXPECT_EQ(pTooltip->GetMainId(), 2);
    // An assertion, since the row with index 2 is read next and must exist.
    ASSERT_GE(pTooltip->GetMainLines().GetSize(), 3);
    const cString* pTamerRow = pTooltip->GetMainLines().GetString(2);
    const auto* pName = dynamic_cast<const cString::sTEXT*>(pTamerRow->GetElement(1));
    ASSERT_NE(pName, nullptr);
    EXPECT_EQ(pName->m_kText.GetTextInfo().szText, L"Bob");

    // The window spans x from 8 to 210 and y from 207 to 467, so this point lies well outside it.
    Mouse({600, 600}, CCursor::NONE);
    EXPECT_EQ(Window()->Update_ForMouse(), 0) << "outside the window";

    // The tooltip belongs to the fixture and not to the party window, so pTooltip can still be
    // read once the window is deleted.
    m_pModel->ResetParty();
    float fElapsed = 0.0f;
    g_pGameIF->Update(&fElapsed); // the closed window is deleted
    EXPECT_EQ(pTooltip->GetPartyAdapter(), nullptr) << "a closed window takes its adapter back";
}

TEST_F(cPartyWindowTest, AMemberOutOfSightIsVeiledAtSixtyPercent)
{
    JoinThree(0);
    // All three tamers are placed in the world, so Ann's visibility flag is the only thing that
    // differs between the members. The reference is kept to switch that flag later.
    PartyTestCharacter& kAnn = PlaceTamer(1, L"Ann");
    PlaceTamer(2, L"Bob");
    PlaceTamer(3, L"Cid");
    m_pModel->Update(0.0f);
    // The veil's pointer holds through all three updates, since a change of sight shows or hides
    // the sprite and leaves the frame in place.
    const cSprite* pVeil = Frame(1).pVeil;
    EXPECT_FALSE(pVeil->IsVisible());
    kAnn.m_bVisible = 0;
    m_pModel->Update(0.0f); // notification 14 (1, 1)
    EXPECT_TRUE(pVeil->IsVisible());
    EXPECT_FLOAT_EQ(pVeil->GetColor().a, cPartyWindow::kVeilAlpha);
    EXPECT_FALSE(Frame(2).pVeil->IsVisible());
    kAnn.m_bVisible = 1;
    m_pModel->Update(0.0f); // (1, 0)
    EXPECT_FALSE(pVeil->IsVisible());
}

} // namespace
} // namespace test
