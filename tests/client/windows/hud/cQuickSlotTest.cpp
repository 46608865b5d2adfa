// The quick-slot bars: where they stand, what a drop does to a slot, the slot states by the cursor, use
// by click and key, the extra bar's buttons and slide, how a slot is drawn, the range frames and the
// skill clear.
#include "PopUpTestSupport.h"
#include "QuickSlotTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cText.h"
#include "client/windows/hud/cBuffInfo.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/characters/CPelko.h"
#include "client/world/playerdata/QuickSlot.h"
#include "client/world/IWorldHost.h"

#include <windows.h>

#include <string>

namespace test {
namespace {

// Drives the three quick-slot bars with simulated mouse, drop and key input and checks the stored
// entries, slot states, cursor icon, tooltip request and recorded uses that come out. The tests
// write kind and id pairs straight into the sets the bars read. A press marks a slot; after that a
// release over it uses the entry, while moving off it with the button held lifts the entry onto
// the cursor, from where a drop can store it again. Bars 0 and 2 act for the tamer and bar 1 for
// the partner. Whether the extra bar is open is static state of cQuickSlot, so the test that opens
// it also closes it.
constexpr uint32_t kEmpty = sQUICKSLOT::kEmptyID;

// Compares the kind whole but the id only within kIdMask, so bits stored outside the mask do not
// upset a comparison. An emptied slot reads as {0, kEmpty}, which works only because kEmpty lies
// within the mask.
std::pair<uint32_t, uint32_t> EntryOf(const sQUICKSLOT& kSet, int nSlot)
{
    return {kSet.aSlot[nSlot].nKind, kSet.aSlot[nSlot].nID & QuickSlot::kIdMask};
}

using cQuickSlotTest = QuickSlotTest;

TEST_F(cQuickSlotTest, TheManagerMakesThreeBarsAtTheBottom)
{
    EXPECT_EQ(Bar(0).GetBar(), 0);
    EXPECT_EQ(Bar(0).GetRootClient(), (CsPoint{397, 768 - 71}));
    EXPECT_EQ(Bar(0).GetRootSize(), (CsPoint{376, 44}));
    // Bars 1 and 2 share one place, y 653, which is one bar height (44) above bar 0 at 697. That
    // is why bar 1 has to slide up when the extra bar opens.
    EXPECT_EQ(Bar(1).GetRootClient(), (CsPoint{397, 768 - 115}));
    EXPECT_EQ(Bar(2).GetRootClient(), (CsPoint{397, 768 - 115}));
    // Slots start 75 from the bar's left edge and repeat every 38, so slot 7 begins at 341.
    EXPECT_EQ(Bar(0).GetSlot(7).left, 75 + 38 * 7);
    // The bars point at the live pages and hold no copy, so an entry written to a set shows in its
    // bar at once.
    EXPECT_EQ(Bar(0).GetSet(), m_pData->GetQuickSlotHolder(CDataMng::kTamerHolder)->GetCurrentPage());
    EXPECT_EQ(Bar(1).GetSet(), &m_pData->GetQuickSlotHolder(1)->GetRecord()->aPage[kPartnerForm]);
    EXPECT_EQ(Bar(2).GetSet(), &m_kExtra.aPage[2]) << "bar 2's entries start at byte 144 of the record";
    // Measures raw addresses from the start of the record, so a layout change ahead of page 2
    // fails here even while the index in the check above still matches.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(Bar(2).GetSet()) - reinterpret_cast<const uint8_t*>(&m_kExtra), 144);
}

TEST_F(cQuickSlotTest, DropsFillSwapOrRefuse)
{
    // The positions 0, 1 and 2 are what the item cases below pass as nId; the bar looks the item
    // up there and stores its item id, not the position.
    GiveItem(0, kPotion, 5);
    GiveItem(1, kCard, 1);
    GiveItem(2, kStone, 1);
    // One drop onto slot 3 of a bar: the entry found there, the icon the cursor carries, and what
    // slot, message list and cursor hold afterwards.
    struct sCASE
    {
        const char* szName;
        int nBar;
        std::pair<uint32_t, uint32_t> kBefore;  // the slot's entry
        // The meaning of nId follows nKind: an inventory position for 1, a skill index for 6 and
        // 7, the source slot for 8. For 8, nSubOwner is the source bar and nSubKind and nSubId are
        // the entry lifted from it.
        int nKind, nId, nSubOwner, nSubKind, nSubId;
        bool bTaken;
        std::pair<uint32_t, uint32_t> kAfter;
        int nMessage;     // printed, 0 none
        int nHeldKind;    // the cursor's icon afterwards
        int nHeldSubKind;
        int nHeldSubId;
    };
    // Even a refused drop counts as taken, which is why each case expects true. A refusal shows in
    // three other ways: the entry stays as it was, message 11014 is printed and the cursor keeps
    // its icon. In the swap case the potion replaces {2, 1}, and the cursor then carries {2, 1} as
    // kind 8, just as if it had been lifted from slot 3.
    const sCASE kCases[] = {
        {"an item on an empty slot", 0, {0, kEmpty}, 1, 0, 0, 0, 0, true, {1, kPotion}, 0, 0, 0, 0},
        {"an item on a filled slot swaps", 0, {2, 1}, 1, 0, 0, 0, 0, true, {1, kPotion}, 0, 8, 2, 1},
        {"a card (type 195) goes onto a bar", 0, {0, kEmpty}, 1, 1, 0, 0, 0, true, {1, kCard}, 0, 0, 0, 0},
        {"a stone (type 5) is refused", 0, {0, kEmpty}, 1, 2, 0, 0, 0, true, {0, kEmpty}, 11014, 1, 0, 0},
        {"a tamer skill from the skill window", 0, {0, kEmpty}, 6, 1, 0, 0, 0, true, {2, 1}, 0, 0, 0, 0},
        {"a tamer skill from bar 0 on bar 1", 1, {0, kEmpty}, 8, 4, 0, 2, 1, true, {0, kEmpty}, 11014, 8, 2, 1},
        {"a partner skill on bar 1", 1, {0, kEmpty}, 7, 0, 0, 0, 0, true, {2, 0}, 0, 0, 0, 0},
        {"a partner skill on bar 0", 0, {0, kEmpty}, 7, 0, 0, 0, 0, true, {0, kEmpty}, 11014, 7, 0, 0},
        {"an item moved from bar 1 to bar 0", 0, {0, kEmpty}, 8, 6, 1, 1, kPotion, true, {1, kPotion}, 0, 0, 0, 0},
        {"icon kind 5", 0, {0, kEmpty}, 5, 0, 0, 0, 0, true, {0, kEmpty}, 11014, 5, 0, 0},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szName);
        // The whole message list is compared below, so a refusal from the previous case would
        // otherwise count against this one.
        m_kMessages.kPrinted.clear();
        Set(kCase.nBar).aSlot[3] = {kCase.kBefore.first, kCase.kBefore.second};
        const bool bTaken =
            Drop(SlotPoint(kCase.nBar, 3), kCase.nKind, kCase.nId, kCase.nSubOwner, kCase.nSubKind, kCase.nSubId);
        EXPECT_EQ(bTaken, kCase.bTaken);
        EXPECT_EQ(EntryOf(Set(kCase.nBar), 3), kCase.kAfter);
        EXPECT_EQ(Printed(), kCase.nMessage != 0 ? std::vector<int>{kCase.nMessage} : std::vector<int>{});
        EXPECT_EQ(m_pCursor->GetIconKind(), kCase.nHeldKind);
        // Picks out the swap alone. The refused drop of kind 8 also ends with that icon, but it is
        // still the icon brought along, from slot 4 of bar 0, so the slot and bar checks would not
        // hold for it.
        if (kCase.nHeldKind == 8 && kCase.nMessage == 0) {
            EXPECT_EQ(m_pCursor->GetIconId(), 3) << "the slot it was displaced from";
            EXPECT_EQ(m_pCursor->GetSubOwner(), kCase.nBar);
            EXPECT_EQ(m_pCursor->GetSubKind(), kCase.nHeldSubKind);
            EXPECT_EQ(m_pCursor->GetSubId(), kCase.nHeldSubId);
        }
        EXPECT_EQ(Bar(kCase.nBar).GetSlot(3).nState, cQuickSlot::SLOT_NORMAL);
        // Swapped and refused cases leave an icon on the cursor, and the next case has to start
        // with none.
        m_pCursor->ReleaseIcon();
    }
}

TEST_F(cQuickSlotTest, ADropOutsideTheSlotsIsNotTaken)
{
    GiveItem(0, kPotion, 5);
    // An x of 10 falls left of the first slot, which starts at 75, so the point is on the bar but
    // on no slot.
    const CsPoint kInfo{Bar(0).GetRootClient().x + 10, Bar(0).GetRootClient().y + 10};
    // Here the answer is false, unlike a refusal on a slot: no slot was hit, so nothing is handled
    // and no entry changes.
    EXPECT_FALSE(Drop(kInfo, 1, 0));
    EXPECT_EQ(m_pCursor->GetIconKind(), 1) << "still held";
    for (int i = 0; i < cQuickSlot::kSlotCount; ++i)
        EXPECT_EQ(Set(0).aSlot[i].nKind, 0u);
}

TEST_F(cQuickSlotTest, APressMarksTheSlotAndIsHeldByTheBar)
{
    // Disabled before the press, so the loop below can show that the bar resets the other slots to
    // normal but passes over this one.
    Bar(0).GetSlot(5).nState = cQuickSlot::SLOT_DISABLED;
    const int nAnswer = Mouse(Bar(0), SlotPoint(0, 3), CCursor::PRIMARY_DOWN);
    // A press on a slot answers 2, against the 0 that comes back when the mouse is off the bar.
    EXPECT_EQ(nAnswer, 2);
    for (int i = 0; i < cQuickSlot::kSlotCount; ++i) {
        const int nExpected = i == 3 ? cQuickSlot::SLOT_LEFT : i == 5 ? cQuickSlot::SLOT_DISABLED : cQuickSlot::SLOT_NORMAL;
        EXPECT_EQ(Bar(0).GetSlot(i).nState, nExpected) << "slot " << i;
    }
    EXPECT_EQ(m_pCursor->GetButtonState(), CCursor::PRIMARY_HELD) << "the press is the bar's";
    // A press on a disabled slot still clears the mark on slot 3 and still turns the button state
    // into held; only the disabled slot itself stays as it is.
    Mouse(Bar(0), SlotPoint(0, 5), CCursor::SECONDARY_DOWN);
    EXPECT_EQ(Bar(0).GetSlot(5).nState, cQuickSlot::SLOT_DISABLED) << "a disabled slot never changes";
    EXPECT_EQ(Bar(0).GetSlot(3).nState, cQuickSlot::SLOT_NORMAL);
    EXPECT_EQ(m_pCursor->GetButtonState(), CCursor::SECONDARY_HELD);
    Mouse(Bar(0), SlotPoint(0, 4), CCursor::NONE);
    EXPECT_EQ(Bar(0).GetSlot(4).nState, cQuickSlot::SLOT_OVER);
}

TEST_F(cQuickSlotTest, LeavingThePressedSlotWithTheButtonHeldPicksItsEntryUp)
{
    Set(0).aSlot[3] = {2, 1};
    Mouse(Bar(0), SlotPoint(0, 3), CCursor::PRIMARY_DOWN);
    // Holding the button over the same slot must not lift the entry, or a plain click could never
    // reach its release and use the slot.
    Mouse(Bar(0), SlotPoint(0, 3), CCursor::PRIMARY_HELD);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE) << "still over the slot";
    // The cursor is over slot 4 now, but the lifted entry and the icon id come from slot 3, where
    // the press began.
    Mouse(Bar(0), SlotPoint(0, 4), CCursor::PRIMARY_HELD);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_QUICK_SLOT);
    EXPECT_EQ(m_pCursor->GetIconId(), 3);
    EXPECT_EQ(m_pCursor->GetSubOwner(), 0);
    EXPECT_EQ(m_pCursor->GetSubKind(), 2);
    EXPECT_EQ(m_pCursor->GetSubId(), 1);
    // Lifting empties the source slot at once, so until it is dropped the entry exists only in the
    // cursor's sub kind and sub id. A drop therefore moves an entry and does not copy it.
    EXPECT_EQ(Set(0).aSlot[3].nKind, 0u);
    EXPECT_EQ(Set(0).aSlot[3].nID, kEmpty);
    EXPECT_EQ(Bar(0).GetSlot(3).nState, cQuickSlot::SLOT_NORMAL);
}

