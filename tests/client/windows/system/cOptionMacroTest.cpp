// The key-binding page: its list, the key capture for the waiting action (modifiers, the keys it refuses,
// the input method's key), a key another action holds and box 20000's answers, the clear and defaults
// buttons, and what OK and cancel leave in the game's bindings.
#include "OptionTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cText.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/option/cOptionMacro.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test {
namespace {

constexpr int kNextTarget = 32;  // "근처 적 선택", Tab
constexpr int kFriends = 34;     // "친구 목록", F
constexpr int kRide = 37;        // "펠코 탑승", R
// Key takes the scan code beside the virtual key. When the input method has a key, the message
// carries VK_PROCESSKEY instead of the key itself, and the scan code is then the only sign of
// which key went down.
constexpr uint32_t kScanShift = 0x2A;
constexpr uint32_t kScanQ = 0x10;
constexpr uint32_t kScanF = 0x21;
constexpr uint32_t kScanW = 0x11;

// Key and modifier of one binding, so that a single EXPECT_EQ compares both. The modifier is a
// number beside the key: 16 with Shift held, 1 for the action shown as "Ctl Z".
struct sBINDING
{
    uint32_t nKey;
    uint32_t nModifier;
    bool operator==(const sBINDING&) const = default;
};

class OptionMacroTest : public OptionTest
{
protected:
    void SetUp() override
    {
        OptionTest::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so without this
        // check the page would be opened on a half-built fixture.
        if (HasFatalFailure())
            return;
        m_pPage = Open<cOptionMacro>();
        ASSERT_NE(m_pPage, nullptr);
    }

    // Reads the page's working map, not the game's bindings; the two differ from the first change
    // until OK hands the map over.
    sBINDING Binding(int nAction) const
    {
        const auto& kBinding = m_pPage->GetWorkingMap().aBinding[nAction];
        return {kBinding.nKey, kBinding.nModifier};
    }
    // Checks the kind before the cast, since the list also holds titles. Returns null for an
    // action the list lacks; KeyText and Wait dereference the result, so they need a listed
    // action.
    cOptionBase::sOP_CHECK_RADIO* Item(int nAction) const
    {
        for (cOptionBase::sOP_BASE* pItem : m_pPage->GetItems())
            if (pItem->GetType() == cOptionBase::KIND_CHECK_RADIO && pItem->nID == nAction)
                return static_cast<cOptionBase::sOP_CHECK_RADIO*>(pItem);
        return nullptr;
    }
    std::wstring KeyText(int nAction) const { return Item(nAction)->pValue->GetTextInfo().GetText(); }
    // Scrolls the action's row into view and clicks its button: the action waits for a key.
    void Wait(int nAction)
    {
        // The scroll position counts every row, titles included, so the row is searched in the
        // whole list instead of being worked out from the action number. Action 41, for example,
        // stands in row 1, behind the first title.
        const auto& kItems = m_pPage->GetItems();
        int nRow = 0;
        while (kItems[static_cast<size_t>(nRow)] != Item(nAction))
            ++nRow;
        m_pPage->GetScrollBar()->SetCurPosIndex(nRow);
        m_pPage->Render();
        ClickControl(*Item(nAction)->pButton, *m_pPage);
        ASSERT_EQ(m_pPage->GetPendingRadio(), Item(nAction));
    }

