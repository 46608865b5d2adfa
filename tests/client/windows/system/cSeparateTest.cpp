// The stack split picker: its placement, the typed-count rules, the arrows, its focus rule, the window
// manager's Enter and Esc, and what each owner's confirmation does with the cursor.
#include "client/windows/system/cSeparate.h"

#include "support/ui/FontTestSupport.h"
#include "support/windows/CursorClick.h"
#include "support/windows/DialogManager.h"
#include "support/windows/WindowsTestSupport.h"

#include "client/shell/ime/CIMEContext.h"
#include "client/ui/CCursor.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/sSLOT_RECT.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kInventory = WT_INVENTORY;
constexpr int kWarehouse = WT_WAREHOUSE;

// The picker is a single global, g_pSeparate, so the fixture supplies what it reaches for while
// alive (second font, event recorder, cursor) and removes it after each test.
class SeparateTest : public test::FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_kHost.pSecondFont = &m_kFont;
        m_pEvents = std::make_unique<test::GameEventRecorder>();
        m_pCursor = std::make_unique<CCursor>();
    }
    void TearDown() override
    {
        // The picker goes first, while the cursor, the recorder and the font still exist. The call
        // also runs after tests in which the picker is already gone, so it must accept a null
        // g_pSeparate.
        cSeparate::DeleteInstance();
        m_pCursor.reset();
        m_pEvents.reset();
        m_kHost.pSecondFont = nullptr;
        FontTest::TearDown();
    }

    // Passes the picker's own owner type and sub id back to it, because an update under another
    // owner's pair returns false. Needs an open picker: g_pSeparate is dereferenced here.
    static void Frame() { cSeparate::UpdateInstance(g_pSeparate->GetOwnerType(), g_pSeparate->GetOwnerSubID()); }
    // The text being typed becomes the input method's text, then the picker's frame runs.
    static void Typed(const wchar_t* pText)
    {
        // pText is the whole text of the box after the key, not the key alone: with "1" showing,
        // pressing 2 is passed as "12".
        g_IMEContext.SetInputMode(true, 64, pText);
        Frame();
    }
    static std::wstring BoxText() { return g_pSeparate->GetCountBox()->GetText(); }
    static bool Enabled(int nButton) { return g_pSeparate->GetButton(nButton)->IsEnable(); }

    std::unique_ptr<test::GameEventRecorder> m_pEvents;
    std::unique_ptr<CCursor> m_pCursor;
};

TEST_F(SeparateTest, TheSplitLayoutOpensAboveThePointAndInsideTheScreen)
{
    struct sCASE
    {
        int x, y;
        int nLeft, nTop;
    };
    // The last row sits on both limits: 899 + 125 is exactly 1024 and 72 - 72 is exactly 0, so
    // neither correction applies. The third needs none either: 300 - 72 = 228.
    const sCASE kCases[] = {
        {950, 300, 857, 228}, // 950 + 125 passes 1024: 93 further left
        {100, 50, 100, 82},   // 50 - 72 is above the screen: 32 below the point
        {100, 300, 100, 228},
        {899, 72, 899, 0},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.x << ", " << kCase.y);
        EXPECT_EQ(cSeparate::SplitPlacement(kCase.x, kCase.y), (CsPoint{kCase.nLeft, kCase.nTop}));
        // Each pass opens over the picker of the pass before; NewInstance replaces it, so no close
        // is needed between cases.
        cSeparate::NewInstance(kInventory, 0, kCase.x, kCase.y, 1, 10, nullptr, 0);
        ASSERT_NE(g_pSeparate, nullptr);
        EXPECT_EQ(g_pSeparate->GetRootClient(), (CsPoint{kCase.nLeft, kCase.nTop}));
        EXPECT_EQ(g_pSeparate->GetRootSize(), (CsPoint{125, 72}));
    }
}