TEST_F(cQuickSlotTest, LeavingTheBarWithTheButtonHeldPicksTheEntryUpToo)
{
    Set(0).aSlot[6] = {2, 0};
    Mouse(Bar(0), SlotPoint(0, 6), CCursor::PRIMARY_DOWN);
    // The point lies well above the bars, so the answer is 0, yet the same call lifts the entry.
    // The check for a pressed slot must not depend on the mouse being over the bar.
    EXPECT_EQ(Mouse(Bar(0), {500, 300}, CCursor::PRIMARY_HELD), 0);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_QUICK_SLOT);
    EXPECT_EQ(m_pCursor->GetIconId(), 6);
    EXPECT_EQ(Set(0).aSlot[6].nKind, 0u);
}

TEST_F(cQuickSlotTest, AReleaseOverThePressedSlotUsesItWithTheBarsOwner)
{
    Set(0).aSlot[3] = {2, 1};
    Set(1).aSlot[2] = {2, 0};
    Mouse(Bar(0), SlotPoint(0, 3), CCursor::PRIMARY_DOWN);
    // A release over another slot uses nothing and also leaves the mark on slot 3, since the
    // release over slot 3 that follows still works.
    EXPECT_FALSE(Bar(0).OnLButtonUp(SlotPoint(0, 4))) << "not over the pressed slot";
    EXPECT_TRUE(Bar(0).OnLButtonUp(SlotPoint(0, 3)));
    ASSERT_EQ(m_kUses.kUses.size(), 1u);
    EXPECT_EQ(m_kUses.kUses[0].pOwner, m_pTamer.get());
    EXPECT_EQ(m_kUses.kUses[0].pSet, &Set(0));
    // A use names the set and the slot in it, 3, and not the skill index 1 stored there.
    EXPECT_EQ(m_kUses.kUses[0].nEntry, 3);

    // Each release hook answers only to its own button: after a secondary press the left hook
    // refuses and leaves the mark for the right hook.
    Mouse(Bar(1), SlotPoint(1, 2), CCursor::SECONDARY_DOWN);
    EXPECT_FALSE(Bar(1).OnLButtonUp(SlotPoint(1, 2))) << "the left hook wants a left press";
    EXPECT_TRUE(Bar(1).OnRButtonUp(SlotPoint(1, 2)));
    ASSERT_EQ(m_kUses.kUses.size(), 2u);
    EXPECT_EQ(m_kUses.kUses[1].pOwner, m_pPartner.get());
    EXPECT_EQ(m_kUses.kUses[1].nEntry, 2);
}

