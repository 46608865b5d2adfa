// A buff's damage (4011): the gauge, the floating number, the buff's look, a death, the battle log and
// the damage tally.
#include "client/network/CombatRecords.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsSkillMng_records.h"

#include "support/client/ScriptedRandom.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::FakeCharacter;
using test::PayloadBuilder;

constexpr uint16_t kCaster = 0x1001;
constexpr uint16_t kTarget = 0x5002;

// Value-initialises the record, so fields left alone here are zero. The effect type goes into
// aApply[1], the second slot, while slot 0 stays zero.
CsSkillMng::sINFO Skill(int32_t code, int32_t effectType)
{
    CsSkillMng::sINFO skill{};
    skill.nCode = code;
    skill.aApply[1].nType = effectType;
    return skill;
}

// Builds one buff row. The zeroed record keeps a terminator in szEffect even when strncpy fills
// the other bytes, because the copy stops one byte short of the array.
CsBuffMng::sBUFF_INFO Buff(uint16_t id, int32_t skill, uint16_t buffClass, const char* effect)
{
    CsBuffMng::sBUFF_INFO buff{};
    buff.nID = id;
    buff.nCol14 = skill;
    buff.nClass = buffClass;
    std::strncpy(buff.szEffect, effect, sizeof(buff.szEffect) - 1);
    return buff;
}

// Each test sends a damage message through Damage() and then checks what it left behind: port log
// lines, floating numbers, developer lines, tallies and battle log sizes. The last two come from
// events, whose payloads the inspector reads while the event is being fired.
class BuffDamageTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        ASSERT_TRUE(skills.Loaded());
        ASSERT_TRUE(buffs.Loaded());
        combat = std::make_unique<test::GameEventLog>(std::vector<int>{net::GE_DAMAGE_TALLY, GE_BATTLE_LOG});
        // The payload type depends on the event id, so each cast must stay behind its own id
        // check. The tally is copied, and of the stream only the written length is kept.
        combat->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_DAMAGE_TALLY)
                tallies.push_back(*static_cast<net::sDAMAGE_TALLY*>(payload));
            if (id == GE_BATTLE_LOG)
                logSizes.push_back(static_cast<ContentsStream*>(payload)->GetWritePos());
        });
        monster = &ports->world.AddObject(kTarget, "monster", Character::KIND_MONSTER);
        // A shown rate of 100 is the starting point for gauge changes: a message with rate 70
        // gives AddHP -30. Height 180 and z 10 feed the expected position of the number.
        monster->shownHpRate = 100;
        monster->height = 180.0f;
        monster->z = 10.0f;
    }
    void TearDown() override
    {
        // The log is released before the base class tears down, the reverse of SetUp, where it is
        // created after the base setup.
        combat.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // Clears what earlier messages recorded before it sends the next one, so a check after the
    // call sees the results of that message alone. The gauge and other state of the characters
    // carry over between calls.
    void Damage(uint16_t target, uint16_t buff, uint8_t rate, int32_t damage, uint8_t die)
    {
        ports->log.Clear();
        ports->windows.numbers.clear();
        tallies.clear();
        logSizes.clear();
        lines.clear();
        Deliver(protocol::TypeBuffDamage, PayloadBuilder().U16(kCaster).U16(target).U16(buff).U8(rate).I32(damage).U8(die));
    }

    // Skills 801 and 802 differ from 800 in their effect type, 41 and 40 against 0. Buffs 30 and
    // 35 share skill 800 but have classes 2 and 1, buff 33 has no skill, and buff 34 names skill
    // 999, which the table lacks.
    test::SkillTable skills{{Skill(800, 0), Skill(801, 41), Skill(802, 40)}, {}};
    test::BuffTable buffs{{Buff(30, 800, 2, "Poison"), Buff(31, 801, 1, "Rage"), Buff(32, 802, 1, "Mark"),
                           Buff(33, 0, 1, ""), Buff(34, 999, 1, ""), Buff(35, 800, 1, "Shine")}};
    test::ScriptedRandom random{{35}};
    std::unique_ptr<test::GameEventLog> combat; // made once the event bus exists
    std::vector<net::sDAMAGE_TALLY> tallies;
    std::vector<size_t> logSizes;
    FakeCharacter* monster = nullptr;
};

