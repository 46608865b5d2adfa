// Portals: the request, the move to another game server end to end, the refusal and the move on the
// same server.
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"

#include "support/net/game/GameConnection.h"
#include "support/net/game/InitGameDataWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;
using test::PeerFrame;

// Follows a portal move from the request to its three possible answers, with a test peer playing
// the game server. SendPortal_1709 marks the request as pending, sets the close flag that holds
// back further frames and closes the portal gate; a refusal or a move on the same server has to
// release all three. A move to another server instead closes the dispatch gate and ends in a new
// connection to a second peer. The tests send a frame from the peer and wait with WaitDispatched
// before they look at the client, the globals and the recorded calls.
class PortalTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        GameConnectionTest::SetUp();
        MakeReady();
    }

    // The type of the next frame the peer receives after a marker (15 is sent past every hold).
    uint16_t NextFrameBeforeMarker()
    {
        // Frames arrive in the order they were sent. If the request was held back, the marker
        // itself comes first, so nothing has to time out to show that no request left.
        Game().SendAchieve_15(1);
        PeerFrame frame;
        EXPECT_TRUE(peer->WaitForFrame(frame, kWaitMs));
        // If another frame came first, the marker is still on its way. It is read here so that the
        // next call does not take it for its own first frame.
        if (frame.type != protocol::TypeTitle) {
            PeerFrame marker;
            EXPECT_TRUE(peer->WaitForFrameOfType(protocol::TypeTitle, marker, kWaitMs));
        }
        return frame.type;
    }
};

TEST_F(PortalTest, APortalSuccessMovesTheConnectionToTheNextServer)
{
    // The second peer plays the next game server. Its port is known only at run time, so it is
    // read from the peer and put into the payload.
    auto next = MakePeer();
    // The map before the move: the handler has to save this 5 as the previous map before the 20 of
    // the message replaces it.
    net::g_nMapID = 5;
    const uint32_t nextPort = static_cast<uint32_t>(next->Port());
    Send(protocol::TypePortal, PayloadBuilder().Str(L"127.0.0.1").U32(nextPort).U32(20).I32(10).I32(-20).Str(L"Next"));
    ASSERT_TRUE(WaitDispatched());

    // From here until the switch the gate is shut, which is why the game data sent below fires no
    // event.
    EXPECT_EQ(0, net::g_bDispatchGate);
    EXPECT_STREQ("127.0.0.1", net::g_szSwitchHost);
    EXPECT_EQ(next->Port(), net::g_nSwitchPort);
    EXPECT_STREQ("Next", net::g_szGameServerName);
    EXPECT_EQ(5u, g_nPrevMapID);
    EXPECT_EQ(20u, net::g_nMapID);
    EXPECT_EQ(1, g_bPortalMove);
    EXPECT_EQ(1, g_bFirstMove);
    EXPECT_TRUE(Game().IsMoving());
    EXPECT_TRUE(ports->log.Has("SetStartPosition 10 -20"));
    EXPECT_EQ((std::vector<int>{net::GE_MAP_CHANGED, net::GE_PORTAL_LOADING}), fired->Fired());

    // The old server's data is no longer taken.
    test::InitGameData data;
    data.warehouseSlots = data.shareStashSlots = 0;
    Send(protocol::TypeInitGameData, data.Build());
    ASSERT_TRUE(WaitDispatched());
    EXPECT_EQ(0, fired->Count(GE_INIT_GAME_DATA));

    // The loading step's 1703 leaves past the hold, and the answer switches to the next server.
    peer->SetReply(protocol::TypeEnterGame, {PeerFrame{protocol::TypeEnterGame, {}, 0}});
    // Kept as a pointer because the switch replaces net::g_pGame, and the old and the new object
    // are compared at the end.
    cCliGame* const old = &Game();
    // With the flag set, ordinary frames are held. The 1703 has to get out all the same and leave
    // the flag as it found it.
    old->SetCloseFlag(true);
    old->SendLoading_1703();
    EXPECT_TRUE(old->GetCloseFlag()) << "the hold is restored";
    PeerFrame access;
    // The access code at the second peer proves the whole chain: the 1703, its answer, the switch
    // and the new connection. That takes longer than one message, hence the triple wait.
    ASSERT_TRUE(next->WaitForFrameOfType(protocol::TypeAccessCode, access, 3 * kWaitMs));
    EXPECT_NE(old, net::g_pGame);
    EXPECT_EQ(1, net::g_bDispatchGate);
}

