// The tamer and partner senders: the byte image each one leaves at the server, and the rules that keep
// a frame back (a repeated position, the map not ready, a caller error, a missing password).
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"

#include "support/ByteWriter.h"
#include "support/client/FakeClientClock.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/InitGameDataWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using net::IPlayerData;

// The last reported id and position are static members of cCliGame and outlive the connection of a
// single test. They are cleared here, or a later test that reports the same place would find its
// frame suppressed as a repeat.
class TamerSendersTest : public test::GameConnectionTest
{
protected:
    void TearDown() override
    {
        cCliGame::s_nLastMoveUID = 0;
        cCliGame::s_nLastMoveX = 0;
        cCliGame::s_nLastMoveY = 0;
        GameConnectionTest::TearDown();
    }
};

// Sending the entry position is what turns the client ready: the flag changes without an answer
// being delivered. The x of -120 shows that the coordinates travel signed.
TEST_F(TamerSendersTest, TheEntryPositionCarriesTheMoveStampAndMakesTheClientReady)
{
    EXPECT_FALSE(Game().IsClientReady());
    Game().SendMove_1001(-120, 4500);
    ExpectNext(protocol::TypeMove, test::ByteWriter().I32(-120).I32(4500).U32(protocol::MoveStamp).Data());
    EXPECT_TRUE(Game().IsClientReady());
}

// A position is compared with the last one sent, whether that was a move or a stop. The frame's
// time is counted from the connect time, so a clock set to connect time plus 1234 puts 1234 into
// the frame.
TEST_F(TamerSendersTest, APositionReportIsNotRepeatedAndAStopCountsAsTheLastReport)
{
    test::FakeClientClock clock(Game().GetConnectTime() + 1234);
    const std::vector<uint8_t> first =
        test::ByteWriter().U32(1234).U16(0x1005).I32(10).I32(20).F32(1.5f).Data();
    Game().SendMoveSyncArgs(0x1005, 10, 20, 1.5f);
    ExpectNext(protocol::TypeMoveSync, first);

    // Id and position match the report before and only the angle differs, 3.0 against 1.5. The
    // angle isn't compared, so turning on the spot sends nothing.
    Game().SendMoveSync_1004(0x1005, 10, 20, 3.0f);
    ExpectNothingBeforeMarker();

    clock.uNow += 100;
    Game().SendMoveStop_1085(0x1005, 30, 40);
    ExpectNext(protocol::TypeMoveStop, test::ByteWriter().U32(1334).U16(0x1005).I32(30).I32(40).Data());
    // This is the place the stop has just reported, so it counts as a repeat. One unit more in x,
    // as in the last call, is enough for a new frame, which then carries the stop's time of 1234 +
    // 100 = 1334.
    Game().SendMoveSync_1004(0x1005, 30, 40, 0.0f);
    ExpectNothingBeforeMarker();

    Game().SendMoveSync_1004(0x1005, 31, 40, 0.0f);
    ExpectNext(protocol::TypeMoveSync, test::ByteWriter().U32(1334).U16(0x1005).I32(31).I32(40).F32(0.0f).Data());
}

// Each call uses another position, so the silence can't come from the rule against repeats. A map
// move holds back stops as well as moves.
TEST_F(TamerSendersTest, NoPositionLeavesInTheTalkSceneOrDuringAMapMove)
{
    g_nSceneMode = 1;
    Game().SendMoveSync_1004(7, 1, 2, 0.0f);
    // The scene mode is a global. It has to be 0 again before the next calls, so that they are
    // held back by the map move alone, and so that later tests don't inherit the talk scene.
    g_nSceneMode = 0;
    Game().SetMoving(true);
    Game().SendMoveSync_1004(7, 3, 4, 0.0f);
    Game().SendMoveStop_1085(7, 5, 6);
    Game().SetMoving(false);
    ExpectNothingBeforeMarker();
}

