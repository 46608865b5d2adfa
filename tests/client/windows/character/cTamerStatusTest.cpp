// The tamer status window: its build, the tamer tab's stats, guild line, equipment slots and drops, the
// skill tab and the device tab.
#include "TamerStatusTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cText.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/characters/cCharLabel.h"
#include "client/object/CsC_AniProp.h"
#include "client/world/skills/cSkillList.h"
#include "engine/main/scene/NiNode.h"
#include "support/client/FakeGameFormulaPlayer.h"
#include "support/net/game/GameTables.h"
#include "support/ui/PlainWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace test {
namespace {

// Drives the window with simulated mouse states, button releases, icon drops and tab keys, then
// checks its texts, slot states, tooltips, printed message numbers and the items in the player
// data. Mouse takes a place within the window, while the release handlers and the cursor take
// screen places, which Screen makes from a window place. A slot action needs two steps in order:
// Mouse brings the slot into a pressed state, then the release handler acts on that state. Tables
// and player data are mostly prepared before Open, so that the window is built from them.
constexpr int kRelease = CCursor::PRIMARY_UP;
constexpr int kPress = CCursor::PRIMARY_DOWN;
constexpr int kRightPress = CCursor::SECONDARY_DOWN;

std::wstring TextOf(const cText* pText)
{
    return pText != nullptr ? std::wstring(pText->GetInfo().GetText()) : L"<none>";
}

// Answers event 273 with a guild name while it lives.
class GuildAnswer
{
public:
    explicit GuildAnswer(std::wstring strName) : m_strName(std::move(strName))
    {
        // The handler is bound to this object's address, which is why the class can't be copied
        // and why the destructor has to take the handler off again.
        g_pGameEventMng->AddEvent(popup_event::GUILD_INFO_QUERY, this, &GuildAnswer::OnQuery);
    }
    ~GuildAnswer() { g_pGameEventMng->RemoveOwnerEvents(this); }
    GuildAnswer(const GuildAnswer&) = delete;
    GuildAnswer& operator=(const GuildAnswer&) = delete;

    // Read anew at each query, so a test can change the name between two refreshes of the same
    // window.
    std::wstring m_strName;

private:
    // The answer is written into the asker's own payload. The cast is unchecked, so event 273 must
    // be sent with an sGUILD_INFO.
    void OnQuery(void* pPayload) { static_cast<sGUILD_INFO*>(pPayload)->strName = m_strName; }
};

// --- the window ---

TEST_F(TamerStatusTest, OpensAtItsDesignPlaceOnTheTamerTabAndClosesWithEsc)
{
    cTamerStatus* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetWindowType(), 52);
    EXPECT_EQ(pWindow->GetRootClient(), (CsPoint{100, 100}));
    EXPECT_EQ(pWindow->GetRootSize(), (CsPoint{255, 424}));
    EXPECT_EQ(pWindow->GetTab(), cTamerStatus::TAB_TAMER);
    ASSERT_NE(pWindow->GetTabRadio(), nullptr);
    EXPECT_EQ(pWindow->GetTabRadio()->GetNodeCount(), 3);
    EXPECT_EQ(TextOf(pWindow->GetNameText()), L"Taichi");
    EXPECT_FALSE(pWindow->OnEnterKey()) << "not modal without the deletion dialog";

    EXPECT_TRUE(pWindow->OnEscape());
    EXPECT_FALSE(g_pGameIF->IsShowWindow(52));
}

TEST_F(TamerStatusTest, TheGuildLineNamesTheGuildAtOpenAndTheBareNameAfterARefresh)
{
    {
        // Nobody answers the guild query yet. The opening text is the translated "no guild" line,
        // while a refresh writes the bare answer, which is empty here.
        Open();
        EXPECT_EQ(TextOf(m_pWindow->GetGuildText()), TranslateKorToEng(L"<소속길드 없음>"));
        m_pWindow->RefreshNameAndGuild();
        EXPECT_EQ(TextOf(m_pWindow->GetGuildText()), L"") << "after a refresh: empty without a guild";
        m_pWindow->Close(false);
    }
    GuildAnswer kGuild(L"Knights");
    m_pTamer->GetLabel()->SetGuildName(L"Knights");
    Open();
    EXPECT_EQ(TextOf(m_pWindow->GetGuildText()), L"<Knights>");
    m_pWindow->RefreshNameAndGuild();
    EXPECT_EQ(TextOf(m_pWindow->GetGuildText()), L"Knights");
    EXPECT_EQ(TextOf(m_pWindow->GetNameText()), L"Taichi");

    // The tamer's label still says "Knights", 7 characters. A line of 50 after this refresh
    // therefore shows that the refresh takes its name from the event's answer and cuts it, here
    // from 70 characters.
    kGuild.m_strName = std::wstring(70, L'K');
    m_pWindow->RefreshNameAndGuild();
    EXPECT_EQ(TextOf(m_pWindow->GetGuildText()).size(), 50u) << "the line holds at most 50 characters";
}

