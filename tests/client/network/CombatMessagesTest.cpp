// Normal attacks, misses, deaths by a blow or by damage over time, skill events and stuns as the game
// server reports them, and the combat senders.
#include "client/network/CombatRecords.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsSkillMng_records.h"

#include "support/ByteWriter.h"
#include "support/client/FakeClientClock.h"
#include "support/client/ScriptedRandom.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <memory>
#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::FakeCharacter;
using test::PayloadBuilder;

// The ids show up again in other forms: the target's 0x4002 is the 16386 in the death line, and
// the attacker's 0x3001 is small enough to pass through a signed 16-bit field unchanged.
constexpr uint16_t kAttacker = 0x3001;
constexpr uint16_t kTarget = 0x4002;
constexpr uint32_t kTick = 50000;

// A skill whose first effect has the type.
CsSkillMng::sINFO Skill(int32_t code, int32_t effectType)
{
    // Everything not set here stays zero, so a test skill has just one effect.
    CsSkillMng::sINFO skill{};
    skill.nCode = code;
    skill.aApply[0].nType = effectType;
    return skill;
}

// One battle-log line read back: the two records' fields as written, then time, amount and last flag.
struct BattleLine
{
    // Offsets and field order are the business of ReadBattleLine, so the tests compare names and
    // not bytes.
    size_t size = 0;
    uint16_t attacker = 0;
    int32_t attackKind = 0;
    int32_t skill = 0;
    uint16_t target = 0;
    int32_t hitKind = 0;
    int32_t time = 0;
    int32_t amount = 0;
    int lastFlag = -1; // -1: none written
};

// The bytes are copied because the fields sit at odd offsets such as 29 and 57, where reading
// through a cast pointer would not be allowed. The caller must make sure that the whole value lies
// inside the data.
template <typename T> T At(const uint8_t* data, size_t offset)
{
    T value{};
    std::memcpy(&value, data + offset, sizeof(T));
    return value;
}

// The target side starts at 27, and 27 + 30 = 57 is where the time lies, with the amount at 61. A
// line without the last flag is 65 bytes long, one with it 66.
BattleLine ReadBattleLine(const ContentsStream& stream)
{
    // attacker side 27 bytes, target side 30 bytes, then 4 + 4 (+ 1)
    const uint8_t* data = stream.GetData();
    BattleLine line;
    line.size = stream.GetWritePos();
    line.attacker = At<uint16_t>(data, 0);
    line.attackKind = At<int32_t>(data, 2);
    line.skill = At<int32_t>(data, 6);
    line.target = At<uint16_t>(data, 27);
    line.hitKind = At<int32_t>(data, 29);
    line.time = At<int32_t>(data, 57);
    line.amount = At<int32_t>(data, 61);
    // Byte 65 exists only in the longer form, so the size is checked before it is read.
    if (line.size > 65)
        line.lastFlag = data[65];
    return line;
}

