// The game server's side of a fight: the partner's attack on a monster starts it, the servers' blows
// follow each kBlowMs until the monster dies, and the monster answers the first blow with its skill on
// the player's tamer (DemoWorld.h, "the fight").
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "client/network/GameProtocol.h"

#include <algorithm>
#include <iterator>

namespace demo {

namespace {

// The index of the monster of an object id in kMonsters; -1 for none.
int MonsterOf(uint16_t object)
{
    for (size_t i = 0; i < std::size(kMonsters); ++i)
        if (ObjectID(kObjectClassMonster, kMonsters[i].index) == object)
            return static_cast<int>(i);
    return -1;
}

// The tamer's HP rate after the monster's skill: it starts at the full HP 1003 gives it.
constexpr int32_t kTamerHP = 100;
constexpr uint8_t kTamerRateAfterSkill = 255 - 255 * kMonsterSkillDamage / kTamerHP;

} // namespace

void DemoServerStack::OnAttack(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "1013 Attack");
    const uint16_t attacker = in.U16("partner");
    const uint16_t target = in.U16("target");
    const bool complete = in.Complete();
    const int monster = MonsterOf(target);
    const bool own = attacker == ObjectID(kObjectClassPartner, kPartnerIndex);
    const bool alive = monster >= 0 && m_monsterHP[static_cast<size_t>(monster)] > 0;
    if (!own || !alive)
        in.Note(!own ? "(not the player's partner)" : "(no living monster)");
    else if (m_fought >= 0)
        in.Note("(the fight is on)");
    m_log.Write(in.Line());
    if (!complete || !own || !alive || m_fought >= 0)
        return;
    m_fought = monster;
    m_skillCast = false;
    const std::vector<Outgoing> battle = {
        {{protocol::TypeEnterBattle, ObjectOnly(target).Data()}, "1034 EnterBattle object=" + std::to_string(target)}};
    Send(KIND_GAME, frame.connection, battle);
    Strike();
}

void DemoServerStack::Fight()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_worldConnection != 0 && m_fought >= 0)
        Strike();
}

void DemoServerStack::Strike()
{
    const size_t monster = static_cast<size_t>(m_fought);
    const uint16_t partner = ObjectID(kObjectClassPartner, kPartnerIndex);
    const uint16_t target = ObjectID(kObjectClassMonster, kMonsters[monster].index);
    int32_t& hp = m_monsterHP[monster];
    const std::string told = " partner=" + std::to_string(partner) + " target=" + std::to_string(target) +
                             " damage=" + std::to_string(kBlowDamage);
    std::vector<Outgoing> out;
    if (hp <= kBlowDamage) {
        hp = 0;
        m_fought = -1;
        out.push_back(
            {{protocol::TypeAttackDie, KillingBlow(partner, target, kBlowDamage).Data()}, "1020 AttackDie" + told});
    } else {
        hp -= kBlowDamage;
        out.push_back({{protocol::TypeAttack, Blow(partner, target, kBlowDamage, hp, kMonsterMaxHP).Data()},
                       "1013 Blow" + told + " hp=" + std::to_string(hp) + "/" + std::to_string(kMonsterMaxHP)});
        if (!m_skillCast) {
            m_skillCast = true;
            const uint16_t tamer = ObjectID(kObjectClassTamer, kTamerIndex);
            out.push_back(
                {{protocol::TypeEnemySkillResult,
                  MonsterSkillHit(target, kMonsterSkillID, tamer, -kMonsterSkillDamage, kTamerRateAfterSkill).Data()},
                 "1110 MonsterSkill monster=" + std::to_string(target) + " skill=" + std::to_string(kMonsterSkillID) +
                     " target=" + std::to_string(tamer) + " change=-" + std::to_string(kMonsterSkillDamage)});
        }
    }
    Send(KIND_GAME, m_worldConnection, out);
}

} // namespace demo