TEST_F(TamerStatusTest, StatsShowTheTamersValuesInGreyWithoutAnEquipmentBonus)
{
    CTamerUser::sUSER_STAT* pStat = m_pTamer->GetUserStat();
    ASSERT_NE(pStat, nullptr);
    // The values are set before Open, because the test never calls for an update of the rows
    // afterwards.
    pStat->m_anStatus[0] = 120;
    pStat->m_anStatus[1] = 45;
    pStat->SetMaxHP(900);
    pStat->SetMaxKV(300);
    Open();
    // One entry for each stat row, in row order: the two status values, then the two maxima. The
    // loop runs to kStatCount, so a new row needs an entry here or the loop reads past the array.
    const wchar_t* akExpected[] = {L"120", L"45", L"900", L"300"};
    for (int r = 0; r < cTamerStatus::kStatCount; ++r) {
        const cText* pText = m_pWindow->GetStatText(r);
        EXPECT_EQ(TextOf(pText), akExpected[r]) << "row " << r;
        ASSERT_NE(pText, nullptr);
        EXPECT_FLOAT_EQ(pText->GetInfo().fRed, 0.98f) << "no bonus: grey";
    }
}

TEST_F(TamerStatusTest, TheTamerTabMovesTheLoadedTamersModelOnItsOwnClock)
{
    // The model view is a render target of 158 x 248: a renderer that takes any size.
    m_spRenderer->m_uiFlags |= NiRenderer::CAPS_NONPOW2_TEXT;
    NiPointer<NiNode> spRoot = new NiNode;
    // The node is handed over while the tamer still counts as loading; StandLoaded below ends that
    // state.
    m_pTamer->GetNodeHolder()->SetNode(spRoot, 0, false);
    ASSERT_NE(m_pTamer->GetAniProp(), nullptr);
    Open();
    // SetTranslate changes the local transform alone, and the world transform follows when the
    // node is updated. The world place therefore tells whether the window has updated the model:
    // it stays at the origin while loading and becomes (4, 5, 6) afterwards.
    spRoot->SetTranslate(NiPoint3(4.0f, 5.0f, 6.0f));
    float fStep = 0.1f;
    m_pWindow->Update(&fStep);
    EXPECT_EQ(spRoot->GetWorldTranslate(), NiPoint3(0.0f, 0.0f, 0.0f)) << "a model still loading is left alone";

    m_pTamer->StandLoaded();
    m_pWindow->Update(&fStep);
    EXPECT_EQ(spRoot->GetWorldTranslate(), NiPoint3(4.0f, 5.0f, 6.0f)) << "the model updated at the tamer's time";
    // Two window updates with a step of 0.1 have run by now, and the animation time is still 0:
    // the window must not advance the tamer's clock, or the animation would run faster while the
    // window is open.
    EXPECT_FLOAT_EQ(m_pTamer->GetAniProp()->GetAniTime(), 0.0f) << "the clock moves only with the tamer's update";
}

TEST_F(TamerStatusTest, AStatRowAsksForItsDetailTooltipAndTakesTheMouse)
{
    Open();
    // A place in the second stat row, given within the window. With the window at (100, 100) it is
    // (120, 481) on the screen. The result 1 says that the window has taken the mouse.
    EXPECT_EQ(Mouse({20, 381}, CCursor::NONE), 1);
    const cTooltip* pTooltip = m_pTooltips->GetTooltip();
    ASSERT_NE(pTooltip, nullptr);
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_STAT_DETAIL);
    EXPECT_EQ(pTooltip->GetMainId(), 7) << "the DE row: apply type 7";
    EXPECT_EQ(pTooltip->GetMinWidth(), 190);
}

