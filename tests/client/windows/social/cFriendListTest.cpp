// The friend window: its rows and count under the offline filter, the tabs, the memo notifications, the
// pop-up menus of the rows, the mouse order and closing.
#include "FriendListTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/GameProtocol.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cListBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/ui/cText.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/social/cFriendList.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/windows/CursorClick.h"
#include "support/windows/TestGameWindow.h"

#include <cmath>
#include <ostream>

#include <string>
#include <vector>

namespace test {
namespace {

// One list row as drawn: the name with its colour and the memo with its place.
struct Row
{
    std::wstring strName;
    float r, g, b;
    std::wstring strMemo;
    // The memo element's horizontal offset within its line, not a screen position.
    int nMemoX;
    // The position in the model's whole list, which differs from the row number while the filter
    // hides entries; -1 when the item carries no index info.
    int nEntry;

    // Colours are compared within 1e-4 because they are floats that passed through the window's
    // text info; everything else must match exactly.
    bool operator==(const Row& k) const
    {
        return strName == k.strName && std::abs(r - k.r) < 1e-4f && std::abs(g - k.g) < 1e-4f &&
               std::abs(b - k.b) < 1e-4f && strMemo == k.strMemo && nMemoX == k.nMemoX && nEntry == k.nEntry;
    }
};

// GoogleTest prints rows through this operator when a comparison fails. The names are narrowed
// character by character, which suits the ASCII names used here.
std::ostream& operator<<(std::ostream& os, const Row& k)
{
    return os << std::string(k.strName.begin(), k.strName.end()) << " (" << k.r << ", " << k.g << ", " << k.b
              << ") memo at " << k.nMemoX << " entry " << k.nEntry;
}

// Opens the window over four friends and two blocked names, and gives the tests helpers that read
// the drawn rows back and drive the mouse. The helpers look the window up at each call, so they
// follow it through closing and reopening.
class FriendWindowTest : public FriendListTest
{
protected:
    void SetUp() override
    {
        FriendListTest::SetUp();
        if (HasFatalFailure())
            return;
        // The number is the friend's status: 1 passes the online filter, while 0 and 2 are hidden
        // by it. Ann and Dan are therefore rows 0 and 1 but entries 0 and 3.
        GiveFriends({{1, L"Ann"}, {0, L"Bob"}, {2, L"Cid"}, {1, L"Dan"}});
        GiveBlocked({L"Pest", L"Troll"});
        ToggleWindow(0);
        // The helpers dereference the window without a check, so a test must not go on without it.
        ASSERT_NE(Window(), nullptr);
    }