TEST_F(SeparateTest, OpeningTakesTheFocusForNumeralsAndClosesTheChatInputLine)
{
    cEditBox kOther;
    // The other box gets text and focus before the picker opens, so the test can see both being
    // taken from it.
    kOther.SetText(L"hello");
    kOther.SetFocus();
    cSeparate::NewInstance(kInventory, 0, 100, 300, 1, 30, nullptr, 0);
    EXPECT_TRUE(g_pSeparate->GetCountBox()->HasFocus());
    EXPECT_EQ(std::wstring(kOther.GetText()), L"") << "the other box let go, cleared";
    EXPECT_EQ(BoxText(), L"1");
    EXPECT_EQ(g_IMEContext.m_bNumbersOnly, 1);
    ASSERT_EQ(m_pEvents->kChatLines.size(), 1u);
    EXPECT_EQ(m_pEvents->kChatLines[0].nCode, 3345);
    cSeparate::DeleteInstance();
    // The global focus pointer must not keep pointing at the count box once the picker that held
    // it is deleted.
    EXPECT_EQ(g_pFocusEditBox, nullptr);
    EXPECT_EQ(g_IMEContext.m_bNumbersOnly, 0) << "releasing the focus ends the number-only input";
}

TEST_F(SeparateTest, TheFirstKeyReplacesTheShownCountAndLaterKeysAppend)
{
    // Each sequence starts on a fresh picker (minimum 1, maximum 30, the box showing "1").
    using Steps = std::vector<std::pair<const wchar_t*, int>>;
    // Each pair is the full box text and the count expected from it. In the first row the box
    // shows "1", so "12" means 2 was pressed and the count becomes 2, not 12; the next text "25"
    // is then taken whole as 25.
    const Steps kSequences[] = {
        {{L"12", 2}, {L"25", 25}},
        {{L"10", 1}},                                // a first 0 is ignored
        {{L"17", 7}, {L"70", 30}},                   // above the maximum
        {{L"13", 3}, {L"", 1}, {L"12", 2}},          // emptied: the minimum, and the next numeral replaces it
        {{L"14", 4}, {L"12345678901234567890", 30}}, // beyond 32 bits: held to the maximum
    };
    for (const Steps& kSteps : kSequences) {
        // Whether a key replaces or appends depends on what was typed before, so a sequence can't
        // share a picker with the previous one.
        cSeparate::NewInstance(kInventory, 0, 100, 300, 1, 30, nullptr, 0);
        for (const auto& [pText, nCount] : kSteps) {
            SCOPED_TRACE(testing::Message() << "typed \"" << testing::PrintToString(std::wstring(pText)) << "\"");
            Typed(pText);
            // A frame can delete the picker, as it does on lost focus, so the pointer is checked
            // before it is used.
            ASSERT_NE(g_pSeparate, nullptr);
            EXPECT_EQ(g_pSeparate->GetCount(), nCount);
            // The corrected count must also be written back to the box: after "70" both the count
            // and the text read 30.
            EXPECT_EQ(BoxText(), std::to_wstring(nCount));
        }
    }
}

TEST_F(SeparateTest, TheArrowsFollowTheCount)
{
    struct sCASE
    {
        int nMinimum, nMaximum;
        const wchar_t* pTyped; // after the first key
        bool bMinus, bPlus;
    };
    // Minus is on while the count is above the minimum, plus while it is below the maximum. With
    // 1-5, "15" leaves 5, the maximum, so only minus is on; "13" leaves 3 and both are on.
    const sCASE kCases[] = {
        {1, 1, nullptr, false, false},
        {1, 5, nullptr, false, true},
        {1, 5, L"15", true, false},
        {1, 5, L"13", true, true},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.nMinimum << "-" << kCase.nMaximum);
        cSeparate::NewInstance(kWarehouse, 0, 100, 300, kCase.nMinimum, kCase.nMaximum, nullptr, 0);
        if (kCase.pTyped != nullptr)
            Typed(kCase.pTyped);
        Frame(); // the arrows follow at the next frame
        EXPECT_EQ(Enabled(cSeparate::BUTTON_MINUS), kCase.bMinus);
        EXPECT_EQ(Enabled(cSeparate::BUTTON_PLUS), kCase.bPlus);
        EXPECT_EQ(g_pSeparate->GetButton(cSeparate::BUTTON_TO_MAX), nullptr) << "the split layout has none";
    }
}