TEST_F(TamerStatusTest, AStatWithAnEquipmentBonusShowsGreen)
{
    // The bonus is reached through a chain: the player's equipment slot 0 holds item 4010, that
    // item names skill 900, and the skill's first apply entry gives 12 to AT. A break in any link
    // leaves the row grey.
    CsSkillMng::sINFO kBonus{};
    kBonus.nCode = 900;
    kBonus.aApply[0].nType = 5;       // AT
    kBonus.aApply[0].nSubType = 101;  // a fixed amount
    kBonus.aApply[0].nValue = 12;
    SkillTable kSkills({kBonus}, {});
    GameTables kItems({{.id = 4010, .type = 2101, .skill = 900, .skillUser = 1}}, {}, 0, 0);
    ASSERT_TRUE(kSkills.Loaded());
    ASSERT_TRUE(kItems.Loaded());
    FakeGameFormulaPlayer kPlayer;
    IGameFormulaPlayer::sEQUIP_SLOT kSlot;
    kSlot.nItemCode = 4010;
    kSlot.nRate = 100;
    // The slot is filled before Open, since the colours are read straight after it.
    kPlayer.mapSlots[0] = kSlot;
    Open();
    const cText* pAttack = m_pWindow->GetStatText(0);
    const cText* pDefence = m_pWindow->GetStatText(1);
    ASSERT_NE(pAttack, nullptr);
    ASSERT_NE(pDefence, nullptr);
    EXPECT_FLOAT_EQ(pAttack->GetInfo().fRed, 0.0f);
    EXPECT_FLOAT_EQ(pAttack->GetInfo().fGreen, 1.0f) << "AT: a bonus of 12";
    EXPECT_FLOAT_EQ(pAttack->GetInfo().fBlue, 0.0f);
    // The row without a bonus is checked as well, so that colouring all the rows green would not
    // pass.
    EXPECT_FLOAT_EQ(pDefence->GetInfo().fRed, 0.98f) << "DE: no bonus";
}

// --- the equipment slots ---

class TamerStatusEquipTest : public TamerStatusTest {
protected:
    void SetUp() override
    {
        TamerStatusTest::SetUp();
        // Four items that differ in type, because the type decides where an item may go: 4001 is
        // worn in slot 3, 4002 is an accessory, 4003 is neither worn nor a chip, and 4004 is a
        // chip.
        m_pTables = std::make_unique<GameTables>(
            std::vector<GameTables::Item>{{4001, 2101}, {4002, 2901}, {4003, 4001}, {4004, 5201}}, std::vector<GameTables::TimeGroup>{}, 0, 0);
        ASSERT_TRUE(m_pTables->Loaded());
        // An item that is taken off needs an opened bag slot to land in.
        m_pData->GetInven().SetOpenSlotCount(20);
            cItemData kItem = Item(4001);
        m_pData->GetEquip().SetSlot(3, &kItem, false);
        Open();
    }
    void TearDown() override
    {
        m_pTables.reset();
        TamerStatusTest::TearDown();
    }

    std::unique_ptr<GameTables> m_pTables;
};

TEST_F(TamerStatusEquipTest, ALockedPositionRefusesTheRightReleaseAndNothingMoves)
{
    // Locks use a position number that covers all the containers. Equipment starts at 1000, so
    // 1003 is equipment slot 3.
    m_pData->LockPos(1003);
    const CsPoint kAt = Centre(*m_pWindow->GetEquipSlot(3));
    Mouse(kAt, kRightPress);
    // The press is still accepted on a locked position; the refusal, message 10004, comes with the
    // release.
    EXPECT_EQ(m_pWindow->GetEquipSlot(3)->nState, SlotMouseState::RIGHT_PRESSED);
    m_pWindow->OnRButtonUp(Screen(kAt));
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{10004});
    EXPECT_EQ(m_pData->GetEquip().GetSlot(3)->GetId(), 4001u) << "nothing moved";
}

