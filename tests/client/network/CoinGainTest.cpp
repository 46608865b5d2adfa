// Money picked up: the own tamer's pick-up ends when it picked, the money grows by the whole gain and the
// gain is printed in money parts (tera, mega, bit), with its bonus apart when there is one.
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;
using Parts = std::array<int32_t, 3>;

constexpr uint16_t kTypeCoinGain = 3911;

class CoinGainTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        printed->kOnPrintAll = [this](int, const std::array<void*, 5>& arguments) {
            for (void* argument : arguments)
                if (argument != nullptr)
                    parts.push_back(*static_cast<const Parts*>(argument));
        };
        ports->world.SetTamerUser("tamer").uid = 17;
    }

    std::vector<Parts> parts; // the money parts of each argument printed
};

TEST_F(CoinGainTest, TheOwnTamerPickingUpMoneyEndsItsPickUpAndPrintsTheGain)
{
    Deliver(kTypeCoinGain, PayloadBuilder().U16(17).U32(1234567).U32(0).U32(1000));
    EXPECT_EQ((std::vector<std::string>{"tamer: SetControlLock 1 0", "tamer: PlaySound System\\coin.wav",
                                        "tamer: SetAnimation 901105 2", "tamer: SetAllControlLocks 1",
                                        "tamer: ClearPickupTarget", "AddMoney 1235567"}),
              ports->log.Lines());
    EXPECT_EQ((std::vector<int>{30170}), printed->kPrinted);
    EXPECT_EQ((std::vector<Parts>{{1, 235, 567}}), parts);
}

TEST_F(CoinGainTest, ABonusIsPrintedApartFromTheAmountAndItsExtra)
{
    Deliver(kTypeCoinGain, PayloadBuilder().U16(5).U32(4000000000u).U32(2500).U32(4000000000u));
    EXPECT_EQ((std::vector<std::string>{"AddMoney 8000002500"}), ports->log.Lines());
    EXPECT_EQ((std::vector<int>{30222}), printed->kPrinted);
    EXPECT_EQ((std::vector<Parts>{{8000, 2, 500}, {8000, 0, 0}, {0, 2, 500}}), parts);
}

TEST_F(CoinGainTest, AShortFrameChangesNothing)
{
    Deliver(kTypeCoinGain, PayloadBuilder().U16(17).U32(5));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_TRUE(printed->kPrinted.empty());
}

} // namespace