TEST_F(SeparateTest, TheCardVoteLayoutHasFastArrowsAndStartsAtTheMinimum)
{
    cSeparate::NewInstance(WT_EVENT_TAVRIK, 0, 200, 100, 2, 9, nullptr, 3);
    ASSERT_TRUE(g_pSeparate->IsCardVoteLayout());
    EXPECT_EQ(g_pSeparate->GetRootClient().x, 200) << "placed where the caller says";
    EXPECT_EQ(g_pSeparate->GetRootSize(), (CsPoint{303, 99}));
    EXPECT_EQ(BoxText(), L"2");
    EXPECT_FALSE(Enabled(cSeparate::BUTTON_TO_MIN));
    EXPECT_FALSE(Enabled(cSeparate::BUTTON_MINUS));
    EXPECT_TRUE(Enabled(cSeparate::BUTTON_TO_MAX));
    // The 9 takes the place of the 2 on show and equals the maximum, so the upward arrows go off
    // and the downward ones come on.
    Typed(L"29");
    // The arrows are set from the count a frame later, so a second frame is needed before they are
    // read.
    Frame();
    EXPECT_EQ(g_pSeparate->GetCount(), 9);
    EXPECT_TRUE(Enabled(cSeparate::BUTTON_TO_MIN));
    EXPECT_FALSE(Enabled(cSeparate::BUTTON_TO_MAX));
}

TEST_F(SeparateTest, AnotherBoxTakingTheFocusClosesItAtTheNextUpdate)
{
    cSeparate::NewInstance(kInventory, 0, 100, 300, 1, 30, nullptr, 0);
    cEditBox kOther;
    kOther.SetFocus();
    // Losing the focus doesn't close the picker by itself; the next update notices it, deletes the
    // picker and returns false.
    EXPECT_TRUE(g_pSeparate->IsShowWindow());
    EXPECT_FALSE(cSeparate::UpdateInstance(kInventory, 0));
    EXPECT_EQ(g_pSeparate, nullptr);
}

TEST_F(SeparateTest, EachOwnerGetsItsConfirmedCount)
{
    // The cursor icon keeps this address, and the cursor belongs to the fixture, so the slot has
    // to stay alive for as long as an icon refers to it.
    sSLOT_RECT kSlot;
    struct sCASE
    {
        int nOwner, nSubID;
        int nKind; // the cursor's icon kind afterwards
        int nIconId;
    };
    // The owner type and sub id together choose the icon kind and the id range. Each picker is
    // opened with 6, which arrives as 6, 2006 or 9006; an unhandled pair leaves the cursor empty.
    const sCASE kCases[] = {
        {kInventory, 0, CCursor::ICON_INVENTORY, 6},
        {kWarehouse, 0, CCursor::ICON_WAREHOUSE, 2006},
        {kWarehouse, 1, CCursor::ICON_SHARED_WAREHOUSE, 9006},
        {kWarehouse, 2, CCursor::ICON_NONE, 0},
        {999, 0, CCursor::ICON_NONE, 0}, // no branch: just closed
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << "owner " << kCase.nOwner << "/" << kCase.nSubID);
        // Clears the icon left by the previous case, so that an ICON_NONE row can't be judged on
        // old data.
        m_pCursor->ReleaseIcon();
        cSeparate::NewInstance(kCase.nOwner, kCase.nSubID, 100, 300, 1, 30, &kSlot, 6);
        Typed(L"14");
        g_pSeparate->Confirm();
        // Confirming hides the picker but doesn't delete it, so g_pSeparate can still be read
        // here.
        EXPECT_FALSE(g_pSeparate->IsShowWindow());
        EXPECT_EQ(m_pCursor->GetIconKind(), kCase.nKind);
        if (kCase.nKind != CCursor::ICON_NONE) {
            EXPECT_EQ(m_pCursor->GetIconId(), kCase.nIconId);
            // "14" was the first key on a box showing "1", so the count delivered is 4.
            EXPECT_EQ(m_pCursor->GetIconCount(), 4);
            EXPECT_EQ(m_pCursor->GetIconSlot(), &kSlot) << "value A: the owner's drag data";
        }
    }
    m_pCursor->ReleaseIcon();
}