TEST_F(TamerStatusEquipTest, ARightReleaseTakesTheItemOffIntoTheFirstEmptyBagSlot)
{
    cItemData kOther = Item(4003);
    // Bag slot 0 is filled so that the item has to land in slot 1. With an empty bag, a window
    // that always used slot 0 would pass too.
    m_pData->GetInven().SetSlot(0, kOther);
    const CsPoint kAt = Centre(*m_pWindow->GetEquipSlot(3));
    Mouse(kAt, kRightPress);
    m_pWindow->OnRButtonUp(Screen(kAt));
    EXPECT_EQ(m_pData->GetEquip().GetSlot(3)->GetId(), 0u);
    EXPECT_EQ(m_pData->GetInven().GetSlot(1)->GetId(), 4001u) << "the first empty slot";
    EXPECT_EQ(m_pWindow->GetEquipSlot(3)->nState, SlotMouseState::NONE);
}

TEST_F(TamerStatusEquipTest, ALeftReleaseLetsTheCursorHoldTheEquipmentIcon)
{
    const CsPoint kAt = Centre(*m_pWindow->GetEquipSlot(3));
    Mouse(kAt, kPress);
    // A left release only puts the icon on the cursor. The item stays in its equipment slot until
    // the icon is dropped somewhere.
    m_pWindow->OnLButtonUp(Screen(kAt));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_EQUIPMENT);
    EXPECT_EQ(m_pCursor->GetIconId(), 1003) << "the cursor keeps the slot's position";
    EXPECT_EQ(m_pData->GetEquip().GetSlot(3)->GetId(), 4001u);
}

TEST_F(TamerStatusEquipTest, AFixedSlotKeepsItsStateThroughEveryMouseMove)
{
    sSLOT_RECT* pSlot = m_pWindow->GetEquipSlot(3);
    // Set by hand, as the test needs the state itself and not the way a slot gets into it.
    pSlot->nState = SlotMouseState::FIXED;
    // A braced list in a range-for must have a single element type, so the cursor states are
    // converted to int here.
    for (int nState : {kPress, kRelease, int{CCursor::PRIMARY_HELD}, kRightPress, int{CCursor::NONE}}) {
        Mouse(Centre(*pSlot), nState);
        EXPECT_EQ(pSlot->nState, SlotMouseState::FIXED) << "cursor state " << nState;
    }
}

TEST_F(TamerStatusEquipTest, HoveringAFilledSlotAsksForTheItemTooltip)
{
    Mouse(Centre(*m_pWindow->GetEquipSlot(3)), CCursor::NONE);
    const cTooltip* pTooltip = m_pTooltips->GetTooltip();
    ASSERT_NE(pTooltip, nullptr);
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(pTooltip->GetMainId(), 4001);
    EXPECT_EQ(pTooltip->GetMinWidth(), 310);
    EXPECT_EQ(m_pWindow->GetEquipSlot(3)->nState, SlotMouseState::HOVER);
}

TEST_F(TamerStatusEquipTest, DropsEquipWhatTheTabTakesAndNameWhatItRefuses)
{
    struct sCASE
    {
        const char* szWhat;
        int nKind;
        uint32_t nItem;
        bool bAccessoryShown;
        bool bEquipped;
        // The number expected in the printed list. A case with 0 expects an empty list, so an
        // extra message fails it too.
        int nMessage;  // 0: none
    };
    const sCASE kCases[] = {
        {"a wearable item", 1, 4001, false, true, 0},
        {"an accessory while the accessory window is shown", 1, 4002, true, false, 11014},
        {"an accessory", 1, 4002, false, true, 0},
        {"an item of another kind", 1, 4003, false, false, 11014},
        {"a warehouse item", 2, 0, false, false, 11018},
        {"an equipment icon back", 4, 0, false, false, 0},
        {"a partner skill", 9, 0, false, false, 11014},
    };
    UI::WindowCreator pfnSaved = UI::RegisterWindowCreator(136, [] { return static_cast<cBaseWindow*>(new PlainWindow(136)); });
    for (const sCASE& kCase : kCases) {
        // The cases share one window and one message list, so each has to start with an empty
        // list.
        m_kMessages.kPrinted.clear();
        if (kCase.bAccessoryShown)
            g_pGameIF->OpenWindow(136);
        cItemData kItem = Item(kCase.nItem);
        kItem.m_nRate = 1;  // an appraised accessory is worn
        m_pData->GetInven().SetSlot(5, kItem);
        m_pCursor->SetIcon(kCase.nKind, 5, 1, nullptr);
        // True means that the drop was dealt with, and it is expected for the refused icons as
        // well. A drop that hits no slot in the device tab gives false instead.
        EXPECT_TRUE(m_pWindow->OnDropIcon(kCase.nKind, 5, 1)) << kCase.szWhat;
        EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE) << kCase.szWhat << ": the icon is released";
        EXPECT_EQ(m_kMessages.kPrinted, kCase.nMessage != 0 ? std::vector<int>{kCase.nMessage} : std::vector<int>{})
            << kCase.szWhat;
        // Wearing is judged from the bag: the item has left slot 5. The cases with item 0 compare
        // 0 with 0 and count as not worn.
        const bool bEquipped = m_pData->GetInven().GetSlot(5)->GetId() != kCase.nItem;
        EXPECT_EQ(bEquipped, kCase.bEquipped) << kCase.szWhat;
        if (kCase.bAccessoryShown)
            g_pGameIF->CloseWindow(136);
        // Each case uses bag slot 5 again, so a lock left by one move would make the next case
        // fail for the wrong reason.
        m_pData->ClearLockList();
    }
    UI::RegisterWindowCreator(136, pfnSaved);
}

