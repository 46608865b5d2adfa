// The world library's hooks as the application answers them: through the world marks while they exist.
#include "client/app/game/cWorldMarks.h"
#include "client/network/port/WindowTypes.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/formula/IGameFormulaPlayer.h"
#include "client/windows/hud/HudWindows.h"
#include "client/windows/hud/cJumpBuster.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/WorldFormulaPlayer.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "support/ui/PlainWindows.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

namespace {

// The engine while it lives: the windows come from its memory.
struct WindowEngine
{
    // The member initializer builds the holder before the constructor body passes it to
    // EngineStartup, and the holder is destroyed after the destructor body has shut the engine
    // down.
    NiAllocatorHolder kHolder{new NiStandardAllocator, true};
    WindowEngine() { EngineStartup(&kHolder); }
    ~WindowEngine() { EngineShutdown(); }
};

// The world host is installed for each test, but g_pWorldMarks is not pointed at m_kMarks. A test
// does that itself, so the time before the marks exist can be checked too.
class WorldHostAppTest : public testing::Test
{
protected:
    void SetUp() override { app_test::InstallWorldHost(); }
    void TearDown() override
    {
        app_test::RemoveWorldHost();
        // m_kMarks dies with the fixture, so the global is cleared whether or not the test set it.
        g_pWorldMarks = nullptr;
    }
    cWorldMarks m_kMarks;
};

// The same two calls are made without and with installed marks. The early ones are dropped and not
// kept for later, which is why the counts end at 1 and not at 2.
TEST_F(WorldHostAppTest, MonsterGatesAndDeadMonstersGoToTheWorldMarks)
{
    CsC_AvObject kMonster;
    GetWorldHost().AddMonsterGate(NiPoint3(1.0f, 2.0f, 3.0f), 2.5f, &kMonster);
    GetWorldHost().AddDeadMonster(&kMonster);
    EXPECT_EQ(m_kMarks.GetGateEffectCount(), 0u) << "no marks installed yet";
    g_pWorldMarks = &m_kMarks;
    GetWorldHost().AddMonsterGate(NiPoint3(1.0f, 2.0f, 3.0f), 2.5f, &kMonster);
    GetWorldHost().AddDeadMonster(&kMonster);
    EXPECT_EQ(m_kMarks.GetGateEffectCount(), 1u);
    EXPECT_EQ(m_kMarks.GetDeadMonsterCount(), 1u);
}

// Hiding is checked after showing, so the final state cannot simply be the one the marks started
// with.
TEST_F(WorldHostAppTest, TheMovePointIsShownAndHiddenByTheWorldMarks)
{
    g_pWorldMarks = &m_kMarks;
    GetWorldHost().ShowMovePoint(NiPoint3(10.0f, 20.0f, 30.0f));
    EXPECT_TRUE(m_kMarks.IsMovePointShown());
    EXPECT_EQ(m_kMarks.GetMovePoint(), NiPoint3(10.0f, 20.0f, 30.0f));
    GetWorldHost().HideMovePoint();
    EXPECT_FALSE(m_kMarks.IsMovePointShown());
}

// The installation also supplies the formulas' player. Removing it must put back one that knows no
// player data.
TEST_F(WorldHostAppTest, TheFormulasReadThePlayersDataFromTheWorldUntilShutDown)
{
    // A cast of the address gives null for another type, where a cast of the reference would
    // throw.
    EXPECT_NE(dynamic_cast<cWorldFormulaPlayer*>(&GetGameFormulaPlayer()), nullptr);
    const int32_t nSavedMode = g_nPlayMode;
    g_nPlayMode = 2;
    EXPECT_EQ(GetGameFormulaPlayer().GetPlayMode(), 2);
    // g_nPlayMode is still 2 here, so the 0 expected below shows that the global is no longer
    // read.
    app_test::RemoveWorldHost();
    EXPECT_EQ(dynamic_cast<cWorldFormulaPlayer*>(&GetGameFormulaPlayer()), nullptr);
    EXPECT_EQ(GetGameFormulaPlayer().GetPlayMode(), 0) << "no player after shut-down";
    g_nPlayMode = nSavedMode;
    app_test::InstallWorldHost(); // the fixture removes it again
}

// The partner's window calls close the target window and the partner status window through the window
// manager; without one they change nothing.
TEST_F(WorldHostAppTest, ThePartnerWindowsNeedAWindowManager)
{
    // Declared before the window manager in the inner block, so the windows return their memory
    // while the engine still runs.
    WindowEngine kEngine;
    constexpr int kTarget = WT_TARGET;
    constexpr int kPartnerStatus = WT_PARTNER_STATUS;
    {
        test::PlainWindowManager<kTarget, kPartnerStatus> kWindows;
        ASSERT_NE(kWindows.Manager().OpenWindow(kTarget, 0, 0, false), nullptr);
        ASSERT_NE(kWindows.Manager().OpenWindow(kPartnerStatus, 0, 0, false), nullptr);
        // Both windows are open at this point, which lets the next checks tell the two calls
        // apart.
        GetWorldHost().CloseTargetWindow();
        EXPECT_FALSE(kWindows.Manager().IsShowWindow(kTarget));
        EXPECT_TRUE(kWindows.Manager().IsShowWindow(kPartnerStatus)) << "only the target window closes";
        GetWorldHost().ClosePartnerStatus();
        EXPECT_FALSE(kWindows.Manager().IsShowWindow(kPartnerStatus));
    }
    // Without a manager: nothing to close, and no manager appears for it.
    ASSERT_EQ(g_pGameIF, nullptr);
    GetWorldHost().CloseTargetWindow();
    GetWorldHost().ClosePartnerStatus();
    EXPECT_EQ(g_pGameIF, nullptr);
}

// Follows item position 7 through its whole path: refused while no list is open, then stored in
// the list and locked in the player data, and released when the list closes.
TEST_F(WorldHostAppTest, TheUsedItemsPositionGoesToTheTeleportListItOpened)
{
    // Everything goes in reverse order of its making.
    WindowEngine kEngine;
    // Restoring the pointer in a destructor ties it to the order of the locals: the windows below
    // are destroyed first, then the player data, then the engine.
    struct sData
    {
        CDataMng kData;
        CDataMng* pSaved = g_pDataMng;
        sData() { g_pDataMng = &kData; }
        ~sData() { g_pDataMng = pSaved; }
    } kPlayer;
    // The teleport list is created by its real registration, while window type 50 below is a plain
    // one from the test support.
    RegisterHudWindows();
    test::PlainWindowManager<50> kWindows;
    CDataMng& kData = kPlayer.kData;

    EXPECT_FALSE(GetWorldHost().HandItemPos(cJumpBuster::kWindowType, 0, 7)) << "no list open";
    auto* pList = dynamic_cast<cJumpBuster*>(kWindows.Manager().OpenWindow(cJumpBuster::kWindowType, 0, 5001, false));
    ASSERT_NE(pList, nullptr);
    EXPECT_TRUE(GetWorldHost().HandItemPos(cJumpBuster::kWindowType, 0, 7));
    EXPECT_EQ(pList->GetItemPos(), 7);
    EXPECT_TRUE(kData.IsLockedPos(7));
    // The refusal must also leave no trace: position 8 stays unlocked, so the item is not blocked
    // by a window that did not take it.
    EXPECT_FALSE(GetWorldHost().HandItemPos(50, 0, 8)) << "another window's position is not taken here";
    EXPECT_FALSE(kData.IsLockedPos(8));
    // The lock belongs to the open list. If closing did not release it, position 7 would stay
    // locked in the player data.
    pList->Close(false);
    EXPECT_FALSE(kData.IsLockedPos(7)) << "closing the list releases it";
}

// The summon window a tamer skill opened becomes the manager's current window, over one opened after it.
TEST_F(WorldHostAppTest, TheSummonWindowATamerSkillOpenedIsRaisedWithTheFocus)
{
    WindowEngine kEngine;
    constexpr int kSummon = 131;
    constexpr int kOther = 85;
    test::PlainWindowManager<kOther, kSummon> kWindows;
    // A null window must be accepted, even though a manager is present.
    GetWorldHost().SetSummonWindow(nullptr); // nothing to raise
    cBaseWindow* pSummon = kWindows.Manager().OpenWindow(kSummon, 0, 0, false);
    ASSERT_NE(pSummon, nullptr);
    ASSERT_NE(kWindows.Manager().OpenWindow(kOther, 0, 0, false), nullptr);
    // Focus changes are settled by ProcessFocus, so the top window is read after it, both here and
    // after the raise.
    kWindows.Manager().ProcessFocus();
    EXPECT_FALSE(kWindows.Manager().IsTopWindow(pSummon));

    // The summon window was opened first and lies under the other one, so being on top afterwards
    // can come only from this call.
    GetWorldHost().SetSummonWindow(pSummon);
    kWindows.Manager().ProcessFocus();
    EXPECT_TRUE(kWindows.Manager().IsTopWindow(pSummon));
}

} // namespace
