// The lobby screens' questions as the application answers them.
#include "client/lobby/ILobbyHost.h"
#include "client/object/CsC_AvObject.h"
#include "client/world/CCharMng.h"
#include "client/world/CTamerUser.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

namespace {

class LobbyHostAppTest : public testing::Test
{
protected:
    LobbyHostAppTest() : m_pPreviousManager(g_pCharMng) { app_test::InstallLobbyHost(); }
    ~LobbyHostAppTest() override
    {
        g_pCharMng = m_pPreviousManager;
        app_test::RemoveLobbyHost();
    }

    CCharMng* m_pPreviousManager;
};

// The relocation screen's "too early" check reads the stamp the player's tamer keeps.
TEST_F(LobbyHostAppTest, TheRelocationStampIsThePlayersTamers)
{
    g_pCharMng = nullptr;
    EXPECT_EQ(GetLobbyHost().GetRelocateTimeStamp(), 0u) << "no character manager";

    CCharMng kManager;
    kManager.InitTables();
    g_pCharMng = &kManager;
    EXPECT_EQ(GetLobbyHost().GetRelocateTimeStamp(), 0u) << "no tamer yet";

    CsC_AvObject kOther;
    kManager.SetMyTamer(&kOther);
    EXPECT_EQ(GetLobbyHost().GetRelocateTimeStamp(), 0u) << "not a player's tamer";

    CTamerUser kTamer;
    EXPECT_EQ(kTamer.GetRelocateTimeStamp(), 0u) << "a new tamer has none";
    kTamer.SetRelocateTimeStamp(1800000000u);
    kManager.SetMyTamer(&kTamer);
    EXPECT_EQ(GetLobbyHost().GetRelocateTimeStamp(), 1800000000u);
    kManager.SetMyTamer(nullptr);
}

} // namespace
