/*
 * Drives a CCursor with window messages and direct calls and checks its button state, shape, wheel
 * and held icon. A press sets a down state, EndFrame turns a primary or secondary press into held,
 * a release sets an up state and the next EndFrame clears it. Primary and secondary are roles that
 * the handedness setting gives to the left and right buttons. m_kInput holds the camera drag,
 * which a release ends, while m_kWorld supplies items and skills and records what the cursor asks
 * for. An icon is picked up with SetIcon before its sub info is set or it is drawn or dropped.
 */
#include "CursorTestSupport.h"

#include "support/client/FakePelkoTalk.h"

#include <windows.h>

namespace test {
namespace {

using State = CCursor::eBUTTON_STATE;

class CCursorTest : public CursorTest {
protected:
    // The message's position is always 0 here, so tests that depend on the position call SetPos
    // themselves.
    void Send(UINT uMessage, WPARAM wParam = 0) { m_pCursor->OnMessage(uMessage, wParam, 0); }
    // The state after a message, then after each of two frame ends.
    std::vector<int> Click(UINT uDown, UINT uUp)
    {
        // Four entries: after the press, the first frame end, the release and the second frame
        // end. A primary click gives 1, 3, 2, 0.
        std::vector<int> kStates;
        Send(uDown);
        kStates.push_back(m_pCursor->GetButtonState());
        m_pCursor->EndFrame();
        kStates.push_back(m_pCursor->GetButtonState());
        Send(uUp);
        kStates.push_back(m_pCursor->GetButtonState());
        m_pCursor->EndFrame();
        kStates.push_back(m_pCursor->GetButtonState());
        return kStates;
    }
};

TEST_F(CCursorTest, StartsEmptyAndIsTheGlobalCursor)
{
    EXPECT_EQ(g_pCursor, m_pCursor.get());
    EXPECT_EQ(m_pCursor->GetButtonState(), 0);
    // No shape has been chosen yet, although the system cursor counts as shown.
    EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_HIDDEN);
    EXPECT_TRUE(m_pCursor->IsSystemCursorShown());
    EXPECT_EQ(m_pCursor->GetIconKind(), 0);
    // Destroys the cursor before the fixture does, so nothing below may use m_pCursor.
    m_pCursor.reset();
    EXPECT_EQ(g_pCursor, nullptr) << "the destructor clears the global pointer";
}

TEST_F(CCursorTest, HandednessChoosesThePrimaryButton)
{
    // The roles swap with the handedness: the left button gives 1, 3, 2 when it is primary and 4,
    // 6, 5 when it is not. A double click counts as a press. The middle button's 7 falls back to 0
    // at the frame end instead of turning into held.
    const struct {
        bool bLeftPrimary;
        UINT uDown, uUp;
        std::vector<int> kStates;
    } kCases[] = {
        {true, WM_LBUTTONDOWN, WM_LBUTTONUP, {1, 3, 2, 0}},
        {true, WM_RBUTTONDOWN, WM_RBUTTONUP, {4, 6, 5, 0}},
        {false, WM_LBUTTONDOWN, WM_LBUTTONUP, {4, 6, 5, 0}},
        {false, WM_RBUTTONDOWN, WM_RBUTTONUP, {1, 3, 2, 0}},
        {true, WM_LBUTTONDBLCLK, WM_LBUTTONUP, {1, 3, 2, 0}},
        {true, WM_MBUTTONDOWN, WM_MBUTTONUP, {7, 0, 9, 0}},
    };
    for (const auto& c : kCases) {
        SetLeftPrimary(c.bLeftPrimary);
        EXPECT_EQ(Click(c.uDown, c.uUp), c.kStates) << "left primary " << c.bLeftPrimary << ", message " << c.uDown;
    }
}

TEST_F(CCursorTest, MovesWithAButtonHeldReportADown)
{
    // A move with a button held makes up for a press that was not seen: from 0, the key flag sets
    // the down state. A state that already belongs to the button is kept, so 3 does not fall back
    // to 1 and even the release state 2 stays. Without a button flag nothing changes, as 5 shows.
    const struct {
        bool bLeftPrimary;
        int nBefore;
        WPARAM wKeys;
        int nAfter;
    } kCases[] = {
        {true, 0, MK_LBUTTON, 1},   {true, 3, MK_LBUTTON, 3},  {true, 0, MK_RBUTTON, 4},
        {true, 6, MK_RBUTTON, 6},   {false, 0, MK_LBUTTON, 4}, {false, 0, MK_RBUTTON, 1},
        {true, 0, MK_MBUTTON, 7},   {true, 8, MK_MBUTTON, 8},  {true, 2, MK_LBUTTON | MK_SHIFT, 2},
        {true, 5, 0, 5},
    };
    for (const auto& c : kCases) {
        SetLeftPrimary(c.bLeftPrimary);
        m_pCursor->SetButtonState(c.nBefore);
        Send(WM_MOUSEMOVE, c.wKeys);
        EXPECT_EQ(m_pCursor->GetButtonState(), c.nAfter) << "from " << c.nBefore << " with keys " << c.wKeys;
    }
}

TEST_F(CCursorTest, EndFrameKeepsOnlyHeldButtons)
{
    // The index is the state before the frame end. Down states 1 and 4 become held, 3 and 6 stay,
    // and everything else ends at 0, including the three middle button states.
    const int kAfter[] = {0, 3, 0, 3, 6, 0, 6, 0, 0, 0};
    for (int nState = 0; nState <= 9; ++nState) {
        m_pCursor->SetButtonState(nState);
        m_pCursor->EndFrame();
        EXPECT_EQ(m_pCursor->GetButtonState(), kAfter[nState]) << "state " << nState;
    }
}

TEST_F(CCursorTest, EndFrameEndsACameraDragAndShowsTheCursor)
{
    m_pCursor->HideSystemCursor();
    m_kInput.SetRotating(true);
    m_pCursor->SetButtonState(State::SECONDARY_HELD);
    m_pCursor->EndFrame();
    EXPECT_TRUE(m_kInput.IsRotating()) << "a held button keeps the drag";
    // The drag ends inside SetButtonState, without another frame end. The release is swallowed and
    // 0 is stored, so that letting go of the camera does not click on a control.
    m_pCursor->SetButtonState(State::SECONDARY_UP);
    EXPECT_FALSE(m_kInput.IsRotating()) << "a release ends it";
    EXPECT_EQ(m_pCursor->GetButtonState(), 0) << "and no control sees that release";
    EXPECT_TRUE(m_pCursor->IsSystemCursorShown());
}

TEST_F(CCursorTest, SetButtonStateDuringADrag)
{
    // Down and held states are stored and keep the drag. The value 0 and the three release states
    // end it and are stored as 0.
    const struct {
        int nState;
        int nStored;
        bool bDragAfter;
    } kCases[] = {{1, 1, true}, {3, 3, true}, {4, 4, true}, {6, 6, true}, {0, 0, false}, {2, 0, false},
                  {5, 0, false}, {9, 0, false}};
    for (const auto& c : kCases) {
        // Set again for each case, because the cases that end the drag clear it.
        m_kInput.SetRotating(true);
        m_pCursor->SetButtonState(c.nState);
        EXPECT_EQ(m_pCursor->GetButtonState(), c.nStored) << "state " << c.nState;
        EXPECT_EQ(m_kInput.IsRotating(), c.bDragAfter) << "state " << c.nState;
    }
    m_kInput.SetRotating(false);
    m_pCursor->SetButtonState(2);
    EXPECT_EQ(m_pCursor->GetButtonState(), 2) << "without a drag any state is stored";
}

TEST_F(CCursorTest, ASecondaryCameraDragEndsUnseen)
{
    Send(WM_RBUTTONDOWN);
    m_kInput.SetRotating(true);  // the game input starts turning the camera and hides the cursor
    m_pCursor->HideSystemCursor();
    m_pCursor->EndFrame();
    EXPECT_EQ(m_pCursor->GetButtonState(), 6);
    Send(WM_RBUTTONUP);
    // A click without a drag would read 5 here. The zero means that no frame sees the secondary
    // release.
    EXPECT_EQ(m_pCursor->GetButtonState(), 0);
    EXPECT_TRUE(m_pCursor->IsSystemCursorShown());
    EXPECT_FALSE(m_kInput.IsRotating());
}

TEST_F(CCursorTest, ClickBoxEdges)
{
    // The click checks return the button state when the point is inside, here 1, and 10 when it is
    // outside. 10 lies beyond the states 0 to 9, so the two cannot be confused.
    m_pCursor->SetButtonState(State::PRIMARY_DOWN);
    CsRect kRect;
    // Position and size become edges: right is 10 + 30 = 40 and bottom is 20 + 40 = 60.
    kRect.SetPosSize(10, 20, 30, 40);
    EXPECT_EQ(kRect, (CsRect{10, 20, 40, 60}));
    // The two overloads treat the far edges differently. The one with four numbers counts x = 40
    // and y = 60 as inside, while the rectangle leaves them out. At (40, 30) they give 1 and 10;
    // at (41, 30) both give 10.
    const struct {
        int x, y;
        int nBox, nRect;
    } kCases[] = {
        {10, 20, 1, 1},   {25, 30, 1, 1},  {40, 30, 1, 10}, {25, 60, 1, 10}, {40, 60, 1, 10},
        {9, 30, 10, 10},  {41, 30, 10, 10}, {25, 19, 10, 10}, {25, 61, 10, 10},
    };
    for (const auto& c : kCases) {
        m_pCursor->SetPos({c.x, c.y});
        EXPECT_EQ(m_pCursor->CheckClickBox(10, 20, 30, 40), c.nBox) << c.x << "," << c.y;
        EXPECT_EQ(m_pCursor->CheckClickBox(kRect), c.nRect) << c.x << "," << c.y;
        // PtInRect follows the rectangle overload, far edges excluded.
        EXPECT_EQ(kRect.PtInRect(c.x, c.y), c.nRect != 10);
    }
}

TEST_F(CCursorTest, WheelAndFocus)
{
    // The turn is stored as it comes in the high word, not divided into notches.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 240));
    EXPECT_EQ(m_pCursor->GetWheel(), 240);
    // As a WORD, -120 is 65416, so it has to be read back as a signed value. It also replaces the
    // earlier 240 instead of adding to it, and the key flag in the low word does not matter.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-120)));
    EXPECT_EQ(m_pCursor->GetWheel(), -120);
    m_pCursor->ClearWheel();
    EXPECT_EQ(m_pCursor->GetWheel(), 0);
    // A modifier is set first, since otherwise the zero after the focus message would prove
    // nothing.
    m_kInput.OnMessage(cGameInput::sKEY_MESSAGE{nullptr, WM_KEYDOWN, VK_LSHIFT, 0x2A0001, 0, {}});
    ASSERT_TRUE(m_kInput.IsShiftDown());
    Send(WM_SETFOCUS);
    EXPECT_EQ(m_kInput.GetModifier(), 0u) << "the focus clears the game input's modifier";
    Send(WM_MBUTTONDBLCLK);
    // A middle double click is not taken as a press, unlike a left one.
    EXPECT_EQ(m_pCursor->GetButtonState(), 0);
}

TEST_F(CCursorTest, SetIconStoresTheContainerOffset)
{
    // Some kinds shift the slot number into a range of their own: kind 2 adds 2000, kind 3 adds
    // 9000, kind 4 adds 1000 and kind 5 adds 4000. An id of 5000 under kind 4 is stored unchanged;
    // the other kinds listed store the id as given.
    const struct {
        int nKind, nId, nStored;
    } kCases[] = {{1, 3, 3},    {2, 3, 2003}, {3, 3, 9003}, {4, 3, 1003}, {4, 5000, 5000},
                  {5, 3, 4003}, {6, 3, 3},    {8, 3, 3},    {10, 1, 1}};
    for (const auto& c : kCases) {
        m_pCursor->SetIcon(c.nKind, c.nId, 5, nullptr);
        EXPECT_EQ(m_pCursor->GetIconKind(), c.nKind);
        EXPECT_EQ(m_pCursor->GetIconId(), c.nStored) << "kind " << c.nKind << " id " << c.nId;
        EXPECT_EQ(m_pCursor->GetIconCount(), 5);
        EXPECT_FALSE(m_pCursor->IsSystemCursorShown());
        EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_HIDDEN);
    }
}

