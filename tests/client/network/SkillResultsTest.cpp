// Skill results as the game server reports them: a partner's skill split over its skill animation, a
// skill that kills, stat changes without a caster, the skill hits, damage-over-time lists and casts
// without a target.
#include "client/network/CombatRecords.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsSkillMng_records.h"

#include "support/client/FakeClientClock.h"
#include "support/client/ScriptedRandom.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::FakeCharacter;
using test::PayloadBuilder;

// Checks how reported skill results become damage parts on the target and hits on the caster. A
// message, or a direct call of a staging function, names caster, target and skill; the skill's
// table row gives range mode and projectile speeds, and the caster's attack events give the number
// and times of the parts. The parts and hits are kept on the fake characters, end and death calls
// in ports->log, and the tallies and battle-log lines in a second event log. Clock, random draws
// and play mode are fixed, so times, shares and angles can be worked out by hand.
// MonsterSkillResultTest reuses this set-up with a monster as the attacker.
constexpr uint16_t kCaster = 0x2001;
constexpr uint16_t kTarget = 0x5002;
constexpr uint32_t kTick = 70000;
// An index into the caster's skillSlots, where slot 1 holds code 500. The same number is added to
// the base 901311 to give the animation.
constexpr int32_t kSlot = 1;
constexpr int32_t kSkillCode = 500;

// All rows get the same two speeds, so a hit that carries 700 and 1200 shows that they were taken
// from the skill's row.
CsSkillMng::sINFO Skill(int32_t code, uint16_t rangeMode)
{
    CsSkillMng::sINFO skill{};
    skill.nCode = code;
    skill.nRangeMode = rangeMode;
    skill.fCol64 = 700.0f; // projectile start speed
    skill.fCol65 = 1200.0f; // projectile acceleration
    return skill;
}

// A tamer skill index of the table and the skill of its code.
constexpr int32_t kTamerSkillIndex = 7;
// Links a tamer skill index to a skill code. The row has no speeds of its own; those are found
// through the code in the skill table.
CsSkillMng::sTAMER_SKILL TamerSkill(int32_t index, int32_t code)
{
    CsSkillMng::sTAMER_SKILL skill{};
    skill.nIndex = static_cast<uint16_t>(index);
    skill.nSkillCode = code;
    return skill;
}

// A monster skill of a type with its animation.
CsMonsterMng::sSKILL MonsterSkill(uint16_t id, uint16_t type, int32_t animation)
{
    // The id is what the attack names, the type decides how the skill is staged, and the animation
    // decides whether it counts as ranged.
    CsMonsterMng::sSKILL skill{};
    skill.nID = id;
    skill.nCol17 = type;
    skill.nCol21 = animation;
    return skill;
}

// A flying skill that items start: it needs item group 9.
CsSkillMng::sINFO ItemSkill(int32_t code)
{
    // Starts from Skill with range mode 2, so it flies and keeps the common speeds. The group 9
    // turns up again in the cooldown call of the item test.
    CsSkillMng::sINFO skill = Skill(code, 2);
    skill.nItemRequire = 1;
    skill.nItemCount = 9;
    return skill;
}

class SkillResultsTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // A log of its own for these two events, next to the one the base fixture keeps.
        combat = std::make_unique<test::GameEventLog>(std::vector<int>{net::GE_DAMAGE_TALLY, GE_BATTLE_LOG});
        combat->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_DAMAGE_TALLY)
                tallies.push_back(*static_cast<net::sDAMAGE_TALLY*>(payload));
            if (id == GE_BATTLE_LOG) {
                const ContentsStream& stream = *static_cast<ContentsStream*>(payload);
                // Takes the byte at offset 65 of the battle-log stream as the last flag. The write
                // position has to be beyond 65 for that byte to have been written; a shorter
                // stream is recorded as -1.
                battleLast.push_back(stream.GetWritePos() > 65 ? stream.GetData()[65] : -1);
            }
        });
        caster = &ports->world.AddObject(kCaster, "caster", Character::KIND_PELKO);
        target = &ports->world.AddObject(kTarget, "target", Character::KIND_MONSTER);
        caster->x = 0.0f;
        caster->y = 0.0f;
        target->x = 0.0f;
        // Target and caster are 1000 apart along one axis; the flight times worked out in the
        // tests rest on this distance.
        target->y = 1000.0f;
        caster->skillSlots = {400, kSkillCode};
        // Three attack events mean that damage is split into three parts. Tests that want a single
        // part replace the list with one event.
        caster->attackEvents = {0.2f, 0.4f, 0.6f};
        g_nPlayMode = 1;
    }
    void TearDown() override
    {
        // Play mode is a global and changes the timing, so it must not leak into the tests that
        // follow.
        g_nPlayMode = 0;
        // The inspector writes into tallies and battleLast, which as later members would be
        // destroyed before the log.
        combat.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // 1101 from the caster with one stat entry of kind 4.
    void SkillResult(int16_t value, uint8_t rate, uint16_t from = kCaster)
    {
        // The 8-bit rate comes before the list. The list is made of a kind byte and a 16-bit
        // value, and 18 closes it. The value is the damage as a positive number: 90 arrives on the
        // target as -90.
        Deliver(protocol::TypeSkillResult,
                PayloadBuilder().U16(from).U16(kTarget).I32(kSlot).U8(rate).U8(4).I16(value).U8(18));
    }
    // Collects one of the values of each part in the order they were added: index 0 is the HP
    // change, index 1 the step of the shown HP rate.
    std::vector<int32_t> Parts(int value) const
    {
        std::vector<int32_t> parts;
        for (const FakeCharacter::Damage& d : target->damages)
            parts.push_back(d.values[static_cast<size_t>(value)]);
        return parts;
    }
    // Text and code must both match, so the same text under a code other than 3339 does not count.
    bool HasLine(const std::wstring& text) const
    {
        for (const sCHAT_MSG& line : lines)
            if (line.strText == text && line.nCode == 3339)
                return true;
        return false;
    }

    // Skill 500 with range mode 1 stays at the caster, 501 flies. Tamer skill 7 leads to skill
    // 500.
    test::SkillTable skills{{Skill(kSkillCode, 1), ItemSkill(501)}, {TamerSkill(kTamerSkillIndex, kSkillCode)}};
    test::FakeClientClock clock{kTick};
    // Draws are 0 unless a test sets its own script, so shares and angles do not vary between
    // runs.
    test::ScriptedRandom random{{0}};
    std::unique_ptr<test::GameEventLog> combat;
    std::vector<net::sDAMAGE_TALLY> tallies;
    std::vector<int> battleLast; // each battle-log line's last flag (-1: none)
    FakeCharacter* caster = nullptr; // another player's partner
    FakeCharacter* target = nullptr; // a monster
};

TEST_F(SkillResultsTest, APartnersSkillIsSplitOverItsSkillAnimationAndEndsWithSuccess)
{
    ASSERT_TRUE(skills.Loaded());
    // Set above the reported rate of 100, so that the rate too has a step to split: 100 - 200 =
    // -100.
    target->shownHpRate = 200;
    // window [30, 36.67) for both upper indexes: draws 0 and 3 give 30% and 33%, held as floats just
    // below 0.3 and 0.33 (30 x 0.01f rounds down), so 30% of 90 is 26; then three turns
    random.Script({0, 3, 10, 20, 30});
    SkillResult(90, 100);

    ASSERT_EQ(3u, target->damages.size());
    // The first draw belongs to index 2: 30% of 90 gives 26. The second gives index 1 its 33%, cut
    // to 29, and index 0 gets 90 - 26 - 29 = 35. Giving the rest to one part keeps the sum exact
    // in spite of the rounding.
    EXPECT_EQ((std::vector<int32_t>{-35, -29, -26}), Parts(0)) << "index 0 takes what the shares leave";
    EXPECT_EQ((std::vector<int32_t>{-39, -32, -29}), Parts(1)) << "the rate step 100 - 200 is split alike";
    // The shown rate is brought to the new value when the result arrives, not as the parts land.
    EXPECT_EQ(100, target->shownHpRate);
    const float times[3] = {0.2f, 0.4f, 0.6f};
    // Each turn is its draw less 35 degrees, so -25, -15 and -5. They are added to half a circle,
    // the direction between the two characters.
    const float turns[3] = {10 - 35, 20 - 35, 30 - 35};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("part " + std::to_string(i));
        const FakeCharacter::Damage& d = target->damages[i];
        EXPECT_EQ(net::HIT_DAMAGE, d.kind);
        EXPECT_FLOAT_EQ(times[i], d.time);
        EXPECT_NEAR(std::acos(-1.0f) + turns[i] * 0.017453292f, d.angle, 1e-5) << "every part turns";
        // The due tick is the current one plus 2000 for each unit of hit time: 70400, 70800 and
        // 71200.
        EXPECT_EQ(kTick + static_cast<uint32_t>(2000.0f * times[i]), d.tick);
        EXPECT_EQ(0, d.monster);
        EXPECT_EQ(caster, d.attacker);
    }
    ASSERT_EQ(1u, caster->hits.size());
    const FakeCharacter::Hit& h = caster->hits[0];
    EXPECT_EQ(net::ATTACK_SKILL, h.kind);
    EXPECT_EQ(901311u + kSlot, h.ani);
    EXPECT_FLOAT_EQ(1.0f, h.speed);
    // The hit refers to the last part of the split, so the damages have to be staged before the
    // hit that points to them.
    EXPECT_EQ(&target->damages.back(), h.lastDamage);
    EXPECT_EQ(1, h.mapMonster) << "skills always set it";
    EXPECT_EQ(target, h.targetObject);
    EXPECT_EQ(700.0f, h.startSpeed);
    EXPECT_EQ(1200.0f, h.accel);
    EXPECT_EQ(0, h.ranged);
    EXPECT_TRUE(ports->log.Has("caster: EndSkill 1 1"));
    ASSERT_EQ(1u, tallies.size());
    // The three parts make one tally of 35 + 29 + 26 = 90, not three.
    EXPECT_EQ(-90, tallies[0].nAmount) << "the skill tally carries the summed change";
}