TEST_F(BuffDamageTest, AMonsterTakesTheRateChangeAndShowsTheNumberInItsStyle)
{
    // Type 153 stands for the battle log window. With it listed as existing the log event fires;
    // the partner test leaves it out and gets no log.
    ports->byType.kExisting = {153};
    Damage(kTarget, 30, 70, 55, 0);
    ASSERT_EQ(1u, ports->windows.numbers.size());
    const auto& number = ports->windows.numbers[0];
    EXPECT_EQ(55, number.value);
    EXPECT_EQ(1, number.style);
    // The number floats at the monster's z plus its height minus 100, here 10 + 180 - 100 = 90.
    EXPECT_FLOAT_EQ(10.0f + 180.0f - 100.0f, number.z);
    EXPECT_FLOAT_EQ(0.0f, number.angle);
    // A monster's gauge follows the rate and not the damage: 70 - 100 = -30, although the number
    // shown is 55.
    EXPECT_TRUE(ports->log.Has("monster: AddHP -30"));
    // Buff 30 has class 2, which selects the DeBuff folder. Buff 35 with class 1 takes its effect
    // from the Buff folder.
    EXPECT_TRUE(ports->log.Has("monster: AddEffect system\\DeBuff\\Poison.nif 4 16 0"));
    EXPECT_FALSE(ports->log.Has("monster: AddDieEvent"));
    EXPECT_EQ((std::vector<size_t>{65}), logSizes) << "the hidden window still logs, without a last flag";
    ASSERT_EQ(1u, tallies.size());
    EXPECT_EQ(55, tallies[0].nAmount);
    EXPECT_EQ(kCaster, tallies[0].nAttacker);
}

TEST_F(BuffDamageTest, NoDamageShowsNoNumberButIsLoggedAndTallied)
{
    ports->byType.kExisting = {153};
    Damage(kTarget, 35, 100, 0, 0);
    EXPECT_TRUE(ports->windows.numbers.empty());
    EXPECT_TRUE(ports->log.Has("monster: AddEffect system\\Buff\\Shine.nif 4 16 0"));
    EXPECT_EQ(1u, logSizes.size());
    ASSERT_EQ(1u, tallies.size());
    EXPECT_EQ(0, tallies[0].nAmount);
}

TEST_F(BuffDamageTest, PartnersLoseTheDamageAndADeathIsQueued)
{
    FakeCharacter& partner = ports->world.AddObject(0x2003, "partner", Character::KIND_PELKO);
    // The rate is 0 and the damage 12. The expected AddHP -12 shows that a partner loses the
    // damage itself, where a monster would follow the rate.
    Damage(0x2003, 30, 0, 12, 1);
    EXPECT_EQ(0, ports->windows.numbers.at(0).style);
    EXPECT_TRUE(ports->log.Has("partner: AddHP -12"));
    EXPECT_TRUE(ports->log.Has("partner: AddDieEvent"));
    EXPECT_TRUE(ports->log.Has("partner: SetDieMark 1"));
    EXPECT_TRUE(logSizes.empty()) << "no battle log without its window";
    // Without a stat block there is no HP to lower, so the same damage leaves no AddHP line.
    partner.hasStatBlock = false;
    Damage(0x2003, 30, 0, 12, 0);
    EXPECT_FALSE(ports->log.Has("partner: AddHP -12"));
}

TEST_F(BuffDamageTest, SkillsThatPassValuesOrReactShowNoBuffLook)
{
    Damage(kTarget, 31, 100, 5, 0);
    EXPECT_TRUE(ports->log.StartingWith("monster: AddEffect").empty());
    Damage(kTarget, 32, 100, 5, 0);
    EXPECT_TRUE(ports->log.StartingWith("monster: AddEffect").empty());
    // Damage() empties the tallies first, so this one entry belongs to buff 32. Leaving out the
    // look does not stop the tally.
    EXPECT_EQ(1u, tallies.size());
}

// Each case sends a low rate, damage and the death flag together, so a handler that went on too
// far would leave a trace in the port log or the tallies. Buff 0 and a buff without a skill stop
// silently; the other three cases print one line with the id in decimal, such as 0x5999 as 22937.
TEST_F(BuffDamageTest, UnknownTargetsBuffsAndSkillsStopWithADeveloperLine)
{
    struct Case
    {
        const char* what;
        uint16_t target, buff;
        std::wstring line; // empty: none
    };
    const Case cases[] = {
        {"absent target", 0x5999, 30, L"타겟을 찾지 못찾음( nTargetUID - 22937 )"},
        {"buff 0", kTarget, 0, L""},
        {"unknown buff", kTarget, 77, L"버프코드 못찾음( BuffCode - 77 )"},
        {"a buff without skill", kTarget, 33, L""},
        {"unknown skill", kTarget, 34, L"스킬 정보 못찾음( SkillCode - 999 )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Damage(c.target, c.buff, 10, 20, 1);
        EXPECT_TRUE(ports->log.Lines().empty());
        EXPECT_TRUE(tallies.empty());
        // This has to be an ASSERT because lines[0] is read below. A wrong count ends the whole
        // test, including the cases still to come.
        ASSERT_EQ(c.line.empty() ? 0u : 1u, lines.size());
        if (!c.line.empty()) {
            EXPECT_EQ(c.line, lines[0].strText);
        }
    }
}

} // namespace
