// The death confirmation (1022) and the friend summon's senders (1113, 1114).
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"

#include "client/shell/cResist.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

namespace {

// Checks what the connection writes for the death confirmation and the summon messages, field by
// field. Both tests first call senders while the world is not ready and expect silence, then mark
// it ready and compare the frames that leave. The fixture replaces the two global access values
// with fixed ones, because the death confirmation is computed from them, and puts the old values
// back afterwards.
class SummonSendersTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        savedValues[0] = net::g_nAccessValue1;
        savedValues[1] = net::g_nAccessValue2;
        net::g_nAccessValue1 = 0x11223344;
        net::g_nAccessValue2 = 0x01020304;
    }
    void TearDown() override
    {
        net::g_nAccessValue1 = savedValues[0];
        net::g_nAccessValue2 = savedValues[1];
        ReadyGameConnectionTest::TearDown();
    }
    uint32_t savedValues[2] = {};
};

TEST_F(SummonSendersTest, TheDeathConfirmationLeavesPastTheCloseFlagAndClosesTheConnectionForSends)
{
    resist->m_bWorldReady = 0;
    Game().SendDieConfirm();
    ExpectNothingBeforeMarker();

    resist->m_bWorldReady = 1;
    Game().SetCloseFlag(true); // the partner's death closed the connection for sends
    Game().SendDieConfirm();
    // The key is XORed with the first access value and the second is added in unsigned 32-bit
    // arithmetic, so a carry past the top bit is dropped.
    const uint32_t check = (protocol::DieConfirmKey ^ 0x11223344u) + 0x01020304u;
    ExpectNext(protocol::TypeDieConfirm,
               test::ByteWriter().U32(check).U32(0x11223344).U32(0x01020304).U32(protocol::FixedClientWord).Data());
    EXPECT_TRUE(Game().GetCloseFlag()) << "nothing more leaves";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(L"SendDieConfirm", lines.back().strText);
    Game().SetCloseFlag(false);
}

TEST_F(SummonSendersTest, TheSummonAnswersWriteTheirFields)
{
    resist->m_bWorldReady = 0;
    Game().SendSummonAnswer_1113(9801, 7);
    Game().SendSummonRequest_1114(1, nullptr, 5);
    ExpectNothingBeforeMarker();

    resist->m_bWorldReady = 1;
    Game().SendSummonAnswer_1113(9801, 7);
    ExpectNext(protocol::TypeSummonAnswer, test::ByteWriter().U16(9801).U16(7).Data());
    // The 1114 senders share one frame type and differ by their first byte: here 2 is followed by
    // one byte, 4 by two bytes, 3 by a byte and a signed 32-bit number, and 1 by a name and a
    // number.
    Game().SendMsgBoxAnswer_1114(2, 1);
    ExpectNext(protocol::TypeFriendSummon, test::ByteWriter().U8(2).U8(1).Data());
    Game().SendSummon_1114c(4, 1, 0);
    ExpectNext(protocol::TypeFriendSummon, test::ByteWriter().U8(4).U8(1).U8(0).Data());
    Game().SendMsgBoxAnswer_1114b(3, 1, -6);
    ExpectNext(protocol::TypeFriendSummon, test::ByteWriter().U8(3).U8(1).I32(-6).Data());
    Game().SendSummonRequest_1114(1, L"Kai", 42);
    ExpectNext(protocol::TypeFriendSummon, test::ByteWriter().U8(1).ShortText("Kai").U32(42).Data());
}

} // namespace