TEST_F(SkillResultsTest, AFlyingSkillInTheFastPlayModeAddsTheScaledTravelTime)
{
    caster->skillSlots = {400, 501}; // range mode 2
    caster->attackEvents = {0.7f};
    // Play mode 2 divides the event time by 1.4 and multiplies both speeds by 1.1, from 700 to 770
    // and from 1200 to 1320.
    g_nPlayMode = 2;
    SkillResult(40, 10);

    ASSERT_EQ(1u, target->damages.size());
    // Solves 1000 = 770 t + 1320 t² / 2 for t, which is about 0.779. With the event at 0.7 / 1.4 =
    // 0.5 the damage lands at about 1.279.
    const float travel = (std::sqrt(770.0f * 770.0f + 2.0f * 1320.0f * 1000.0f) - 770.0f) / 1320.0f;
    EXPECT_NEAR(0.7f / 1.4f + travel, target->damages[0].time, 1e-5);
    EXPECT_EQ(-40, target->damages[0].values[0]) << "one part takes all";
    ASSERT_EQ(1u, caster->hits.size());
    EXPECT_FLOAT_EQ(1.4f, caster->hits[0].speed);
    EXPECT_FLOAT_EQ(770.0f, caster->hits[0].startSpeed);
    EXPECT_FLOAT_EQ(1320.0f, caster->hits[0].accel);
    EXPECT_EQ(1, caster->hits[0].ranged);
}

TEST_F(SkillResultsTest, ASkillThatCannotBeStagedEndsWithFailureOrIsDropped)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        bool loaded;
        std::vector<uint32_t> slots;
        int32_t reportedEvents;
        std::vector<std::string> log;
    };
    // The first two cases end the skill with failure, since caster and skill are known but nothing
    // can be played. The other three find no skill at all and leave without an EndSkill.
    const Case cases[] = {
        {"no attack events", Character::KIND_PELKO, true, {400, kSkillCode}, 0, {"other: EndSkill 0 1"}},
        {"own partner not loaded", Character::KIND_PELKO_USER, false, {400, kSkillCode}, -1, {"other: EndSkill 0 1"}},
        {"slot not in the skill table", Character::KIND_PELKO, true, {400, 999}, -1, {}},
        {"a tamer skill index the table lacks", Character::KIND_TAMER, true, {400, kSkillCode}, -1, {}},
        {"a shop keeper", 0, true, {400, kSkillCode}, -1, {}},
    };
    uint16_t uid = 0x2100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ports->log.Clear();
        FakeCharacter& other = ports->world.AddObject(++uid, "other", c.kind);
        other.loaded = c.loaded;
        other.skillSlots = c.slots;
        other.reportedEvents = c.reportedEvents;
        // The increment in AddObject has already happened, so this names the object just added.
        // Each case gets a new uid and finds no hits from the one before.
        SkillResult(40, 10, uid);
        EXPECT_TRUE(target->damages.empty());
        EXPECT_TRUE(other.hits.empty());
        // Other calls may be recorded as well; only the way the skill ends is compared.
        std::vector<std::string> endings;
        for (const std::string& line : ports->log.Lines())
            if (line.find("EndSkill") != std::string::npos)
                endings.push_back(line);
        EXPECT_EQ(c.log, endings);
    }
}

TEST_F(SkillResultsTest, StatChangesWithoutACasterLandAtOnceByKind)
{
    // no HP byte in this form; kind 9 is read and ignored
    Deliver(protocol::TypeSkillResult, PayloadBuilder()
                                           .U16(0)
                                           .U16(kTarget)
                                           .I32(kSlot)
                                           .U8(4).I16(-15)
                                           .U8(5).I16(7)
                                           .U8(7).I16(3)
                                           .U8(9).I16(99)
                                           .U8(18));
    // Kinds 4, 5 and 7 move HP, DS and the tamer value in the order of the frame. Unlike a result
    // with a caster, the values are taken with their sign: -15 stays -15.
    EXPECT_EQ((std::vector<std::string>{"target: AddHP -15", "target: AddDS 7", "target: AddTamerValue 3"}),
              ports->log.Lines());
    // With no caster there is nothing to stage, so neither a damage part nor a tally comes up.
    EXPECT_TRUE(target->damages.empty());
    EXPECT_TRUE(tallies.empty());
}

