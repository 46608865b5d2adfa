// The window service as the window manager answers it: windows by type through the live manager, the bag
// pages reopened as the bag hot key opens them, and nothing without a manager.

#include "GameInterfaceTestSupport.h"

#include "support/client/ProgramWindowService.h"
#include <gtest/gtest.h>

#include <utility>

namespace test {
namespace {

// Puts the window service on top of the base fixture's set-up. It is installed last and removed
// first, so the base fixture is still set up whenever the service comes or goes.
class WindowsGameInterfaceTest : public GameInterfaceTest
{
protected:
    void SetUp() override
    {
        GameInterfaceTest::SetUp();
        test::InstallWindowService();
    }
    void TearDown() override
    {
        test::RemoveWindowService();
        GameInterfaceTest::TearDown();
    }
};

TEST_F(WindowsGameInterfaceTest, WindowsOfATypeOpenShowAndCloseThroughTheManager)
{
    IWindows& kWindows = GetWindows();
    EXPECT_TRUE(IsWindowManagerCreated());
    EXPECT_FALSE(kWindows.IsShowWindow(12));
    kWindows.OpenWindow(12);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(12));
    EXPECT_TRUE(kWindows.IsShowWindow(12));
    kWindows.SetEnableWindow(12, false);
    EXPECT_FALSE(Stub(12)->IsEnableWindow());
    kWindows.SetEnableWindow(12, true);
    EXPECT_TRUE(Stub(12)->IsEnableWindow());
    kWindows.CloseWindow(12);
    EXPECT_FALSE(kWindows.IsShowWindow(12));

    // The value travels through the service and the manager to the window's Create, where the stub
    // stores it as m_nOpenValue.
    kWindows.OpenWindowValue(55, 7);
    ASSERT_NE(Stub(55), nullptr);
    EXPECT_EQ(Stub(55)->m_nOpenValue, 7);
    // The arguments are type, sub id and open value, in that order: the window is found under sub
    // id 3 and was opened with 9.
    kWindows.OpenWindowSub(95, 3, 9);
    ASSERT_NE(Stub(95, 3), nullptr);
    EXPECT_TRUE(Stub(95, 3)->IsShowWindow());
    EXPECT_EQ(Stub(95, 3)->m_nOpenValue, 9);
}

TEST_F(WindowsGameInterfaceTest, OnlyABagPageIsReopenedWithItsIndexAsOpenValue)
{
    IWindows& kWindows = GetWindows();
    // The one index serves twice, as the sub id that picks the page and as the value it is opened
    // with.
    kWindows.ReopenWindow(WT_INVENTORY, 2);
    ASSERT_NE(Stub(WT_INVENTORY, 2), nullptr);
    EXPECT_TRUE(Stub(WT_INVENTORY, 2)->IsShowWindow());
    EXPECT_EQ(Stub(WT_INVENTORY, 2)->m_nOpenValue, 2);
    kWindows.ReopenWindow(55, 1);
    EXPECT_EQ(Stub(55, 1), nullptr) << "no other type is reopened";
}

TEST_F(WindowsGameInterfaceTest, WithoutAManagerNothingIsShownAndNothingHappens)
{
    // Only the global pointer is cleared; the manager and its windows live on. The checks made
    // before it is put back are EXPECTs, which do not leave the test early with the pointer still
    // null.
    cGameInterface* pManager = std::exchange(g_pGameIF, nullptr);
    IWindows& kWindows = GetWindows();
    EXPECT_FALSE(IsWindowManagerCreated());
    EXPECT_FALSE(kWindows.IsShowWindow(1));
    kWindows.OpenWindow(12);
    kWindows.OpenWindowValue(55, 7);
    kWindows.OpenWindowSub(95, 3, 9);
    kWindows.ReopenWindow(WT_INVENTORY, 2);
    kWindows.SetEnableWindow(1, false);
    kWindows.CloseWindow(1);
    g_pGameIF = pManager;
    EXPECT_EQ(Stub(12), nullptr);
    EXPECT_EQ(Stub(55), nullptr);
    EXPECT_EQ(Stub(95, 3), nullptr);
    EXPECT_EQ(Stub(WT_INVENTORY, 2), nullptr);
    // The window of type 1 exists already, so the disabling and closing calls above would have
    // shown on it had they got through.
    EXPECT_TRUE(Stub(1)->IsEnableWindow());
    EXPECT_TRUE(Stub(1)->IsShowWindow());
}

TEST_F(WindowsGameInterfaceTest, RemovingPutsBackTheReplacedService)
{
    // The manager itself is untouched here, so the answer changes with the service alone. The
    // service is installed again because TearDown removes it once more.
    test::RemoveWindowService();
    EXPECT_FALSE(IsWindowManagerCreated()) << "the service's absent answer";
    test::InstallWindowService();
    EXPECT_TRUE(IsWindowManagerCreated());
}

} // namespace
} // namespace test
