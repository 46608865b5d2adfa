// Monster skills and raid casts: announcements with their marks, ground circles on dummies, stacking
// growth, skill results on their targets, raid casts by cast type and the chain lightning.
#include "client/network/CombatRecords.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsMonsterMng_records.h"

#include "support/client/FakeClientClock.h"
#include "support/client/ScriptedRandom.h"
#include "support/net/NetLogTail.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::FakeCharacter;
using test::PayloadBuilder;

// The logs print ids in decimal: 0x4001 is the 16385 in the dummy lines and 0x5002 the 20482 in a
// system line. The ids 0x4999, 0x5998 and 0x5999 used further down are never added to the world
// and stand for absent characters.
constexpr uint16_t kMonster = 0x4001;
constexpr uint16_t kFirst = 0x5001;
constexpr uint16_t kSecond = 0x5002;
constexpr uint16_t kThird = 0x5003;
constexpr uint16_t kFourth = 0x5004;

// The effects put on characters are keyed by the skill id and by the id times 1000, so skill 801
// appears in the logs as 801 and 801000. A new id here must not collide with another one in either
// form.
enum : uint16_t {
    kMarkedSkill = 801,  // type 16, warning, animation 8000, terms 31 (range 1600 -> scale 2)
    kNoticeSkill = 802,  // type 19
    kGroundSkill = 803,  // type 18, circles live 4000 ms
    kGrowthSkill = 804,  // type 14, step 10 hundredths, at most 5 stacks
    kPointSkill = 805,   // cast type 2, ranged animation 8500, speeds 700 and 1200
    kMultiSkill = 806,   // cast type 4, the same
    kOtherCast = 807,    // cast type 3, message 30900
    kChainSkill = 808,
};

// Fields not set here stay zero through the value initialization, so a test skill has just the
// properties that Skills() gives it. nCol17 is the skill type and nCol21 the animation.
CsMonsterMng::sSKILL Skill(uint16_t id, uint16_t type)
{
    CsMonsterMng::sSKILL skill{};
    skill.nID = id;
    skill.nCol17 = type;
    skill.nCol21 = 8000;
    return skill;
}

std::vector<CsMonsterMng::sSKILL> Skills()
{
    CsMonsterMng::sSKILL marked = Skill(kMarkedSkill, 16);
    marked.nWarning = 1;
    // Points at the row with id 31 in the fixture's table member, whose 1600 becomes the scale 2
    // of the warning circle.
    marked.nCol20 = 31;
    marked.nCol31 = 30800;
    CsMonsterMng::sSKILL ground = Skill(kGroundSkill, 18);
    ground.aEffectValue[0] = 4000;
    CsMonsterMng::sSKILL growth = Skill(kGrowthSkill, 14);
    // Together these give the growth: at most 5 stacks, each adding 10 hundredths to the scale.
    growth.nCol19 = 5;
    growth.aEffectType[0] = 41;
    growth.aEffectValue[0] = 10;
    CsMonsterMng::sSKILL points = Skill(kPointSkill, 1);
    // Must stay the number listed in the monster's rangedAnimations in SetUp, since the point cast
    // test expects its hits to be ranged.
    points.nCol21 = 8500;
    points.nCol23 = 700;
    points.nCol24 = 1200;
    points.nCol32 = 2;
    // Milliseconds: the Meteor effect line shows it as 3, just as the 4000 of the ground skill
    // shows up as 4.
    points.fCol33 = 3000.0f;
    std::strcpy(points.szCol34, "system\\Raid_Skill\\Meteor.nif");
    // Copied after the point skill is complete, so the two differ in id and cast type alone.
    // Fields added to points below this line would be missing here.
    CsMonsterMng::sSKILL multi = points;
    multi.nID = kMultiSkill;
    multi.nCol32 = 4;
    CsMonsterMng::sSKILL other = Skill(kOtherCast, 1);
    other.nCol32 = 3;
    other.nCol31 = 30900;
    return {marked, Skill(kNoticeSkill, 19), ground, growth, points, multi, other, Skill(kChainSkill, 1)};
}

class MonsterSkillsTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        // Has to run first: the lines below add their objects to the world behind ports.
        ReadyGameConnectionTest::SetUp();
        // A global that outlives the fixture, which is why TearDown puts it back to 0.
        g_nPlayMode = 1;
        monster = &ports->world.AddObject(kMonster, "monster", Character::KIND_MONSTER);
        first = &ports->world.AddObject(kFirst, "first", Character::KIND_PELKO);
        second = &ports->world.AddObject(kSecond, "second", Character::KIND_PELKO);
        monster->rangedAnimations = {8500};
        monster->attackEvents = {0.3f};
    }
    void TearDown() override
    {
        g_nPlayMode = 0;
        ReadyGameConnectionTest::TearDown();
    }
    // The text alone is not enough: a line counts when its code is 3339 as well, so the same words
    // under another code are not found.
    bool HasLine(const std::wstring& text) const
    {
        for (const sCHAT_MSG& line : lines)
            if (line.strText == text && line.nCode == 3339)
                return true;
        return false;
    }
    // The log lines of one character (its name and a colon first).
    std::vector<std::string> Of(const std::string& name) const { return ports->log.StartingWith(name + ": "); }

    // Built with the fixture, before SetUp runs, so the skills are in place before a test delivers
    // its first message. The second argument is the row that the marked skill's nCol20 refers to.
    test::MonsterSkillTable table{Skills(), {{31, 0, 1600, 0, 0}}};
    test::FakeClientClock clock{50000};
    test::ScriptedRandom random{{0}};
    // Borrowed pointers: the characters are made by the world's AddObject in SetUp and must not be
    // deleted here.
    FakeCharacter* monster = nullptr;
    FakeCharacter* first = nullptr;
    FakeCharacter* second = nullptr;
};

TEST_F(MonsterSkillsTest, AnAnnouncementMarksItsTargetsAndLocksAWarningMonster)
{
    ASSERT_TRUE(table.Loaded());
    // The frame holds a leading 0, the skill, the monster, a 32-bit count and then that many
    // target ids.
    Deliver(protocol::TypeEnemySkillNotice,
            PayloadBuilder().U8(0).I32(kMarkedSkill).U16(kMonster).I32(2).U16(kFirst).U16(kSecond));
    // The order is part of the check. The skill's record names animation 8000, yet this warning
    // skill plays 8010, and the skill state 1 set at the end is what a later skill result puts
    // back to 0.
    EXPECT_EQ((std::vector<std::string>{"monster: SetControlLock 0 1", "monster: SetControlLock 1 0",
                                        "monster: PlayAnimation 8010 1 1", "monster: SetSkillState 1"}),
              Of("monster"));
    // Each target gets two effects under separate keys, 801 for the mark and 801000 for the
    // circle, so they can be removed one by one. The 2 in the circle's line is the scale derived
    // from the range 1600.
    for (const std::string name : {"first", "second"})
        EXPECT_EQ((std::vector<std::string>{
                      name + ": AddKeyedEffect system\\Raid_Skill\\Damage_Mark.nif 801 200721 0 20 200",
                      name + ": AddKeyedEffect system\\Raid_Skill\\Warning_Circle.nif 801000 4113 0 2 50"}),
                  Of(name));
    EXPECT_EQ((std::vector<int>{30800}), printed->kPrinted);
}