    cOptionMacro* m_pPage = nullptr;
};

TEST_F(OptionMacroTest, TheListHoldsTheSectionsAndEveryActionWithItsKeyName)
{
    EXPECT_EQ(m_pPage->GetItems().size(), 7u + 54u) << "seven section titles and the 54 actions";
    EXPECT_EQ(m_pPage->GetScrollBar()->GetRangeMax(), 61);
    EXPECT_EQ(m_pPage->GetItems()[0]->GetType(), cOptionBase::KIND_TITLE);
    EXPECT_EQ(m_pPage->GetItems()[1]->nID, 41);
    EXPECT_EQ(KeyText(41), L"W");
    EXPECT_EQ(KeyText(kNextTarget), L"Tab");
    EXPECT_EQ(KeyText(33), L"Ctl Z");
    EXPECT_EQ(KeyText(30), L"") << "an action without a key";
    EXPECT_EQ(m_pPage->GetDefaultsButton()->GetLocalPos(), (CsPoint{14, 556}));
    EXPECT_EQ(m_pPage->GetClearButton()->GetLocalPos(), (CsPoint{150, 556}));
}

// Each case starts with action 32 waiting and bound to Tab. A refused key leaves both the binding
// and the waiting as they were; an accepted one replaces the binding and ends the waiting. W with
// Shift gives {0x57, 16} and raises no conflict although action 41 already shows W, because the
// modifier is part of what has to match.
TEST_F(OptionMacroTest, AKeyDownWithTheModifierHeldBindsTheWaitingAction)
{
    struct sCASE
    {
        const char* szWhat;
        uint32_t uMessage;
        uint32_t uKey;
        uint32_t uScan;
        bool bShift;  // Shift goes down first
        sBINDING kAfter;
        bool bStillWaiting;
    };
    const sBINDING kTab{9, 0};
    const sCASE kCases[] = {
        {"Shift alone", WM_KEYDOWN, VK_SHIFT, kScanShift, false, kTab, true},
        {"W with Shift", WM_KEYDOWN, 'W', kScanW, true, {0x57, 16}, false},
        {"Enter", WM_KEYDOWN, VK_RETURN, 0x1C, false, kTab, true},
        {"Space", WM_KEYDOWN, VK_SPACE, 0x39, false, kTab, true},
        {"Print Screen", WM_KEYDOWN, VK_SNAPSHOT, 0x37, false, kTab, true},
        {"Q up", WM_KEYUP, 'Q', kScanQ, false, kTab, true},
        {"the input method's Q", WM_KEYDOWN, VK_PROCESSKEY, kScanQ, false, {0x51, 0}, false},
        {"Alt and Q", WM_SYSKEYDOWN, 'Q', kScanQ, false, {0x51, 0}, false},
    };
    for (const sCASE& kCase : kCases) {
        // Cancel drops the working map of the case before, so the reopened page shows Tab for
        // action 32 again.
        m_pPage->OnCancel();
        m_pPage = Open<cOptionMacro>();
        ASSERT_NE(m_pPage, nullptr);
        m_pCounter->nHotKeys = 0;
        Wait(kNextTarget);
        // No case sends Shift's release, so the modifier state left by an earlier case has to be
        // cleared here, or that Shift would be added to the next keys.
        m_pInput->ResetModifier();
        if (kCase.bShift) {
            EXPECT_FALSE(Key(WM_KEYDOWN, VK_SHIFT, kScanShift));
        }
        EXPECT_EQ(m_pInput->GetModifier(), kCase.bShift ? 16u : 0u) << kCase.szWhat;
        EXPECT_FALSE(Key(kCase.uMessage, kCase.uKey, kCase.uScan)) << kCase.szWhat << ": never used";
        EXPECT_EQ(Binding(kNextTarget), kCase.kAfter) << kCase.szWhat;
        EXPECT_EQ(m_pPage->GetPendingRadio() != nullptr, kCase.bStillWaiting) << kCase.szWhat;
        EXPECT_EQ(Item(kNextTarget)->pButton->IsCheck(), kCase.bStillWaiting) << kCase.szWhat;
        EXPECT_EQ(m_pCounter->nHotKeys, kCase.bShift ? 2 : 1) << kCase.szWhat << ": the key travels on";
        if (!kCase.bStillWaiting) {
            wchar_t szName[64] = {};
            cGameInput::GetKeyName(&m_pPage->GetWorkingMap(), kNextTarget, szName, 64);
            EXPECT_EQ(KeyText(kNextTarget), szName) << kCase.szWhat;
        }
    }
    EXPECT_TRUE(TakePrinted().empty());
}

TEST_F(OptionMacroTest, AKeyAnotherActionHoldsAsksBox20000AndItsAnswersSettleIt)
{
    m_kOpensBox = {cOptionMacro::kMsgConflict};
    for (bool bAccept : {true, false}) {
        m_pPage->OnCancel();
        m_pPage = Open<cOptionMacro>();
        ASSERT_NE(m_pPage, nullptr);
        Wait(kNextTarget);
        m_pCounter->nHotKeys = 0;
        // A used press returns true and does not reach the hot keys; otherwise F would also act as
        // the friends list's key while the box is asking.
        EXPECT_TRUE(Key(WM_KEYDOWN, 'F', kScanF)) << "the conflict press is used";
        EXPECT_EQ(m_pCounter->nHotKeys, 0);
        EXPECT_EQ(TakePrinted(), (std::vector<int>{cOptionMacro::kMsgConflict}));
        EXPECT_EQ(Binding(kNextTarget), (sBINDING{9, 0})) << "nothing changes while the box asks";
        EXPECT_EQ(Binding(kFriends), (sBINDING{0x46, 0}));
        cMessageBox* pBox = g_MessageBoxList.FindBox(cOptionMacro::kMsgConflict);
        ASSERT_NE(pBox, nullptr);
        // The answer is given by running the box's row from the OK or the cancel table, without a
        // click. The box is then closed by hand, so the second pass finds one of its own.
        const auto* pRow = MessageBoxActions::FindRow(
            bAccept ? MessageBoxActions::OkRows() : MessageBoxActions::CancelRows(), cOptionMacro::kMsgConflict);
        ASSERT_NE(pRow, nullptr);
        pRow->Run(*pBox);
        g_MessageBoxList.CloseAll(false);
        if (bAccept) {
            EXPECT_EQ(Binding(kNextTarget), (sBINDING{0x46, 0}));
            EXPECT_EQ(Binding(kFriends), (sBINDING{0, 0}));
            EXPECT_EQ(KeyText(kNextTarget), L"F");
            EXPECT_EQ(KeyText(kFriends), L"");
        } else {
            EXPECT_EQ(Binding(kNextTarget), (sBINDING{9, 0}));
            EXPECT_EQ(Binding(kFriends), (sBINDING{0x46, 0}));
            EXPECT_EQ(KeyText(kFriends), L"F");
        }
        EXPECT_EQ(m_pPage->GetPendingRadio(), nullptr) << bAccept;
        EXPECT_FALSE(Item(kNextTarget)->pButton->IsCheck());
    }
}

TEST_F(OptionMacroTest, ClearUnbindsTheWaitingActionAndDefaultsRestoreTheMap)
{
    Wait(kRide);
    ClickControl(*m_pPage->GetClearButton(), *m_pPage);
    EXPECT_EQ(Binding(kRide), (sBINDING{0, 0}));
    EXPECT_EQ(KeyText(kRide), L"");
    EXPECT_EQ(m_pPage->GetPendingRadio(), nullptr);

    // Action 33 starts as Ctrl with Z. Binding plain J changes both its key and its modifier, so
    // the defaults have to bring both back.
    Wait(33);
    EXPECT_FALSE(Key(WM_KEYDOWN, 'J', 0x24));
    ASSERT_EQ(Binding(33), (sBINDING{'J', 0}));
    ClickControl(*m_pPage->GetDefaultsButton(), *m_pPage);
    EXPECT_EQ(m_pPage->GetPendingRadio(), nullptr);
    EXPECT_EQ(Binding(33), (sBINDING{0x5A, 1}));
    EXPECT_EQ(Binding(kRide), (sBINDING{'R', 0}));
    // Actions 45 to 52 get the digit keys 1 to 8 with modifier 4: i = 7 gives action 52 and 0x31 +
    // 7 = 0x38, the key 8.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Binding(45 + i), (sBINDING{0x31u + static_cast<uint32_t>(i), 4})) << 45 + i;
    const uint32_t kEvolutionKeys[] = {VK_INSERT, VK_HOME, VK_PRIOR, VK_DELETE, VK_END, VK_NEXT};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Binding(16 + i), (sBINDING{kEvolutionKeys[i], 0})) << 16 + i;
    EXPECT_EQ(KeyText(33), L"Ctl Z");
}