TEST_F(cQuickSlotTest, AStaleSkillIndexIsAnEmptySlotWithoutTooltipOrUse)
{
    // Four more skills bring the list to 6, so the stored index 40 points past its end.
    for (int32_t nCode : {kShot, kGuard, kStrike, kShot})
        m_kTamerSkills.AddSkill(nCode, 0);
    ASSERT_EQ(m_kTamerSkills.GetCount(), 6);
    Set(0).aSlot[1] = {2, 40};
    EXPECT_EQ(Bar(0).LookOf(1).nType, 0u);
    Mouse(Bar(0), SlotPoint(0, 1), CCursor::NONE);
    EXPECT_FALSE(Tooltip().IsRequested());
    // The press is still accepted on such a slot; it is the release that finds no skill behind the
    // entry and records no use.
    Mouse(Bar(0), SlotPoint(0, 1), CCursor::PRIMARY_DOWN);
    EXPECT_FALSE(Bar(0).OnLButtonUp(SlotPoint(0, 1)));
    EXPECT_TRUE(m_kUses.kUses.empty());
    EXPECT_EQ(EntryOf(Set(0), 1), (std::pair<uint32_t, uint32_t>{2, 40})) << "the entry is kept as stored";
}

TEST_F(cQuickSlotTest, HoveringASlotAsksForItsTooltip)
{
    Set(0).aSlot[0] = {1, kPotion};
    Set(1).aSlot[1] = {2, 0};
    Mouse(Bar(0), SlotPoint(0, 0), CCursor::NONE);
    EXPECT_EQ(Tooltip().GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(Tooltip().GetMainId(), static_cast<int>(kPotion));
    EXPECT_EQ(Tooltip().GetMinWidth(), 310);
    // Drops the item's request, so what is read next can only come from the hover over the skill.
    Tooltip().ClearRequest();
    Mouse(Bar(1), SlotPoint(1, 1), CCursor::NONE);
    EXPECT_EQ(Tooltip().GetKind(), cTooltip::KIND_SKILL);
    // For a skill the tooltip's main id is the index stored in the entry, whereas for an item it
    // is the item id.
    EXPECT_EQ(Tooltip().GetMainId(), 0);
    EXPECT_EQ(Tooltip().GetMinWidth(), 360);
}

// Adds a key input object with three bindings to the bars, so a test can send window messages and
// see which slot they use.
class cQuickSlotKeyTest : public QuickSlotTest {
protected:
    void SetUp() override
    {
        QuickSlotTest::SetUp();
        m_pInput = std::make_unique<cGameInput>();
        // Bars 0 and 1 take the actions 8 * bar + slot and bar 2 takes 45 + slot. F5 on action 45
        // is thus bar 2 slot 0, left Shift with F1 on action 2 is bar 0 slot 2, and Q on action 9
        // is bar 1 slot 1.
        m_kKeys.aBinding[45] = {VK_F5, 0, 0, {}};
        m_kKeys.aBinding[2] = {VK_F1, MACRO_MODIFIER_LEFT_SHIFT, 0, {}};
        m_kKeys.aBinding[9] = {'Q', 0, 0, {}};
        m_pInput->SetBindings(&m_kKeys);
    }
    void TearDown() override
    {
        // Dropped by hand because m_pInput is declared ahead of m_kKeys: left to the destructor,
        // it would outlive the bindings whose address it was given.
        m_pInput.reset();
        QuickSlotTest::TearDown();
    }
    void Send(uint32_t uMessage, uint32_t uKey)
    {
        cGameInput::sKEY_MESSAGE kMessage;
        kMessage.uMessage = uMessage;
        kMessage.wParam = uKey;
        // Packs lParam as Windows does, with a repeat count of 1 in the low word and the scan code
        // from bit 16 up; F5, scan code 0x3F, gives 0x3F0001. The bits Windows sets on a key-up
        // stay 0, so only uMessage tells press from release.
        kMessage.lParam = static_cast<intptr_t>((MapVirtualKeyW(uKey, MAPVK_VK_TO_VSC) << 16) | 1u);
        m_pInput->OnMessage(kMessage);
    }

    std::unique_ptr<cGameInput> m_pInput;
    sMACRO_KEY m_kKeys{};
};

TEST_F(cQuickSlotKeyTest, TheKeyOfASlotsActionUsesItOnRelease)
{
    Set(2).aSlot[0] = {1, kPotion};
    Set(1).aSlot[1] = {2, 0};
    ASSERT_FALSE(cQuickSlot::IsExtraOpen());
    Send(WM_KEYDOWN, VK_F5);
    EXPECT_TRUE(m_kUses.kUses.empty()) << "a key is used on its release";
    Send(WM_KEYUP, VK_F5);
    ASSERT_EQ(m_kUses.kUses.size(), 1u) << "the extra bar's keys work while it is closed";
    EXPECT_EQ(m_kUses.kUses[0].pOwner, m_pTamer.get()) << "bar 2 uses the player's tamer";
    EXPECT_EQ(m_kUses.kUses[0].pSet, &Set(2));
    EXPECT_EQ(m_kUses.kUses[0].nEntry, 0);
    EXPECT_TRUE(Bar(2).OnHotKey(VK_F5)) << "the key is reported as used";

    // Clicks depend on the bar being open but keys do not, so the same slot that F5 has just used
    // refuses the mouse.
    Mouse(Bar(2), SlotPoint(2, 0), CCursor::PRIMARY_DOWN);
    EXPECT_FALSE(Bar(2).OnLButtonUp(SlotPoint(2, 0))) << "its clicks do nothing while it is closed";

    // Emptied so that the count of 1 below belongs to Q alone.
    m_kUses.kUses.clear();
    Send(WM_SYSKEYUP, 'Q');
    ASSERT_EQ(m_kUses.kUses.size(), 1u) << "a system key-up counts";
    EXPECT_EQ(m_kUses.kUses[0].pOwner, m_pPartner.get());
    EXPECT_EQ(m_kUses.kUses[0].nEntry, 1);

    m_kUses.kUses.clear();
    Send(WM_KEYUP, VK_F9);
    EXPECT_TRUE(m_kUses.kUses.empty()) << "a key bound to nothing";
}

TEST_F(cQuickSlotKeyTest, AModifiedBindingMatchesOnlyWithItsModifierHeld)
{
    Set(0).aSlot[2] = {2, 0};
    Send(WM_KEYUP, VK_F1);
    EXPECT_TRUE(m_kUses.kUses.empty());
    // The input learns of Shift from this message. No key-up follows it, so Shift still counts as
    // held when F1 is released.
    Send(WM_KEYDOWN, VK_LSHIFT);
    Send(WM_KEYUP, VK_F1);
    ASSERT_EQ(m_kUses.kUses.size(), 1u);
    EXPECT_EQ(m_kUses.kUses[0].pSet, &Set(0));
    EXPECT_EQ(m_kUses.kUses[0].nEntry, 2);
}

TEST_F(cQuickSlotKeyTest, TheLabelsNameTheKeysOfTheBarsActions)
{
    g_pGameIF->RefreshKeyLabels();
    // Slot 7 of bar 2 has action 52, which no binding here sets, so the label of an unbound key is
    // covered too.
    const std::pair<int, int> kChecks[] = {{0, 2}, {1, 1}, {2, 0}, {2, 7}};
    for (const auto& [nBar, nSlot] : kChecks) {
        wchar_t szKey[64] = {};
        // The expected text comes from the same name lookup the labels are compared with, so the
        // test does not depend on the keyboard's language.
        cGameInput::GetKeyName(&m_kKeys, cQuickSlot::KeyAction(nBar, nSlot), szKey, 64);
        EXPECT_EQ(Bar(nBar).GetKeyLabel(nSlot)->GetInfo().GetText(), std::wstring(szKey))
            << "bar " << nBar << " slot " << nSlot;
    }
    // Without this the loop above would also pass if both sides were empty.
    EXPECT_NE(std::wstring(Bar(2).GetKeyLabel(0)->GetInfo().GetText()), L"") << "F5";
    EXPECT_EQ(cQuickSlot::KeyAction(0, 0), 0);
    EXPECT_EQ(cQuickSlot::KeyAction(1, 7), 15);
    EXPECT_EQ(cQuickSlot::KeyAction(2, 0), 45);
    EXPECT_EQ(cQuickSlot::KeyAction(2, 7), 52);
}

// A creator takes no arguments, so the window type comes in as a template parameter and is handed
// to the stub through the static set just before the new. The caller receives the raw pointer.
template <int N> cBaseWindow* MakeStatusStub()
{
    PopUpStubWindow::s_nNextType = N;
    return new PopUpStubWindow;
}

TEST_F(cQuickSlotTest, TheInfoButtonsOpenAndCloseTheStatusWindows)
{
    // Registering returns the creator that was there before. Both are put back at the end, because
    // the registry is shared with the other tests.
    const UI::WindowCreator pfnSaved52 = UI::RegisterWindowCreator(52, &MakeStatusStub<52>);
    const UI::WindowCreator pfnSaved53 = UI::RegisterWindowCreator(53, &MakeStatusStub<53>);
    const CsPoint kTamerInfo{Bar(0).GetRootClient().x + 14, Bar(0).GetRootClient().y + 22};
    const CsPoint kPartnerInfo{Bar(1).GetRootClient().x + 14, Bar(1).GetRootClient().y + 22};
    Click(Bar(0), kTamerInfo);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(52)) << "the tamer status window";
    Click(Bar(1), kPartnerInfo);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(53)) << "the partner status window";
    // A second click on the same button closes the window, so the button works as a toggle.
    Click(Bar(0), kTamerInfo);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(52));
    UI::RegisterWindowCreator(52, pfnSaved52);
    UI::RegisterWindowCreator(53, pfnSaved53);
}