// A monster faces another player's partner, 1000 units away along y. Attack sends the frame, the
// fake characters record what is queued on them, and the event log collects tallies and battle
// lines. Battle streams are decoded inside the inspector, so the tests hold plain values and no
// pointer into the stream.
class CombatMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        combat = std::make_unique<test::GameEventLog>(std::vector<int>{net::GE_DAMAGE_TALLY, GE_BATTLE_LOG});
        combat->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_DAMAGE_TALLY)
                tallies.push_back(*static_cast<net::sDAMAGE_TALLY*>(payload));
            if (id == GE_BATTLE_LOG)
                battle.push_back(ReadBattleLine(*static_cast<ContentsStream*>(payload)));
        });
        attacker = &ports->world.AddObject(kAttacker, "attacker", Character::KIND_MONSTER);
        target = &ports->world.AddObject(kTarget, "target", Character::KIND_PELKO);
        attacker->x = 100.0f;
        attacker->y = 200.0f;
        target->x = 100.0f;
        target->y = 1200.0f;
        target->z = 5.0f;
        // A sequence of 1.0 s played in an interval of 0.5 s gives speed 2, so events at 0.2, 0.4
        // and 0.6 land after 0.1, 0.2 and 0.3 s.
        attacker->attackEvents = {0.2f, 0.4f, 0.6f};
        attacker->sequenceLength = 1.0f;
        attacker->attackInterval = 0.5f; // the animation plays at twice its speed
        g_nPlayMode = 1;
    }
    void TearDown() override
    {
        // The play mode is a global, so it is put back to 0 to keep it out of the tests that
        // follow.
        g_nPlayMode = 0;
        combat.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // The killing form of the frame ends after the flags, so hp and maxHP matter for TypeAttack
    // alone.
    void Attack(uint16_t type, int32_t damage, int32_t flags, int32_t hp = 0, int32_t maxHP = 0)
    {
        PayloadBuilder payload;
        payload.U16(kAttacker).U16(kTarget).I32(damage).I32(flags);
        if (type == protocol::TypeAttack)
            payload.I32(hp).I32(maxHP);
        Deliver(type, payload);
    }
    // Adds up one column over the parts of the blow: 0 is the damage, 1 the change of the shown HP
    // rate. The split may vary, but these sums must match the whole blow.
    int32_t Sum(int value) const
    {
        int32_t sum = 0;
        for (const FakeCharacter::Damage& d : target->damages)
            sum += d.values[static_cast<size_t>(value)];
        return sum;
    }
    // The text has to match in full and under line code 3339, the code these reports are written
    // with.
    bool HasLine(const std::wstring& text) const
    {
        for (const sCHAT_MSG& line : lines)
            if (line.strText == text && line.nCode == 3339)
                return true;
        return false;
    }

    // A fixed clock and scripted random numbers make ticks, splits and angles come out the same in
    // each run.
    test::FakeClientClock clock{kTick};
    test::ScriptedRandom random{{0}};
    std::unique_ptr<test::GameEventLog> combat; // made once the event bus exists
    std::vector<net::sDAMAGE_TALLY> tallies;
    std::vector<BattleLine> battle;
    FakeCharacter* attacker = nullptr; // a monster
    FakeCharacter* target = nullptr;   // another player's partner
};