    // Rebuilds the rows from the list box's own items rather than from the model, so a list that
    // was not redrawn shows up as old rows. Each line must hold the name as element 0 and the memo
    // as element 1, since the static casts do not check the element's type.
    static std::vector<Row> Rows()
    {
        std::vector<Row> kRows;
        for (cListBoxItem* pItem : Window()->GetList()->GetItems()) {
            const cString* pLine = pItem->GetItem();
            const auto* pName = static_cast<const cString::sTEXT*>(pLine->GetElement(0));
            const auto* pMemo = static_cast<const cString::sTEXT*>(pLine->GetElement(1));
            const cText::sTEXTINFO kName = pName->m_kText.GetTextInfo();
            // The colour is taken from the name alone; the memo's colour is not compared.
            const auto* pInfo = dynamic_cast<const cFriendList::sListBoxIndexInfo*>(pItem->GetUserData());
            kRows.push_back({kName.szText, kName.fRed, kName.fGreen, kName.fBlue,
                             pMemo->m_kText.GetTextInfo().szText, pMemo->m_nOffsetX,
                             pInfo != nullptr ? pInfo->nEntryIndex : -1});
        }
        return kRows;
    }
    static std::wstring CountText() { return Window()->GetCountText()->GetTextInfo().szText; }
    // The point of a list row (the list's own rows, from the top).
    static CsPoint RowPoint(int nRow)
    {
        const CsPoint kRoot = Window()->GetRootClient();
        // Rows are one pixel further apart than their height, and the extra 7 moves the point down
        // from the row's top edge. Row 1, for example, gives kListY + kRowHeight + 8.
        return {kRoot.x + cFriendList::kListX + 60,
                kRoot.y + cFriendList::kListY + nRow * (cFriendList::kRowHeight + 1) + 7};
    }
    // A right-click on a row (press and release there) through the window's mouse pass.
    void RightClick(CsPoint kPoint)
    {
        // The cursor first rests on the point without a button, then goes down, then up. Each
        // state needs its own mouse pass, because a state that is overwritten before a pass is
        // never seen by the window.
        Mouse(kPoint, CCursor::NONE);
        Window()->Update_ForMouse();
        Mouse(kPoint, CCursor::SECONDARY_DOWN);
        Window()->Update_ForMouse();
        Mouse(kPoint, CCursor::SECONDARY_UP);
        Window()->Update_ForMouse();
    }
    void LeftClick(CsPoint kPoint)
    {
        ClickFrames(*m_pCursor, kPoint, [] { return Window()->Update_ForMouse(); });
    }
};

// All three channels of an online friend's name, and the red channel of a blocked one.
constexpr float kGrey = 0.98f;

CsPoint Plus(CsPoint kPoint, int dx, int dy)
{
    return {kPoint.x + dx, kPoint.y + dy};
}

TEST_F(FriendWindowTest, ItOpensCentredOnTheFriendTabListingOnlineFriends)
{
    EXPECT_EQ(Window()->GetRootClient(), (CsPoint{1024 / 2 - 206, 768 / 2 - 141}));
    EXPECT_EQ(Window()->GetWindowName(), "FriendList");
    EXPECT_EQ(Window()->GetCurrentTab(), cFriendList::TAB_FRIENDS);
    EXPECT_FALSE(Window()->GetOfflineBox()->IsCheck());
    // Bob and Cid are filtered out, yet Dan keeps entry 3: the index is not renumbered to match
    // the rows.
    EXPECT_EQ(Rows(), (std::vector<Row>{{L"Ann", kGrey, kGrey, kGrey, L"memo of Ann", 103, 0},
                                        {L"Dan", kGrey, kGrey, kGrey, L"memo of Dan", 103, 3}}));
    EXPECT_EQ(CountText(), L"2 / 100") << "the rows shown over 100";
}

TEST_F(FriendWindowTest, TheOfflineBoxListsEveryFriendInItsStatusColour)
{
    // The point lies 8 pixels in from the box's corner, so the click goes through the real mouse
    // path instead of setting the check directly.
    LeftClick(Plus(Window()->GetOfflineBox()->GetClient(), 8, 8));
    EXPECT_TRUE(Window()->GetOfflineBox()->IsCheck());
    EXPECT_TRUE(m_pModel->GetShowOffline()) << "the box's state is the model's";
    EXPECT_EQ(Rows(), (std::vector<Row>{{L"Ann", kGrey, kGrey, kGrey, L"memo of Ann", 103, 0},
                                        {L"Bob", 0.502f, 0.502f, 0.502f, L"memo of Bob", 103, 1},
                                        {L"Cid", 1.0f, 0.2f, 0.2f, L"memo of Cid", 103, 2},
                                        {L"Dan", kGrey, kGrey, kGrey, L"memo of Dan", 103, 3}}));
    EXPECT_EQ(CountText(), L"4 / 100");

    // The first toggle closes the window and the second opens it again, so the check seen
    // afterwards has to come from the model.
    ToggleWindow(1);
    ToggleWindow(1);
    EXPECT_TRUE(Window()->GetOfflineBox()->IsCheck()) << "a reopened window keeps the model's choice";
    EXPECT_EQ(CountText(), L"4 / 100");
}

TEST_F(FriendWindowTest, TheBlockTabListsBlockedNamesInRed)
{
    // The tab is set without a click; the Update that follows lets the window take up the change
    // before the rows are read.
    Window()->GetTabs()->SetCheckIndex(cFriendList::TAB_BLOCKED, false);
    Window()->Update(nullptr);
    EXPECT_EQ(Rows(), (std::vector<Row>{{L"Pest", kGrey, 0.1f, 0.1f, L"memo of Pest", 103, 0},
                                        {L"Troll", kGrey, 0.1f, 0.1f, L"memo of Troll", 103, 1}}));
    EXPECT_EQ(CountText(), L"2 / 100");
}

TEST_F(FriendWindowTest, ATabClickSelectsThatTabAndRebuildsTheList)
{
    const CsPoint kRoot = Window()->GetRootClient();
    // The tabs sit above the frame, so their y is negative relative to the root: -23 + 12 is 11
    // pixels above it.
    LeftClick(Plus(kRoot, 87 + 30, -23 + 12));
    EXPECT_EQ(Window()->GetCurrentTab(), cFriendList::TAB_BLOCKED);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0].strName, L"Pest");
    LeftClick(Plus(kRoot, 19 + 30, -23 + 12));
    EXPECT_EQ(Window()->GetCurrentTab(), cFriendList::TAB_FRIENDS);
    EXPECT_EQ(Rows()[0].strName, L"Ann");
}