TEST_F(cQuickSlotTest, TheOpenButtonOpensTheExtraBarAndLiftsTheBuffRow)
{
    GameEventLog kLog({393});
    cBuffInfo* pRow = dynamic_cast<cBuffInfo*>(g_pGameIF->GetWindow(cBuffInfo::kWindowType, cBuffInfo::SUB_THIRD));
    ASSERT_NE(pRow, nullptr);
    const CsPoint kRoot = Bar(2).GetRootClient();
    EXPECT_EQ(Bar(2).GetCenterButton()->GetClient(), (CsPoint{kRoot.x + 300, kRoot.y - 24}));
    // The open button sits 52 above the bar while it is closed; the added 18 and 9 only move the
    // point inside it.
    const CsPoint kOpen{kRoot.x + 155 + 18, kRoot.y - 52 + 9};
    Click(Bar(2), kOpen);
    EXPECT_TRUE(cQuickSlot::IsExtraOpen());
    EXPECT_EQ(kLog.Count(393), 1);
    EXPECT_EQ(pRow->GetRowLift(), -44);
    float fElapsed = 0.0f;
    // Opening alone does not move the centre button. This update places it 44 higher, from 24 to
    // 68 above the bar.
    Bar(2).Update(&fElapsed);
    EXPECT_EQ(Bar(2).GetCenterButton()->GetClient(), (CsPoint{kRoot.x + 300, kRoot.y - 68}));

    const int nHome = Bar(1).GetHome().y;
    // The slide goes by calls and not by time: with an elapsed time of 0 each update still moves
    // the bar 4. The 44 are covered after 11 updates, so the 20 that follow also prove that it
    // stops.
    Bar(1).Update(&fElapsed);
    EXPECT_EQ(Bar(1).GetRootClient().y, nHome - 4);
    for (int i = 0; i < 20; ++i)
        Bar(1).Update(&fElapsed);
    EXPECT_EQ(Bar(1).GetRootClient(), (CsPoint{397, nHome - 44})) << "it stops 44 above home";
    EXPECT_EQ(Bar(1).GetKeyLabel(0)->GetClientPos(), (CsPoint{397 + 90, nHome - 44 + 33}));

    // The close button has risen by the same 44, from 52 to 96 above the bar.
    const CsPoint kClose{kRoot.x + 155 + 18, kRoot.y - 96 + 9};
    Click(Bar(2), kClose);
    EXPECT_FALSE(cQuickSlot::IsExtraOpen());
    EXPECT_EQ(kLog.Count(393), 2);
    EXPECT_EQ(pRow->GetRowLift(), 0);
    for (int i = 0; i < 20; ++i)
        Bar(1).Update(&fElapsed);
    EXPECT_EQ(Bar(1).GetRootClient().y, nHome);
}