TEST_F(CombatMessagesTest, ABlowIsSplitOverTheAttackEventsWithTheCriticalFlagOnlyOnTheLastPart)
{
    target->shownHpRate = 200;
    // The draws of 10 and 20 come back below as the turns of the first two parts.
    random.Script({0, 0, 10, 20, 30});
    Attack(protocol::TypeAttack, 100, 1, 50, 100);

    ASSERT_EQ(3u, target->damages.size());
    // The parts are negative because they are changes to HP, and together they make the full -100.
    const int32_t expectedParts[3] = {-31, -25, -44};
    const float expectedTimes[3] = {0.1f, 0.2f, 0.3f};
    const float base = std::acos(-1.0f); // the target lies straight ahead in +y
    // A drawn number less 35 is the turn in degrees, changed to radians: 10 gives -25 degrees and
    // 20 gives -15.
    const float turns[3] = {(10 - 35) * 0.017453292f, (20 - 35) * 0.017453292f, 0.0f};
    const void* previous = nullptr;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("part " + std::to_string(i));
        const FakeCharacter::Damage& d = target->damages[i];
        EXPECT_EQ(net::HIT_DAMAGE, d.kind);
        EXPECT_EQ(expectedParts[i], d.values[0]);
        EXPECT_EQ(i == 2 ? 1 : 0, d.critical);
        EXPECT_FLOAT_EQ(expectedTimes[i], d.time);
        if (i == 2) {
            EXPECT_EQ(0.0f, d.angle) << "the critical part faces straight";
        } else {
            EXPECT_NEAR(base + turns[i], d.angle, 1e-5);
        }
        // The tick runs at 2000 per second of delay from the current clock, giving 50200, 50400
        // and 50600.
        EXPECT_EQ(kTick + static_cast<uint32_t>(2000.0f * expectedTimes[i]), d.tick);
        EXPECT_EQ(1, d.monster);
        EXPECT_EQ(0, d.activation);
        // The parts form a chain, each pointing to the one before it and the first to null. The
        // attacker's hit then points to the last part.
        EXPECT_EQ(previous, d.previous);
        EXPECT_EQ(attacker, d.attacker);
        EXPECT_EQ(100.0f, d.sourceX);
        EXPECT_EQ(200.0f, d.sourceY);
        previous = &d;
    }
    // 127.5 is cut to 127, so the three parts together lower the shown rate by 73.
    EXPECT_EQ(127 - 200, Sum(1)) << "the HP rate 50 × 255 / 100 against the shown 200";
    EXPECT_EQ(127, target->shownHpRate);

    ASSERT_EQ(1u, attacker->hits.size());
    const FakeCharacter::Hit& h = attacker->hits[0];
    EXPECT_EQ(net::ATTACK_CRITICAL, h.kind);
    // A critical blow plays 1011, while the plain blow in the test without attack events reports
    // 1010.
    EXPECT_EQ(1011u, h.ani);
    EXPECT_FLOAT_EQ(2.0f, h.speed);
    EXPECT_EQ(&target->damages.back(), h.lastDamage);
    EXPECT_EQ(target, h.targetObject);
    EXPECT_EQ((std::array<float, 3>{100.0f, 1200.0f, 5.0f}), h.target);
    EXPECT_EQ(700.0f, h.startSpeed);
    EXPECT_EQ(1200.0f, h.accel);
    EXPECT_EQ(-1, h.multiIndex);
    EXPECT_EQ(1, h.mapMonster);
    EXPECT_TRUE(ports->log.Has("attacker: ResetPath"));
    EXPECT_FALSE(ports->log.Has("attacker: DropQueuedHits"));

    ASSERT_EQ(1u, tallies.size());
    EXPECT_EQ(kAttacker, tallies[0].nAttacker);
    EXPECT_EQ(kTarget, tallies[0].nTarget);
    // The tally counts the blow once, as a positive amount, and not once per part.
    EXPECT_EQ(100, tallies[0].nAmount);
    EXPECT_TRUE(battle.empty()) << "the battle log only while its window is shown";
}

TEST_F(CombatMessagesTest, AProjectileAddsItsTravelTimeAndAMissLandsEarlierButNotBeforeZero)
{
    attacker->ranged = true;
    // With the event at 0 and an interval equal to the sequence length, the time left over is the
    // flight alone.
    attacker->attackEvents = {0.0f};
    attacker->attackInterval = 1.0f;
    // The flight is the distance over 1200, about 0.833 s. The target's height of 5 is left out;
    // counted in, it would miss the tolerance of 1e-6.
    const float travel = 1000.0f / 1200.0f;

    Attack(protocol::TypeAttack, 10, 0, 10, 10);
    ASSERT_EQ(1u, target->damages.size());
    EXPECT_NEAR(travel, target->damages[0].time, 1e-6);
    EXPECT_EQ(1, attacker->hits.back().ranged);

    target->damages.clear();
    Deliver(protocol::TypeAttackMiss, PayloadBuilder().U16(kAttacker).U16(kTarget));
    ASSERT_EQ(1u, target->damages.size());
    EXPECT_EQ(net::HIT_MISS, target->damages[0].kind);
    // A miss lands 0.3 s before the projectile would, here after about 0.533 s.
    EXPECT_NEAR(travel - 0.3f, target->damages[0].time, 1e-6);
    EXPECT_EQ(net::ATTACK_NO_DAMAGE, attacker->hits.back().kind);

    target->damages.clear();
    // A flight of 100 / 1200, about 0.083 s, less 0.3 s would be negative, so the time is held at
    // 0.
    target->y = 300.0f; // 100 units: a flight shorter than 0.3 s
    Deliver(protocol::TypeAttackMiss, PayloadBuilder().U16(kAttacker).U16(kTarget));
    ASSERT_EQ(1u, target->damages.size());
    EXPECT_EQ(0.0f, target->damages[0].time);
    EXPECT_EQ(1u, tallies.size()) << "a miss is not tallied";
}

