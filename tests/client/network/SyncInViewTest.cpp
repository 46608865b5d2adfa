// Characters coming into view (1006, sub-types 1 and 3): tamers, partners, monsters, dropped items and
// shop keepers are created from their records, and every record is read whole so the frame stays in step.
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/sCHAT_MSG.h"

#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::PayloadBuilder;

// Builds in-view frames from record helpers, delivers them to a ready game connection and compares
// the logged calls on the fake world. Sub-types 1 and 3 carry a count and then records whose
// layout depends on the object class packed into their type number. Record lengths vary with
// flags, conditions and skill kinds, so a record that is not to be created must still be parsed.
// The tests usually place an item or another record behind the one in question, and its correct
// creation shows that the reader is in step. The skill table has to be loaded before a frame that
// names a monster skill.
constexpr uint16_t kSync = 1006;
constexpr uint32_t kGroundSkill = 700;   // kind 18 with terms 31 (size 1600 -> scale 2)
constexpr uint32_t kGrowthSkill = 701;   // kind 14, scale step 10 hundredths
constexpr uint32_t kFlatGrowthSkill = 702; // kind 14 without a scale step
constexpr uint32_t kWarningSkill = 703;  // column 6 is 1, animation column 5
constexpr uint32_t kPlainSkill = 704;    // kind 1

uint32_t Type(uint32_t typeID, uint32_t objectClass, uint32_t index)
{
    // The index fills the low 12 bits, the class the next three and the type id the rest. Type(33,
    // 2, 5) is 33 * 32768 + 2 * 4096 + 5 = 1089541. Nothing is masked, so an index above 4095 or a
    // class above 7 would spill into the field above it.
    return (typeID << 15) | (objectClass << 12) | index;
}

CsMonsterMng::sSKILL Skill(uint16_t id, uint16_t kind)
{
    CsMonsterMng::sSKILL skill{};
    skill.nID = id;
    skill.nCol17 = kind;
    return skill;
}

std::vector<CsMonsterMng::sSKILL> Skills()
{
    CsMonsterMng::sSKILL ground = Skill(kGroundSkill, 18);
    // This number selects the terms row with id 31 that the fixture loads beside the skills, from
    // which the size 1600 comes.
    ground.nCol20 = 31;
    CsMonsterMng::sSKILL growth = Skill(kGrowthSkill, 14);
    growth.aEffectType[0] = CsMonsterMng::kEffectScaleRate;
    growth.aEffectValue[0] = 10;
    CsMonsterMng::sSKILL warning = Skill(kWarningSkill, 1);
    warning.nWarning = 1;
    warning.nCol21 = 5;
    return {ground, growth, Skill(kFlatGrowthSkill, 14), warning, Skill(kPlainSkill, 1)};
}

// A tamer standing at (x, y) with no guild and no costume; condition bit 2 adds its text.
PayloadBuilder& Tamer(PayloadBuilder& b, uint32_t index, const std::wstring& name, uint32_t condition)
{
    // The place is written twice, before and after the type. Here both pairs are equal, so the
    // tamer stands still; a different second pair makes it walk there. The 16-bit 0x1000 is the
    // linked partner's id, class 1 and index 0.
    b.I32(100).I32(200).U32(Type(33, 2, index)).I32(100).I32(200).Str(name).U8(30).Rec(0.0f).U16(500).U8(90)
        .Zeros(720).U32(condition).U32(77).U16(0x1000).U8(0).U16(0).U8(0).U16(0);
    // The text exists only when the condition has this bit, and it sits before the costume number.
    // Written without the bit, it would shift everything the reader takes after it.
    if ((condition & 4) != 0)
        b.Str(L"text");
    return b.U32(0);
}

PayloadBuilder& Pelko(PayloadBuilder& b, uint32_t index)
{
    // The size is in ten-thousandths, so 5000 gives a scale of 0.5. 0x2005 is the owner's id,
    // class 2 and index 5, and it links this partner to tamer 5.
    return b.I32(10).I32(20).U32(Type(41, 1, index)).I32(10).I32(20).Str(L"Pet").U16(5000).U8(7).Rec(0.0f).U16(600)
        .U16(1200).U16(0x2005).U8(80).U32(0).U16(3).U16(8).U16(9).U16(10).U16(0).U16(12).U16(0);
}

