/*
 * Checks the base control's geometry, its ownership of attached user data, and its name and
 * events. A control keeps a local design position and an absolute one computed from it, the screen
 * size and the parent. Several tests change one of these inputs and show that the absolute
 * position stays until a call recomputes it. Helper types count deletions and record what an event
 * handler was given.
 */
#include "support/ui/UITestSupport.h"

#include "client/ui/cWindow.h"

namespace test {
namespace {

using cWindowTest = UITest;

struct PlacementCase {
    const char* what;
    int screenWidth, screenHeight;
    int x, y;
    bool scale;
    bool withParent;  // a parent control at (100, 50)
    CsPoint expected;
};

TEST_F(cWindowTest, AbsolutePositionFollowsScaleAndParent)
{
    // Scaling multiplies by screen / 1024 and screen / 768, and the parent's position is added
    // afterwards, unscaled: 512 becomes 640, plus 100 is 740. Fractions are cut, so 1023 on an
    // 800-wide screen is 799.2 and gives 799, and -0.78 gives 0.
    const PlacementCase kCases[] = {
        {"design centre scaled on 1280x1024", 1280, 1024, 512, 384, true, false, {640, 512}},
        {"unscaled under a parent", 1280, 1024, 512, 384, false, true, {612, 434}},
        {"scaled under a parent", 1280, 1024, 512, 384, true, true, {740, 562}},
        {"x 1023 on a 1024-wide screen stays", 1024, 768, 1023, 0, true, false, {1023, 0}},
        {"x 1023 on an 800-wide screen", 800, 600, 1023, 0, true, false, {799, 0}},
        {"y 767 on a 600-high screen", 800, 600, 0, 767, true, false, {0, 599}},
        {"negative design position truncates toward zero", 800, 600, -1, -1, true, false, {0, 0}},
    };
    for (const PlacementCase& c : kCases) {
        // The screen is set before Init because Init computes the absolute position.
        SetScreen(c.screenWidth, c.screenHeight);
        cWindow kParent;
        // The parent is unscaled, so it stays at (100, 50) on each screen in the table.
        kParent.Init(nullptr, 100, 50, 10, 10, false);
        cWindow kControl;
        kControl.Init(c.withParent ? &kParent : nullptr, c.x, c.y, 20, 10, c.scale);
        EXPECT_EQ(kControl.GetClient(), c.expected) << c.what;
        EXPECT_EQ(kControl.GetLocalPos(), (CsPoint{c.x, c.y})) << c.what;
        EXPECT_EQ(kControl.GetSize(), (CsPoint{20, 10})) << c.what << ": sizes are never scaled";
    }
}

TEST_F(cWindowTest, ConstructionDefaults)
{
    cWindow kControl;
    EXPECT_EQ(kControl.GetType(), CT_WINDOW);
    EXPECT_TRUE(kControl.IsVisible());
    EXPECT_EQ(kControl.GetClickSound(), 23);
    EXPECT_EQ(kControl.GetUserData(), nullptr);
    EXPECT_STREQ(kControl.GetName(), "");
    EXPECT_EQ(kControl.GetClient(), (CsPoint{0, 0}));
}

TEST_F(cWindowTest, SizeAndMoveByLeaveTheAbsolutePositionUntilReset)
{
    cWindow kControl;
    kControl.Init(nullptr, 30, 40, 100, 50, false);
    // The size takes effect at once, unlike a move made with MoveBy.
    kControl.SetSize(300, 200);
    EXPECT_EQ(kControl.GetClient(), (CsPoint{30, 40})) << "SetSize does not move";
    EXPECT_EQ(kControl.GetSize(), (CsPoint{300, 200}));

    kControl.MoveBy(5, -10);
    EXPECT_EQ(kControl.GetLocalPos(), (CsPoint{35, 30}));
    EXPECT_EQ(kControl.GetClient(), (CsPoint{30, 40})) << "MoveBy shows only after ResetDevice";
    kControl.ResetDevice();
    EXPECT_EQ(kControl.GetClient(), (CsPoint{35, 30}));
}

TEST_F(cWindowTest, ControlFollowsItsParentOnlyWhenRecomputed)
{
    cWindow kParent;
    kParent.Init(nullptr, 100, 50, 10, 10, false);
    cWindow kControl;
    kControl.Init(&kParent, 10, 10, 5, 5, false);
    // SetPos updates the parent, but the child keeps 100 + 10 until it is reset itself.
    kParent.SetPos(200, 60);
    EXPECT_EQ(kControl.GetClient(), (CsPoint{110, 60})) << "the parent's position is read once";
    kControl.ResetDevice();
    EXPECT_EQ(kControl.GetClient(), (CsPoint{210, 70}));
    // Changing the parent recomputes immediately, with no reset needed.
    kControl.SetParent(nullptr);
    EXPECT_EQ(kControl.GetClient(), (CsPoint{10, 10}));
    // Sets the local position and recomputes in one call.
    kControl.SetPosReset(1024, 768);
    EXPECT_EQ(kControl.GetClient(), (CsPoint{1024, 768}));
}

TEST_F(cWindowTest, ScaledControlFollowsTheScreenAtReset)
{
    cWindow kControl;
    kControl.Init(nullptr, 512, 384, 10, 10, true);
    EXPECT_EQ(kControl.GetClient(), (CsPoint{512, 384}));
    // A new screen size does not reach existing controls by itself; the reset applies it.
    SetScreen(1280, 1024);
    kControl.ResetDevice();
    EXPECT_EQ(kControl.GetClient(), (CsPoint{640, 512}));
}

TEST_F(cWindowTest, InsideIncludesAllFourEdges)
{
    cWindow kControl;
    kControl.Init(nullptr, 10, 20, 100, 50, false);
    // The right edge is 10 + 100 = 110 and counts as inside, so a width of 100 accepts 101 x
    // values.
    EXPECT_EQ(kControl.GetRect(), (CsRect{10, 20, 110, 70}));
    EXPECT_TRUE(kControl.IsInside({10, 20}));
    EXPECT_TRUE(kControl.IsInside({110, 70})) << "right and bottom edges are inside";
    EXPECT_FALSE(kControl.IsInside({111, 70}));
    EXPECT_FALSE(kControl.IsInside({110, 71}));
    EXPECT_FALSE(kControl.IsInside({9, 20}));
    EXPECT_EQ(kControl.ScreenToLocal(15, 25), (CsPoint{5, 5}));
}

// Counts through a pointer because the record is gone when the test looks, so the counter must
// outlive the control that owns the record.
struct CountedData : CUSTOMDATA {
    explicit CountedData(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~CountedData() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

TEST_F(cWindowTest, UserDataIsOwned)
{
    int nDeleted = 0;
    {
        cWindow kControl;
        kControl.SetUserData(new CountedData(&nDeleted));
        kControl.SetUserData(new CountedData(&nDeleted));
        EXPECT_EQ(nDeleted, 1) << "attaching twice deletes the first record";
        // Deleting the old record before comparing would leave the control holding freed memory
        // here.
        kControl.SetUserData(kControl.GetUserData());
        EXPECT_EQ(nDeleted, 1) << "attaching the held record again keeps it";
    }
    EXPECT_EQ(nDeleted, 2) << "the destructor deletes the attached record";

    cWindow kControl;
    kControl.SetUserData(new CountedData(&nDeleted));
    kControl.SetUserData(nullptr);
    EXPECT_EQ(nDeleted, 3) << "null detaches and deletes";
}

struct EventOwner {
    void OnClick(UI::UIEventMng* pSender, void* pArgument)
    {
        sender = pSender;
        argument = pArgument;
        ++calls;
    }
    UI::UIEventMng* sender = nullptr;
    void* argument = nullptr;
    int calls = 0;
};

TEST_F(cWindowTest, NameAndEvents)
{
    cWindow kControl;
    kControl.SetName("OkButton");
    EXPECT_STREQ(kControl.GetName(), "OkButton");

    EventOwner kOwner;
    int nPayload = 7;
    // Firing an event that has no handler does nothing.
    kControl.FireUIEvent(0, &nPayload);
    EXPECT_EQ(kOwner.calls, 0);
    kControl.AddEvent(0, &kOwner, &EventOwner::OnClick);
    kControl.FireUIEvent(0, &nPayload);
    EXPECT_EQ(kOwner.calls, 1);
    EXPECT_EQ(kOwner.sender, &kControl);
    // The handler receives the same address that was fired, not a copy of the payload.
    EXPECT_EQ(kOwner.argument, &nPayload);
}

} // namespace
} // namespace test
