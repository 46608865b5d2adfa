// The partner status window: its frame and entry points, the partner tab and the skill tab.
#include "PelkoStatusTestSupport.h"

#include "client/object/CsC_AniProp.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/GameFormula.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cImage.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/ui/cText.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/skills/cSkillList.h"
#include "engine/main/scene/NiNode.h"
#include "support/ui/PlainWindows.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace test {
namespace {

constexpr int kPress = CCursor::PRIMARY_DOWN;
constexpr int kRelease = CCursor::PRIMARY_UP;

// A null text yields a marker string, so a missing control fails the comparison instead of
// crashing.
std::wstring TextOf(const cText* pText)
{
    return pText != nullptr ? std::wstring(pText->GetInfo().GetText()) : L"<none>";
}

// A button's centre, in window coordinates.
CsPoint ButtonCentre(const cPelkoStatus& kWindow, const cButton* pButton)
{
    const CsPoint kRoot = kWindow.GetRootClient();
    const CsPoint kAt = pButton->GetClient();
    const CsPoint kSize = pButton->GetSize();
    // Both positions are screen coordinates, so taking the root away gives the place inside the
    // window. With the root at (100, 100), a button at (120, 130) of size 20 by 10 has its centre
    // at (30, 35).
    return {kAt.x - kRoot.x + kSize.x / 2, kAt.y - kRoot.y + kSize.y / 2};
}

// Counts the opens of the talk window (type 104).
int s_nTalkOpens = 0;
// The creator is registered as a plain function and can carry no state of its own, which is why
// the counter stands outside it.
cBaseWindow* MakeTalkWindow()
{
    ++s_nTalkOpens;
    return new PlainWindow(WT_PELKO_TALK);
}

} // namespace

// --- the frame ---

class PelkoStatusFrameTest : public PelkoStatusTest {};

// Tab, panel and position are all moved away from their defaults before the window is closed, so
// that each check after reopening can tell a reset from a remembered value.
TEST_F(PelkoStatusFrameTest, ReopeningFoldsThePanelOnThePartnerTabAtTheDesignPlace)
{
    cPelkoStatus* pWindow = OpenPelko();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetRootClient(), (CsPoint{100, 100}));
    pWindow->SelectTab(cPelkoStatus::TAB_STATS);
    // The toggle unfolds the panel and becomes the collapse button.
    const CsPoint kToggle = ButtonCentre(*pWindow, pWindow->GetToggleButton());
    // A click is always played as hover, press, release at one point, so the button sees the same
    // sequence as from a real mouse.
    PelkoMouse(kToggle, CCursor::NONE);
    PelkoMouse(kToggle, kPress);
    PelkoMouse(kToggle, kRelease);
    ASSERT_TRUE(pWindow->IsExpanded());
    // GetToggleButton returns whichever of the expand and collapse buttons is in use, so comparing
    // pointers tells the panel's state.
    EXPECT_EQ(pWindow->GetToggleButton(), pWindow->GetCollapseButton());
    pWindow->SetRootClientDirect(300, 200);

    ASSERT_TRUE(g_pGameIF->CloseWindow(cPelkoStatus::kWindowType));
    // The pointer is taken again from the new opening; the one from before the close must not be
    // used any more.
    pWindow = OpenPelko();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetTab(), cPelkoStatus::TAB_PARTNER);
    EXPECT_FALSE(pWindow->IsExpanded());
    EXPECT_EQ(pWindow->GetToggleButton(), pWindow->GetExpandButton());
    EXPECT_EQ(pWindow->GetRootClient(), (CsPoint{100, 100}));
}