TEST_F(FriendWindowTest, MemoAndStatusChangesRedrawOnlyTheTabShowingThatList)
{
    // The selection is a position in whichever list the memo names. Flag 0 means the block list,
    // where position 1 is Troll; in the friend list the same position would be Bob.
    m_pModel->SetSelected(1);
    cCreateName::sMEMO kMemo{0, L"changed"};
    Fire(cFriendListContents::EVENT_MEMO, &kMemo);
    m_kNet.ExpectNext(protocol::TypeFriend2405, Wire(L"Troll", L"changed"));
    EXPECT_EQ(Rows()[1].strName, L"Dan") << "the friend tab shows nothing of it";
    EXPECT_EQ(Rows()[1].strMemo, L"memo of Dan");

    // Entry 3 is Dan, drawn in row 1; flag 1 sends this memo to the friend list.
    m_pModel->SetSelected(3);
    cCreateName::sMEMO kFriendMemo{1, L"best"};
    Fire(cFriendListContents::EVENT_MEMO, &kFriendMemo);
    EXPECT_EQ(Rows()[1].strMemo, L"best") << "the friend's row is redrawn in place";
    EXPECT_EQ(Rows().size(), 2u);

    Window()->GetTabs()->SetCheckIndex(cFriendList::TAB_BLOCKED, false);
    Window()->Update(nullptr);
    EXPECT_EQ(Rows()[1].strMemo, L"changed") << "the block tab shows it once chosen";

    Window()->GetTabs()->SetCheckIndex(cFriendList::TAB_FRIENDS, false);
    Window()->Update(nullptr);
    // Bob is entry 1, so he has to appear between Ann (0) and Dan (3) and not at the end.
    net::sFRIEND_ONLINE kOnline{1, L"Bob"};
    Fire(cFriendListContents::EVENT_STATUS, &kOnline);
    EXPECT_EQ(Rows().size(), 3u) << "a friend coming online joins the filtered list in order";
    EXPECT_EQ(Rows()[1].strName, L"Bob");
    EXPECT_EQ(CountText(), L"3 / 100");
    // Ann drops out, which leaves Bob and Dan.
    net::sFRIEND_ONLINE kGone{0, L"Ann"};
    Fire(cFriendListContents::EVENT_STATUS, &kGone);
    EXPECT_EQ(Rows().size(), 2u) << "and one going offline leaves it";
    EXPECT_EQ(CountText(), L"2 / 100");
}

TEST_F(FriendWindowTest, ARightClickedRowOpensItsListsMenuWithTheEntrysPosition)
{
    LeftClick(RowPoint(1));
    RightClick(RowPoint(1));
    ASSERT_TRUE(m_pPopUp->IsShown());
    EXPECT_EQ(m_pPopUp->GetKind(), cPopUpWindow::KIND_FRIEND);
    EXPECT_EQ(m_pModel->GetSelected(), 3) << "Dan's place in the friend list, not his row";
    // The menu opens 15 pixels to the right of the click, at the same height.
    EXPECT_EQ(m_pPopUp->GetAnchor(), Plus(RowPoint(1), 15, 0));
    EXPECT_EQ(m_pPopUp->GetMinWidth(), 130);

    // Closed before the second round, so that the menu found shown below can only come from the
    // new right-click.
    m_pPopUp->Close();
    Window()->GetTabs()->SetCheckIndex(cFriendList::TAB_BLOCKED, false);
    Window()->Update(nullptr);
    LeftClick(RowPoint(1));
    RightClick(RowPoint(1));
    ASSERT_TRUE(m_pPopUp->IsShown());
    EXPECT_EQ(m_pPopUp->GetKind(), cPopUpWindow::KIND_BLOCK);
    // The block list has no hidden entries here, so row and entry are both 1.
    EXPECT_EQ(m_pModel->GetSelected(), 1);
}

