// The system group's registration: the window manager's parts and dialog reach the group through the
// tables, for the manager's whole life.
#include "client/windows/system/SystemWindows.h"

#include "support/ui/UITestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/windows/system/cAlime.h"
#include "client/windows/system/cMoneyIF.h"

#include <gtest/gtest.h>

namespace {

class SystemWindowsTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Must come before the manager is created, because its parts are made from what is
        // registered by then.
        RegisterSystemWindows();
        m_pReplaced = UI::SetInterfaceHost(&m_kHooks);
    }
    void TearDown() override
    {
        // Runs while the hooks are still the host. The first test has already destroyed the
        // manager and the second does not create one, so this call also has to cope with there
        // being none.
        cGameInterface::DestroyGameIF();
        UI::SetInterfaceHost(m_pReplaced);
        UITest::TearDown();
    }

    cInterfaceDialogHooks m_kHooks;
    UI::IInterfaceHost* m_pReplaced = nullptr;
};

TEST_F(SystemWindowsTest, TheMoneySpritesAndTheAlarmsLiveWithTheWindowManager)
{
    // The group is already registered here, so this shows that registering alone makes neither
    // sprites nor alarms.
    EXPECT_EQ(cMoneyIF::GetSharedSprite(cMoneyIF::SPRITE_BOX), nullptr);
    EXPECT_EQ(g_pAlime, nullptr);
    cGameInterface::Create();
    for (int i = 0; i < cMoneyIF::SPRITE_COUNT; ++i)
        EXPECT_NE(cMoneyIF::GetSharedSprite(i), nullptr) << i;
    ASSERT_NE(g_pAlime, nullptr);
    EXPECT_NE(g_pAlime->GetFrame(), nullptr) << "made and initialised";
    cGameInterface::DestroyGameIF();
    EXPECT_EQ(cMoneyIF::GetSharedSprite(cMoneyIF::SPRITE_BOX), nullptr);
    EXPECT_EQ(g_pAlime, nullptr);
}

TEST_F(SystemWindowsTest, DialogsWithoutHandlersAreAbsent)
{
    EXPECT_FALSE(m_kHooks.DialogExists(UI::DIALOG_MONEY)) << "no money dialog open";
    EXPECT_FALSE(m_kHooks.DialogExists(UI::DIALOG_NAMING));
    // Ids on either side of the dialog range, -1 and the one after DIALOG_NAMING, must answer
    // false as well.
    EXPECT_FALSE(m_kHooks.DialogExists(-1));
    EXPECT_FALSE(m_kHooks.DialogExists(UI::DIALOG_NAMING + 1));
    m_kHooks.CloseDialog(UI::DIALOG_QUANTITY);  // nothing registered: nothing happens
    // These two calls return nothing to compare; the test only asks that they come back without
    // harm.
    m_kHooks.DeleteDialog(UI::DIALOG_NAMING + 5);
}

} // namespace