TEST_F(PelkoStatusFrameTest, TheTalkButtonOpensTheTalkWindowOnceAndOnlyOnTheFirstTwoTabs)
{
    // The creators are registered globally by window type. The previous one is kept and put back
    // at the end, so that other tests do not get the counting window.
    const UI::WindowCreator pfnSaved = UI::GetWindowCreator(WT_PELKO_TALK);
    UI::RegisterWindowCreator(WT_PELKO_TALK, &MakeTalkWindow);
    // The counter lives as long as the process, so it has to start from zero here for the counts
    // below to hold.
    s_nTalkOpens = 0;
    cPelkoStatus* pWindow = OpenPelko();
    const CsPoint kTalk = ButtonCentre(*pWindow, pWindow->GetTalkButton());
    const auto Click = [&] {
        PelkoMouse(kTalk, CCursor::NONE);
        PelkoMouse(kTalk, kPress);
        PelkoMouse(kTalk, kRelease);
    };
    // The click lands on the same point as later on the other tabs, so a count of 0 shows that
    // these two tabs do not react there.
    for (const int nTab : {cPelkoStatus::TAB_ELEMENT, cPelkoStatus::TAB_STATS}) {
        pWindow->SelectTab(nTab);
        Click();
        EXPECT_EQ(s_nTalkOpens, 0) << "tab " << nTab;
    }
    pWindow->SelectTab(cPelkoStatus::TAB_SKILL);
    Click();
    EXPECT_EQ(s_nTalkOpens, 1);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_PELKO_TALK));
    pWindow->SelectTab(cPelkoStatus::TAB_PARTNER);
    // The button works on this tab as well, but the window from the previous click is still shown,
    // so no second one may be created.
    Click();
    EXPECT_EQ(s_nTalkOpens, 1) << "shown already";
    // The talk window is closed before the creator is restored, so neither is left behind for the
    // next test.
    g_pGameIF->CloseWindow(WT_PELKO_TALK, 0, true);
    UI::RegisterWindowCreator(WT_PELKO_TALK, pfnSaved);
}

TEST_F(PelkoStatusFrameTest, TheRankImageShowsCellRankLessOneAndNothingWithoutARank)
{
    cPelkoStatus* pWindow = OpenPelko();
    ASSERT_NE(pWindow->GetRankImage(), nullptr);
    EXPECT_TRUE(pWindow->GetRankImage()->IsVisible()) << "rank 3";
    // Cells count from 0 and ranks from 1, so rank 3 uses cell 2. Rank 0 would give -1, which is
    // why the image is hidden instead.
    EXPECT_EQ(pWindow->GetRankImage()->GetCurrentCell(), 2);
    m_pPartner->ChangeModel(kRider);
    pWindow->OnPartnerEvolved(kRider);
    EXPECT_FALSE(pWindow->GetRankImage()->IsVisible()) << "rank 0";
}

TEST_F(PelkoStatusFrameTest, AnEvolutionReleasesTheCursorAndReadsTheNewForm)
{
    cPelkoStatus* pWindow = OpenPelko();
    ASSERT_EQ(pWindow->GetTypeLines().GetSize(), 2);
    // The cast is unchecked and holds only while the first element of the first line is an icon.
    const auto* pType = static_cast<const cString::sICON*>(pWindow->GetTypeLines().GetString(0)->GetElement(0));
    EXPECT_EQ(pType->m_nIndex, 1);
    // The held icon stands for a skill of the old form, so it may not stay on the cursor once the
    // form has changed.
    m_pCursor->SetIcon(CCursor::ICON_PARTNER_SKILL, 0, 1, nullptr);

    // The model changes first and the window is told afterwards, because the window takes the
    // name, type and skills from the partner as it stands at the call.
    m_pPartner->ChangeModel(kRider);
    pWindow->OnPartnerEvolved(kRider);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    EXPECT_EQ(pWindow->GetCreatureId(), static_cast<uint32_t>(kRider));
    EXPECT_EQ(TextOf(pWindow->GetNameText()), std::wstring(m_pPartner->GetName()));
    // The icon is looked up again instead of reusing the earlier pointer, since the evolution
    // fills the lines anew.
    pType = static_cast<const cString::sICON*>(pWindow->GetTypeLines().GetString(0)->GetElement(0));
    EXPECT_EQ(pType->m_nIndex, 5) << "the new form's evolution type";
    // Compared by pointer: the window must refer to the partner's present skill list and not hold
    // on to the former one's.
    EXPECT_EQ(pWindow->GetSkillList(), m_pPartner->GetSkillList());
}