// A monster standing at (1, 2) with its skill, stack and condition; the caller writes what follows.
PayloadBuilder& Monster(PayloadBuilder& b, uint32_t index, uint32_t skill, uint32_t stack, uint32_t condition)
{
    // What the caller adds depends on the condition. With 6 a casting skill id comes first, and an
    // entry count follows unless that id is 0. With 0 the entry count comes at once.
    return b.I32(1).I32(2).U32(Type(50, 4, index)).I32(1).I32(2).U8(100).U8(5).U32(skill).U32(stack).U32(condition);
}

class SyncInViewTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // Map 4 suppresses tamers and partners, so the tests start on another map and the one that
        // needs map 4 sets it itself.
        net::g_nMapID = 1;
        g_nPlayMode = 1;
    }
    void TearDown() override
    {
        net::g_nMapID = 0;
        ReadyGameConnectionTest::TearDown();
    }
    void Deliver(const PayloadBuilder& payload) { ReadyGameConnectionTest::Deliver(kSync, payload); }
    // Picks out the lines of one code, so that developer lines under 3339 can be checked apart
    // from the chat.
    std::vector<std::wstring> Lines(int32_t code) const
    {
        std::vector<std::wstring> out;
        for (const sCHAT_MSG& line : lines)
            if (line.nCode == code)
                out.push_back(line.strText);
        return out;
    }

    test::MonsterSkillTable monsterSkills{Skills(), {{31, 0, 1600, 0, 0}}};
};

TEST_F(SyncInViewTest, AMixedFrameCreatesEveryCharacterAndEndsInStep)
{
    ASSERT_TRUE(monsterSkills.Loaded());
    ports->world.SetTamerUser("me").name = L"Me";
    ports->world.AddObject(0x2001, "me", Character::KIND_TAMER_USER);
    std::vector<std::wstring> texts;
    test::GameEventLog tamerTexts({295});
    // The text is copied while the event is being handled, so the check after delivery does not
    // depend on how long the payload lives.
    tamerTexts.inspectors.push_back([&](int, void* payload) { texts.push_back(*static_cast<std::wstring*>(payload)); });

    PayloadBuilder frame;
    frame.U8(1).U16(1);
    // Condition 4 brings the text "Hey", and the guild flag 1 brings a guild id and name. Written
    // out by hand because the Tamer helper has neither a guild nor a title.
    frame.I32(100).I32(200).U32(Type(33, 2, 5)).I32(100).I32(200).Str(L"Rival").U8(30).Rec(0.0f).U16(500).U8(90)
        .Zeros(720).U32(4).U32(77).U16(0x1000).U8(1).U32(9).Str(L"Guild").U16(12).U8(2).U16(0).Str(L"Hey").U32(0);
    frame.U8(3).U16(5);
    Pelko(frame, 0);
    Monster(frame, 7, 0, 0, 6).U32(0); // casting skill 0: no entries follow
    // One entry follows: the ground skill with its place and a time in thousandths, so 2500 ends
    // up as 2.5 in the expected dummy call.
    Monster(frame, 8, 0, 0, 0).U32(1).U32(kGroundSkill).I32(300).I32(400).U32(2500);
    frame.I32(5).I32(6).U32(Type(16601, 3, 2)).U32(55).U8(1);
    // With 0 as its second number this keeper leads to no creation call, but its name is still
    // read.
    frame.I32(7).I32(8).U32(Type(3, 7, 1)).U32(1).U32(0).Str(L"Shop");
    // The removal in the same frame deletes pelko 0, which was created a few records earlier, so
    // the sub-records take effect in frame order.
    frame.U8(4).U16(2).U16(4095).Zeros(8).U16(4096).Zeros(8);
    frame.U8(8).U8(2).U8(3).Str(L"Me").Str(L"You").Str(L"hello").U8(3).Str(L"Other").Str(L"Me").Str(L"hi");
    frame.U8(16).U16(1).U16(0x2001).U8(1).U16(5).U16(1).U32(0).U32(0).U16(0).U16(0);
    frame.U8(0);
    // Set before delivery, because the ground circle takes its height from the terrain: it is the
    // 3 after 300 400 in the dummy call.
    ports->world.terrainHeight = 3.0f;
    Deliver(frame);

    EXPECT_EQ((std::vector<std::string>{
                  "CreateTamer 5 33 100 200 Rival 77", "tamer 5: SetLinkedIndex 0", "tamer 5: SetLevel 30",
                  "tamer 5: SetMoveSpeed 500", "tamer 5: AddTableEffect system\\CreateScene.nif",
                  "tamer 5: SetGuild Guild 9", "tamer 5: SetTitle 12", "tamer 5: SetLabelMark 2",
                  "tamer 5: SetHP 90", "tamer 5: SetCondition 4",
                  "CreatePelko 0 41 10 20 Pet", "pelko 0: SetScale 0.5", "pelko 0: SetLevel 7",
                  "pelko 0: SetMoveSpeed 600", "pelko 0: SetStat 10 1200", "pelko 0: SetLinkedIndex 5",
                  "pelko 0: SetHP 80", "pelko 0: SetCondition 0", "pelko 0: SetEnchantStat 3 0 12",
                  "CreateMonster 7 50 1 2 1", "monster 7: SetHP 100", "monster 7: SetLevel 5", "monster 7: SetCondition 6",
                  "CreateMonster 8 50 1 2 1", "monster 8: SetHP 100", "monster 8: SetLevel 5", "monster 8: SetCondition 0",
                  "monster 8: RemoveTimedDummies",
                  "monster 8: AddTimedDummy 300 400 3 system\\Raid_Skill\\Dot_Damage_Circle.nif 700 0x10011 2 2.5",
                  "CreateItem 2 16601 5 6 55 1", "DeletePelko 0"}),
              ports->log.Lines());
    EXPECT_EQ(std::vector<std::wstring>{L"Hey"}, texts);
    EXPECT_EQ((std::vector<std::wstring>{L"To.You : hello", L"From.Other : hi"}), Lines(3));
    EXPECT_EQ(std::vector<std::wstring>{L"Other"}, Lines(3349));
    EXPECT_EQ((std::vector<std::wstring>{L"Recv BuffSync", L"nTamerCnt : 1", L"nBuffCode : 5", L"Not Find RTTI : 13",
                                         L"nPelkoCnt : 0", L"nMonsterCnt : 0"}),
              Lines(3339));
    // The part data in the record is all zeros, so the number 11 of the last part comes from its
    // position among the twelve.
    ASSERT_EQ(12u, ports->world.lastTamerParts.size());
    EXPECT_EQ(11, ports->world.lastTamerParts[11].nPart);
}