TEST_F(CCursorTest, ASecondIconReleasesTheFirstSlot)
{
    // The cursor keeps a pointer to the slot and writes to it later, so the record has to live
    // until the icon is released or replaced.
    sSLOT_RECT kFirst;
    sSLOT_RECT kSecond;
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 1, 1, &kFirst);
    EXPECT_EQ(kFirst.nState, sSLOT_RECT::HELD);
    // A hover check must not overwrite HELD, or the slot would look free while its icon is on the
    // cursor.
    EXPECT_FALSE(kFirst.CheckMouseOver(kFirst.left, kFirst.top)) << "a held slot shows no hover";
    EXPECT_EQ(kFirst.nState, sSLOT_RECT::HELD);
    // Picking up a second icon first puts the earlier slot back to NORMAL; otherwise it would stay
    // marked as held with nothing left to free it.
    m_pCursor->SetIcon(CCursor::ICON_EQUIPMENT, 2, 1, &kSecond);
    EXPECT_EQ(kFirst.nState, sSLOT_RECT::NORMAL);
    EXPECT_EQ(kSecond.nState, sSLOT_RECT::HELD);
    EXPECT_EQ(m_pCursor->GetIconSlot(), &kSecond);
    m_pCursor->ReleaseIcon();
    EXPECT_EQ(kSecond.nState, sSLOT_RECT::NORMAL);
    // The pointer is dropped as well, so the cursor does not keep the address of a local record
    // after the test.
    EXPECT_EQ(m_pCursor->GetIconSlot(), nullptr);
    EXPECT_TRUE(m_pCursor->IsSystemCursorShown());
    EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_DEFAULT);
}