TEST_F(TamerSendersTest, SendersWriteTheirFieldsInWireOrder)
{
    struct Case
    {
        const char* what;
        std::function<void(cCliGame&)> send;
        uint16_t type;
        std::vector<uint8_t> bytes;
    };
    // Some bodies depend on the arguments. The command is split at its first two spaces, so "a b c
    // d" becomes "a", "b" and "c d". An enchant without a third value passes INT_MAX and sends -1
    // in its place, while a capsule with -1 leaves the second field out and sends four bytes
    // instead of six. The two action senders share one type but differ in layout.
    const Case cases[] = {
        {"channel", [](cCliGame& g) { g.SendChannelChange(3); }, protocol::TypeChannelChange, test::ByteWriter().U32(3).Data()},
        {"region", [](cCliGame& g) { g.SendOpenRegion(6); }, protocol::TypeOpenRegion, {6}},
        {"1069", [](cCliGame& g) { g.SendMisc_1069(); }, protocol::TypeMisc1069, {}},
        {"1317", [](cCliGame& g) { g.SendMisc_1317(); }, protocol::TypeCashStorage, {}},
        {"ride on", [](cCliGame& g) { g.SendRideOn_1325(); }, protocol::TypeRideOn, {}},
        {"ride off", [](cCliGame& g) { g.SendRideOff_1326(); }, protocol::TypeRideOff, {}},
        {"option", [](cCliGame& g) { g.SendOption_1313(0x11); }, protocol::TypeTamerCondition, test::ByteWriter().U32(0x11).Data()},
        {"emotion", [](cCliGame& g) { g.SendChatMsg_1058(4, 1); }, protocol::TypeEmotion, test::ByteWriter().U32(4).U32(1).Data()},
        {"card", [](cCliGame& g) { g.SendCard_1334(300, 2); }, protocol::TypeCard, test::ByteWriter().U16(300).U8(2).Data()},
        {"action", [](cCliGame& g) { g.SendTamerAction_1327(-2, 9); }, protocol::TypeTamerAction, test::ByteWriter().I32(-2).U16(9).Data()},
        {"action b", [](cCliGame& g) { g.SendTamerAction_1327b(5); }, protocol::TypeTamerAction, test::ByteWriter().U32(5).Data()},
        {"jump", [](cCliGame& g) { g.SendJump_1329(12); }, protocol::TypeJump, test::ByteWriter().U32(12).Data()},
        {"character", [](cCliGame& g) { g.SendCharacter_1033(8); }, protocol::TypeCharacter, test::ByteWriter().U16(8).Data()},
        {"1063", [](cCliGame& g) { g.SendItem_1063(1, 2); }, protocol::TypeItem1063, test::ByteWriter().U32(1).U32(2).Data()},
        {"tutorial", [](cCliGame& g) { g.SendTutorial_1076(77); }, protocol::TypeTutorial, test::ByteWriter().U32(77).Data()},
        {"command", [](cCliGame& g) { g.SendCommand_1316(L"a b c d"); }, protocol::TypeCommand,
         test::ByteWriter().ShortText("a").ShortText("b").ShortText("c d").Data()},
        {"enchant stats", [](cCliGame& g) { uint32_t a = 5, b = 6; g.SendEnchant_1083(&a, &b); }, protocol::TypeEnchantStats,
         test::ByteWriter().U32(5).U32(6).Data()},
        {"enchant", [](cCliGame& g) { g.SendEnchant_1075(1, -2, 3); }, protocol::TypeEnchant,
         test::ByteWriter().I32(1).I32(-2).U32(3).Data()},
        {"enchant without a third", [](cCliGame& g) { g.SendEnchant_1075(1, 2, INT_MAX); }, protocol::TypeEnchant,
         test::ByteWriter().I32(1).I32(2).I32(-1).Data()},
        {"change partner", [](cCliGame& g) { g.SendChangePartner(3); }, protocol::TypeChangePartner, {3}},
        {"1028", [](cCliGame& g) { g.SendItem_1028(40, 2); }, protocol::TypeEvolution, test::ByteWriter().U16(40).U8(2).Data()},
        {"capsule", [](cCliGame& g) { g.SendCapsuleEvolution_1055(9, 4); }, protocol::TypeCapsuleEvolution,
         test::ByteWriter().U32(9).U16(4).Data()},
        {"capsule without a second", [](cCliGame& g) { g.SendCapsuleEvolution_1055(9, -1); }, protocol::TypeCapsuleEvolution,
         test::ByteWriter().U32(9).Data()},
        {"1311", [](cCliGame& g) { g.SendMisc_1311(2, L"title"); }, protocol::TypeQuestEnd,
         test::ByteWriter().U32(2).ShortText("title").Data()},
        {"1314", [](cCliGame& g) { g.SendMsgBoxAnswer_1314(1, 2); }, protocol::TypeQuickSlot, test::ByteWriter().U32(1).U32(2).Data()},
        {"1332", [](cCliGame& g) { g.SendMsgBoxAnswer_1332(6); }, protocol::TypeSkillExpire, test::ByteWriter().U32(6).Data()},
        {"1603", [](cCliGame& g) { g.SendMsgBoxAnswer_1603(1, 0); }, protocol::TypeMsgBox1603, {1, 0}},
        {"hatch 1036", [](cCliGame& g) { g.SendHatch_1036(10); }, protocol::TypeHatchValue, test::ByteWriter().U32(10).Data()},
        {"hatch 1037", [](cCliGame& g) { g.SendHatch_1037(2); }, protocol::TypeHatchSuccess, {2}},
        {"hatch 1038", [](cCliGame& g) { g.SendHatch_1038(-1, L"Nemo", 3); }, protocol::TypeHatchOut,
         test::ByteWriter().I32(-1).ShortText("Nemo").U32(3).Data()},
        {"hatch 1039", [](cCliGame& g) { g.SendHatch_1039(11); }, protocol::TypeHatchEnd, test::ByteWriter().U32(11).Data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each frame is awaited before the next sender runs, so a wrong type or byte is reported
        // under the case that caused it. The enchant stats case passes pointers to locals of its
        // lambda, so the sender has to read them before it returns.
        c.send(Game());
        ExpectNext(c.type, c.bytes);
    }
}

// Five calls send nothing, yet three reports are counted. That matches the three calls with a slot
// out of range (4, 0 and 4), and leaves the two null texts to be dropped without a message. Slot 3
// is still accepted for a partner change, as the table above shows.
TEST_F(TamerSendersTest, CallerErrorsAndMissingTextsSendNothing)
{
    Game().SendChangePartner(4);
    Game().SendDeletePartner(0, L"password");
    Game().SendDeletePartner(4, L"password");
    Game().SendDeletePartner(2, nullptr);
    Game().SendHatch_1038(1, nullptr, 0);
    ExpectNothingBeforeMarker();
    EXPECT_EQ(3u, boxes->Count()) << "each caller error is reported";
}

// The form of the password depends on both settings. Service type 2 with password kind 2 or 3
// sends a 32-character hexadecimal string in its place. Kind 1, or service type 3 even with kind
// 2, sends the text as it was typed.
TEST_F(TamerSendersTest, ThePartnerDeletionPasswordTravelsAsTheEditionAsks)
{
    CServiceConfig config;
    struct Case
    {
        int32_t serviceType;
        int32_t passwordKind;
        std::string field;
    };
    const Case cases[] = {
        {2, 3, "5f4dcc3b5aa765d61d8327deb882cf99"},
        {2, 2, "5f4dcc3b5aa765d61d8327deb882cf99"},
        {3, 2, "password"},
        {2, 1, "password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.serviceType) + "/" + std::to_string(c.passwordKind));
        // Both settings are written for each case because the sender reads them when it is called,
        // and a value left from the case before would choose the wrong form.
        config.SetServiceType(c.serviceType);
        config.SetPasswordKind(c.passwordKind);
        Game().SendDeletePartner(2, L"password");
        ExpectNext(protocol::TypeDeletePartner, test::ByteWriter().U8(2).ShortText(c.field).Data());
    }
}

// The count goes down when the request is sent, without waiting for the server: 2 becomes 1, and
// then the slot is cleared. A refused use must leave the count alone, or the client would show
// fewer items than it has.
TEST_F(TamerSendersTest, AnItemIsUsedOnlyOnAReadyMapAndLeavesOneFewerInItsSlot)
{
    const std::pair<int32_t, int32_t> slot{IPlayerData::CONTAINER_INVEN, 4};
    ports->data.slots[slot] = test::ItemSlot(2001, 2);
    // With the world flag at 0 the use is refused before anything is written, so there is neither
    // a frame nor a change to the slot.
    resist->m_bWorldReady = 0;
    Game().SendItemUse_1057(1, 4);
    ExpectNothingBeforeMarker();
    EXPECT_EQ(2u, ports->data.slots[slot].GetCount());

    resist->m_bWorldReady = 1;
    Game().SendItemUse_1057(1, 4);
    ExpectNext(protocol::TypeItemUse, test::ByteWriter().U16(1).U16(4).Data());
    EXPECT_EQ(1u, ports->data.slots[slot].GetCount());
    EXPECT_EQ(2001u, ports->data.slots[slot].GetId());
    Game().SendItemUse_1057(1, 4);
    ExpectNext(protocol::TypeItemUse, test::ByteWriter().U16(1).U16(4).Data());
    EXPECT_EQ(0u, ports->data.slots[slot].m_nType) << "the last one clears the slot";
    // Two refreshes for three calls: one for each use that was sent and none for the refused one.
    EXPECT_EQ(2, ports->log.Count("RefreshQuickSlots"));
}

} // namespace