TEST_F(SkillResultsTest, AResultWithoutDamageIsAMiss)
{
    SkillResult(0, 10);
    // A miss is still spread over the three attack events; what changes is the kind of the parts
    // and of the caster's hit.
    ASSERT_EQ(3u, target->damages.size());
    EXPECT_EQ(net::HIT_MISS, target->damages[0].kind);
    ASSERT_EQ(1u, caster->hits.size());
    EXPECT_EQ(net::ATTACK_NO_DAMAGE, caster->hits[0].kind);
}

TEST_F(SkillResultsTest, ASkillThatKillsQueuesTheDeathAfterTheLastResult)
{
    // The frame of a killing skill has no rate. The target loses all of the shown 40, hence the
    // -40 below.
    target->shownHpRate = 40;
    target->stunned = true;
    // Type 153 is marked as shown before a battle-log line is expected; the single-hit test does
    // the same.
    ports->byType.kShown = {153};
    caster->attackEvents = {0.3f};
    Deliver(protocol::TypeSkillDie, PayloadBuilder().U16(kCaster).U16(kTarget).I32(kSlot).I32(55));

    ASSERT_EQ(1u, target->damages.size());
    EXPECT_EQ(-55, target->damages[0].values[0]);
    EXPECT_EQ(-40, target->damages[0].values[1]);
    EXPECT_FALSE(target->stunned);
    const std::vector<std::string>& log = ports->log.Lines();
    // Gives the position of a line's first occurrence, or the size of the log when the line is
    // absent.
    const auto at = [&log](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    ASSERT_TRUE(ports->log.Has("caster: DropQueuedHits"));
    // The queue has to be emptied before the killing hit goes in, or that hit would be dropped
    // with the old ones.
    EXPECT_LT(at("caster: DropQueuedHits"), at("caster: AddHitInfo 13"));
    EXPECT_LT(at("caster: EndSkill 1 1"), at("target: AddDieEvent"));
    // The death event is queued first and the mark set after it, both once the caster's skill has
    // ended.
    EXPECT_LT(at("target: AddDieEvent"), at("target: SetDieMark 1"));
    // 20482 is the target's uid 0x5002 written in decimal.
    EXPECT_TRUE(HasLine(L"RecvSkillDie SetDieInfo UID : 20482"));
    EXPECT_EQ((std::vector<int>{1}), battleLast);
}

TEST_F(SkillResultsTest, ASkillHitUsesTheSecondListAndItsCriticalFlag)
{
    FakeCharacter& partner = ports->world.AddObject(0x1003, "partner", Character::KIND_PELKO_USER);
    caster->attackEvents = {0.3f};
    // The leading 0 selects the skill hit. Two lists follow, each closed by 18, and a final 32-bit
    // 1 makes the hit critical. The first list holds -999 so that using it by mistake could not go
    // unnoticed.
    Deliver(protocol::TypeSkillEffect, PayloadBuilder()
                                           .U8(0)
                                           .U16(kCaster)
                                           .U16(0x1003)
                                           .I32(kSlot)
                                           .U8(0)
                                           .U8(90)
                                           .U8(4).I32(-999).U8(18) // the first list is dropped
                                           .U8(4).I32(-50).U8(2).I32(5).U8(18)
                                           .I32(1));
    ASSERT_EQ(1u, partner.damages.size());
    EXPECT_EQ(-50, partner.damages[0].values[0]);
    EXPECT_TRUE(ports->log.Has("partner: AddHP -50")) << "the own partner keeps real HP";
    ASSERT_EQ(1u, caster->hits.size());
    EXPECT_EQ(net::ATTACK_CRITICAL, caster->hits[0].kind);
}

TEST_F(SkillResultsTest, ADamageOverTimeListStopsAtADsEntryForAnotherTarget)
{
    target->shownHpRate = 60;
    // The leading 2 selects the damage-over-time list: target, new rate and number of entries.
    // Each entry has a caster, a 16-bit value kept as its tick, a kind and a signed amount.
    Deliver(protocol::TypeSkillEffect, PayloadBuilder()
                                           .U8(2)
                                           .U16(kTarget)
                                           .U8(50)
                                           .U8(3)
                                           .U16(kCaster).U16(7001).U8(1).I32(-12)
                                           .U16(kCaster).U16(7002).U8(1).I32(8)
                                           .U16(kCaster).U16(7003).U8(2).I32(-4));
    // The third entry has kind 2 and ends the list, so two of the three announced entries reach
    // the target.
    ASSERT_EQ(2u, target->damages.size());
    EXPECT_EQ(net::HIT_DOT_DAMAGE, target->damages[0].kind);
    EXPECT_EQ(-12, target->damages[0].values[0]);
    EXPECT_EQ(-10, target->damages[0].values[1]) << "the rate 50 against the shown 60";
    EXPECT_EQ(7001u, target->damages[0].tick);
    // The sign of the amount decides between damage and healing: -12 is the one, 8 the other.
    EXPECT_EQ(net::HIT_DOT_HEAL, target->damages[1].kind);
    EXPECT_EQ(0, target->damages[1].values[1]) << "the rate has caught up";
    EXPECT_EQ(50, target->shownHpRate);
    ASSERT_EQ(2u, tallies.size());
}

TEST_F(SkillResultsTest, ACastWithoutATargetPlaysAtTheCasterOrEndsWithFailure)
{
    // A height other than 0 makes sure that the position expected below is the caster's and not an
    // untouched zero.
    caster->z = 3.0f;
    Deliver(protocol::TypeSkillEffect, PayloadBuilder().U8(3).U16(kCaster).I32(2));
    ASSERT_EQ(1u, caster->hits.size());
    const FakeCharacter::Hit& h = caster->hits[0];
    EXPECT_EQ(net::ATTACK_SKILL, h.kind);
    // 901311 + 2. Slot 2 lies past the two entries of skillSlots, yet the cast is staged, with a
    // start speed of 1 in place of a table speed.
    EXPECT_EQ(901313u, h.ani);
    EXPECT_EQ(nullptr, h.targetObject);
    EXPECT_EQ((std::array<float, 3>{0.0f, 0.0f, 3.0f}), h.target);
    EXPECT_EQ(1.0f, h.startSpeed);
    EXPECT_TRUE(ports->log.Has("caster: EndSkill 1 2"));

    caster->reportedEvents = 0;
    Deliver(protocol::TypeSkillEffect, PayloadBuilder().U8(3).U16(kCaster).I32(2));
    // Still the one hit of the first cast: without attack events the second adds none and ends
    // with failure.
    EXPECT_EQ(1u, caster->hits.size());
    EXPECT_TRUE(ports->log.Has("caster: EndSkill 0 2"));
}

TEST_F(SkillResultsTest, AnAreaSkillWhoseMainTargetIsNotHitPlaysTheCastOnceAtTheLastEntry)
{
    FakeCharacter& own = ports->world.AddObject(0x2005, "own", Character::KIND_PELKO_USER);
    FakeCharacter& main = ports->world.AddObject(0x5006, "main", Character::KIND_MONSTER);
    FakeCharacter& second = ports->world.AddObject(0x5003, "second", Character::KIND_MONSTER);
    FakeCharacter& dying = ports->world.AddObject(0x5004, "dying", Character::KIND_MONSTER);
    // 0x5006 appears in neither list of the message, so the caster's main target gets no entry of
    // its own.
    main.uid = 0x5006;
    own.attackTarget = &main;
    own.skillSlots = {400, kSkillCode};
    own.attackEvents = {0.3f};
    dying.shownHpRate = 30;
    // The header gives the caster, the number of hits and the slot. Each hit has its own rate and
    // a list closed by 18. A second count then opens the deaths, which have a uid and a damage but
    // no rate.
    Deliver(protocol::TypeAreaSkill, PayloadBuilder()
                                         .U16(0x2005).U16(2).U8(0).U32(kSlot).U8(0)
                                         .U16(kTarget).U8(100).U8(4).I16(-30).U8(18)
                                         .U16(0x5003).U8(50).U8(4).I16(-20).U8(18)
                                         .U16(1)
                                         .U16(0x5004).I32(70));
    ASSERT_EQ(1u, target->damages.size());
    ASSERT_EQ(1u, second.damages.size());
    EXPECT_EQ(kTick, target->damages[0].tick) << "area hits are due at once";
    ASSERT_EQ(1u, own.hits.size()) << "the cast plays once";
    // The cast is aimed at the main target, but since that takes no damage the hit is of the
    // no-damage kind. It is tied to the last part on the second monster.
    EXPECT_EQ(net::ATTACK_NO_DAMAGE, own.hits[0].kind);
    EXPECT_EQ(&main, own.hits[0].targetObject);
    EXPECT_EQ(&second.damages.back(), own.hits[0].lastDamage) << "played at the last entry";
    ASSERT_EQ(1u, dying.damages.size());
    EXPECT_EQ(-70, dying.damages[0].values[0]);
    // As with a single kill, a dying target loses all of its shown rate, here 30.
    EXPECT_EQ(-30, dying.damages[0].values[1]);
    EXPECT_TRUE(ports->log.Has("dying: AddDieEvent"));
    EXPECT_TRUE(ports->log.Has("dying: SetDieMark 1"));
    EXPECT_TRUE(ports->log.Has("own: DropQueuedHits"));
    // One tally for each target: two hits and one death.
    EXPECT_EQ(3u, tallies.size());
}

// Another player's partner that kills every target: nothing is left among the hits, the death list
// holds the main target, and the cast still plays there once and ends the skill.
TEST_F(SkillResultsTest, AnAreaSkillThatOnlyKillsPlaysTheCastAtTheDyingTargetAndEndsTheSkill)
{
    target->shownHpRate = 40;
    // The hit count is 0, so the death count follows directly after the header.
    Deliver(protocol::TypeAreaSkill, PayloadBuilder()
                                         .U16(kCaster).U16(0).U8(0).U32(kSlot).U8(0)
                                         .U16(1)
                                         .U16(kTarget).I32(90));
    ASSERT_EQ(1u, caster->hits.size()) << "the cast plays once";
    EXPECT_EQ(net::ATTACK_SKILL, caster->hits[0].kind);
    EXPECT_EQ(target, caster->hits[0].targetObject);
    EXPECT_EQ(&target->damages.back(), caster->hits[0].lastDamage);
    const std::vector<int32_t> hp = Parts(0), rate = Parts(1);
    // The split over three events depends on the draws, so the sums are compared and not the
    // single parts.
    EXPECT_EQ(-90, std::accumulate(hp.begin(), hp.end(), 0)) << "the damage over the cast's hit events";
    EXPECT_EQ(-40, std::accumulate(rate.begin(), rate.end(), 0));
    EXPECT_TRUE(ports->log.Has("caster: EndSkill 1 1"));
    EXPECT_TRUE(ports->log.Has("target: SetDieMark 1"));
}

TEST_F(SkillResultsTest, AnAreaSkillFromAnItemOutsideTheListPlaysTheItemAnimationAtItsMainTarget)
{
    FakeCharacter& own = ports->world.AddObject(0x2005, "own", Character::KIND_PELKO_USER);
    target->uid = kTarget;
    own.attackTarget = target;
    // Slot 0 is the only one, and it does not hold 501. The 1 in the frame's header goes with a
    // skill code standing where the slot is otherwise sent.
    own.skillSlots = {400};
    own.attackEvents = {0.3f};
    Deliver(protocol::TypeAreaSkill, PayloadBuilder()
                                         .U16(0x2005).U16(1).U8(1).U32(501).U8(0)
                                         .U16(kTarget).U8(100).U8(4).I16(-30).U8(18)
                                         .U16(0));
    EXPECT_TRUE(ports->log.Has("StartItemCooldown 70 0 9"));
    EXPECT_TRUE(ports->log.Has("own: AddTableEffect system\\Buff\\Memory_Buff_Attack_Skill_2.nif"));
    ASSERT_EQ(1u, own.hits.size());
    EXPECT_EQ(net::ATTACK_SKILL, own.hits[0].kind);
    // The item animation has a fixed number, while a skill from the list plays 901311 plus its
    // slot. As there is no slot, the skill ends with -1 below.
    EXPECT_EQ(901301u, own.hits[0].ani);
    EXPECT_EQ(target, own.hits[0].targetObject);
    EXPECT_TRUE(ports->log.Has("own: EndSkill 1 -1"));
}

TEST_F(SkillResultsTest, AnAreaSkillOfAnUnknownCasterIsDropped)
{
    Deliver(protocol::TypeAreaSkill, PayloadBuilder().U16(0x2999).U16(0).U8(0).U32(1).U8(0).U16(0));
    EXPECT_TRUE(HasLine(L"UID 없음"));
    // The caster is looked up before anything is played; if it is missing, a line is all that
    // comes of the message.
    EXPECT_TRUE(ports->log.Lines().empty());
}

TEST_F(SkillResultsTest, ASingleHitIsOneStraightPartAtOnceWithoutALastFlag)
{
    ports->byType.kShown = {153};
    net::sATTACK_INFO attack;
    attack.nAttacker = kCaster;
    attack.nKind = net::ATTACK_SKILL;
    net::sTARGET_INFO info;
    info.nTarget = kTarget;
    info.nKind = net::HIT_DAMAGE;
    info.aValues[0] = -12;
    // Calls the staging function directly, without a frame, so the -12 is passed on with its sign
    // as it stands.
    Game().SetHitInfoSingle(attack, info);
    ASSERT_EQ(1u, target->damages.size());
    const FakeCharacter::Damage& d = target->damages[0];
    EXPECT_EQ(0.0f, d.angle);
    EXPECT_EQ(0u, d.tick);
    EXPECT_EQ(1, d.activation);
    EXPECT_EQ(0, d.monster) << "set only for a target that is not a monster";
    EXPECT_EQ(caster, d.attacker);
    // One straight part needs neither a share nor a turn, so no random number may be used up.
    EXPECT_EQ(0, random.drawn);
    // A battle-log line is written, but its stream ends before the last flag, which the inspector
    // records as -1.
    EXPECT_EQ((std::vector<int>{-1}), battleLast);
    ASSERT_EQ(1u, tallies.size());
    EXPECT_EQ(-12, tallies[0].nAmount);
}

TEST_F(SkillResultsTest, ATamersSkillIsFoundByItsTamerSkillIndexAndPlaysItsSkillAnimation)
{
    for (const int32_t kind : {Character::KIND_TAMER_USER, Character::KIND_TAMER}) {
        SCOPED_TRACE(kind);
        FakeCharacter& tamer = ports->world.AddObject(0x3001, "tamer", kind);
        tamer.attackEvents = {0.3f};
        // The target stays the same for both kinds of tamer, so the parts of the first round have
        // to go.
        target->damages.clear();
        // The tamer skill index 7 stands where a partner's slot would be. The tamer has no
        // skillSlots here: the index leads to code 500 and from there to the speeds 700 and 1200.
        Deliver(protocol::TypeSkillResult,
                PayloadBuilder().U16(0x3001).U16(kTarget).I32(kTamerSkillIndex).U8(10).U8(4).I16(25).U8(18));
        ASSERT_EQ(1u, target->damages.size());
        EXPECT_EQ(-25, target->damages[0].values[0]);
        ASSERT_EQ(1u, tamer.hits.size());
        // 901311 + 7: the animation follows the tamer skill index, not the code it leads to.
        EXPECT_EQ(901311u + kTamerSkillIndex, tamer.hits[0].ani);
        EXPECT_EQ(700.0f, tamer.hits[0].startSpeed) << "the speeds of the skill of the tamer skill's code";
        EXPECT_TRUE(ports->log.Has("tamer: EndSkill 1 7"));
    }
}

// Puts a monster in the attacker's place and calls SetSkillInfo2 directly, so main target, last
// flag and speeds are chosen by each test. The speeds are passed as arguments, so the monster
// skill table has to supply just the type and the animation.
class MonsterSkillResultTest : public SkillResultsTest
{
protected:
    void SetUp() override
    {
        SkillResultsTest::SetUp();
        monster = &ports->world.AddObject(0x4001, "monster", Character::KIND_MONSTER);
        monster->attackEvents = {0.2f, 0.4f};
        // Animation 7200 alone counts as ranged, and skill 12 is the one that uses it, so of the
        // three skills only that one flies.
        monster->rangedAnimations = {7200};
        target->x = 0.0f;
        target->y = 1000.0f;
    }
    // The monster's skill on the target with projectile speeds 700 and 1200.
    void Stage(uint16_t skill, uint16_t mainTarget, bool last)
    {
        // A single HP change of -60 is staged each time, so the differences between the cases come
        // from the skill and the main target.
        net::sATTACK_INFO attack;
        attack.nAttacker = 0x4001;
        attack.nKind = net::ATTACK_SKILL;
        attack.nSkill = skill;
        net::sTARGET_INFO info;
        info.nTarget = kTarget;
        info.nKind = net::HIT_DAMAGE;
        info.aValues[0] = -60;
        Game().SetSkillInfo2(attack, info, last, mainTarget, 700.0f, 1200.0f);
    }

    test::MonsterSkillTable monsterSkills{
        {MonsterSkill(11, 13, 7100), MonsterSkill(12, 18, 7200), MonsterSkill(13, 19, 7100)}, {}};
    FakeCharacter* monster = nullptr;
};

TEST_F(MonsterSkillResultTest, AMonsterSkillIsStagedByItsTypeAndHitsOnlyAtTheMainTarget)
{
    // With unscaled speeds this is (1700 - 700) / 1200, about 0.833, for the distance of 1000.
    const float travel = (std::sqrt(700.0f * 700.0f + 2.0f * 1200.0f * 1000.0f) - 700.0f) / 1200.0f;
    struct Case
    {
        const char* name;
        uint16_t skill;
        uint16_t mainTarget;
        std::vector<float> times; // the parts' hit times
        int32_t hitKind;          // -1: no hit on the monster
        uint8_t ranged;
        std::vector<std::string> endings;
    };
    // The target takes damage in all four cases, but the monster plays its hit only when that
    // target is the main one. Type 13 then ends its skill at once, while the held types 18 and 19
    // use one part, whatever the number of attack events, and send no EndSkill.
    const Case cases[] = {
        {"type 13 at its main target", 11, kTarget, {0.2f, 0.4f}, net::ATTACK_SKILL, 0, {"monster: EndSkill 1 11"}},
        {"type 13 at another target", 11, 0x5999, {0.2f, 0.4f}, -1, 0, {}},
        {"type 18 holds: one part after the flight", 12, kTarget, {travel}, net::ATTACK_MONSTER_HELD, 1, {}},
        {"type 19 holds: one part at once", 13, kTarget, {0.0f}, net::ATTACK_MONSTER_HELD, 0, {}},
    };
    ASSERT_TRUE(monsterSkills.Loaded());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ports->log.Clear();
        target->damages.clear();
        monster->hits.clear();
        tallies.clear();
        Stage(c.skill, c.mainTarget, false);
        // A fatal check, because the loop below indexes both lists with the same counter.
        ASSERT_EQ(c.times.size(), target->damages.size());
        for (size_t i = 0; i < c.times.size(); ++i) {
            EXPECT_NEAR(c.times[i], target->damages[i].time, 1e-5);
            EXPECT_EQ(kTick, target->damages[i].tick) << "monster hits are due at once";
            EXPECT_EQ(1, target->damages[i].monster);
        }
        if (c.hitKind < 0) {
            EXPECT_TRUE(monster->hits.empty());
        } else {
            ASSERT_EQ(1u, monster->hits.size());
            EXPECT_EQ(c.hitKind, monster->hits[0].kind);
            EXPECT_EQ(c.ranged, monster->hits[0].ranged);
            EXPECT_EQ(700.0f, monster->hits[0].startSpeed);
        }
        std::vector<std::string> endings = ports->log.StartingWith("monster: EndSkill");
        EXPECT_EQ(c.endings, endings);
        // The split into two parts does not double the tally; the full -60 is reported once.
        ASSERT_EQ(1u, tallies.size());
        EXPECT_EQ(-60, tallies[0].nAmount);
    }
}