TEST_F(SyncInViewTest, OnMapFourTamersAndPartnersAreReadWithoutBeingCreated)
{
    net::g_nMapID = 4;
    PayloadBuilder frame;
    frame.U8(3).U16(3);
    // Condition 4 makes this record longer by its text, so skipping the tamer still means reading
    // that condition.
    Tamer(frame, 5, L"Rival", 4);
    Pelko(frame, 0);
    Monster(frame, 7, 0, 0, 0).U32(0);
    frame.U8(0);
    Deliver(frame);
    EXPECT_EQ((std::vector<std::string>{"CreateMonster 7 50 1 2 1", "monster 7: SetHP 100", "monster 7: SetLevel 5",
                                        "monster 7: SetCondition 0", "monster 7: RemoveTimedDummies"}),
              ports->log.Lines());
}

TEST_F(SyncInViewTest, ThePlayersOwnCharactersAreReadAndDropped)
{
    // Indexes 5 and 0 are marked as the player's own, matching the tamer and the partner in the
    // frame. The item behind them is the one object created, which shows that both records were
    // consumed in full.
    ports->world.ownTamerIndexes.insert(5);
    ports->world.ownPelkoIndexes.insert(0);
    PayloadBuilder frame;
    frame.U8(1).U16(3);
    Tamer(frame, 5, L"Me", 0);
    Pelko(frame, 0);
    frame.I32(5).I32(6).U32(Type(16601, 3, 2)).U32(55).U8(0);
    frame.U8(0);
    Deliver(frame);
    EXPECT_EQ(std::vector<std::string>{"CreateItem 2 16601 5 6 55 0"}, ports->log.Lines());
}