TEST_F(PelkoStatusFrameTest, TheEvolutionPageUnfoldsThePanel)
{
    cPelkoStatus* pWindow = OpenPelko();
    // The function gets no window and works on the open one, so the window has to be opened first.
    // Besides showing the page it must unfold the panel, since the window opens folded.
    ShowPartnerStatusEvolutionPage();
    EXPECT_TRUE(pWindow->IsExpanded());
    EXPECT_EQ(pWindow->GetToggleButton(), pWindow->GetCollapseButton());
}

TEST_F(PelkoStatusFrameTest, DroppedIconsAreReleasedAndEscCloses)
{
    cPelkoStatus* pWindow = OpenPelko();
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 3, 1, nullptr);
    // The drop is answered with false, yet the icon must still leave the cursor, or the player
    // would go on carrying it.
    EXPECT_FALSE(pWindow->OnDropIcon(CCursor::ICON_INVENTORY, 3, 1));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    EXPECT_TRUE(pWindow->OnEscape());
    EXPECT_FALSE(g_pGameIF->IsShowWindow(cPelkoStatus::kWindowType));
}

TEST_F(PelkoStatusFrameTest, TheModelViewMovesTheLoadedPartnersModelOnItsOwnClock)
{
    // The model view is a render target of the window's odd size: a renderer that takes any size.
    m_spRenderer->m_uiFlags |= NiRenderer::CAPS_NONPOW2_TEXT;
    NiPointer<NiNode> spRoot = new NiNode;
    // The partner now has a node and its animation properties but does not count as loaded yet,
    // which is the state the first Update is checked in.
    m_pPartner->GetNodeHolder()->SetNode(spRoot, 0, false);
    ASSERT_NE(m_pPartner->GetAniProp(), nullptr);
    cPelkoStatus* pWindow = OpenPelko();
    ASSERT_NE(pWindow->GetModelView(), nullptr);
    // This sets only the local translation; the world one follows when the node is updated. The
    // world position therefore shows whether the window has updated the model.
    spRoot->SetTranslate(NiPoint3(4.0f, 5.0f, 6.0f));
    float fStep = 0.1f;
    pWindow->Update(&fStep);
    EXPECT_EQ(spRoot->GetWorldTranslate(), NiPoint3(0.0f, 0.0f, 0.0f)) << "a model still loading is left alone";

    m_pPartner->StandLoaded();
    pWindow->Update(&fStep);
    EXPECT_EQ(spRoot->GetWorldTranslate(), NiPoint3(4.0f, 5.0f, 6.0f)) << "the model updated at the partner's time";
    // The window was given steps of 0.1 s twice, but they must not advance the animation, or an
    // open window would make the partner's animation run faster.
    EXPECT_FLOAT_EQ(m_pPartner->GetAniProp()->GetAniTime(), 0.0f) << "the clock moves only with the partner's update";
}

// --- the partner tab ---

class PelkoInfoTabTest : public PelkoStatusTest {};

TEST_F(PelkoInfoTabTest, HeightTextsTruncateCentimetresAndPercent)
{
    struct sCASE { float fCm; float fRatio; const wchar_t* szText; };
    // Both numbers are cut, not rounded: 123.7 reads 123. As a float 0.95 lies slightly below
    // 0.95, so the second case also catches a conversion that would show 94%.
    const sCASE kCases[] = {
        {123.7f, 1.0f, L"123 cm (100%)"},
        {95.2f, 0.95f, L"95 cm (95%)"},
        {40.0f, 0.5f, L"40 cm (50%)"},
    };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(cPelkoStatus::HeightText(kCase.fCm, kCase.fRatio), kCase.szText);

    m_pPartner->SetSize(123.7f, 1.0f);
    cPelkoStatus* pWindow = OpenPelko();
    EXPECT_EQ(TextOf(pWindow->GetHeightText()), L"123 cm (100%)");
    EXPECT_EQ(pWindow->GetHeightText()->GetInfo().fGreen, 0.98f);
    // The buff and the new size are both set before the refresh, which has to read the two again:
    // the size for the text and the buff for the colour.
    ASSERT_TRUE(m_pPartner->GetBuffList()->AddBuff(cPelkoStatus::kGrowthBuff, 0, 0, 1, 0));
    m_pPartner->SetSize(95.2f, 0.95f);
    RefreshPartnerStatusHeight();
    EXPECT_EQ(TextOf(pWindow->GetHeightText()), L"95 cm (95%)");
    EXPECT_EQ(pWindow->GetHeightText()->GetInfo().fRed, 0.0f);
    EXPECT_EQ(pWindow->GetHeightText()->GetInfo().fGreen, 1.0f) << "green under the growth buff";
}

