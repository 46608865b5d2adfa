// The world library's hooks as the application answers them: through the world marks while they exist.
#include "client/app/AppWorldHooks.h"
#include "client/app/cWorldMarks.h"
#include "client/object/CsC_AvObject.h"
#include "client/world/WorldHooks.h"

#include <gtest/gtest.h>

namespace {

// The marks exist from the start but are not reachable until a test sets g_pWorldMarks, so a test
// can choose between hooks with marks and hooks without them.
class AppWorldHooksTest : public testing::Test
{
protected:
    void SetUp() override { InstallWorldHooks(); }
    void TearDown() override
    {
        RemoveWorldHooks();
        // m_kMarks dies with the fixture, so the global must not keep pointing at it.
        g_pWorldMarks = nullptr;
    }
    cWorldMarks m_kMarks;
};

TEST_F(AppWorldHooksTest, MonsterGatesAndDeadMonstersGoToTheWorldMarks)
{
    CsC_AvObject kMonster;
    GetWorldHooks().AddMonsterGate(NiPoint3(1.0f, 2.0f, 3.0f), 2.5f, &kMonster);
    GetWorldHooks().AddDeadMonster(&kMonster);
    // Calls made without marks are dropped, not queued: after the marks are set and the calls
    // repeated, each count is 1 and not 2.
    EXPECT_EQ(m_kMarks.GetGateEffectCount(), 0u) << "no marks installed yet";
    g_pWorldMarks = &m_kMarks;
    GetWorldHooks().AddMonsterGate(NiPoint3(1.0f, 2.0f, 3.0f), 2.5f, &kMonster);
    GetWorldHooks().AddDeadMonster(&kMonster);
    EXPECT_EQ(m_kMarks.GetGateEffectCount(), 1u);
    EXPECT_EQ(m_kMarks.GetDeadMonsterCount(), 1u);
}

TEST_F(AppWorldHooksTest, TheMovePointIsShownAndHiddenByTheWorldMarks)
{
    g_pWorldMarks = &m_kMarks;
    GetWorldHooks().ShowMovePoint(NiPoint3(10.0f, 20.0f, 30.0f));
    EXPECT_TRUE(m_kMarks.IsMovePointShown());
    EXPECT_EQ(m_kMarks.GetMovePoint(), NiPoint3(10.0f, 20.0f, 30.0f));
    // Hiding needs no position; only the shown state is checked afterwards.
    GetWorldHooks().HideMovePoint();
    EXPECT_FALSE(m_kMarks.IsMovePointShown());
}

// There is nothing to compare here: the test passes when both calls return.
TEST_F(AppWorldHooksTest, ThePartnerWindowsNeedAWindowManager)
{
    // Without a window manager the window calls do nothing.
    GetWorldHooks().CloseTargetWindow();
    GetWorldHooks().ClosePartnerStatus();
}

} // namespace