TEST_F(SyncInViewTest, ATamerShowsItsSealLeaderAndCostumeAndItsPartnerHidesWithAHiddenOwner)
{
    // Leader 12 leads to 900, whose row has the size 150 and gives the scale 1.5. Leader 13 leads
    // to 901, which has no such row, and 99, sent for tamer 7, is not listed at all.
    test::SealTable seals{{{31001, 900, 150}}, {{12, 900}, {13, 901}}};
    ASSERT_TRUE(seals.Loaded());
    // The partner's record names 0x2005 as its owner, so this tamer's hidden state is what makes
    // pelko 0 hide.
    ports->world.AddTamer(5, "owner", Character::KIND_TAMER).stateFlags = 1u << 3;
    PayloadBuilder frame;
    frame.U8(3).U16(4);
    // The second place differs from the first, so the tamer is sent walking to 40 50. The record
    // ends with seal leader 12 and costume 7001.
    frame.I32(0).I32(0).U32(Type(33, 2, 6)).I32(40).I32(50).Str(L"Seal").U8(1).Rec(0.0f).U16(1).U8(1).Zeros(720).U32(0)
        .U32(0).U16(0).U8(0).U16(0).U8(0).U16(12).U32(7001);
    frame.I32(0).I32(0).U32(Type(33, 2, 7)).I32(0).I32(0).Str(L"Lost").U8(1).Rec(0.0f).U16(1).U8(1).Zeros(720).U32(0)
        .U32(0).U16(0).U8(0).U16(0).U8(0).U16(99).U32(0);
    Pelko(frame, 0);
    frame.I32(7).I32(8).U32(Type(3, 7, 1)).U32(1).U32(2).Str(L"Shop");
    frame.U8(0);
    Deliver(frame);
    const std::vector<std::string> calls = ports->log.Lines();
    // Looks for a call anywhere in the log, so these checks say nothing about order.
    auto has = [&](const std::string& line) { return std::find(calls.begin(), calls.end(), line) != calls.end(); };
    EXPECT_TRUE(has("tamer 6: RemoveSealCompanion"));
    EXPECT_TRUE(has("tamer 6: CreateSealCompanion 900 1.5"));
    EXPECT_TRUE(has("tamer 6: SetParts 7001 5 2.14748e+09")) << "part 5 with the never-ending value";
    EXPECT_TRUE(has("tamer 6: SetCostume 7001"));
    EXPECT_TRUE(has("tamer 6: WalkTo 40 50"));
    // Neither count can be negative, so a sum of 0 means that neither call was made.
    EXPECT_EQ(0, ports->log.Count("tamer 7: CreateSealCompanion 901 0.1") + ports->log.Count("tamer 7: RemoveSealCompanion"))
        << "an unknown seal leader shows nothing";
    EXPECT_TRUE(has("pelko 0: Hide"));
    EXPECT_TRUE(has("CreateEmployment 1 2 7 8 1"));
    EXPECT_TRUE(has("keeper 1: SetBalloon Shop 3"));
}

// A casting monster (condition 6) names a skill; whatever becomes of it, its entries are still read.
struct CastCase
{
    // Becomes the last part of the test's name, so it has to be unique within the suite and hold
    // just letters, digits and underscores.
    const char* name;
    uint32_t skill;
    std::vector<std::string> calls;   // the monster's calls after its condition
    std::vector<std::wstring> lines; // its developer lines
};

class CastingMonsterTest : public SyncInViewTest, public testing::WithParamInterface<CastCase>
{
};

TEST_P(CastingMonsterTest, ReadsItsEntriesAndLeavesTheNextRecordInStep)
{
    ASSERT_TRUE(monsterSkills.Loaded());
    PayloadBuilder frame;
    frame.U8(3).U16(2);
    // The two entries differ in length: the plain skill is its id alone, while the ground skill
    // adds a place and a time. The reader has to look up each skill's kind to know how many bytes
    // belong to it.
    Monster(frame, 7, 0, 0, 6).U32(GetParam().skill).U32(2).U32(kPlainSkill).U32(kGroundSkill).I32(3).I32(4).U32(1000);
    frame.I32(5).I32(6).U32(Type(16601, 3, 2)).U32(55).U8(0);
    frame.U8(0);
    Deliver(frame);
    // The calls specific to the case sit between the condition and the clearing of the old
    // dummies, so the casting skill is handled before the entries. The terrain height is left at
    // its default here, and the circle's height is 0.
    std::vector<std::string> expected{"CreateMonster 7 50 1 2 1", "monster 7: SetHP 100", "monster 7: SetLevel 5",
                                      "monster 7: SetCondition 6"};
    expected.insert(expected.end(), GetParam().calls.begin(), GetParam().calls.end());
    expected.insert(expected.end(), {"monster 7: RemoveTimedDummies",
                                     "monster 7: AddTimedDummy 3 4 0 system\\Raid_Skill\\Dot_Damage_Circle.nif 700 0x10011 2 1",
                                     "CreateItem 2 16601 5 6 55 0"});
    EXPECT_EQ(expected, ports->log.Lines());
    EXPECT_EQ(GetParam().lines, Lines(3339));
}