TEST_F(SeparateTest, TheMouseDrivesTheArrowsAndTheButtons)
{
    cSeparate::NewInstance(kInventory, 0, 100, 300, 1, 30, nullptr, 8);
    // Copied out because the OK and Cancel clicks delete the picker. The second picker opens at
    // the same point, so the copy holds for it too.
    const CsPoint kRoot = g_pSeparate->GetRootClient();
    const auto Click = [&](int x, int y) {
        return test::ClickFrames(*m_pCursor, {kRoot.x + x, kRoot.y + y}, [] {
            const int nResult = cSeparate::UpdateInstanceMouse(kInventory, 0);
            // The mouse pass may have just deleted the picker, and Frame would then dereference
            // null.
            if (g_pSeparate != nullptr)
                Frame();
            return nResult;
        });
    };
    Click(115, 20);  // plus
    Click(115, 20);
    EXPECT_EQ(g_pSeparate->GetCount(), 3);
    EXPECT_EQ(BoxText(), L"3");
    Click(8, 20);  // minus
    EXPECT_EQ(g_pSeparate->GetCount(), 2);
    EXPECT_NE(Click(30, 50), 0) << "OK";
    EXPECT_EQ(g_pSeparate, nullptr);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_INVENTORY);
    // Two plus clicks and one minus take the count 1, 2, 3, 2, and OK hands over that last value.
    EXPECT_EQ(m_pCursor->GetIconCount(), 2);
    m_pCursor->ReleaseIcon();

    cSeparate::NewInstance(kInventory, 0, 100, 300, 1, 30, nullptr, 8);
    Click(80, 50);  // Cancel
    EXPECT_EQ(g_pSeparate, nullptr);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
}

// An owner that records what the picker asks of it.
class RecordingOwner final : public cSeparate::cOwner
{
public:
    bool Confirm(cSeparate& kPicker) override
    {
        kCalls.push_back("confirm " + std::to_string(kPicker.GetCount()) + " card " +
                         std::to_string(kPicker.GetValueB()));
        // Returns without calling Close, which is why the picker is still showing after Confirm.
        return true;
    }
    void BeforeClose(cSeparate&) override { kCalls.push_back("before close"); }
    std::vector<std::string> kCalls;
};

TEST_F(SeparateTest, AnOwnerCanRegisterItsConfirmationAndWhatPrecedesClosing)
{
    RecordingOwner kOwner;
    std::vector<std::string>& kCalls = kOwner.kCalls;
    cSeparate::RegisterOwner(WT_EVENT_TAVRIK, &kOwner);

    cSeparate::NewInstance(WT_EVENT_TAVRIK, 0, 10, 10, 1, 5, nullptr, 2);
    Typed(L"13");
    g_pSeparate->Confirm();
    EXPECT_TRUE(g_pSeparate->IsShowWindow()) << "the owner decides whether it closes";
    // Closing calls the owner's BeforeClose, which adds the second entry to kCalls.
    g_pSeparate->Close(true);
    EXPECT_FALSE(g_pSeparate->IsShowWindow());
    EXPECT_EQ(kCalls, (std::vector<std::string>{"confirm 3 card 2", "before close"}));

    // The registration is by owner type and outlasts a picker, while kOwner is local to this test,
    // so it is withdrawn before kOwner goes away.
    cSeparate::RegisterOwner(WT_EVENT_TAVRIK, nullptr);
    cSeparate::NewInstance(WT_EVENT_TAVRIK, 0, 10, 10, 1, 5, nullptr, 2);
    g_pSeparate->Confirm();
    EXPECT_FALSE(g_pSeparate->IsShowWindow()) << "unregistered: the default closes it";
    // Still the two earlier entries: neither the confirmation nor the closing of the second picker
    // reached the old owner.
    EXPECT_EQ(kCalls.size(), 2u);
}