TEST_F(CombatMessagesTest, TheFastPlayModeUsesItsOwnProjectileValues)
{
    g_nPlayMode = 2;
    attacker->ranged = true;
    attacker->attackEvents = {0.0f};
    attacker->attackInterval = 1.0f;
    Attack(protocol::TypeAttack, 10, 0, 10, 10);
    ASSERT_EQ(1u, target->damages.size());
    // This solves distance = speed × t + accel × t² / 2 for t, with speed 770, acceleration 1320
    // and distance 1000, which gives about 0.779 s. The normal mode above divides by 1200 and
    // leaves the start speed out of the time.
    const double expected = (std::sqrt(770.0 * 770.0 + 2.0 * 1320.0 * 1000.0) - 770.0) / 1320.0;
    EXPECT_NEAR(expected, target->damages[0].time, 1e-5);
    EXPECT_EQ(1, target->damages[0].fast);
    EXPECT_FLOAT_EQ(770.0f, attacker->hits.back().startSpeed);
    EXPECT_FLOAT_EQ(1320.0f, attacker->hits.back().accel);
}

// The frame brings no HP, so the shown rate of 40 is taken down to nothing, spread over the parts.
// The stun is lifted first, and the death event and the death mark come last, so the target does
// not die before the results are queued.
TEST_F(CombatMessagesTest, AKillingBlowQueuesTheDeathAfterTheResultAndLogsTheLastFlag)
{
    target->hpRate = 40;
    target->shownHpRate = 40;
    target->stunned = true;
    // The battle log is written while window 153 is shown, so the test marks it as open.
    ports->byType.kShown = {153};
    Attack(protocol::TypeAttackDie, 100, 0);

    ASSERT_EQ(3u, target->damages.size());
    EXPECT_EQ(-40, Sum(1));
    EXPECT_EQ(-100, Sum(0));
    EXPECT_FALSE(target->stunned);
    const std::vector<std::string> order = ports->log.StartingWith("target: ");
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ("target: SetStun 0", order.front());
    EXPECT_EQ("target: AddDieEvent", order[order.size() - 2]);
    EXPECT_EQ("target: SetDieMark 1", order.back());
    // An ordinary blow leaves the queued hits alone; the killing one clears them.
    EXPECT_TRUE(ports->log.Has("attacker: DropQueuedHits"));
    EXPECT_TRUE(HasLine(L"RecvAttack SetDieInfo UID : 16386"));

    ASSERT_EQ(1u, battle.size());
    EXPECT_EQ(66u, battle[0].size);
    EXPECT_EQ(kAttacker, battle[0].attacker);
    EXPECT_EQ(net::ATTACK_NORMAL, battle[0].attackKind);
    EXPECT_EQ(kTarget, battle[0].target);
    EXPECT_EQ(100, battle[0].amount);
    EXPECT_EQ(1, battle[0].lastFlag);
    float time = 0.0f;
    // BattleLine reads the time as four raw bytes in an integer. For a blow these bytes are a
    // float, so they are copied back into one before comparing.
    std::memcpy(&time, &battle[0].time, sizeof(time));
    EXPECT_FLOAT_EQ(target->damages.back().time, time);
    ASSERT_EQ(1u, tallies.size());
    EXPECT_EQ(100, tallies[0].nAmount);
}