TEST_F(cQuickSlotTest, TheCentreBarButtonFlipsTheCentreBarAndNamesWhatItWillDo)
{
    const CsPoint kRoot = Bar(2).GetRootClient();
    const CsPoint kCenter{kRoot.x + 300 + 38, kRoot.y - 24 + 12};
    Mouse(Bar(2), kCenter, CCursor::NONE);
    EXPECT_EQ(Tooltip().GetKind(), cTooltip::KIND_TEXT);
    // The text names what a click would do next, so it offers to open while the centre bar is off
    // and to close once it is on.
    EXPECT_EQ(TooltipLines(), (std::vector<std::wstring>{TranslateKorToEng(L"센터바 열기")}));
    Click(Bar(2), kCenter);
    EXPECT_TRUE(cCenterbar::IsOn());
    Mouse(Bar(2), kCenter, CCursor::NONE);
    EXPECT_EQ(TooltipLines(), (std::vector<std::wstring>{TranslateKorToEng(L"센터바 닫기")}));
    // The second click also turns the static flag off again for the tests that follow.
    Click(Bar(2), kCenter);
    EXPECT_FALSE(cCenterbar::IsOn());

    const CsPoint kOpen{kRoot.x + 155 + 18, kRoot.y - 52 + 9};
    Mouse(Bar(2), kOpen, CCursor::NONE);
    EXPECT_EQ(TooltipLines(), (std::vector<std::wstring>{TranslateKorToEng(L"추가 퀵슬롯 열기")}));
    // While closed, bar 2 covers the same place as bar 1, so it has to answer 0 over its slots or
    // bar 1 would get no mouse there. Its buttons stay active all the same.
    EXPECT_EQ(Mouse(Bar(2), SlotPoint(2, 0), CCursor::NONE), 0) << "the closed bar lets the mouse through";
}

