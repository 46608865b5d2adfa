// Partner skills registered from items (1118) and used (1121).
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/table/CsSkillMng_records.h"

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

// Delivers the register and use frames for partner skills and checks the port calls, printed codes
// and chat lines that follow. SetUp provides an own partner with three filled skill slots, while
// the skill and item tables supply the records the frames refer to. World objects are added per
// test, because effects and targets are looked up there by UID.
constexpr uint16_t kPartnerUID = 0x2001;
constexpr uint16_t kOtherUID = 0x2002;

// The first effect type decides whether the tamer acts too: 46 does, 0 does not. The 2500 ms
// cooldown shows up in the log as 2.65, which is 2.5 seconds plus 0.15.
CsSkillMng::sINFO Skill(int32_t code, int32_t firstEffect)
{
    CsSkillMng::sINFO skill{};
    skill.nCode = code;
    std::wcsncpy(skill.szName, L"기억", std::size(skill.szName) - 1);
    skill.aApply[0].nType = firstEffect;
    skill.fCooldownMs = 2500.0f;
    skill.nItemCount = 12; // the item group whose cooldown starts
    return skill;
}

class ItemSkillTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        ASSERT_TRUE(skills.Loaded());
        ASSERT_TRUE(tables.Loaded());
        partner = &ports->world.SetPelkoUser(0, "partner");
        partner->uid = kPartnerUID;
        // An effect scale of 200 is expected as size 2 in the log, while the other partner's 50
        // gives 1 and not 0.5.
        partner->effectScale = 200.0f;
        // The position matters: skill 900 sits at index 2, the slot number its cooldown is
        // expected to start on.
        partner->skillSlots = {800, 801, 900};
    }
    std::vector<std::wstring> Lines() const
    {
        std::vector<std::wstring> texts;
        for (const sCHAT_MSG& line : lines)
            texts.push_back(line.strText);
        return texts;
    }

    test::SkillTable skills{{Skill(900, 0), Skill(901, 46)}, {}};
    // The model name becomes the effect path, system\Buff\Memory_Chip.nif.
    test::GameTables tables{{{.id = 5100, .type = 7001, .name = L"기억 칩", .model = "Memory_Chip"}}, {}, 0, 0};
    FakeCharacter* partner = nullptr;
};

// The own partner is recognised by its UID, but the calls land on the world object with that UID,
// hence "partner-object" in the log. Another partner gets the effect without a list entry, code or
// chat line.
TEST_F(ItemSkillTest, ARegisteredSkillJoinsTheOwnPartnersListAndOthersOnlyShowTheEffect)
{
    ports->world.AddObject(kPartnerUID, "partner-object", Character::KIND_PELKO_USER).effectScale = 200.0f;
    Deliver(protocol::TypePartnerSkillRegister, PayloadBuilder().U16(kPartnerUID).U32(900).U32(5100));
    EXPECT_EQ((std::vector<std::string>{"partner-object: AddItemSkill 900", "partner-object: RememberItemSkill 900",
                                        "partner-object: AddEffect system\\Buff\\Memory_Chip.nif 2 0 0"}),
              ports->log.Lines());
    EXPECT_EQ((std::vector<int>{30685}), printed->kPrinted);
    EXPECT_EQ((std::vector<std::wstring>{L"펠코 스킬 등록 성공"}), Lines());

    ports->log.Clear();
    printed->kPrinted.clear();
    ports->world.AddObject(kOtherUID, "other", Character::KIND_PELKO).effectScale = 50.0f;
    Deliver(protocol::TypePartnerSkillRegister, PayloadBuilder().U16(kOtherUID).U32(900).U32(5100));
    EXPECT_EQ((std::vector<std::string>{"other: AddEffect system\\Buff\\Memory_Chip.nif 1 0 0"}), ports->log.Lines());
    EXPECT_TRUE(printed->kPrinted.empty());

    ports->log.Clear();
    Deliver(protocol::TypePartnerSkillRegister, PayloadBuilder().U16(kOtherUID).U32(900).U32(5199));
    EXPECT_TRUE(ports->log.Lines().empty()) << "an unknown item registers nothing";
}

TEST_F(ItemSkillTest, AUsedSkillStartsBothCooldownsAndATamerEffectRunsTheTamersSkill)
{
    FakeCharacter& tamer = ports->world.SetTamerUser("tamer");
    ports->world.AddObject(0x5003, "monster", Character::KIND_MONSTER);
    Deliver(protocol::TypePartnerSkillUse, PayloadBuilder().I32(900).U32(0));
    EXPECT_EQ((std::vector<std::string>{"partner: StartSlotCooldownNow 2 2.65", "StartItemCooldown 70 0 12"}),
              ports->log.Lines());
    EXPECT_EQ((std::vector<std::wstring>{L"펠코 스킬 사용 성공"}), Lines());

    ports->log.Clear();
    // Skill 901 is now alone in the list, so its cooldown starts on slot 0.
    partner->skillSlots = {901};
    Deliver(protocol::TypePartnerSkillUse, PayloadBuilder().I32(901).U32(0).U16(0x5003));
    EXPECT_EQ((std::vector<std::string>{"partner: StartSlotCooldownNow 0 2.65", "StartItemCooldown 70 0 12",
                                        "tamer: UseTamerSkillOnTarget 2"}),
              ports->log.Lines());
    (void)tamer;

    ports->log.Clear();
    // No object has UID 0x5999. Both cooldowns still start, which accounts for the two lines, and
    // just the tamer's part is dropped.
    Deliver(protocol::TypePartnerSkillUse, PayloadBuilder().I32(901).U32(0).U16(0x5999));
    EXPECT_EQ(2u, ports->log.Lines().size()) << "no tamer skill without the object";

    ports->log.Clear();
    Deliver(protocol::TypePartnerSkillUse, PayloadBuilder().I32(777).U32(0));
    EXPECT_TRUE(ports->log.Lines().empty()) << "a skill the list lacks starts nothing";
}

} // namespace
