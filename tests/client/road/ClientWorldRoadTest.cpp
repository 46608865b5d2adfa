// The real Orvanta.exe in the demo installation, played into the world and on through what a player does
// there (WorldRoad): walking by a click and by the keys, targeting, the camera, the marks and bars, the
// pick-ups and the bag, the talk with the NPC and its store, another tamer walking by and putting a hat on, a
// fight with a monster to its death (its skill on the tamer among it), the servers' error box, the cash shop,
// a party, the hatch game and a letter.
// Checked on what the demo servers received and answered, and on the screenshots where the drawn world
// shows it.
#include "client/app/road/DemoRoad.h"
#include "client/app/road/WorldRoad.h"
#include "client/road/RoadTest.h"
#include "support/net/demo/DemoWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing::Contains;
using testing::HasSubstr;

constexpr int kWaitMs = RoadTest::kWaitMs;

class ClientWorldRoadTest : public RoadTest
{
protected:
    // Into the world, where the world road goes on.
    void SetUp() override
    {
        RoadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Start();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_road->PlayIntoTheWorld(road::DemoAccount()));
        m_world = std::make_unique<road::WorldRoad>(*m_road, m_servers);
    }

    // The log lines the servers sent (" -> ").
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> sent;
        for (const std::string& line : m_servers.LogLines())
            if (line.find(" -> ") != std::string::npos)
                sent.push_back(line);
        return sent;
    }

    std::unique_ptr<road::WorldRoad> m_world;
};