TEST_F(cQuickSlotTest, TheLookOfASlotShadesWhatCannotBeUsed)
{
    Set(0).aSlot[0] = {1, kBattleItem};
    Set(0).aSlot[1] = {1, kPotion};
    Set(0).aSlot[2] = {2, 0};  // kStrike: DS cost 50
    EXPECT_FALSE(Bar(0).LookOf(0).bUnusable) << "the partner is not fighting";
    // Only the partner's battle state changes here; the entries are untouched, so the shading is
    // worked out anew on each call.
    m_kSeam->kBattleState.kOther = CPelko::BS_BATTLE;
    EXPECT_TRUE(Bar(0).LookOf(0).bUnusable);
    EXPECT_FALSE(Bar(0).LookOf(1).bUnusable) << "usable in battle";
    EXPECT_EQ(Bar(0).LookOf(1).nType, 1u);

    m_pTamer->User().SetGauge2(40);
    EXPECT_TRUE(Bar(0).LookOf(2).bUnusable) << "DS 40 below the cost";
    // A gauge equal to the cost is enough: 40 is below 50 and shades the slot, 50 does not.
    m_pTamer->User().SetGauge2(50);
    EXPECT_FALSE(Bar(0).LookOf(2).bUnusable);
}

TEST_F(cQuickSlotTest, AHighlightedSkillFlashesForASecond)
{
    Set(0).aSlot[4] = {2, 1};
    const double dSaved = g_dGameTime;
    g_dGameTime = 100.0;
    // Starts the flash 0.25 s before the current game time, the point at which an alpha of 0.5 is
    // expected.
    m_kTamerSkills.GetSkill(1)->StartHighlight(99.75);
    const cQuickSlot::sSLOT_LOOK kLook = Bar(0).LookOf(4);
    EXPECT_TRUE(kLook.bHighlight);
    EXPECT_FLOAT_EQ(kLook.fHighlightAlpha, 0.5f);
    g_dGameTime = 100.76;
    // 100.76 is 1.01 s after the start, just past the limit. Asking for the look also clears the
    // flag on the skill itself, so LookOf is not a pure read.
    EXPECT_FALSE(Bar(0).LookOf(4).bHighlight);
    EXPECT_EQ(m_kTamerSkills.GetSkill(1)->bHighlight, 0) << "cleared after 1000 ms";
    g_dGameTime = dSaved;
}