TEST_F(CCursorTest, SecondaryClickCancelsUnlessAMessageBoxIsOpen)
{
    EXPECT_FALSE(m_pCursor->CancelIconBySecondary()) << "nothing held";
    m_pCursor->SetIcon(CCursor::ICON_TAMER_SKILL, 2, 1, nullptr);
    // Starts from 0, so that the zeros below show that the secondary click was used up.
    m_pCursor->SetButtonState(State::NONE);
    m_kMessages.nMessageBoxes = 1;
    Send(WM_RBUTTONDOWN);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_TAMER_SKILL) << "a box is open: the icon stays";
    EXPECT_EQ(m_pCursor->GetButtonState(), 0) << "and the click is used up";
    m_kMessages.nMessageBoxes = 0;
    Send(WM_RBUTTONDOWN);
    EXPECT_EQ(m_pCursor->GetIconKind(), 0);
    EXPECT_EQ(m_pCursor->GetButtonState(), 0);
    // The same message as before, now with an empty cursor, goes through as an ordinary press.
    Send(WM_RBUTTONDOWN);
    EXPECT_EQ(m_pCursor->GetButtonState(), 4) << "with nothing held the click is a click";
}

TEST_F(CCursorTest, DropOutsideWindowsByKind)
{
    test::FakePelkoTalk kPartner;
    EXPECT_FALSE(m_pCursor->DropOutsideWindows()) << "nothing held, no press outside";
    // A drop needs both a press marked as outside the windows and a held icon. Either one alone
    // gives false.
    m_pCursor->MarkPressOutside();
    EXPECT_FALSE(m_pCursor->DropOutsideWindows()) << "nothing held: nothing to use the release for";
    // Releasing clears the mark even when nothing is held, so an old press cannot count for a
    // later icon.
    m_pCursor->ReleaseIcon();
    EXPECT_FALSE(m_pCursor->IsPressOutside());

    // A press over a window before the release: the icon stays.
    m_pCursor->SetIcon(CCursor::ICON_TAMER_SKILL, 1, 1, nullptr);
    EXPECT_FALSE(m_pCursor->DropOutsideWindows());
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_TAMER_SKILL);
    m_pCursor->MarkPressOutside();
    EXPECT_TRUE(m_pCursor->DropOutsideWindows());
    EXPECT_EQ(m_pCursor->GetIconKind(), 0);
    EXPECT_FALSE(m_pCursor->IsPressOutside());

    // The release counts as used, hence true, but nothing is dropped and the icon stays on the
    // cursor.
    for (int nKind : {CCursor::ICON_WAREHOUSE, CCursor::ICON_SHARED_WAREHOUSE}) {
        m_pCursor->SetIcon(nKind, 1, 1, nullptr);
        m_pCursor->MarkPressOutside();
        EXPECT_TRUE(m_pCursor->DropOutsideWindows());
        EXPECT_EQ(m_pCursor->GetIconKind(), nKind) << "warehouse icons stay held";
    }

    // Inventory: asks with the item's name; a grade of 2 lets the partner comment; stays held.
    m_kWorld.kSlotItems[{CCursor::ICON_INVENTORY, 4}] = FakeCursorHost::Slot(0x20000 | 5001);
    m_kWorld.kItems[5001] = {L"Potion", 2};
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 4, 3, nullptr);
    m_pCursor->MarkPressOutside();
    EXPECT_TRUE(m_pCursor->DropOutsideWindows());
    ASSERT_EQ(s_kPrinted.size(), 1u);
    EXPECT_EQ(s_kPrinted[0].first, 11011);
    EXPECT_EQ(s_kPrinted[0].second, L"Potion");
    // The question and the partner's comment use the same id, 11011.
    ASSERT_EQ(kPartner.TalkIDs(), std::vector<int32_t>{11011});
    EXPECT_FALSE(kPartner.kTalks[0].bContext);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_INVENTORY);
    // The drop above merely asked. This call carries it out: slot 4 with the count of 3 given to
    // SetIcon, and then the icon goes.
    m_pCursor->DiscardHeldItem();
    EXPECT_EQ(m_kWorld.kDropped, (std::vector<std::pair<int, int>>{{4, 3}}));
    EXPECT_EQ(m_pCursor->GetIconKind(), 0);

    // Equipment: the use check accepts, the move is asked for, the icon goes.
    m_kWorld.bUseAccepted = true;
    m_pCursor->SetIcon(CCursor::ICON_EQUIPMENT, 2, 1, nullptr);
    m_pCursor->MarkPressOutside();
    EXPECT_TRUE(m_pCursor->DropOutsideWindows());
    // Slot 2 of the equipment is stored as 1002, and that is the number both the use check and the
    // move receive.
    EXPECT_EQ(m_kWorld.kUsed, std::vector<int>{1002});
    EXPECT_EQ(m_kWorld.kMoved, std::vector<int>{1002});
    EXPECT_EQ(m_pCursor->GetIconKind(), 0);
    // Refused: no move, still released.
    m_kWorld.bUseAccepted = false;
    m_pCursor->SetIcon(CCursor::ICON_DEVICE, 1, 1, nullptr);
    m_pCursor->MarkPressOutside();
    EXPECT_TRUE(m_pCursor->DropOutsideWindows());
    // Still the one move from the equipment case, so the refusal added none.
    EXPECT_EQ(m_kWorld.kMoved.size(), 1u);
    EXPECT_EQ(m_pCursor->GetIconKind(), 0);
}