// An unknown casting skill is reported but costs nothing more, because the entry count behind it
// does not depend on the skill. Of the known ones, the warning skill locks the monster and starts
// its casting, while the plain skill makes no calls.
INSTANTIATE_TEST_SUITE_P(
    Skills, CastingMonsterTest,
    testing::Values(CastCase{"MissingFromTheTable", 999, {}, {L"SyncInMonster :: 존재하지 않는 몬스터스킬 - SkillIdx : 999"}},
                    CastCase{"AWarningSkill",
                             kWarningSkill,
                             {"monster 7: SetControlLock 0 1", "monster 7: ResetAttack", "monster 7: SetAnimation 25 1",
                              "monster 7: StartCasting"},
                             {}},
                    CastCase{"APlainSkill", kPlainSkill, {}, {}}),
    [](const testing::TestParamInfo<CastCase>& info) { return std::string(info.param.name); });

TEST_F(SyncInViewTest, AnEntryNamingAnUnknownSkillDropsTheRestOfTheFrame)
{
    ASSERT_TRUE(monsterSkills.Loaded());
    PayloadBuilder frame;
    frame.U8(3).U16(2);
    // Entry skill 999 has no row, so its kind and therefore its length are unknown. Nothing behind
    // it can be located, and neither the item nor the removal of pelko 0 appears in the expected
    // calls. An unknown casting skill, by contrast, leaves the frame readable.
    Monster(frame, 7, 0, 0, 0).U32(2).U32(999).I32(3).I32(4).U32(1000).U32(kPlainSkill);
    frame.I32(5).I32(6).U32(Type(16601, 3, 2)).U32(55).U8(0);
    frame.U8(4).U16(1).U16(4096).Zeros(8).U8(0);
    Deliver(frame);
    EXPECT_EQ((std::vector<std::string>{"CreateMonster 7 50 1 2 1", "monster 7: SetHP 100", "monster 7: SetLevel 5",
                                        "monster 7: SetCondition 0", "monster 7: RemoveTimedDummies"}),
              ports->log.Lines());
    EXPECT_EQ(std::vector<std::wstring>{L"SyncInMonster :: 존재하지 않는 몬스터스킬 - SkillIdx : 999"}, Lines(3339));
}

TEST_F(SyncInViewTest, AGrowthSkillStacksItsBuffAndScalesTheMonster)
{
    ASSERT_TRUE(monsterSkills.Loaded());
    PayloadBuilder frame;
    frame.U8(3).U16(2);
    // Here the skill and its stack are in the record itself, not in an entry. Five stacks at a
    // step of 10 hundredths give 1 + 5 * 10 / 100 = 1.5. The second monster's skill has no step,
    // so it gets the buff and the stack but no SetScale call.
    Monster(frame, 7, kGrowthSkill, 5, 0).U32(0);
    Monster(frame, 8, kFlatGrowthSkill, 5, 0).U32(0);
    frame.U8(0);
    Deliver(frame);
    // Keeps just the buff and scale calls, since the creation calls are covered by other tests.
    std::vector<std::string> growth;
    for (const std::string& line : ports->log.Lines())
        if (line.find("Buff") != std::string::npos || line.find("SetScale") != std::string::npos)
            growth.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"monster 7: AddBuff 40162 0 0 0 0", "monster 7: SetBuffStack 40162 5",
                                        "monster 7: SetScale 1.5", "monster 8: AddBuff 40162 0 0 0 0",
                                        "monster 8: SetBuffStack 40162 5"}),
              growth);
    const std::vector<std::wstring> developer = Lines(3339);
    ASSERT_EQ(2u, developer.size());
    // The first line is matched by its stack and scale part alone; the second, which reports a
    // step of 0 for skill 702, is compared whole.
    EXPECT_NE(std::wstring::npos, developer[0].find(L" 스킬 ( 5 )중첩 스케일 : 1.50"));
    EXPECT_EQ(L"스케일 증가값 0\n\nSkill_Idx : 702", developer[1]);
}

} // namespace