// With a maximum of 0 there is no rate to work out, so the gauge is not touched at all and no call
// with the old value is made. The three parts and the tally come as usual.
TEST_F(CombatMessagesTest, ABlowWithoutAMaximumLeavesTheGaugeAsItWas)
{
    target->shownHpRate = 90;
    Attack(protocol::TypeAttack, 30, 0, 20, 0);
    EXPECT_EQ(0, Sum(1));
    EXPECT_EQ(90, target->shownHpRate);
    EXPECT_FALSE(ports->log.Has("target: SetShownHpRate 90"));
    EXPECT_EQ(3u, target->damages.size());
    EXPECT_EQ(1u, tallies.size());
}

// The hit partner is the player's own, so the HP from the frame is set straight away, both real
// and shown. The monster that struck also becomes the player's target.
TEST_F(CombatMessagesTest, TheOwnPartnersHpIsSetAndItsAttackerBecomesTheTarget)
{
    FakeCharacter& own = ports->world.AddObject(0x2005, "own", Character::KIND_PELKO_USER);
    ports->world.SetPelkoUser(0, "own partner");
    Deliver(protocol::TypeAttack, PayloadBuilder().U16(kAttacker).U16(0x2005).I32(7).I32(0).I32(93).I32(100));
    EXPECT_TRUE(ports->log.Has("own: SetHP 93"));
    EXPECT_TRUE(ports->log.Has("own: SetShownHP 93"));
    EXPECT_TRUE(ports->log.Has("SetTarget attacker 1"));
    EXPECT_EQ(3u, own.damages.size());
}

// Without events there are no moments to hang the damage on, so neither parts nor a hit are queued
// and a line names the animation. The tally does not depend on the animation.
TEST_F(CombatMessagesTest, AnAnimationWithoutAttackEventsQueuesNothing)
{
    attacker->attackEvents.clear();
    Attack(protocol::TypeAttack, 30, 0, 20, 100);
    EXPECT_TRUE(target->damages.empty());
    EXPECT_TRUE(attacker->hits.empty());
    EXPECT_TRUE(HasLine(L"공격이벤트가 안들어가 있어요 ID = 1010"));
    EXPECT_EQ(1u, tallies.size()) << "the blow is still tallied";

    attacker->attackEvents = {0.25f};
    attacker->reportedEvents = 1;
    random.Script({0});
    Attack(protocol::TypeAttack, 30, 0, 20, 100);
    ASSERT_EQ(1u, target->damages.size());
    EXPECT_EQ(-30, target->damages[0].values[0]) << "a single event takes the whole result";
}

// The one tally left at the end comes from the attacker that was not loaded: its blow counts
// though nothing is shown. The blow on the unknown id 0x4999 adds none.
TEST_F(CombatMessagesTest, ObjectsThatAreNotLoadedOrAbsentGetNoHits)
{
    attacker->loaded = false;
    Attack(protocol::TypeAttack, 30, 0, 20, 100);
    EXPECT_TRUE(target->damages.empty());
    Deliver(protocol::TypeAttack, PayloadBuilder().U16(kAttacker).U16(0x4999).I32(5).I32(0).I32(1).I32(2));
    EXPECT_EQ(1u, tallies.size()) << "a blow on an absent target is ignored";
}

TEST_F(CombatMessagesTest, TargetEffectsPassTheirValueOrTurnABlowWithoutDamageIntoAReaction)
{
    test::SkillTable skills{{Skill(500, 40), Skill(501, 41)}, {}};
    ASSERT_TRUE(skills.Loaded());
    // The entries name skills 500, 0 and 999. Skill 500 has effect type 40 and hands its 77 to the
    // hit, 999 is missing from the table and is reported in a line, and neither stops the blow.
    target->buffList = {{11, 500, 77}, {12, 0, 0}, {13, 999, 0}};
    Attack(protocol::TypeAttack, 5, 0, 10, 10);
    ASSERT_EQ(1u, attacker->hits.size());
    EXPECT_EQ(77, attacker->hits[0].extra);
    EXPECT_EQ(net::ATTACK_NORMAL, attacker->hits[0].kind);
    EXPECT_TRUE(HasLine(L"스킬 못찾음( SkillCode - 999 )"));

    // Effect type 41 changes the kind of hit here because the damage is 0.
    target->buffList = {{21, 501, 0}};
    Attack(protocol::TypeAttack, 0, 0, 10, 10);
    EXPECT_EQ(net::ATTACK_REACTION, attacker->hits.back().kind);
}