TEST_F(PelkoInfoTabTest, TheRideMarkFollowsTheFormTheFlagAndTheTree)
{
    // The form in the ride table: the flag of its slot decides.
    m_pPartner->ChangeModel(kRider);
    // Confirms that the rider's form stands in slot 2 before its flag is changed through Slot().
    ASSERT_EQ(m_pPartner->GetCurEvolSlotNumber(), 2);
    Slot().nFlags |= sEVOLUTION_SLOT::FLAG_RIDE;
    EXPECT_EQ(cPelkoStatus::RideCell(*m_pPartner), cPelkoStatus::RIDE_OPEN);
    // Clears only the ride bit and leaves the slot's other flags as they are.
    Slot().nFlags &= ~sEVOLUTION_SLOT::FLAG_RIDE;
    EXPECT_EQ(cPelkoStatus::RideCell(*m_pPartner), cPelkoStatus::RIDE_CLOSED);
    // Another form of the tree can ride (slot 2).
    m_pPartner->ChangeModel(kBase);
    // The rider's flag has just been cleared and the answer is still RIDE_OTHER_FORM, so it
    // depends on the tree having such a form, not on the ride being opened.
    EXPECT_EQ(cPelkoStatus::RideCell(*m_pPartner), cPelkoStatus::RIDE_OTHER_FORM);
    // No form of the tree can.
    WindowPartner kLonely(kLoner, kLoner);
    EXPECT_EQ(cPelkoStatus::RideCell(kLonely), cPelkoStatus::RIDE_NONE);

    cPelkoStatus* pWindow = OpenPelko();
    // The window shows the fixture's partner, which stands in its base form again, and not the
    // lonely one created above.
    EXPECT_EQ(pWindow->GetRideCell(), cPelkoStatus::RIDE_OTHER_FORM);
    const cString* pLine = pWindow->GetTypeLines().GetString(1);
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->GetElement(pLine->GetElementCount() - 1)->GetType(), cString::IMAGE) << "the mark ends line 2";
}

TEST_F(PelkoInfoTabTest, TheExplanationScrollsOverItsLineCountShowingFive)
{
    struct sCASE { int nLines; int nShown; };
    // One text is shorter than the five visible lines and one longer, so the first shows all 3 and
    // the second stops at 5.
    for (const sCASE& kCase : {sCASE{3, 3}, sCASE{12, 5}}) {
        std::wstring strText;
        for (int i = 0; i < kCase.nLines; ++i)
            strText += (i == 0 ? L"" : L"\n") + std::wstring(L"line");
        // The text has to be in place before the window opens, because the lines are checked
        // straight after opening.
        m_pTables->SetExplanation(strText);
        cPelkoStatus* pWindow = OpenPelko();
        EXPECT_EQ(pWindow->GetExplainLines().GetSize(), kCase.nLines);
        // The range is the full number of lines, not the number less the five visible ones: 12
        // lines give 12, not 7.
        EXPECT_EQ(pWindow->GetExplainBar()->GetRangeMax(), kCase.nLines);
        EXPECT_EQ(pWindow->GetExplainBar()->GetCurPos(), 0);
        // Visible lines are counted by their position, since GetStringPosY returns INT_MAX for a
        // line outside the view.
        int nShown = 0;
        for (int i = 0; i < kCase.nLines; ++i)
            if (pWindow->GetExplainLines().GetStringPosY(198, i, 2) != INT_MAX)
                ++nShown;
        EXPECT_EQ(nShown, kCase.nShown) << kCase.nLines << " lines";
        // Closing the window makes the next case open it afresh with its own text and the bar at
        // 0.
        g_pGameIF->CloseWindow(cPelkoStatus::kWindowType);
    }
}

