// The windows' question whether the player has a request under way, answered from the player data's four
// busy flags: a request box that cannot go on meanwhile cancels itself.
#include "client/app/AppWindowsHooks.h"
#include "client/windows/WindowsHooks.h"
#include "client/world/CDataMng.h"

#include <gtest/gtest.h>

namespace {

class PlayerBusy : public testing::Test
{
protected:
    PlayerBusy() : m_pPreviousData(g_pDataMng)
    {
        InstallWindowsHooks();
        g_pDataMng = &m_kData;
    }
    ~PlayerBusy() override
    {
        g_pDataMng = m_pPreviousData;
        RemoveWindowsHooks();
    }

    CDataMng* m_pPreviousData;
    CDataMng m_kData;
};

} // namespace

TEST_F(PlayerBusy, FollowsEachOfTheFourFlags)
{
    EXPECT_FALSE(GetWindowsHooks().IsPlayerBusy());
    for (int32_t nFlag = 0; nFlag < CDataMng::kBusyFlagCount; ++nFlag) {
        m_kData.SetBusy(nFlag, true);
        EXPECT_TRUE(GetWindowsHooks().IsPlayerBusy()) << "flag " << nFlag;
        m_kData.SetBusy(nFlag, false);
        EXPECT_FALSE(GetWindowsHooks().IsPlayerBusy()) << "flag " << nFlag;
    }
}

TEST_F(PlayerBusy, IgnoresFlagsOutsideTheFourAndAnswersNotBusyWithoutPlayerData)
{
    m_kData.SetBusy(-1, true);
    m_kData.SetBusy(CDataMng::kBusyFlagCount, true);
    EXPECT_FALSE(GetWindowsHooks().IsPlayerBusy());

    m_kData.SetBusy(2, true);
    g_pDataMng = nullptr;
    EXPECT_FALSE(GetWindowsHooks().IsPlayerBusy());
}