TEST_F(CombatMessagesTest, TheAttributeEffectFollowsTheHitEffectOption)
{
    attacker->attribute = 16;
    target->attribute = 17;
    struct Case
    {
        uint32_t option;
        int32_t expected;
    };
    // Options 0 and 3 give -1, option 1 gives 0, and option 2 gives the attacker's own attribute
    // 16 because it beats 17. Against 18 the same option falls back to 0.
    const Case cases[] = {{0, -1}, {1, 0}, {2, 16}, {3, -1}};
    for (const Case& c : cases) {
        resist->m_Global.nHitEffects = c.option;
        Attack(protocol::TypeAttack, 5, 0, 10, 10);
        EXPECT_EQ(c.expected, attacker->hits.back().attributeEffect) << "option " << c.option;
    }
    target->attribute = 18;
    resist->m_Global.nHitEffects = 2;
    Attack(protocol::TypeAttack, 5, 0, 10, 10);
    EXPECT_EQ(0, attacker->hits.back().attributeEffect) << "16 does not beat 18";
}

// Unlike a blow, this damage is not split, lands at once and leaves the stun in place. The shown
// rate of 12 goes to 0 in the same part, and the tick field carries the skill code 7001 instead of
// a clock value.
TEST_F(CombatMessagesTest, DamageOverTimeThatKillsIsOneImmediatePartAndADeath)
{
    target->shownHpRate = 12;
    target->stunned = true;
    ports->byType.kShown = {153};
    Deliver(protocol::TypeDotDie, PayloadBuilder().I16(static_cast<int16_t>(kAttacker)).U16(kTarget).I16(-25).U16(7001));
    ASSERT_EQ(1u, target->damages.size());
    const FakeCharacter::Damage& d = target->damages[0];
    EXPECT_EQ(net::HIT_DOT_DAMAGE, d.kind);
    EXPECT_EQ((std::array<int32_t, 5>{-25, -12, 0, 0, 0}), d.values);
    EXPECT_EQ(1, d.activation);
    EXPECT_EQ(7001u, d.tick);
    EXPECT_EQ(1, d.monster) << "set for a target that is not a monster";
    EXPECT_TRUE(ports->log.Has("target: AddDieEvent"));
    EXPECT_TRUE(ports->log.Has("target: SetDieMark 1"));
    EXPECT_TRUE(target->stunned) << "the stun stays";
    ASSERT_EQ(1u, tallies.size());
    // The tally keeps the sign from the frame, while the battle log below turns -25 into 25.
    EXPECT_EQ(-25, tallies[0].nAmount);
    ASSERT_EQ(1u, battle.size());
    EXPECT_EQ(7001, battle[0].skill);
    EXPECT_EQ(0, battle[0].time);
    EXPECT_EQ(25, battle[0].amount);
    EXPECT_EQ(1, battle[0].lastFlag);
}

// The first frame names a known skill but a tamer, the second a monster but the unknown skill 601.
// Either one is enough for the message to be ignored.
TEST_F(CombatMessagesTest, AStunReachesOnlyAMonsterWithAKnownSkill)
{
    test::SkillTable skills{{Skill(600, 0)}, {}};
    ASSERT_TRUE(skills.Loaded());
    FakeCharacter& tamer = ports->world.AddObject(0x1003, "tamer", Character::KIND_TAMER);
    FakeCharacter& monster = ports->world.AddObject(0x5004, "monster", Character::KIND_MONSTER);
    monster.buffs = {31};
    Deliver(protocol::TypeStun, PayloadBuilder().U16(0x1003).U32(600).U16(31).U32(9000));
    Deliver(protocol::TypeStun, PayloadBuilder().U16(0x5004).U32(601).U16(31).U32(9000));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_FALSE(tamer.stunned);

    Deliver(protocol::TypeStun, PayloadBuilder().U16(0x5004).U32(600).U16(31).U32(9000));
    // Buff 31 is already on the monster, so it is removed before it is added again. 20484 is the
    // monster's own id 0x5004, and the stun is set last.
    EXPECT_EQ((std::vector<std::string>{"monster: RemoveBuff 31", "monster: AddBuff 31 20484 9000 1 600",
                                        "monster: SetStun 1"}),
              ports->log.Lines());
    EXPECT_TRUE(HasLine(L"애니 정지"));
}

