// A registered item skill deleted (1119) and the absorb effects on objects (1122) and on a tamer's
// partner (1117).
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/table/CsSkillMng_records.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::FakeCharacter;
using test::PayloadBuilder;

// Feeds skill-deletion and absorb frames to a connected game client, then compares what the fake
// world logged, which message codes were printed, which chat lines appeared and which frame was
// sent back. The fixture builds on ReadyGameConnectionTest and adds a three-skill table and an own
// partner. All these records are shared and only grow, so a test clears them between steps when it
// wants to judge one delivery alone.
CsSkillMng::sINFO Skill(int32_t code, const wchar_t* name, int32_t first, int32_t second = 0, int32_t third = 0)
{
    // wcsncpy adds no terminator when the name fills the count, so the last element is never
    // written and the name relies on this initialization for its closing zero.
    CsSkillMng::sINFO skill{};
    skill.nCode = code;
    std::wcsncpy(skill.szName, name, std::size(skill.szName) - 1);
    skill.aApply[0].nType = first;
    skill.aApply[1].nType = second;
    skill.aApply[2].nType = third;
    return skill;
}

class AbsorbAndSkillDeleteTest : public test::ReadyGameConnectionTest
{
protected:
    // The base set-up comes first because the partner is placed in the world reached through its
    // ports. A failed assertion here is fatal, so GoogleTest skips the test body instead of
    // running it without a skill table.
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        ASSERT_TRUE(skills.Loaded());
        partner = &ports->world.SetPelkoUser(0, "partner");
    }
    std::vector<std::wstring> Lines() const
    {
        std::vector<std::wstring> texts;
        for (const sCHAT_MSG& line : lines)
            texts.push_back(line.strText);
        return texts;
    }

    // The numbers after each name are the effect types at apply index 0, 1 and 2. Skill 900 offers
    // 1, 2 and 5, so one skill reaches three outcomes by index; 901 carries 47, which shows on an
    // object, and 902 carries 3, which does not.
    test::SkillTable skills{{Skill(900, L"흡수", 1, 2, 5), Skill(901, L"방패", 47), Skill(902, L"쉼", 3)}, {}};
    FakeCharacter* partner = nullptr;
};

TEST_F(AbsorbAndSkillDeleteTest, ADeletedSkillLeavesThePartnersListAndCompletesItsRequest)
{
    Deliver(protocol::TypePartnerSkillDelete, PayloadBuilder().U32(900));
    EXPECT_EQ((std::vector<std::string>{"CompleteRequest 45 0", "partner: RemoveSkill 900"}), ports->log.Lines());
    EXPECT_EQ((std::vector<int>{30688}), printed->kPrinted);
    EXPECT_EQ((std::vector<std::wstring>{L"펠코 스킬 삭제 성공"}), Lines());

    ports->log.Clear();
    printed->kPrinted.clear();
    // Code 0 still completes request 45, but removes no skill and prints nothing.
    Deliver(protocol::TypePartnerSkillDelete, PayloadBuilder().U32(0));
    EXPECT_EQ((std::vector<std::string>{"CompleteRequest 45 0"}), ports->log.Lines());
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(AbsorbAndSkillDeleteTest, AnAbsorbEffectShowsOnTheObjectAndRenewsTheTargetShownInTheTargetWindow)
{
    FakeCharacter& monster = ports->world.AddObject(0x5001, "monster", Character::KIND_MONSTER);
    monster.uid = 0x5001;
    FakeCharacter& focus = ports->world.SetFocus("focus");
    focus.uid = 0x2002;

    // Skill 902 exists but its type 3 has no object effect, so it must leave the log as empty as
    // the unknown code 777 does.
    Deliver(protocol::TypeAbsorbEffect, PayloadBuilder().U16(0x5001).U32(902));
    Deliver(protocol::TypeAbsorbEffect, PayloadBuilder().U16(0x5001).U32(777)); // unknown skill
    EXPECT_TRUE(ports->log.Lines().empty());
    ExpectNothingBeforeMarker();

    // The target frame is expected once the struck monster is also the object in the target
    // window. It carries the focus's uid 0x2002 first and the monster's 0x5001 second.
    ports->windows.targetWindowObject = &monster;
    Deliver(protocol::TypeAbsorbEffect, PayloadBuilder().U16(0x5001).U32(901));
    EXPECT_EQ((std::vector<std::string>{"monster: AddTableEffect system\\Buff\\Buff_Hp_Absorb.nif"}),
              ports->log.Lines());
    ExpectNext(protocol::TypeTarget, test::ByteWriter().U16(0x2002).U16(0x5001).Data());
}

TEST_F(AbsorbAndSkillDeleteTest, ATamersAbsorbEffectLandsOnItsPartnerByTheAppliedEffect)
{
    // Four objects cover the ways to a partner: the own tamer leads to the partner from SetUp,
    // 0x1002 to the one mapped in tamerPelkos, 0x1003 has no mapping, and 0x5001 is not a tamer.
    ports->world.AddObject(0x1001, "own tamer", Character::KIND_TAMER_USER);
    FakeCharacter& other = ports->world.AddObject(0x1002, "other tamer", Character::KIND_TAMER);
    FakeCharacter& otherPartner = ports->world.AddObject(0x2009, "other partner", Character::KIND_PELKO);
    ports->world.tamerPelkos[&other] = &otherPartner;
    ports->world.AddObject(0x1003, "lonely tamer", Character::KIND_TAMER);
    ports->world.AddObject(0x5001, "monster", Character::KIND_MONSTER);

    Deliver(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1001).U32(900).U16(0));
    EXPECT_EQ((std::vector<std::string>{"partner: AddEffect System\\Buff\\Buff_HP_Absorb.nif 1 16 0",
                                        "partner: PlaySound game\\HP_Absorb.wav"}),
              ports->log.Lines());
    ports->log.Clear();
    // The last field is the apply index. Index 1 of skill 900 gives type 2, which sets the DS flag
    // before the effect and sound; index 0 gave type 1 and the HP pair with no flag.
    Deliver(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1002).U32(900).U16(1));
    EXPECT_EQ((std::vector<std::string>{"other partner: SetDsAbsorbFlag 1",
                                        "other partner: AddEffect System\\Buff\\Buff_DS_Absorb.nif 1 16 0",
                                        "other partner: PlaySound game\\DS_Absorb.wav"}),
              ports->log.Lines());

    ports->log.Clear();
    lines.clear();
    // Five frames leave only four chat lines, because index 2 is in range and its type 5 is passed
    // over silently. The other four fail on the index, the skill, the object kind and the missing
    // partner; uids print in decimal, so 0x5001 reads 20481 and 0x1003 reads 4099.
    Deliver(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1001).U32(900).U16(2)); // effect type 5
    Deliver(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1001).U32(900).U16(3));
    Deliver(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1001).U32(555).U16(0));
    Deliver(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x5001).U32(900).U16(0));
    Deliver(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1003).U32(900).U16(0));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_EQ((std::vector<std::wstring>{L"스킬효과 인덱스 오류, 3보다 작아야함 ( ApplyIdx - 3 )",
                                         L"스킬 못찾음( SkillCode - 555 )", L"잘못된 대상( TamerUID - 20481 )",
                                         L"펠코 못찾음( TamerUID - 4099 )"}),
              Lines());
}

} // namespace