TEST_F(FriendWindowTest, TheBlockMenusDeleteAsksForTheChosenEntryAndItsAnswerSendsIt)
{
    Window()->GetTabs()->SetCheckIndex(cFriendList::TAB_BLOCKED, false);
    Window()->Update(nullptr);
    LeftClick(RowPoint(1));
    RightClick(RowPoint(1));
    ASSERT_EQ(m_pPopUp->GetKind(), cPopUpWindow::KIND_BLOCK);
    // Drawn once before its position and lines are read for the click.
    m_pPopUp->Render();
    // The menu's first item, "목록 삭제", below its title and divider.
    const CsPoint kDrawn = m_pPopUp->GetDrawnPos();
    int y = kDrawn.y + 7;
    for (const cString* pLine : m_pPopUp->GetLines().GetList()) {
        // The walk stops at the first line whose first tag is 0, the menu item. The title and
        // divider carry other tags and only add their height plus LINE_GAP to y.
        if (pLine->m_anTag[0] == 0)
            break;
        y += pLine->GetMaxSize().y + cPopUpWindow::LINE_GAP;
    }
    // Two pixels below the item's top is inside it; the press alone triggers the item, with no
    // release.
    Mouse({kDrawn.x + 20, y + 2}, CCursor::PRIMARY_DOWN);
    m_pPopUp->Update_ForMouse();
    EXPECT_EQ(Printed(), std::vector<int>{30046}) << "the block list's delete question";
    EXPECT_EQ(m_pPrinted->kBoxValues, std::vector<int32_t>{1}) << "the entry the model has selected";

    // Plays the message box's confirmation: flag 0 for the block list, and the very value the box
    // was given, so the entry is carried from question to answer as in real use.
    MessageBoxActions::sFLAG_VALUE kConfirmed{0, m_pPrinted->kBoxValues.at(0)};
    Fire(cFriendListContents::EVENT_DELETE, &kConfirmed);
    m_kNet.ExpectNext(protocol::TypeFriend2402, Wire(L"Troll"));
    // Troll was entry 1, so Pest is the one left.
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].strName, L"Pest");
}

TEST_F(FriendWindowTest, ClosingHidesTheListMenusAndResetsTheWindow)
{
    LeftClick(RowPoint(0));
    RightClick(RowPoint(0));
    ASSERT_TRUE(m_pPopUp->IsShown());
    LeftClick(Plus(Window()->GetCloseButton()->GetClient(), 8, 8));
    EXPECT_FALSE(Shown(cFriendList::kWindowType));
    EXPECT_FALSE(m_pPopUp->IsShown());
    // The window object itself is still there after closing; only its controls are gone.
    EXPECT_EQ(Window()->GetList(), nullptr) << "the controls are rebuilt at the next opening";

    // A pop-up of a kind that does not belong to the friend window, shown before the window is
    // opened and closed once more.
    m_pPopUp->SetPopup(100, 100, 130, 0, cPopUpWindow::KIND_CHANNEL, 0, 0);
    ToggleWindow(0);
    Window()->CloseInternal();
    EXPECT_TRUE(m_pPopUp->IsShown()) << "another menu stays";
}

TEST_F(FriendWindowTest, AMemoDialogTakesTheMouseBeforeTheWindow)
{
    TestGameWindow kGameWindow; // the parent of the dialog's text field
    // The dialog is created directly, without going through the window's menu.
    cCreateName::NewInstance(cCreateName::PURPOSE_FRIEND_MEMO, 0, -1, -1);
    ASSERT_TRUE(cCreateName::IsInstanceOf(cCreateName::PURPOSE_FRIEND_MEMO, 0));
    const CsPoint kDialog = Plus(cCreateName::Global()->GetRootClient(), 20, 20);
    Mouse(kDialog, CCursor::NONE);
    // A non-zero result means the mouse was taken, here with the cursor resting inside the dialog.
    EXPECT_NE(Window()->Update_ForMouse(), 0);
    Window()->Update(nullptr);
    EXPECT_TRUE(cCreateName::IsInstanceOf(cCreateName::PURPOSE_FRIEND_MEMO, 0)) << "kept while shown";

    ToggleWindow(1);
    EXPECT_FALSE(cCreateName::IsInstanceOf(cCreateName::PURPOSE_FRIEND_MEMO, 0)) << "it goes with the window";
}

TEST_F(FriendWindowTest, AnAddGoesOutAndTheServersAnswerListsTheFriend)
{
    // A named string rather than a literal, because its data is passed on as a mutable pointer.
    std::wstring strName = L"Newfriend";
    m_pData->GetServerSync().AddWait(27, 0, strName.data());
    m_kNet.ExpectNext(protocol::TypeFriend2401, Wire(L"Newfriend"));
    m_kNet.Deliver(protocol::TypeFriend2401, PayloadBuilder().U8(1).Str(L"Newfriend"));
    // The server's answer clears the wait that AddWait registered under 27.
    EXPECT_EQ(Pending(27), 0);
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[2].strName, L"Newfriend");
    // The new friend is appended after entries 0 to 3, but is only the third row because Bob and
    // Cid stay hidden.
    EXPECT_EQ(Rows()[2].nEntry, 4);
    EXPECT_EQ(CountText(), L"3 / 100");
    EXPECT_EQ(Printed(), std::vector<int>{30037});
}

} // namespace
} // namespace test