TEST_F(CombatMessagesTest, ASkillEventReachesTheAttackPropertyAndReadPastMessagesChangeNothing)
{
    Deliver(protocol::TypeSkillEvent, PayloadBuilder().U16(kTarget).U8(1).U8(2).U8(3).I32(-9));
    // The second and third byte change places on the way: 1, 2, 3 in the frame become 1 3 2 in the
    // call.
    EXPECT_TRUE(ports->log.Has("target: AddEventInfo 1 3 2 -9 1"));
    ports->log.Clear();
    Deliver(protocol::TypeSkill, PayloadBuilder().U8(1).U16(kAttacker).U16(kTarget));
    Deliver(protocol::TypeSkillSkip, PayloadBuilder().U16(kAttacker).U32(5).U8(4).U16(1).U8(12).U16(2).U8(13));
    Deliver(protocol::TypeSkillSkip, PayloadBuilder().U16(kAttacker).U32(5).U8(4).U16(1).U8(2)); // ends at the frame
    EXPECT_TRUE(ports->log.Lines().empty());
}

TEST_F(CombatMessagesTest, TheCombatSendersWriteTheirFieldsAndHoldBackDuringAPortal)
{
    Game().SendAttack_1013(0x2005, kTarget);
    ExpectNext(protocol::TypeAttack, test::ByteWriter().U16(0x2005).U16(kTarget).Data());
    Game().SendTarget_1016(0x1001, kTarget);
    ExpectNext(protocol::TypeTarget, test::ByteWriter().U16(0x1001).U16(kTarget).Data());
    Game().SendSkill(2, 0x2005, kTarget);
    ExpectNext(protocol::TypeSkill, test::ByteWriter().U8(2).U16(0x2005).U16(kTarget).Data());
    Game().SendStatUp_1104(0x2005, 3, 4);
    ExpectNext(protocol::TypeSkillStatUp, test::ByteWriter().U16(0x2005).U8(3).U8(4).Data());
    Game().SendPartnerAction_1120(0x2005, 1, 8100, 0);
    ExpectNext(protocol::TypePartnerSkillAction, test::ByteWriter().U16(0x2005).U8(1).I32(8100).U16(0).Data());
    // The answer is sent as a partner skill delete that carries nothing but the 32-bit number.
    Game().SendMsgBoxAnswer_1119(8100);
    ExpectNext(protocol::TypePartnerSkillDelete, test::ByteWriter().U32(8100).Data());

    // Slot 2 above raised no box, so the one counted next belongs to slot 5.
    EXPECT_EQ(0u, boxes->Count());
    Game().SendSkill(5, 0x2005, kTarget);
    ExpectNext(protocol::TypeSkill, test::ByteWriter().U8(5).U16(0x2005).U16(kTarget).Data());
    EXPECT_EQ(1u, boxes->Count()) << "a slot above 4 is reported and still sent";

    // While a portal is pending the three calls are dropped and not stored, as nothing arrives
    // after the flag is cleared.
    Game().SetPortalPending(true);
    Game().SendAttack_1013(0x2005, kTarget);
    Game().SendSkill(1, 0x2005, kTarget);
    Game().SendTarget_1016(0x1001, kTarget);
    Game().SetPortalPending(false);
    ExpectNothingBeforeMarker();
}

} // namespace