TEST_F(MonsterSkillsTest, AnAnnouncementReadsItsTrailingWordOnlyWhenItFails)
{
    struct Case
    {
        const char* name;
        PayloadBuilder frame;
        bool shortFrame;
    };
    // The trailing 32-bit word is read when the monster is not found. So the complete frame must
    // not be reported short for lacking it, the second frame supplies it, and the third, without
    // it, must be reported.
    const Case cases[] = {
        {"complete, no trailing word", PayloadBuilder().U8(0).I32(kNoticeSkill).U16(kMonster).I32(0), false},
        {"absent monster with its word", PayloadBuilder().U8(0).I32(kNoticeSkill).U16(0x4999).U32(7), false},
        {"absent monster without its word", PayloadBuilder().U8(0).I32(kNoticeSkill).U16(0x4999), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nettest::LogTail log;
        Deliver(protocol::TypeEnemySkillNotice, c.frame);
        EXPECT_EQ(c.shortFrame, log.Tail().find("short frame (type 1111") != std::string::npos);
    }
    // 18841 is 0x4999 in decimal, the absent monster of the second and third case.
    EXPECT_TRUE(HasLine(L"RecvMonsterSkill :: Sync 내에 존재하지 않는 몬스터 - UID : 18841"));

    // A leading byte of 1 selects another layout: a single 32-bit number follows, with no skill or
    // monster, and it goes to StartWarning.
    Deliver(protocol::TypeEnemySkillNotice, PayloadBuilder().U8(1).U32(2500));
    EXPECT_TRUE(ports->log.Has("StartWarning 2500"));
}

TEST_F(MonsterSkillsTest, AGroundSkillLeavesCirclesOnDummiesThatTheClearRemoves)
{
    ports->world.terrainHeight = 12.0f;
    // After the count each entry is a target id and two coordinates. The second target, 0x5999, is
    // absent, yet its entry still gets a dummy at 300, 400: the circle depends on the sent
    // position and not on the character.
    Deliver(protocol::TypeMonsterSkillUse,
            PayloadBuilder().U16(kMonster).I32(kGroundSkill).U32(2).U16(kFirst).I32(100).I32(200).U16(0x5999).I32(300).I32(400));
    EXPECT_TRUE(ports->log.Has("monster: PlayAnimation 8000 1 0"));
    EXPECT_EQ((std::vector<std::string>{"first: RemoveKeyedEffect 803", "first: RemoveKeyedEffect 803000"}), Of("first"));
    // The first number is the owner, which the clear message below uses to find the dummies again.
    // The height 12 does not come from the frame but from the terrain.
    EXPECT_EQ((std::vector<std::string>{"AddDummy 16385 100 200 12 0 0", "AddDummy 16385 300 400 12 0 0"}),
              ports->log.StartingWith("AddDummy"));
    EXPECT_EQ((std::vector<std::string>{"dummy 2: AddKeyedEffect system\\Raid_Skill\\Dot_Damage_Circle.nif 803 65553 4 1 0"}),
              Of("dummy 2"));

    // Emptied so that the check below sees nothing but the two zero-field messages. Both frames
    // end after the skill, so neither the count nor an entry is there to be read.
    ports->log.Clear();
    Deliver(protocol::TypeMonsterSkillUse, PayloadBuilder().U16(0).I32(kGroundSkill));
    Deliver(protocol::TypeMonsterSkillUse, PayloadBuilder().U16(kMonster).I32(0));
    EXPECT_TRUE(ports->log.Lines().empty()) << "either field 0 does nothing";

    Deliver(protocol::TypeEnemyDummyClear, PayloadBuilder().U16(kMonster));
    EXPECT_EQ((std::vector<std::string>{"DeleteDummiesOfOwner 16385"}), ports->log.Lines());
}

TEST_F(MonsterSkillsTest, AStackingMonsterGrowsWithinItsMaximumAndAlwaysPlaysTheSkill)
{
    // Five stacks of 10 hundredths give 1 + 5 * 0.10 = 1.5 as the scale. Five is also the maximum
    // in nCol19, so this is the last count that still grows the monster.
    Deliver(protocol::TypeEnemySkillStack, PayloadBuilder().U16(kMonster).I32(kGrowthSkill).I32(5));
    EXPECT_EQ((std::vector<std::string>{"monster: AddBuff 40162 0 4.29497e+09 0 0", "monster: SetScale 1.5",
                                        "monster: ResetPath", "monster: SetAnimationFlagged 8000 1 1"}),
              Of("monster"));

    ports->log.Clear();
    // One above the maximum: the buff and the scale are left out and not cut down to five stacks,
    // while the path reset and the animation still happen.
    Deliver(protocol::TypeEnemySkillStack, PayloadBuilder().U16(kMonster).I32(kGrowthSkill).I32(6));
    EXPECT_EQ((std::vector<std::string>{"monster: ResetPath", "monster: SetAnimationFlagged 8000 1 1"}), Of("monster"))
        << "above the maximum only the skill plays";

    // Type 18 is not a stacking type, so even the animation is left out. The 18 in the system line
    // is the skill type from nCol17; the record's aEffectType fields are zero.
    ports->log.Clear();
    Deliver(protocol::TypeEnemySkillStack, PayloadBuilder().U16(kMonster).I32(kGroundSkill).I32(1));
    EXPECT_TRUE(Of("monster").empty());
    EXPECT_TRUE(HasLine(L"알수 없는 효과(Effect)타입\n\n Idx : 803 \n Effect : 18"));
}

TEST_F(MonsterSkillsTest, AResultOfType19ReadsOnlyItsTwoFields)
{
    const nettest::LogTail log;
    // Other results carry counts and targets after the skill. This frame stops there, so an
    // attempt to read on would be logged as a short frame of type 1110.
    Deliver(protocol::TypeEnemySkillResult, PayloadBuilder().U16(kMonster).I32(kNoticeSkill));
    EXPECT_EQ(std::string::npos, log.Tail().find("short frame (type 1110"));
    EXPECT_TRUE(ports->log.Lines().empty()) << "not even the skill state changes";
}

TEST_F(MonsterSkillsTest, AMarkedResultSkipsTheSentMainTargetAndHitsAtTheLastMark)
{
    first->shownHpRate = 200;
    // For a marked skill a 32-bit count and the marked targets come first, then a 16-bit count of
    // hits, the sent main target, and the hits themselves: a flag, the target, the change and the
    // new rate. The sent main target is kFirst, but the hit goes to kSecond, the last one marked.
    Deliver(protocol::TypeEnemySkillResult, PayloadBuilder()
                                                .U16(kMonster).I32(kMarkedSkill)
                                                .U32(2).U16(kFirst).U16(kSecond)
                                                .U16(2).U16(kFirst) // the sent main target is skipped
                                                .U8(0).U16(kFirst).I32(-30).U8(150)
                                                .U8(1).U16(kSecond).I32(-50).U8(0));
    EXPECT_TRUE(ports->log.Has("first: RemoveKeyedEffect 801000"));
    EXPECT_TRUE(ports->log.Has("second: RemoveKeyedEffect 801"));
    ASSERT_EQ(1u, first->damages.size());
    // 150 - 200 = -50, the difference of the rates. It is chosen to differ from the sent change of
    // -30 so that the two cannot be mistaken for each other.
    EXPECT_EQ(-50, first->damages[0].values[1]) << "the rate 150 against the shown 200";
    ASSERT_EQ(1u, monster->hits.size()) << "only the main target gets the monster's hit";
    EXPECT_EQ(second, monster->hits[0].targetObject);
    // Its hit entry carries the flag 1 together with a change other than zero.
    EXPECT_TRUE(ports->log.Has("second: AddDieEvent"));
    EXPECT_TRUE(HasLine(L"WideSkillApplyAround :: UID - 20482 "));
    // Has to come last: it ends the state 1 that the announcement set.
    EXPECT_EQ("monster: SetSkillState 0", Of("monster").back());
}

TEST_F(MonsterSkillsTest, AResultOfAnAbsentMonsterIsReadWholeAndApplied)
{
    const nettest::LogTail log;
    // Without marks the frame goes straight from the skill to the count of hits. The frame is
    // complete, so no short read may be logged, and with its monster absent the hit on kFirst
    // leaves no damage and no log line.
    Deliver(protocol::TypeEnemySkillResult,
            PayloadBuilder().U16(0x4999).I32(kGroundSkill).U16(1).U16(kFirst).U8(1).U16(kFirst).I32(-5).U8(9));
    EXPECT_EQ(std::string::npos, log.Tail().find("short frame (type 1110"));
    EXPECT_TRUE(first->damages.empty());
    EXPECT_TRUE(ports->log.Lines().empty());

    // A hit entry takes 1 + 2 + 4 + 1 = 8 bytes, so 500 of them would need 4000 bytes, while
    // nothing follows the main target here.
    Deliver(protocol::TypeEnemySkillResult, PayloadBuilder().U16(kMonster).I32(kGroundSkill).U16(500).U16(kFirst));
    EXPECT_TRUE(first->damages.empty()) << "a count the frame cannot hold ends the message";
}

TEST_F(MonsterSkillsTest, PointCastsGiveEachDummyTheRunningProjectileTime)
{
    monster->sequenceLength = 1.5f;
    ports->byType.kShown = {};
    Deliver(protocol::TypeRaidSkill, PayloadBuilder().U16(kMonster).I32(kPointSkill).U32(2).I32(0).I32(1000).I32(0).I32(2000));
    // Solves distance = v * t + a * t * t / 2 for t, with v = 700 and a = 1200. For 1000 the root
    // is 1700, so t1 = 1000 / 1200 = 0.833; for 2000 it is 2300, so t2 = 1600 / 1200 = 1.333.
    const float t1 = (std::sqrt(700.0f * 700.0f + 2.0f * 1200.0f * 1000.0f) - 700.0f) / 1200.0f;
    const float t2 = (std::sqrt(700.0f * 700.0f + 2.0f * 1200.0f * 2000.0f) - 700.0f) / 1200.0f;
    ASSERT_EQ(2u, ports->world.dummies.size());
    const std::vector<std::string> made = ports->log.StartingWith("AddDummy");
    ASSERT_EQ(2u, made.size());
    // The life is the last number of the AddDummy line, so the text after the last blank is
    // parsed. For the second dummy it is 1.5 + 0.833 + 1.333 + 5 = 8.667: the first flight time
    // counts too, since the times add up from point to point.
    const float life = std::stof(made[1].substr(made[1].rfind(' ') + 1));
    EXPECT_NEAR(1.5f + t1 + t2 + 5.0f, life, 1e-4);
    EXPECT_EQ((std::vector<std::string>{"dummy 1: AddKeyedEffect system\\Raid_Skill\\Meteor.nif 805 4097 3 1 0"}),
              Of("dummy 1"));
    ASSERT_EQ(2u, monster->hits.size());
    EXPECT_EQ(net::ATTACK_SKILL, monster->hits[1].kind);
    EXPECT_EQ(ports->world.dummies[1], monster->hits[1].targetObject);
    // No entry index here: the casts at several points in the next test are the ones that number
    // their hits 0, 1 and so on.
    EXPECT_EQ(-1, monster->hits[1].multiIndex);
    EXPECT_EQ(1, monster->hits[1].ranged);
    EXPECT_EQ(nullptr, monster->hits[1].lastDamage);
}

TEST_F(MonsterSkillsTest, MultiPointCastsRegisterEveryDummyUnderItsEntry)
{
    Deliver(protocol::TypeRaidSkill, PayloadBuilder().U16(kMonster).I32(kMultiSkill).U32(2).I32(0).I32(10).I32(0).I32(20));
    // The old targets are cleared before the new ones are added, and each target is added before
    // its hit. The last number of AddMultiHit is the entry's index, 0 and then 1.
    EXPECT_EQ((std::vector<std::string>{"monster: RemoveKeyedEffect 806", "monster: RemoveKeyedEffect 806000",
                                        "monster: ClearMultiTargets", "monster: AddMultiTarget", "monster: AddMultiHit 13 0",
                                        "monster: AddMultiTarget", "monster: AddMultiHit 13 1"}),
              Of("monster"));
}

TEST_F(MonsterSkillsTest, AnUnservedCastTypeOnlyPrintsAndClearsTheMarks)
{
    Deliver(protocol::TypeRaidSkill, PayloadBuilder().U16(kMonster).I32(kOtherCast).U32(1).I32(0).I32(10));
    EXPECT_EQ((std::vector<int>{30900}), printed->kPrinted);
    // Compares the whole log, so a dummy, an animation or a hit for this cast type would fail the
    // test.
    EXPECT_EQ((std::vector<std::string>{"monster: RemoveKeyedEffect 807", "monster: RemoveKeyedEffect 807000"}),
              ports->log.Lines());
}

TEST_F(MonsterSkillsTest, TheChainLinksEachTargetToTheNext)
{
    FakeCharacter& third = ports->world.AddObject(kThird, "third", Character::KIND_PELKO);
    ports->world.AddObject(kFourth, "fourth", Character::KIND_PELKO);
    // Different heights let the checks below tell by position[2] at which character a link was
    // made.
    first->z = 1.0f;
    second->z = 2.0f;
    Deliver(protocol::TypeRaidChain, PayloadBuilder().U16(kMonster).I32(kChainSkill).U16(1).U32(1).U16(kFirst));
    EXPECT_TRUE(monster->links.empty()) << "count 1 checks only the first target";

    // Four targets give three links: first to second, second to third, third to fourth. The last
    // one is made at the height of kSecond, where the link before it starts, and not at kThird.
    Deliver(protocol::TypeRaidChain,
            PayloadBuilder().U16(kMonster).I32(kChainSkill).U16(1).U32(4).U16(kFirst).U16(kSecond).U16(kThird).U16(kFourth));
    ASSERT_EQ(3u, monster->links.size());
    EXPECT_EQ(first, monster->links[0].from);
    EXPECT_EQ(&third, monster->links[2].from);
    EXPECT_EQ(1.0f, monster->links[1].position[2]) << "the first two links are made at the first target";
    EXPECT_EQ(2.0f, monster->links[2].position[2]) << "then at the start of the link before";
    EXPECT_TRUE(ports->log.Has("fourth: AddKeyedEffect System\\Raid_Skill\\Lightning_dmg_loop.nif 808 69649 3 0.5 0"));

    monster->links.clear();
    // Nine ids would take 18 bytes but four follow, so no link may be made even between the two
    // ids that are present.
    Deliver(protocol::TypeRaidChain, PayloadBuilder().U16(kMonster).I32(kChainSkill).U16(1).U32(9).U16(kFirst).U16(kSecond));
    EXPECT_TRUE(monster->links.empty()) << "a count the frame cannot hold ends the message";
}

} // namespace