TEST_F(PelkoInfoTabTest, TheExperienceBarAndItsTooltipReadTheLevelsNeed)
{
    const int64_t nNeeded = GameFormula::GetPelkoExpPercentUnit(kBase, 10);
    ASSERT_EQ(nNeeded, 200);
    m_pPartner->GetUserStat()->SetExp(100);
    cPelkoStatus* pWindow = OpenPelko();
    // An update with no time passed refreshes the bar without moving anything that runs on the
    // clock.
    float fElapsed = 0.0f;
    pWindow->Update(&fElapsed);
    EXPECT_EQ(pWindow->GetExpBar()->m_nRangeMax, 200);
    PelkoMouse(Centre(cPelkoStatus::kExpRect), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_EXP);
    EXPECT_EQ(MainTooltip().GetMinWidth(), 310);
    // The main id carries the experience gained and value 0 the experience needed, so the tooltip
    // stands for 100 of 200.
    EXPECT_EQ(MainTooltip().GetMainId(), 100);
    EXPECT_EQ(MainTooltip().GetSubId(), 0);
    EXPECT_EQ(MainTooltip().GetRequestValue(0), 200);
    EXPECT_EQ(MainTooltip().GetRequestValue(1), 0);
}

TEST_F(PelkoInfoTabTest, TheTypeIconsAndTheRideMarkAnswerTheirTooltips)
{
    cPelkoStatus* pWindow = OpenPelko();
    const cString* pFirst = pWindow->GetTypeLines().GetString(0);
    const cString* pSecond = pWindow->GetTypeLines().GetString(1);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_EQ(pSecond->GetElementCount(), 4) << "tendency, families 7 and 9, ride mark";
    // The second line starts below the first one's height, and 5 more pixels put the mouse safely
    // inside it.
    const int y = cPelkoStatus::kTypeLinesAt.y + pFirst->GetMaxSize().y + 5;
    int x = cPelkoStatus::kTypeLinesAt.x;
    // Collects each element's left edge as a running sum of the widths before it. Widths of 20 and
    // 30 would put the first three edges at 0, 20 and 50 from the line's start. The asserted count
    // of 4 is what makes kLeft[3] valid.
    std::vector<int> kLeft;
    for (const cString::sELEMENT* pElement : pSecond->GetElements()) {
        kLeft.push_back(x);
        x += pElement->m_nWidth;
    }
    PelkoMouse({kLeft[0] + 3, y}, CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_ATTACK_TENDENCY);
    EXPECT_EQ(MainTooltip().GetMainId(), 2) << "tendency 2";
    EXPECT_EQ(MainTooltip().GetSubId(), 0);
    PelkoMouse({kLeft[1] + 3, y}, CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_ATTRIBUTE);
    // The attribute tooltip takes its own number for a family and not the family's: 7 becomes 1.
    EXPECT_EQ(MainTooltip().GetMainId(), 1) << "family 7";
    EXPECT_EQ(MainTooltip().GetRequestValue(0), 1);
    PelkoMouse({kLeft[3] + 3, y}, CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_TEXT);
    EXPECT_EQ(std::wstring(MainTooltip().GetRequestText()),
              std::wstring(TranslateKorToEng(L"라이딩 기능을 사용할 수 없는 진화체 입니다.")));

    m_pPartner->ChangeModel(kRider);
    pWindow->OnPartnerEvolved(kRider);
    ASSERT_EQ(pWindow->GetRideCell(), cPelkoStatus::RIDE_CLOSED);
    // The line and its widths are read again, because the new form may have other icons and the
    // mark may stand elsewhere. The widths of all elements but the last add up to the mark's left
    // edge.
    pSecond = pWindow->GetTypeLines().GetString(1);
    int nMarkX = cPelkoStatus::kTypeLinesAt.x;
    for (int i = 0; i + 1 < pSecond->GetElementCount(); ++i)
        nMarkX += pSecond->GetElement(i)->m_nWidth;
    PelkoMouse({nMarkX + 3, cPelkoStatus::kTypeLinesAt.y + pWindow->GetTypeLines().GetString(0)->GetMaxSize().y + 5},
               CCursor::NONE);
    EXPECT_EQ(std::wstring(MainTooltip().GetRequestText()),
              std::wstring(TranslateKorToEng(L"라이딩 기능이 오픈되지 않은 상태입니다.")));
}