TEST_F(ClientWorldRoadTest, ThePlayerWalksTargetsTurnsTheCameraAndPicksThingsUp)
{
    const std::string tamer = std::to_string(demo::ObjectID(demo::kObjectClassTamer, demo::kTamerIndex));

    // As the tamer arrives: the NPC's mark above its head; the fighting monster's bar over it, filled to
    // its HP. Each step finds them on the window where the client's camera draws them.
    ASSERT_TRUE(m_world->NpcMark());
    ASSERT_TRUE(m_world->HpBar());
    // The mini map in the top right corner names the region the tamer stands in under the map's name and
    // shows the map around the tamer, the NPC's icon where it stands;
    // N opens the small map and closes it again. Neither asks the servers anything.
    ASSERT_TRUE(m_world->MiniMap());
    EXPECT_EQ(nullptr, m_client.FindBox());

    // Another tamer walks by.
    ASSERT_TRUE(m_world->OtherTamer());
    EXPECT_THAT(Sent(), Contains(HasSubstr("-> 1006 SyncData in view")));
    EXPECT_EQ(nullptr, m_client.FindBox());
    // The servers tell that it puts a hat on: the hat is drawn on its head.
    EXPECT_TRUE(m_world->OtherEquipment());

    // While everyone stands in view: Tab selects the nearest monster, Tab again the other one; the servers
    // are told each target, and the ring stands under it.
    ASSERT_TRUE(m_world->TabTarget());
    ASSERT_EQ(2u, m_world->Targets().size());

    // A click on a monster selects it: the ring under it, its name in the target window.
    ASSERT_TRUE(m_world->TargetClick());
    // A double click on it sends the partner at it: the servers receive the attack with its id and tell the
    // blows; numbers rise over it and its bar falls; its skill hits the tamer; they tell the killing blow.
    const std::string fought =
        road::IdText(demo::kObjectClassMonster, demo::kMonsters[1 - demo::kFightingMonster].index);
    EXPECT_TRUE(m_world->Fight());
    EXPECT_TRUE(m_servers.HasLine("-> 1034 EnterBattle object=" + fought));
    EXPECT_TRUE(m_servers.HasLine("-> 1020 AttackDie partner=" +
                                  road::IdText(demo::kObjectClassPartner, demo::kPartnerIndex) + " target=" + fought));
    // Its death plays out, and the client takes it from the world.
    EXPECT_TRUE(m_world->MonsterDeath());
    // The money on the ground: a click walks the tamer there; the servers get the pick-up and answer with
    // base and bonus.
    ASSERT_TRUE(m_world->MoneyPickUp());
    EXPECT_TRUE(m_servers.HasLine("-> 3911 MoneyGain picker=" + tamer + " amount=" + std::to_string(demo::kMoneyAmount) +
                                  " bonus=" + std::to_string(demo::kMoneyBonus)));
    // The item stands on the ground as a crate; a click picks it up, the answer puts it in the bag, it leaves
    // the view and its crate goes from the ground.
    ASSERT_TRUE(m_world->ItemPickUp());
    // I opens the bag: the potion in a slot, the purse grown by base and bonus. Two snacks the servers grant
    // show in it as they come; I closes it.
    ASSERT_TRUE(m_world->Bag());
    ASSERT_TRUE(m_world->GrantedItem());

    // A double click on the NPC walks the tamer up to it and opens its talk window; the window's store row
    // opens the NPC's store, which asks the servers what was sold to the NPC; Esc closes them again.
    ASSERT_TRUE(m_world->Talk());
    EXPECT_TRUE(m_servers.HasLine("<- 3979 StoreItems npc=" + std::to_string(demo::kNpc.tableID)));
    EXPECT_TRUE(m_servers.HasLine("-> 3979 StoreItems count=0")) << "nothing was sold to it";

    // W held walks the way the camera looks (the pick-up over, the tamer takes orders again): the servers
    // receive the tamer's moves along it.
    const road::WorldPoint start = m_world->TamerPosition();
    ASSERT_TRUE(m_world->WalkKey());
    const road::WorldPoint walked = m_world->TamerPosition();
    EXPECT_GT(std::hypot(walked.x - start.x, walked.y - start.y), 200.0f);

    // A click on the ground ahead, where the camera shows it, walks the tamer there.
    ASSERT_TRUE(m_world->GroundClick());

    // A right drag turns the camera (W then walks another way) and the wheel zooms it.
    ASSERT_TRUE(m_world->Camera());
    ASSERT_EQ(2u, m_world->KeyWalks().size());
    EXPECT_FALSE(road::SameScreen(m_world->BeforeTurn(), m_world->AfterZoom())) << "the turned and zoomed view";

    // What the servers send of themselves: their error text shows in a box, which its OK closes.
    ASSERT_TRUE(m_world->ErrorBox());
    EXPECT_EQ(nullptr, m_client.FindBox()) << "the game's own box, not the system's";

    // The shop button shows the cash shop, which asks the servers for the player's cash; Esc closes it.
    ASSERT_TRUE(m_world->CashShop());
    EXPECT_TRUE(m_servers.HasLine("<- 3404 ")) << "the shop asks for the balance as it opens";

    // The other tamer invites the player into its party: Enter in its box accepts, the servers answer with
    // the party and the member's frame shows; when it leaves, the notice tells it and the frame goes.
    ASSERT_TRUE(m_world->Party());

    // The incubator from the bag: its egg placed, the chance game bought and played against the servers,
    // who start it, judge the seven stops and end it with its result; leaving it is told them too.
    ASSERT_TRUE(m_world->Hatch());
    EXPECT_TRUE(m_servers.HasLine("<- 1036 EggPlaced slot=" + std::to_string(demo::kEggSlot)));
    EXPECT_TRUE(m_servers.HasLine("<- 5005 HatchGameStart on=1 level=0"));
    EXPECT_TRUE(m_servers.HasLine("-> 5005 HatchGameStart limit=" + std::to_string(demo::kHatchColumnMs)));
    for (int column = 0; column < demo::kHatchColumns; ++column)
        EXPECT_TRUE(m_servers.HasLine("<- 5006 HatchGameStop on=1 column=" + std::to_string(column))) << column;
    EXPECT_FALSE(m_servers.HasLine("<- 5007 ")) << "every column stopped in time";
    EXPECT_TRUE(m_servers.HasLine("<- 5008 HatchGameEnd finished=1"));
    EXPECT_TRUE(m_servers.HasLine("-> 5008 HatchGameResult result=" + std::to_string(demo::kHatchTopResult)));
    EXPECT_TRUE(m_servers.HasLine("<- 5008 HatchGameEnd finished=0"));
    // The servers send a letter: its button shows; a click shows the letter with the mail's text, whose OK
    // asks the servers for the mail and closes it.
    ASSERT_TRUE(m_world->Mail());
    EXPECT_TRUE(m_servers.HasLine("-> 75 MailNotice sender=")) << "the servers' letter";
    EXPECT_TRUE(m_servers.HasLine("<- 76 MailRequest")) << "the letter's OK";

    for (const road::RoadStep& step : m_road->Steps())
        EXPECT_TRUE(fs::exists(step.shot)) << step.name;

    // In the road's order.
    size_t last = 0;
    const std::vector<std::string> received = m_servers.Received();
    for (const std::string& step :
         {"<- 1016 Target focus=" + tamer, std::string("<- 3912 PickUp object=12290"),
          std::string("<- 3912 PickUp object=12289"), std::string("<- 1004 MoveSync")}) {
        size_t at = last;
        while (at < received.size() && received[at].find(step) == std::string::npos)
            ++at;
        ASSERT_LT(at, received.size()) << step << " after the step before it";
        last = at + 1;
    }
}

} // namespace