TEST_F(CCursorTest, RenderIconDrawsOrReleasesByKind)
{
    m_pCursor->SetPos({100, 50});
    // An inventory slot that became empty: released.
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 4, 1, nullptr);
    m_pCursor->RenderIcon();
    EXPECT_EQ(m_pCursor->GetIconKind(), 0);
    EXPECT_TRUE(m_kWorld.kDrawn.empty());

    // The key is the stored id, 3 + 1000, not the slot number given to SetIcon.
    m_kWorld.kSlotItems[{CCursor::ICON_EQUIPMENT, 1003}] = FakeCursorHost::Slot(777);
    m_pCursor->SetIcon(CCursor::ICON_EQUIPMENT, 3, 1, nullptr);
    m_pCursor->SetPos({100, 50});
    m_pCursor->RenderIcon();
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_EQUIPMENT);

    m_kWorld.kWarehouse[5] = FakeCursorHost::Slot(888);
    // Init also clears what is held, so it has to come before SetIcon.
    m_pCursor->Init(nullptr);  // makes the warehouse view
    m_pCursor->SetIcon(CCursor::ICON_WAREHOUSE, 5, 1, nullptr);
    m_pCursor->SetPos({100, 50});
    m_pCursor->RenderIcon();

    // A tamer skill that is gone: released; a partner skill that is there: drawn with its owner.
    m_pCursor->SetIcon(CCursor::ICON_TAMER_SKILL, 9, 1, nullptr);
    m_pCursor->RenderIcon();
    EXPECT_EQ(m_pCursor->GetIconKind(), 0);
    // The key is owner and skill: owner 2 comes from the sub info below, skill 1 from the icon's
    // id.
    m_kWorld.kSkills[{2, 1}] = true;
    m_pCursor->SetIcon(CCursor::ICON_PARTNER_SKILL, 1, 1, nullptr);
    m_pCursor->SetIconSubInfo(2, 0, 0);
    m_pCursor->SetPos({100, 50});
    m_pCursor->RenderIcon();
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_PARTNER_SKILL);

    // Quick slot: a missing skill draws nothing and keeps the icon; an item draws by table id.
    m_pCursor->SetIcon(CCursor::ICON_QUICK_SLOT, 0, 1, nullptr);
    // The second number tells a skill, 2, from an item, 1. Skill 42 does not exist, yet the icon
    // stays, unlike a missing tamer skill, which is released.
    m_pCursor->SetIconSubInfo(1, 2, 42);
    m_pCursor->RenderIcon();
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_QUICK_SLOT);
    m_pCursor->SetIconSubInfo(0, 1, 4242);
    m_pCursor->SetPos({100, 50});
    m_pCursor->RenderIcon();
    m_pCursor->SetIcon(CCursor::ICON_CENTER_BAR, 0, 1, nullptr);
    m_pCursor->SetIconSubInfo(0, 2, 4242);
    m_pCursor->RenderIcon();  // only items draw there
    m_pCursor->SetIcon(CCursor::ICON_PARTNER, 1, 1, nullptr);
    m_pCursor->SetIconSubInfo(31, 0, 0);
    m_pCursor->SetPos({100, 50});
    m_pCursor->RenderIcon();

    // Items draw through the icon renderer (its own tests); skills and pictures through the hooks.
    const std::vector<std::string> kExpected = {"skill 2 1 0 100 50", "picture 31 101 51"};
    EXPECT_EQ(m_kWorld.kDrawn, kExpected);
}