// --- the skill tab ---

class PelkoSkillTabTest : public PelkoStatusTest {
protected:
    void SetUp() override
    {
        PelkoStatusTest::SetUp();
        // Mastery level 19 with 500 experience, 5 skill points, and levels 2, 0, 1 and 5 for the
        // four skills. It is set before the window opens, so the window never shows other values.
        SetSlot(19, 500, 5, {2, 0, 1, 5});
        OpenPelko();
        m_pPelko->SelectTab(cPelkoStatus::TAB_SKILL);
        Step();
    }
    // Zero elapsed time makes the window read the partner's data again without advancing any
    // clock. Tests that change the slot have to call it before they look at the controls.
    void Step()
    {
        float fElapsed = 0.0f;
        m_pPelko->Update(&fElapsed);
    }
    CsPoint SlotCentre(int i) { return Centre(*m_pPelko->GetSkillSlot(i)); }
};

TEST_F(PelkoSkillTabTest, TheMasteryReadsMaxFromTwentyAndItsBarTheFormsNeed)
{
    // 19 is the last level shown as a number, so this and the step to 20 pin both sides of the
    // change to Max.
    EXPECT_EQ(TextOf(m_pPelko->GetMasteryText()), L"19");
    EXPECT_EQ(m_pPelko->GetMasteryText()->GetInfo().fRed, 0.98f);
    EXPECT_EQ(m_pPelko->GetMasteryBar()->m_nRangeMax, static_cast<int>(GameFormula::GetSkillMasteryExp(kBase, 19)));
    EXPECT_EQ(m_pPelko->GetMasteryBar()->m_nRangeMax, 1500);
    EXPECT_EQ(TextOf(m_pPelko->GetPointsText()), L"5");
    SetSlot(20, 7, 5);
    Step();
    EXPECT_EQ(TextOf(m_pPelko->GetMasteryText()), L"Max");
    EXPECT_EQ(m_pPelko->GetMasteryText()->GetInfo().fRed, 1.0f);
    EXPECT_EQ(m_pPelko->GetMasteryText()->GetInfo().fGreen, 0.0f);
    const int64_t nNeeded = GameFormula::GetSkillMasteryExp(kBase, 20);
    // The check of the low 32 bits means something only if the need does not fit in them, so that
    // is made certain first.
    ASSERT_GT(nNeeded, static_cast<int64_t>(UINT32_MAX));
    // The need is cut to its low 32 bits and then read as an int, so 4294967301 would become 5.
    // The bar's range can thus differ widely from the real need.
    EXPECT_EQ(m_pPelko->GetMasteryBar()->m_nRangeMax, static_cast<int>(static_cast<uint32_t>(nNeeded)))
        << "the low 32 bits";
    PelkoMouse(Centre(cPelkoStatus::kMasteryRect), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_EXP);
    // The main id is the mastery experience set above, 7, just as the experience bar passes its
    // own.
    EXPECT_EQ(MainTooltip().GetMainId(), 7);
}

