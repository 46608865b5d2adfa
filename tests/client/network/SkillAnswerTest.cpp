// The server's answer to the partner's skill request (1106).
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/table/CsSkillMng_records.h"

#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::FakeCharacter;
using test::PayloadBuilder;

// Checks how the client acts when the server accepts or refuses the skill the partner has asked
// for. SetUp gives the partner a target, a row of skill slots and a request waiting under key 34,
// and Answer delivers one reply with the records cleared first, so each check sees the calls of
// that reply alone. Result 255 turns the partner to its target, completes the request and uses the
// slot that was waiting. Other results cancel the cast or end the skill with failure.
CsSkillMng::sINFO Skill(int32_t code, uint16_t rangeMode)
{
    CsSkillMng::sINFO skill{};
    skill.nCode = code;
    skill.nRangeMode = rangeMode;
    return skill;
}

class SkillAnswerTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its skill rows.
        ASSERT_TRUE(skills.Loaded());
        partner = &ports->world.SetPelkoUser(0, "partner");
        focus = &ports->world.SetFocus("focus");
        enemy = &ports->world.AddObject(0x5001, "enemy", Character::KIND_MONSTER);
        partner->skillSlots = {0, 0, 700, 701};
        partner->attackTarget = enemy;
        partner->attackRange = 150.0f;
        // Request 34 waits for slot 2, which holds skill 700 with range mode 2. The count says how
        // many are still pending and decides whether the control locks are lifted.
        ports->data.pendingSkills[34] = 2;
        ports->data.pendingCounts[34] = 1;
    }
    // withWord leaves off the last 16 bits: an accepted answer needs them, a refusal is handled
    // without them.
    void Answer(uint8_t result, int16_t detail, bool withWord = true)
    {
        ports->log.Clear();
        printed->kPrinted.clear();
        PayloadBuilder payload;
        payload.U8(result).I16(detail);
        if (withWord)
            payload.U16(0);
        Deliver(protocol::TypeSkillAnswer, payload);
    }

    test::SkillTable skills{{Skill(700, 2), Skill(701, 1)}, {}};
    FakeCharacter* partner = nullptr;
    FakeCharacter* focus = nullptr;
    FakeCharacter* enemy = nullptr;
};

TEST_F(SkillAnswerTest, AnAcceptedSkillStartsOnThePartnersTargetAndCompletesTheRequest)
{
    Answer(255, 0);
    // The distance 130 is the attack range 150 less 20; with a range of 10 the result would be -10
    // and is held at 0. The final 1 comes from range mode 2.
    EXPECT_EQ((std::vector<std::string>{"partner: RetargetForSkill enemy 130 2 1", "partner: SetAllControlLocks 0",
                                        "CompleteRequest 34 0", "partner: ClearSkillCast", "partner: UseSkill 2"}),
              ports->log.Lines());

    ports->data.pendingSkills[34] = 3; // range mode 1: no range flag
    ports->data.pendingCounts[34] = 0; // nothing pending any more: the locks stay
    partner->attackRange = 10.0f;      // the distance does not go below 0
    Answer(255, 0);
    EXPECT_EQ((std::vector<std::string>{"partner: RetargetForSkill enemy 0 3 0", "CompleteRequest 34 0",
                                        "partner: ClearSkillCast", "partner: UseSkill 3"}),
              ports->log.Lines());
}

TEST_F(SkillAnswerTest, AnAcceptedSkillWithoutATargetOrRequestChangesNothing)
{
    partner->attackTarget = nullptr;
    Answer(255, 0);
    EXPECT_TRUE(ports->log.Lines().empty());
    // The target is put back so that the missing request is the one thing wrong in the next
    // answer.
    partner->attackTarget = enemy;
    ports->data.pendingSkills.clear();
    Answer(255, 0);
    EXPECT_TRUE(ports->log.Lines().empty());
    Answer(255, 0, false);
    EXPECT_TRUE(ports->log.Lines().empty()) << "a short frame is dropped";
}

TEST_F(SkillAnswerTest, ARefusalCancelsTheCastOrEndsTheSkillWithFailure)
{
    struct Case
    {
        const char* what;
        uint8_t result;
        int16_t detail;
        std::vector<int> printed;
        std::vector<std::string> log;
    };
    // Code 30554 depends on result 100 alone. The cast is cancelled on the focus only when detail
    // 1 comes with that result; result 3 with detail 1 ends the partner's skill like any other
    // failure.
    const Case cases[] = {
        {"refused with detail 1", 100, 1, {30554},
         {"focus: SetAllControlLocks 0", "CompleteRequest 34 0", "focus: ClearCastState"}},
        {"refused otherwise", 100, 0, {30554}, {"partner: EndSkill 0 0"}},
        {"another result", 3, 1, {}, {"partner: EndSkill 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer(c.result, c.detail, false);
        EXPECT_EQ(c.printed, printed->kPrinted);
        EXPECT_EQ(c.log, ports->log.Lines());
    }
}

} // namespace