// --- the skill tab ---

TEST(cTamerStatusSkills, BasicSkillsWithACodeRemainderOf3001To3099AreNotShown)
{
    struct sCASE
    {
        int32_t nCode;
        bool bShown;
    };
    // The large codes end in 3000, 3001, 3099 and 3100, which tests both ends of the hidden range
    // from either side. 3050 is hidden without any higher digits, and 7 lies far below the range.
    for (const sCASE& kCase : {sCASE{1003000, true}, sCASE{1003001, false}, sCASE{1003099, false},
                               sCASE{1003100, true}, sCASE{3050, false}, sCASE{7, true}})
        EXPECT_EQ(cTamerStatus::IsShownBasicSkill(kCase.nCode), kCase.bShown) << kCase.nCode;
}

CsSkillMng::sINFO Skill(int32_t nCode, uint16_t nRangeMode, const wchar_t* szName)
{
    // The record is zeroed first, so the fields not set here are 0. The copy below takes at most
    // 31 characters and adds no terminator of its own to a name that fills them.
    CsSkillMng::sINFO kSkill{};
    kSkill.nCode = nCode;
    kSkill.nRangeMode = nRangeMode;
    std::wcsncpy(kSkill.szName, szName, 31);
    return kSkill;
}

TEST_F(TamerStatusTest, ADeletableActiveSkillsDeleteButtonAsksWithTheTamerSkillRecord)
{
    // Two numbers name one skill: record 77 is what the tamer's list is given, and code 2000123
    // leads from that record to the skill's data.
    CsSkillMng::sTAMER_SKILL kTamerSkill{};
    kTamerSkill.nIndex = 77;
    kTamerSkill.nSkillCode = 2000123;
    SkillTable kSkills({Skill(2000123, 2, L"Quick Step")}, {kTamerSkill});
    ASSERT_TRUE(kSkills.Loaded());
    cSkillList* pList = m_pTamer->GetSkillList();
    pList->AddTamerSkill(77, 0, 5);  // given with a value: the player may delete it
    // Checks the setup: the first active skill is entry 0 of the list, so delete button 0 belongs
    // to it.
    ASSERT_EQ(pList->FindActiveIndex(0), 0);
    Open();
    m_pWindow->SelectTab(cTamerStatus::TAB_SKILL);
    cButton* pDelete = m_pWindow->GetSkillDeleteButton(0);
    ASSERT_NE(pDelete, nullptr);
    // The button gives its place on the screen, but Mouse wants one within the window, so the
    // window's root is taken off. A button at (150, 300) would give (155, 305) and then (55, 205).
    // The 5 keeps the point inside the button's corner.
    const CsPoint kAt{pDelete->GetClient().x + 5, pDelete->GetClient().y + 5};
    const CsPoint kRoot = m_pWindow->GetRootClient();
    const CsPoint kWindowAt{kAt.x - kRoot.x, kAt.y - kRoot.y};
    // One click takes three mouse states in order: over the button, pressed, released.
    Mouse(kWindowAt, CCursor::NONE);
    Mouse(kWindowAt, kPress);
    Mouse(kWindowAt, kRelease);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{30583});
    // The box must carry the record's index 77 and not the skill code 2000123, since the two are
    // easily mixed up.
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{77}) << "data word 1: the tamer-skill record";
}