TEST_F(PelkoSkillTabTest, PlusButtonsShowForUnlockedNonMemorySkillsTheyCanAfford)
{
    struct sCASE { int nPoints, nCost, nLevel, nMax; bool bMemory, bUnlocked, bPlus; };
    // The first case passes every condition, and each of the others fails through one alone: level
    // at its maximum, 2 points for a cost of 3, a memory skill, a locked skill.
    const sCASE kCases[] = {
        {5, 3, 2, 5, false, true, true},
        {5, 3, 5, 5, false, true, false},
        {2, 3, 1, 5, false, true, false},
        {9, 1, 1, 5, true, true, false},
        {9, 1, 1, 5, false, false, false},
    };
    for (const sCASE& k : kCases)
        EXPECT_EQ(cPelkoStatus::ShowsPlusButton(k.nPoints, k.nCost, k.nLevel, k.nMax, k.bMemory, k.bUnlocked), k.bPlus)
            << k.nPoints << " " << k.nCost << " " << k.nLevel;
}

TEST_F(PelkoSkillTabTest, HoveringAPlusButtonShowsItsCostAndNoSkillTooltip)
{
    // The button is there to be hovered because skill 0 stands at level 2 and its cost of 3 is
    // covered by the 5 points.
    const CsPoint kPlus = ButtonCentre(*m_pPelko, m_pPelko->GetPlusButton(0));
    PelkoMouse(kPlus, CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_TEXT);
    wchar_t szExpected[128];
    // The expected text is built from the same translated format, so the test holds whichever
    // language the translation returns.
    std::swprintf(szExpected, 128, TranslateKorToEng(L"레벨업 하기 위해서 %d 포인트가 필요합니다."), 3);
    EXPECT_EQ(std::wstring(MainTooltip().GetRequestText()), szExpected);
}

TEST_F(PelkoSkillTabTest, OfflineAPlusClickChangesNothing)
{
    const CsPoint kPlus = ButtonCentre(*m_pPelko, m_pPelko->GetPlusButton(0));
    PelkoMouse(kPlus, CCursor::NONE);
    PelkoMouse(kPlus, kPress);
    PelkoMouse(kPlus, kRelease);
    // The first argument is the evolution slot, the second the skill. Without a connection the
    // window may neither raise the level nor take the points on its own, since the two would then
    // differ from the server's.
    EXPECT_EQ(m_pPartner->GetSkillLevel(1, 0), 2);
    EXPECT_EQ(Slot().GetSkillPoints(), 5);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

TEST_F(PelkoSkillTabTest, LockedSkillsGetNoMouseStateButATooltipMarkedLocked)
{
    // Skill 1 is learned at level 30; the partner stands at 10.
    PelkoMouse(SlotCentre(1), CCursor::NONE);
    // A locked slot stays without a hover state but still answers with its tooltip. Value 4 is
    // what tells the two apart: 1000 for the locked skill, 0 for the unlocked one.
    EXPECT_EQ(m_pPelko->GetSkillSlot(1)->nState, SlotMouseState::NONE);
    EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_SKILL);
    EXPECT_EQ(MainTooltip().GetMainId(), 1);
    EXPECT_EQ(MainTooltip().GetRequestValue(4), 1000);
    PelkoMouse(SlotCentre(0), CCursor::NONE);
    EXPECT_EQ(m_pPelko->GetSkillSlot(0)->nState, SlotMouseState::HOVER);
    EXPECT_EQ(MainTooltip().GetMainId(), 0);
    EXPECT_EQ(MainTooltip().GetRequestValue(0), 1) << "the current evolution slot";
    EXPECT_EQ(MainTooltip().GetRequestValue(2), 53);
    EXPECT_EQ(MainTooltip().GetRequestValue(4), 0);
}