namespace {

// The attack kind of a battle-log line: its attack record starts with the attacker id and the kind.
int32_t LoggedAttackKind(const ContentsStream& stream)
{
    int32_t kind = 0;
    // The attacker id takes two bytes, which leaves the kind at an offset not aligned for an
    // int32_t; copying the bytes avoids a misaligned read.
    std::memcpy(&kind, stream.GetData() + 2, sizeof(kind));
    return kind;
}

TEST_F(MonsterSkillsTest, AMultiHitGivesEachTargetOnePartAndAZeroChangeIsAMiss)
{
    std::vector<int32_t> kinds;
    std::vector<net::sDAMAGE_TALLY> tallies;
    test::GameEventLog combat({net::GE_DAMAGE_TALLY, GE_BATTLE_LOG});
    // The payload is an untyped pointer whose type depends on the event id. Anything but
    // GE_BATTLE_LOG is taken for a tally, so a third id in the list above would need a branch of
    // its own. The values are copied out for the checks after the delivery.
    combat.inspectors.push_back([&](int id, void* payload) {
        if (id == GE_BATTLE_LOG)
            kinds.push_back(LoggedAttackKind(*static_cast<ContentsStream*>(payload)));
        else
            tallies.push_back(*static_cast<net::sDAMAGE_TALLY*>(payload));
    });
    ports->byType.kShown = {153};
    first->shownHpRate = 90;
    // Each part is a flag, the target, the change and the new rate. The absent targets stand first
    // and last, so the first one also shows that skipping a part does not end the loop.
    Deliver(protocol::TypeMultiHit, PayloadBuilder()
                                        .U16(kMonster).U32(kGroundSkill).U16(4)
                                        .U8(1).U16(0x5999).I32(0).U8(0)   // an absent target's miss
                                        .U8(1).U16(kFirst).I32(-40).U8(50) // a killing hit
                                        .U8(1).U16(kSecond).I32(0).U8(0)  // a present target's miss
                                        .U8(0).U16(0x5998).I32(-9).U8(0)); // an absent target is skipped
    // The shown rate is already set to 50 when the damage is added, so the difference to the old
    // 90 has to be taken before that step.
    EXPECT_EQ((std::vector<std::string>{"first: AddDieEvent", "first: SetDieMark 1", "first: SetShownHpRate 50",
                                        "first: AddDamageInfo 100 -40"}),
              Of("first")) << "the die step runs first";
    ASSERT_EQ(1u, first->damages.size());
    EXPECT_EQ(-40, first->damages[0].values[1]) << "the rate 50 against the shown 90";
    // The flag of this part is 1 as well, but with a change of 0 it counts as a miss: no die
    // event, and damage info 101 where the hit has 100.
    EXPECT_EQ((std::vector<std::string>{"second: AddDamageInfo 101 0"}), Of("second"))
        << "a miss runs no die step";
    // In the order of the parts: the hit on kFirst, then the miss of kSecond. The two absent
    // targets leave no battle-log line.
    EXPECT_EQ((std::vector<int32_t>{net::ATTACK_MONSTER_HELD, net::ATTACK_NO_DAMAGE}), kinds)
        << "skill type 18 hits as kind 15";
    ASSERT_EQ(2u, tallies.size());
    EXPECT_EQ(kFirst, tallies[0].nTarget);
    EXPECT_EQ(kMonster, tallies[0].nAttacker);
    EXPECT_EQ(-40, tallies[0].nAmount);
    // A miss is still tallied, with an amount of 0.
    EXPECT_EQ(0, tallies[1].nAmount);
}

TEST_F(MonsterSkillsTest, AMultiHitOfAnUnknownSkillOrMonsterIsReadAndSkipped)
{
    // Skill 999 is not in the table and monster 0x4999 is not in the world. The same part is sent
    // a third time with both known, which proves that it was the lookup and not the part that
    // stopped the first two.
    Deliver(protocol::TypeMultiHit, PayloadBuilder().U16(kMonster).U32(999).U16(1).U8(0).U16(kFirst).I32(-5).U8(1));
    Deliver(protocol::TypeMultiHit, PayloadBuilder().U16(0x4999).U32(kPointSkill).U16(1).U8(0).U16(kFirst).I32(-5).U8(1));
    EXPECT_TRUE(first->damages.empty());
    Deliver(protocol::TypeMultiHit, PayloadBuilder().U16(kMonster).U32(kPointSkill).U16(1).U8(0).U16(kFirst).I32(-5).U8(1));
    ASSERT_EQ(1u, first->damages.size()) << "a skill of another type hits as kind 13";
    EXPECT_EQ(-5, first->damages[0].values[0]);
}

} // namespace