// --- the device tab ---

class TamerStatusVokarTest : public TamerStatusTest {
protected:
    void SetUp() override
    {
        TamerStatusTest::SetUp();
        // Six partner slots of which two are opened: 0 and 1 take the mouse, while slot 4 is
        // locked and yet holds a partner.
        m_pData->GetTactics().SetFrameCount(6);
        m_pData->GetTactics().SetOpenSlotCount(2);
        m_pData->GetTactics().GetRecord(4)->kType.SetTypeID(31005);
        m_pPopUp = std::make_unique<cPopUpWindow>();
        // The global pointer is lent to this test's own popup window and the old one is kept for
        // TearDown.
        m_pSavedPopUp = std::exchange(g_pPopUpWindow, m_pPopUp.get());
        m_pPopUp->Create();
        Open();
        m_pWindow->SelectTab(cTamerStatus::TAB_VOKAR);
    }
    void TearDown() override
    {
        // The global is put back before the popup window is destroyed, so it never points at a
        // destroyed window.
        g_pPopUpWindow = m_pSavedPopUp;
        m_pPopUp.reset();
        TamerStatusTest::TearDown();
    }

    std::unique_ptr<cPopUpWindow> m_pPopUp;
    cPopUpWindow* m_pSavedPopUp = nullptr;
};

TEST_F(TamerStatusVokarTest, APartnerInALockedSlotStillGetsItsMenuOnARelease)
{
    sSLOT_RECT* pSlot = m_pWindow->GetPartnerSlot(4);
    ASSERT_NE(pSlot, nullptr);
    Mouse(Centre(*pSlot), kPress);
    EXPECT_EQ(pSlot->nState, SlotMouseState::NONE) << "the mouse rule moves only the opened slots";
    // The mouse can't bring a locked slot into this state, as just shown, so it is set by hand to
    // reach the release handler's own rule.
    pSlot->nState = SlotMouseState::LEFT_PRESSED;
    m_pWindow->OnLButtonUp(Screen(Centre(*pSlot)));
    EXPECT_TRUE(m_pPopUp->IsShown());
    EXPECT_EQ(m_pPopUp->GetKind(), cPopUpWindow::KIND_MERCENARY_RELEASE);
    // The menu's target is the slot's index, not the partner's type 31005.
    EXPECT_EQ(m_pPopUp->GetTarget(), 4);
}

TEST_F(TamerStatusVokarTest, AnOpenedSlotWithAPartnerAsksForItsLevelTooltip)
{
    // Slot 1 is the last opened one. The tooltip is asked for with the slot's index as its main
    // id.
    m_pData->GetTactics().GetRecord(1)->kType.SetTypeID(31006);
    Mouse(Centre(*m_pWindow->GetPartnerSlot(1)), CCursor::NONE);
    const cTooltip* pTooltip = m_pTooltips->GetTooltip();
    ASSERT_NE(pTooltip, nullptr);
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_SLOT_LEVEL);
    EXPECT_EQ(pTooltip->GetMainId(), 1);
    EXPECT_EQ(pTooltip->GetMinWidth(), 140);
}

TEST_F(TamerStatusVokarTest, ALockedPartnerPositionRefusesTheMenu)
{
    m_pData->GetTactics().GetRecord(1)->kType.SetTypeID(31006);
    // Partner positions start at 10000, so 10001 is partner slot 1.
    m_pData->LockPos(10001);
    sSLOT_RECT* pSlot = m_pWindow->GetPartnerSlot(1);
    Mouse(Centre(*pSlot), kRightPress);
    EXPECT_EQ(pSlot->nState, SlotMouseState::RIGHT_PRESSED);
    m_pWindow->OnRButtonUp(Screen(Centre(*pSlot)));
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{10004});
    EXPECT_FALSE(m_pPopUp->IsShown());
}