TEST_F(PelkoSkillTabTest, DeletingAMemorySkillAsksWithItsIdOnceAtATime)
{
    cData_ServerSync& kSync = m_pData->GetServerSync();
    const CsPoint kDelete = ButtonCentre(*m_pPelko, m_pPelko->GetDeleteButton(2));
    const auto Click = [&] {
        PelkoMouse(kDelete, CCursor::NONE);
        PelkoMouse(kDelete, kPress);
        PelkoMouse(kDelete, kRelease);
    };
    // A deletion waiting already.
    kSync.AddWait(cPelkoStatus::kRequestSkillDelete, 0);
    Click();
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    // The wait is settled before the second part. Otherwise the click during battle would be
    // refused for the pending request, and the battle check would go untested.
    kSync.RecvServer(cPelkoStatus::kRequestSkillDelete, 0);
    // The partner busy: any state but idle keeps a memory skill.
    m_pPartner->SetBattle();
    ASSERT_NE(m_pPartner->GetBattleState(), 0);
    Click();
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    // A refused click must not leave a request pending, because that would block every later
    // deletion.
    EXPECT_FALSE(kSync.IsPending(cPelkoStatus::kRequestSkillDelete));
}

TEST_F(PelkoSkillTabTest, AFreeMemorySkillDeletionRegistersItsRequestAndShowsTheBox)
{
    cData_ServerSync& kSync = m_pData->GetServerSync();
    const CsPoint kDelete = ButtonCentre(*m_pPelko, m_pPelko->GetDeleteButton(2));
    PelkoMouse(kDelete, CCursor::NONE);
    PelkoMouse(kDelete, kPress);
    PelkoMouse(kDelete, kRelease);
    // The request is registered as soon as the box appears, not on its confirmation, and this is
    // what keeps a second click from opening another box.
    EXPECT_TRUE(kSync.IsPending(cPelkoStatus::kRequestSkillDelete));
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cPelkoStatus::kMsgDeleteSkill});
    // The box gets the id of the skill whose button was clicked, here the one in slot 2, so its
    // answer can name the skill to delete.
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{kSkillThird});
    // The box's Cancel settles the request (its row answers kind 45): the next click asks again.
    kSync.RecvServer(cPelkoStatus::kRequestSkillDelete, 0);
    PelkoMouse(kDelete, CCursor::NONE);
    PelkoMouse(kDelete, kPress);
    PelkoMouse(kDelete, kRelease);
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{cPelkoStatus::kMsgDeleteSkill, cPelkoStatus::kMsgDeleteSkill}));
}

TEST_F(PelkoSkillTabTest, RightReleaseUsesAnUnlockedSkillUnlessAnotherWaits)
{
    cData_ServerSync& kSync = m_pData->GetServerSync();
    // The wait on a skill is put in place by hand, as if another skill had been sent and not yet
    // answered.
    int32_t nPending = 3;
    kSync.AddWait(CPelkoUser::kServerSyncSkill, 0, &nPending);
    ASSERT_TRUE(kSync.IsPending(CPelkoUser::kServerSyncSkill));
    const CsPoint kSlot = SlotCentre(0);
    PelkoMouse(kSlot, CCursor::SECONDARY_DOWN);
    EXPECT_EQ(m_pPelko->GetSkillSlot(0)->nState, SlotMouseState::RIGHT_PRESSED);
    // OnRButtonUp is called directly here, so the cursor has to be moved by hand to the same
    // screen point for the window to find slot 0 under it.
    m_pCursor->SetPos(PelkoScreen(kSlot));
    m_pPelko->OnRButtonUp(PelkoScreen(kSlot));
    // The release does reach the skill, but with another one waiting it ends in this message
    // alone.
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cPelkoStatus::kMsgSkillWaiting});
}

TEST_F(PelkoSkillTabTest, ALeftReleaseOrADragHoldsTheSkillOnTheCursor)
{
    const CsPoint kSlot = SlotCentre(3);
    PelkoMouse(kSlot, kPress);
    EXPECT_EQ(m_pPelko->GetSkillSlot(3)->nState, SlotMouseState::LEFT_PRESSED);
    // The button is still held and the mouse is 60 pixels to the right, so this is the drag: the
    // icon goes to the cursor before any release.
    PelkoMouse({kSlot.x + 60, kSlot.y}, CCursor::PRIMARY_HELD);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_PARTNER_SKILL);
    EXPECT_EQ(m_pPelko->GetSkillSlot(3)->nState, SlotMouseState::FIXED) << "the held icon's slot";
}

} // namespace test