TEST_F(CCursorTest, HeldInventoryItemMatchesTheTableId)
{
    // The comparison uses the low part of the value, so 0x60000 | 5001 matches 5001.
    m_kWorld.kSlotItems[{CCursor::ICON_INVENTORY, 4}] = FakeCursorHost::Slot(0x60000 | 5001);
    m_kWorld.kItems[5001] = {L"Potion", 0};
    EXPECT_FALSE(m_pCursor->IsHeldInventoryItem(5001)) << "nothing held";
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 4, 1, nullptr);
    EXPECT_TRUE(m_pCursor->IsHeldInventoryItem(5001));
    EXPECT_FALSE(m_pCursor->IsHeldInventoryItem(5002));
    // Slot and icon are unchanged; without its table entry the item no longer matches.
    m_kWorld.kItems.clear();
    EXPECT_FALSE(m_pCursor->IsHeldInventoryItem(5001)) << "an item the table does not know";
    m_pCursor->SetIcon(CCursor::ICON_EQUIPMENT, 4, 1, nullptr);
    EXPECT_FALSE(m_pCursor->IsHeldInventoryItem(5001));
}

TEST_F(CCursorTest, ShapeByTarget)
{
    struct Object {
        UI::sCURSOR_TARGET kTarget;
    };
    // Kind 16 is decided by the NPC type: 1 gives shape 3, 2 gives 2, and 0 or 3 gives 4. Kind 14
    // depends on the flag bit of value 4: flags of 4 give shape 3, while 3 and 0xFFFFFFFB lack
    // that bit and give 0. Kind 13 ignores the bit.
    const struct {
        int nKind, nNpcType;
        uint32_t uFlags;
        int nShape;
    } kCases[] = {
        {10, 0, 0, 1}, {15, 0, 0, 5}, {17, 0, 0, 3}, {16, 1, 0, 3}, {16, 2, 0, 2}, {16, 3, 0, 4},
        {16, 0, 0, 4}, {14, 0, 4, 3}, {14, 0, 3, 0}, {14, 0, 0xFFFFFFFB, 0}, {13, 1, 4, 0},
    };
    m_pCursor->SetShape(CCursor::SHAPE_DEFAULT);
    for (const auto& c : kCases) {
        const Object kObject{{c.nKind, c.nNpcType, c.uFlags}};
        // The object's address is the key. If a later pass reuses the address, the assignment
        // replaces the old target.
        m_kWorld.kTargets[&kObject] = kObject.kTarget;
        m_pCursor->SetShapeByTarget(&kObject);
        EXPECT_EQ(m_pCursor->GetShape(), c.nShape) << "kind " << c.nKind << " NPC type " << c.nNpcType;
    }
    // Starts from another shape, so the default after a null target is a real change.
    m_pCursor->SetShape(CCursor::SHAPE_ATTACK);
    m_pCursor->SetShapeByTarget(nullptr);
    EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_DEFAULT);
}

TEST_F(CCursorTest, ShapesChangeOnlyWhileTheSystemCursorIsShown)
{
    m_pCursor->SetShape(CCursor::SHAPE_TALK);
    EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_TALK);
    m_pCursor->HideSystemCursor();
    EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_HIDDEN);
    m_pCursor->SetShape(CCursor::SHAPE_ATTACK);
    EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_HIDDEN) << "hidden: nothing changes";
    m_pCursor->ShowSystemCursor();
    // Showing the cursor again gives the default shape; the TALK shape from before the hiding is
    // not restored.
    EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_DEFAULT);
    m_pCursor->SetShape(CCursor::SHAPE_HAND);
    // Works with no icon held too, and still resets the shape.
    m_pCursor->ReleaseIconAndResetShape();
    EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_DEFAULT);
    // An index that is not a shape gives null, both for the gap at 6 and for a negative number.
    EXPECT_EQ(m_pCursor->GetShapeHandle(6), nullptr);
    EXPECT_EQ(m_pCursor->GetShapeHandle(-1), nullptr);
}

} // namespace
} // namespace test