TEST_F(TamerStatusVokarTest, ChipDropsMoveChipsIntoTheSlotUnderTheCursorAndRefuseTheRest)
{
    GameTables kTables({{4004, 5201}, {4003, 4001}}, {}, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    m_pData->GetInven().SetOpenSlotCount(20);
    m_pData->GetVokar().SetUsableCounts(4, 0);
    const CsPoint kChip = Centre(*m_pWindow->GetChipSlot(2));
    // OnDropIcon is told the icon but not the target. It finds the chip slot from the cursor's
    // screen place, so the cursor has to be moved before each drop on another slot.
    m_pCursor->SetPos(Screen(kChip));

    cItemData kOther = Item(4003);
    m_pData->GetInven().SetSlot(6, kOther);
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 6, 1, nullptr);
    EXPECT_TRUE(m_pWindow->OnDropIcon(CCursor::ICON_INVENTORY, 6, 1));
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "a non-chipset item is released silently";
    EXPECT_EQ(m_pData->GetInven().GetSlot(6)->GetId(), 4003u);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);

    EXPECT_TRUE(m_pWindow->OnDropIcon(CCursor::ICON_WAREHOUSE, 0, 1));
    EXPECT_TRUE(m_pWindow->OnDropIcon(CCursor::ICON_PARTNER_SKILL, 0, 1));
    // Both refusals are printed in the order of the two drops, and both drops still count as dealt
    // with.
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{11018, 11014}));

    cItemData kChipItem = Item(4004);
    m_pData->GetInven().SetSlot(7, kChipItem);
    EXPECT_TRUE(m_pWindow->OnDropIcon(CCursor::ICON_INVENTORY, 7, 1));
    EXPECT_EQ(m_pData->GetVokar().GetChip(2)->GetId(), 4004u) << "offline the move applies at once";
    EXPECT_EQ(m_pData->GetInven().GetSlot(7)->GetId(), 0u);

    // A count of 2 tells this chip from the one already in slot 2, and shows that the whole stack
    // moves.
    cItemData kSecondChip = Item(4004, 2);
    *m_pData->GetVokar().GetChip(0) = kSecondChip;
    m_pCursor->SetPos(Screen(Centre(*m_pWindow->GetChipSlot(3))));
    // Chip positions start at 4000, so 4000 is chip slot 0, which is empty after the move to slot
    // 3.
    EXPECT_TRUE(m_pWindow->OnDropIcon(CCursor::ICON_DEVICE, 4000, 1)) << "a chip from another chip slot";
    EXPECT_EQ(m_pData->GetVokar().GetChip(3)->GetCount(), 2u);
    EXPECT_EQ(m_pData->GetVokar().GetChip(0)->GetId(), 0u);

    m_pCursor->SetPos(Screen({2, 2}));
    EXPECT_FALSE(m_pWindow->OnDropIcon(CCursor::ICON_INVENTORY, 7, 1)) << "no slot under the cursor: not used";
}

// --- the tab rule ---

TEST_F(TamerStatusTest, TheTabKeyOfTheShownTabClosesAndAnotherSelectsItsTabWithTheTabSound)
{
    // The path is kept and set again after the resources are initialised, so the test goes on with
    // the path it began with.
    const std::string strPath = GetInterfacePath();
    InitInterfaceResources();  // the sound table
    SetInterfacePath(strPath.c_str());
    Open();
    // The call itself closes nothing: it returns false and leaves that to its caller. The next
    // call still finds the window shown and changes its tab.
    EXPECT_FALSE(ShowStatusWindowTab(52, 0)) << "shown on that tab: the key closes the window";
    // Drops the sounds played so far, so that the list compared below holds the tab sound alone.
    m_kHost.kPlayed.clear();
    EXPECT_TRUE(ShowStatusWindowTab(52, 2));
    EXPECT_EQ(m_pWindow->GetTab(), 2);
    EXPECT_EQ(m_kHost.kPlayed, std::vector<std::string>{GetInterfaceSoundFile(9)});
    EXPECT_FALSE(ShowStatusWindowTab(53, 1)) << "no partner status window";
    EXPECT_FALSE(ShowStatusWindowTab(54, 1)) << "no status window type";
    // Closed directly, to show that a hidden window gives false for a tab that would otherwise be
    // selected. The same tab gives true once the window is open again.
    m_pWindow->Close(false);
    EXPECT_FALSE(ShowStatusWindowTab(52, 1)) << "a hidden window is opened first by the key's caller";
    Open();
    EXPECT_TRUE(ShowStatusWindowTab(52, 1));
    EXPECT_EQ(m_pWindow->GetTab(), 1);
}

} // namespace
} // namespace test