TEST_F(PortalTest, APortalRequestLeavesOnlyWhenItMay)
{
    struct Case
    {
        const char* what;
        uint32_t portal;
        uint8_t gate;
        bool pending;
        bool sent;
    };
    // The case that is sent has to stay last, since the checks after the loop look at the state it
    // leaves behind.
    const Case cases[] = {
        {"portal 0", 0, 1, false, false},
        {"a closed portal gate", 5, 0, false, false},
        {"a request already pending", 5, 1, true, false},
        {"an open gate and nothing pending", 5, 1, false, true},
    };
    ports->world.SetFocus("focus");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resist->m_bPortalGate = c.gate;
        Game().SetPortalPending(c.pending);
        // Cleared for each case so that the portal number, the gate and the pending flag alone
        // decide.
        Game().SetCloseFlag(false);
        Game().SendPortal_1709(c.portal);
        EXPECT_EQ(c.sent ? protocol::TypePortal : protocol::TypeTitle, NextFrameBeforeMarker());
    }
    EXPECT_TRUE(Game().IsPortalPending());
    EXPECT_TRUE(Game().GetCloseFlag()) << "nothing more leaves until an answer";
    EXPECT_EQ(0, resist->m_bPortalGate);
    EXPECT_TRUE(resist->IsPortalState());
    EXPECT_TRUE(ports->log.Has("focus: ClearPortalWait"));

    // In play mode 3 the gate stays open.
    g_nPlayMode = 3;
    resist->m_bPortalGate = 1;
    // The last case left a request pending. Without this line the new one would be refused, and
    // the gate would be open for the wrong reason.
    Game().SetPortalPending(false);
    Game().SendPortal_1709(6);
    EXPECT_EQ(1, resist->m_bPortalGate);
}

TEST_F(PortalTest, ARefusalEndsThePortalStateWithItsLine)
{
    for (const bool channelChange : {true, false}) {
        SCOPED_TRACE(channelChange ? "channel change" : "portal");
        std::wstring line;
        int32_t code = 0;
        // assign replaces the inspector of the round before, which refers to that round's line and
        // code; these no longer exist.
        fired->inspectors.assign(1, [&](int id, void* payload) {
            if (id == GE_SYSTEM_MESSAGE) {
                line = static_cast<sCHAT_MSG*>(payload)->strText;
                code = static_cast<sCHAT_MSG*>(payload)->nCode;
            }
        });
        fired->Clear();
        printed->kPrinted.clear();
        // Opened by hand so that the request can leave. The send shuts it again, so the 1 checked
        // at the end comes from the refusal.
        resist->m_bPortalGate = 1;
        Game().SendPortal_1709(5);
        ASSERT_TRUE(Game().GetCloseFlag());
        Game().SetMoving(true);
        g_bChannelChange = channelChange ? 1 : 0;
        Send(protocol::TypePortalFailure);
        ASSERT_TRUE(WaitDispatched());

        // The same frame has two outcomes, chosen by g_bChannelChange: a printed code and the
        // channel event, or just a system message with code 3334.
        if (channelChange) {
            EXPECT_EQ(std::vector<int>{10016}, printed->kPrinted);
            EXPECT_EQ(std::vector<int>{net::GE_CHANNEL_CHANGED}, fired->Fired());
            EXPECT_TRUE(ports->log.Has("ClearPopUpTarget"));
        } else {
            EXPECT_EQ(std::vector<int>{GE_SYSTEM_MESSAGE}, fired->Fired());
            EXPECT_EQ(L"portal failure", line);
            EXPECT_EQ(3334, code);
        }
        EXPECT_EQ(1, resist->m_bPortalGate);
        EXPECT_FALSE(resist->IsPortalState());
        EXPECT_EQ(0, g_bChannelChange);
        EXPECT_FALSE(Game().IsPortalPending());
        EXPECT_FALSE(Game().IsMoving());
        EXPECT_FALSE(Game().GetCloseFlag());
    }
}

TEST_F(PortalTest, AMoveOnTheSameServerPlacesBothCharacters)
{
    ports->world.AddObject(0x1001, "tamer", net::IGameCharacter::KIND_TAMER_USER);
    ports->world.AddObject(0x2002, "partner", net::IGameCharacter::KIND_PELKO_USER);
    Game().SetCloseFlag(true);
    Game().SetPortalPending(true);
    resist->m_bPortalGate = 0;
    // The move frame names no map, so the current map 8 is also expected as the previous one.
    net::g_nMapID = 8;
    Send(protocol::TypePortalMove, PayloadBuilder().U16(0x1001).U16(0x2002).I32(30).I32(40));
    ASSERT_TRUE(WaitDispatched());

    for (const std::string name : {"tamer", "partner"}) {
        // The exact order counts: the position is set and the path reset between locking and
        // unlocking the control. Filtering by name leaves open how the calls for the two
        // characters interleave.
        EXPECT_EQ((std::vector<std::string>{name + ": LockControl", name + ": SetPos 30 40", name + ": ResetPath",
                                            name + ": UnlockControl", name + ": SetAnimation 901101 1",
                                            name + ": AddTableEffect system\\ClosedScene.nif"}),
                  ports->log.StartingWith(name + ":"));
    }
    EXPECT_EQ(std::vector<int>{net::GE_MAP_CHANGED}, fired->Fired());
    EXPECT_EQ(8u, g_nPrevMapID);
    EXPECT_EQ(1, g_bPortalMove);
    EXPECT_EQ(1, resist->m_bPortalGate);
    EXPECT_FALSE(Game().GetCloseFlag());
    EXPECT_FALSE(Game().IsPortalPending());

    // An unknown partner: neither is placed, and a second move is no first move.
    ports->log.Clear();
    // 0x1001 exists and 0x3003 does not. The empty log shows that the tamer is left alone too, so
    // both have to be found before either is moved.
    Send(protocol::TypePortalMove, PayloadBuilder().U16(0x1001).U16(0x3003).I32(1).I32(2));
    ASSERT_TRUE(WaitDispatched());
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_EQ(0, g_bPortalMove);
}

} // namespace