TEST_F(OptionMacroTest, OkHandsTheWholeMapToTheGameAndCancelLeavesItAsItWas)
{
    const sMACRO_KEY kBefore = m_pResist->m_MacroKey;
    Wait(kRide);
    Key(WM_KEYDOWN, 'Q', kScanQ);
    ASSERT_EQ(Binding(kRide), (sBINDING{'Q', 0}));
    m_pPage->OnCancel();
    EXPECT_EQ(std::memcmp(&m_pResist->m_MacroKey, &kBefore, sizeof kBefore), 0) << "cancel changes no byte";
    EXPECT_EQ(m_pCounter->nRefreshes, 0);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION)) << "the hub comes back";

    // Cancel has shown the hub again. It is closed here so that the last check can only pass if OK
    // shows it too.
    g_pGameIF->CloseWindow(WT_MAIN_OPTION);
    m_pPage = Open<cOptionMacro>();
    ASSERT_NE(m_pPage, nullptr);
    Wait(kRide);
    Key(WM_KEYDOWN, 'Q', kScanQ);
    sMACRO_KEY kExpected = kBefore;
    kExpected.aBinding[kRide].nKey = 'Q';
    ClickControl(*m_pPage->GetOkButton(), *m_pPage);
    // Compares 648 bytes from the start of aBinding, where the cancel check above covers the whole
    // structure.
    EXPECT_EQ(std::memcmp(m_pResist->m_MacroKey.aBinding, kExpected.aBinding, 648), 0);
    EXPECT_EQ(m_pCounter->nRefreshes, 1);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION));
}

} // namespace
} // namespace test
