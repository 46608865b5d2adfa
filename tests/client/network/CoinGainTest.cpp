// Money picked up: the player's tamer, which keeps the purse, takes the picker's id, the amount with its
// extra as the base, and the bonus (what it makes of them is the tamer's own test).
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

constexpr uint16_t kTypeCoinGain = 3911;

class CoinGainTest : public test::ReadyGameConnectionTest
{
};

TEST_F(CoinGainTest, ThePlayersTamerTakesThePickerTheBaseAndTheBonus)
{
    ports->world.SetTamerUser("tamer").uid = 17;
    struct sCASE
    {
        uint16_t nPicker;
        uint32_t nAmount, nBonus, nExtra;
        std::string strCall;
    };
    for (const sCASE& kCase : {sCASE{17, 1234567, 0, 1000, "tamer: OnMoneyPicked 17 1235567 0"},
                               sCASE{5, 4000000000u, 2500, 4000000000u, "tamer: OnMoneyPicked 5 8000000000 2500"}}) {
        ports->log.Clear();
        Deliver(kTypeCoinGain, PayloadBuilder().U16(kCase.nPicker).U32(kCase.nAmount).U32(kCase.nBonus).U32(kCase.nExtra));
        EXPECT_EQ((std::vector<std::string>{kCase.strCall}), ports->log.Lines());
    }
    EXPECT_TRUE(printed->kPrinted.empty()) << "the tamer tells the gain";
}

TEST_F(CoinGainTest, WithoutThePlayersTamerNothingHappens)
{
    Deliver(kTypeCoinGain, PayloadBuilder().U16(17).U32(5).U32(0).U32(0));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(CoinGainTest, AShortFrameChangesNothing)
{
    ports->world.SetTamerUser("tamer").uid = 17;
    Deliver(kTypeCoinGain, PayloadBuilder().U16(17).U32(5));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_TRUE(printed->kPrinted.empty());
}

} // namespace