TEST_F(MonsterSkillResultTest, AMonsterSkillTheTableLacksOrAnAnimationWithoutEventsStagesNothing)
{
    // Skill 99 is not in the table. The line about the last attack is expected all the same, so
    // the last flag is reported even when the lookup fails.
    Stage(99, kTarget, true);
    EXPECT_TRUE(HasLine(L"SetSkillInfo2 bLastAttack"));
    EXPECT_TRUE(HasLine(L"SetSkillInfo2 :: 존재하지 않는 몬스터스킬 - SkillIdx : 99"));
    EXPECT_TRUE(target->damages.empty());

    // Skill 11 is in the table, so this time the skill ends with failure and is not merely
    // reported as unknown. No tally is made for damage that was never staged.
    monster->reportedEvents = 0;
    Stage(11, kTarget, false);
    EXPECT_TRUE(target->damages.empty());
    EXPECT_TRUE(ports->log.Has("monster: EndSkill 0 11"));
    EXPECT_TRUE(tallies.empty());
}

TEST_F(SkillResultsTest, AStatChangeMovesTheOwnGaugesAndShowsOtherTargetsNumberAndRate)
{
    // Item 9100 supplies the look name from which the effect path of the second change is built.
    test::GameTables items{{{9100, 1, L"", 0, 0, 0, 0, 0, "Poison_Look"}}, {}, 0, 0};
    ports->world.AddObject(0x1003, "own", Character::KIND_PELKO_USER);
    FakeCharacter& partner = ports->world.AddObject(0x2003, "other", Character::KIND_PELKO);
    target->shownHpRate = 90;
    partner.shownHpRate = 90;
    // Builds the stat change form, which the leading 1 selects. With flags set, one more byte
    // stands before the rate; if it were not passed over, every later field would be read one byte
    // off.
    const auto change = [&](uint16_t flags, uint16_t who) {
        PayloadBuilder frame;
        frame.U8(1).U16(flags).U16(who).I32(9100);
        if (flags != 0)
            frame.U8(0xEE); // skipped
        frame.U8(70).U8(4).I32(-999).U8(18) // the first list is dropped
            .U8(4).I32(-30).U8(5).I32(6).U8(7).I32(2).U8(18);
        Deliver(protocol::TypeSkillEffect, frame);
    };
    change(0, 0x1003);
    // The own partner's real values are moved by the amounts in the second list, and no change of
    // the shown rate is recorded.
    EXPECT_EQ((std::vector<std::string>{"own: AddHP -30", "ShowDamageNumber 30 2", "own: AddDS 6", "own: AddTamerValue 2"}),
              ports->log.Lines());

    ports->log.Clear();
    change(1, kTarget);
    // Other targets get the number and a rate step of 70 - 90 = -20, but their HP is not touched.
    // The effect comes with flag 1 and is missing below, where the flags are 0.
    EXPECT_EQ((std::vector<std::string>{"ShowDamageNumber 30 0", "target: AddEffect system\\DeBuff\\Poison_Look 4 16 0",
                                        "target: AddHpRates -20"}),
              ports->log.Lines());
    EXPECT_EQ(70, target->shownHpRate);

    ports->log.Clear();
    change(0, 0x2003);
    EXPECT_EQ((std::vector<std::string>{"ShowDamageNumber 30 2", "other: AddHpRates -20"}), ports->log.Lines());

    ports->log.Clear();
    change(0, 0x5999);
    EXPECT_TRUE(ports->log.Lines().empty()) << "an absent target ends the message";
}

} // namespace
