// The capsule machine: its talk and draw requests and a refused draw.
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using test::ByteWriter;
using test::PayloadBuilder;

class GotchaMessagesTest : public test::ReadyGameConnectionTest
{
};

TEST_F(GotchaMessagesTest, TheTalkAndDrawRequestsCarryTheirValues)
{
    Game().SendNpcTalk_3956(5);
    ExpectNext(protocol::TypeGotcha, ByteWriter().U32(5).Data());
    Game().SendMsgBoxAnswer_3957(1, 2, 3, 4);
    ExpectNext(protocol::TypeGotchaResult, ByteWriter().U32(1).U32(2).U32(3).U32(4).Data());
}

TEST_F(GotchaMessagesTest, ARefusedDrawClosesTheWaitingBoxAndSaysWhy)
{
    struct Case
    {
        uint32_t reason;
        std::vector<int> codes;
        bool windowShown;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, {30566}, true, {"ResetGotchaWindow"}},
        {1, {30565}, false, {}},
        {2, {30560}, true, {"ResetGotchaWindow"}},
        {3, {30563}, true, {"ResetGotchaWindow"}},
        {4, {30567}, true, {"ResetGotchaWindow"}},
        {5, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ports->log.Clear();
        printed->kPrinted.clear();
        printed->kClosed.clear();
        ports->windows.shown = c.windowShown ? std::set<int32_t>{132} : std::set<int32_t>{};
        Deliver(protocol::TypeGotchaFail, PayloadBuilder().U32(c.reason));
        EXPECT_EQ((std::vector<int>{10019}), printed->kClosed);
        EXPECT_EQ(c.codes, printed->kPrinted);
        EXPECT_EQ(c.calls, ports->log.Lines());
    }
}

} // namespace