TEST_F(cQuickSlotTest, RangeFramesFollowTheDistanceToTheTargetInPlayMode2)
{
    Set(1).aSlot[0] = {2, 0};  // kShot
    Set(1).aSlot[1] = {2, 1};  // kStrike: no range kind 2
    // The cell does not simply grow with the distance: 350 gives 0 again, between the 2 at 250 and
    // the 3 at 450.
    const std::pair<float, int> kDistances[] = {{50.0f, 0}, {150.0f, 1}, {250.0f, 2}, {350.0f, 0}, {450.0f, 3}};
    for (const auto& [fDistance, nCell] : kDistances)
        EXPECT_EQ(Bar(1).GetRangeState(0, fDistance), nCell) << fDistance;
    EXPECT_EQ(Bar(1).GetRangeState(1, 150.0f), -1);
    EXPECT_EQ(Bar(0).GetRangeState(0, 150.0f), -1) << "bar 1 only";

    FakeWorldHost kHooks; // the world's current target
    FrameCharacter kTarget(CHAR_CLASS_MONSTER, L"Target");
    // The root of 90 * 90 + 120 * 120 is 150, the distance that gave cell 1 in the table above.
    kTarget.SetPos(90.0f, 120.0f, 7.0f);  // 150 away on the ground
    kHooks.pTarget = &kTarget;
    const int32_t nSaved = g_nPlayMode;
    // GetRangeState takes a distance and ignores the play mode; it is LookOf that measures to the
    // target, and only in mode 2.
    g_nPlayMode = 2;
    EXPECT_EQ(Bar(1).LookOf(0).nRangeCell, 1);
    EXPECT_EQ(Bar(1).LookOf(1).nRangeCell, -1);
    g_nPlayMode = 0;
    EXPECT_EQ(Bar(1).LookOf(0).nRangeCell, -1) << "the plain frame outside play mode 2";
    g_nPlayMode = nSaved;
}

TEST_F(cQuickSlotTest, ClearExtraSkillsEmptiesTheExtraBarsSkillsForReason13Only)
{
    Set(2).aSlot[0] = {2, 1};
    Set(2).aSlot[1] = {1, kPotion};
    Set(2).aSlot[2] = {2, 0};
    // Any cleared slot would show here: reason 12 must leave even the skills alone. Reason 13 then
    // empties the kind 2 entries in slots 0 and 2 and keeps the item between them.
    Bar(2).ClearExtraSkills(12);
    EXPECT_EQ(EntryOf(Set(2), 0), (std::pair<uint32_t, uint32_t>{2, 1}));
    Bar(2).ClearExtraSkills(13);
    EXPECT_EQ(EntryOf(Set(2), 0), (std::pair<uint32_t, uint32_t>{0, kEmpty}));
    EXPECT_EQ(EntryOf(Set(2), 1), (std::pair<uint32_t, uint32_t>{1, kPotion}));
    EXPECT_EQ(EntryOf(Set(2), 2), (std::pair<uint32_t, uint32_t>{0, kEmpty}));
}

} // namespace
} // namespace test