// The window manager's keys and teardown reach the picker through the dialog table.
class SeparateManagerTest : public SeparateTest
{
protected:
    void SetUp() override
    {
        SeparateTest::SetUp();
        m_pManager = std::make_unique<test::DialogManager>();
    }
    void TearDown() override
    {
        // The manager is torn down ahead of the base fixture, whose DeleteInstance then copes with
        // a picker that may already be gone.
        m_pManager.reset();
        SeparateTest::TearDown();
    }

    std::unique_ptr<test::DialogManager> m_pManager;
};

TEST_F(SeparateManagerTest, EnterConfirmsAndEscCloses)
{
    cSeparate::NewInstance(kInventory, 0, 100, 300, 1, 30, nullptr, 5);
    EXPECT_TRUE(cGameInterface::IsModalOpen());
    EXPECT_TRUE(g_pGameIF->OnEnter());
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_INVENTORY) << "Enter confirmed";
    EXPECT_FALSE(cGameInterface::IsModalOpen());
    m_pCursor->ReleaseIcon();

    cSeparate::NewInstance(kInventory, 0, 100, 300, 1, 30, nullptr, 5);
    EXPECT_TRUE(g_pGameIF->OnEscape());
    // Esc hides the picker and keeps the object, unlike the manager's teardown, which leaves
    // g_pSeparate null.
    ASSERT_NE(g_pSeparate, nullptr);
    EXPECT_FALSE(g_pSeparate->IsShowWindow());
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE) << "Esc delivers nothing";
}

// The least a window needs to be opened as the inventory, so the picker has a real owner window
// whose enabled state can be checked.
class InventoryStub : public cBaseWindow
{
public:
    int GetWindowType() const override { return kInventory; }
    void Destroy() override {}
    void Create(int) override { BeginCreate(); }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
};

TEST_F(SeparateManagerTest, TheOwnerStaysEnabledAndAnotherOwnerReplacesThePicker)
{
    // The creator table is shared beyond this test, so the previous entry is kept and put back at
    // the end.
    const UI::WindowCreator pfnSaved = UI::RegisterWindowCreator(kInventory, []() -> cBaseWindow* {
        return new InventoryStub;
    });
    cBaseWindow* pOwner = g_pGameIF->OpenWindow(kInventory);
    ASSERT_NE(pOwner, nullptr);
    cSeparate::NewInstance(kInventory, 0, 100, 300, 1, 30, nullptr, 5);
    EXPECT_TRUE(pOwner->IsEnableWindow()) << "the picker does not disable its owner";
    EXPECT_TRUE(cSeparate::IsInstanceOf(kInventory, 0));

    cSeparate::NewInstance(kWarehouse, 1, 100, 300, 1, 30, nullptr, 5);
    EXPECT_TRUE(cSeparate::IsInstanceOf(kWarehouse, 1)) << "a new picker replaces the inventory's";
    // Calls made for the replaced owner return false and leave the current picker alone; the
    // warehouse's own delete below still finds it.
    EXPECT_FALSE(cSeparate::UpdateInstance(kInventory, 0));
    EXPECT_FALSE(cSeparate::DeleteInstanceOf(kInventory, 0));
    EXPECT_TRUE(cSeparate::DeleteInstanceOf(kWarehouse, 1));
    UI::RegisterWindowCreator(kInventory, pfnSaved);
}

TEST_F(SeparateManagerTest, TheManagersTeardownDeletesIt)
{
    cSeparate::NewInstance(kInventory, 0, 100, 300, 1, 30, nullptr, 5);
    cGameInterface::DestroyGameIF();
    EXPECT_EQ(g_pSeparate, nullptr);
}

} // namespace
