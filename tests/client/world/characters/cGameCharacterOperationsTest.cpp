// What each operation of the character adapter does to the world: one row per operation, naming the
// character it is asked of and the state of the world object (its stat block, label, flags, properties,
// records, or the manager and the balloons around it) that is absent before the call and present after it.
#include "CharMngTestSupport.h"
#include "CharacterFakes.h"
#include "PelkoTestSupport.h"
#include "TamerTestSupport.h"

#include "client/network/GameRules.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/ClientTick.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/cItemData.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cTalkBalloon.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/characters/cGameCharacter.h"
#include "client/world/characters/cStateFlags.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/skills/cSkillList.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeWorld.h"
#include "support/client/FakeWorldView.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <vector>

using pelko_test::kPlain;

namespace {

// Runs a table of operations against the character adapter and checks the world behind it before
// and after each one. For each row a new Scene makes five characters through a manager of its own,
// the row prepares the state, the wanted result must not hold yet, the operation is called, and
// then it must hold. The fixture supplies the tables, the clock and the player data that these
// characters rely on, so it has to outlive the scenes. Two further tests cover what a table row
// cannot express well: balloons kept by a global object, and queries that return values instead of
// changing anything.
constexpr uint32_t kMonsterType = 61001;
constexpr uint32_t kEmotion = 5;
constexpr int32_t kEmotionAni = 902001;
constexpr uint32_t kArmour = 4001; // an item of class 24: worn in equipment part 3
constexpr uint32_t kSkillCode = 1000001;
constexpr float kModelSize = 80.0f;

// The characters one row works on: another player's partner and tamer, a monster, the player's own
// tamer and partner, each made by a manager of its own for the row.
struct Scene
{
    enum eSUBJECT { PARTNER, TAMER, MONSTER, OWN_TAMER, OWN_PARTNER };

    // Releases a character that the manager does not delete. PreDelete and ResetObject run while
    // the object is still whole, ahead of its destructor. Both the unique_ptr of the own partner
    // and the Scene destructor use it.
    struct sRELEASE
    {
        void operator()(CsC_AvObject* pObject) const
        {
            pObject->PreDelete();
            pObject->ResetObject();
            delete pObject;
        }
    };

    // The numbers given here come back in the rows: the partner is made with index 12, and the own
    // tamer with 6, the key under which the destructor removes it. Changing one of them means
    // changing its other use too.
    Scene()
    {
        pOwnPartner.reset(kScope.kManager.CreatePelkoUser(0, 3, kPlain, 100, 20, 0.0f, L"Main", kPlain));
        pPartner = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
        pTamer = kScope.kManager.CreateTamer(9, 80001, 10, 20, 0.0f, L"Sora", NoParts(), 0);
        pMonster = kScope.kManager.CreateMonster(5, kMonsterType, 10, 20, 0.0f, CMonster::ST_IDLE);
        pOwnTamer = kScope.kManager.CreateTamerUser(6, 80001, 10, 20, 0.0f, L"Taichi", NoParts(), 0);
    }
    ~Scene()
    {
        // This body runs before the members are destroyed, so the manager still exists. The own
        // tamer is taken out of its list and out of the "my tamer" place first, then released, so
        // that the manager is not left with a pointer to a deleted object.
        if (pOwnTamer != nullptr) {
            kScope.kManager.Tamers().Remove(6);
            kScope.kManager.SetMyTamer(nullptr);
            sRELEASE()(pOwnTamer);
        }
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static CsC_PartObject::PartSet NoParts()
    {
        CsC_PartObject::PartSet kParts{};
        // Each entry carries its own position as the part number and no item. ChangeEquipment can
        // then be seen by part 3 turning from item 0 into kArmour.
        for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i)
            kParts[static_cast<size_t>(i)] = { 0, i, 0 };
        return kParts;
    }

    CsC_AvObject* Subject(eSUBJECT nSubject) const
    {
        switch (nSubject) {
        case PARTNER: return pPartner;
        case TAMER: return pTamer;
        case MONSTER: return pMonster;
        case OWN_TAMER: return pOwnTamer;
        case OWN_PARTNER: return pOwnPartner.get();
        }
        // Reached for a value outside the enum. The row test asserts that the subject is not null
        // before going on.
        return nullptr;
    }
    // The skill table with the one skill the rows use (it stands in for the creature table while it lives).
    void LoadSkillTable()
    {
        // The tables sit in the last member of the scene, so they are the first to go when it
        // ends, before the manager and its characters. Rows that need a skill must call this
        // before adding one.
        pSkillTables = std::make_unique<world_test::GameTables>(std::vector<CsSkillMng::sINFO>{ world_test::Skill(kSkillCode) },
                                                               std::vector<CsSkillMng::sTAMER_SKILL>{},
                                                               std::vector<CsBuffMng::sBUFF_INFO>{});
    }
    // The cast holds because pOwnPartner is filled once, by CreatePelkoUser. The result is
    // dereferenced without a check.
    CPelkoUser& OwnPartner() const { return *static_cast<CPelkoUser*>(pOwnPartner.get()); }
    // Dereferences whatever the lookup gives, so it is meant for characters that have an attack
    // property.
    CsC_AttackProp& Attack(CsC_AvObject* pObject) const { return *CsC_GetAttackProp(pObject); }
    net::IGameCharacter& Port(CsC_AvObject* pObject) const { return *cGameCharacter::Of(pObject); }

    // Being declared before kScope is what makes it live longer, since members are destroyed in
    // reverse order. Moving it below kScope would free the partner while the manager still held
    // it.
    std::unique_ptr<CsC_AvObject, sRELEASE> pOwnPartner; // outlives the manager, which only lets it go
    world_test::ScopedCharMng kScope;
    CPelko* pPartner = nullptr;
    CTamer* pTamer = nullptr;
    CMonster* pMonster = nullptr;
    CTamerUser* pOwnTamer = nullptr;
    std::unique_ptr<world_test::GameTables> pSkillTables; // made by the rows that need skills
};

// One operation with the state it needs and the proof that it worked. Observed is called twice,
// before and after Act, so it must change nothing and must cope with the thing it looks for being
// absent. Act may hold expectations of its own where the operation returns something.
struct sROW
{
    const char* szOperation;
    Scene::eSUBJECT nSubject;
    std::function<void(Scene&)> Prepare; // may be empty
    std::function<void(net::IGameCharacter&, Scene&)> Act;
    std::function<bool(Scene&)> Observed;
};

// Used as the place of an effect or a dummy, and then to recognise it: these rows search by
// position, so the point must differ from where the characters stand.
const float kPoint[3] = { 300.0f, 400.0f, 0.0f };

// Tests the difference from both sides, so no absolute value function is needed for either float
// or double. Both arguments must have the same type, and a NaN compares as not near.
template <typename T>
bool Near(T a, T b)
{
    return a - b < static_cast<T>(0.0001) && b - a < static_cast<T>(0.0001);
}

// Builds the rows afresh. The lambdas capture nothing and get the scene as an argument, which is
// why one row cannot carry state over into the next.
std::vector<sROW> ChangeRows()
{
    using S = Scene;
    using Port = net::IGameCharacter;
    // The numbers are chosen so that the result differs from the prepared state. AddTamerValue
    // starts from 100, adds 25 and looks for 125, while AddHpRates starts from 100, adds -40 and
    // looks for 60 in both the stat block and the shown rate.
    return {
        // --- stats by kind and the stat blocks ---
        { "SetStat MAX_HP (own tamer)", S::OWN_TAMER, {}, [](Port& c, S&) { c.SetStat(Port::STAT_MAX_HP, 900); },
          [](S& s) { return s.pOwnTamer->GetUserStat()->GetMaxHP() == 900; } },
        { "SetStat DS (own tamer)", S::OWN_TAMER, {}, [](Port& c, S&) { c.SetStat(Port::STAT_DS, 321); },
          [](S& s) { return s.pOwnTamer->GetUserStat()->GetKV() == 321; } },
        { "SetStat ATTACK (own tamer)", S::OWN_TAMER, {}, [](Port& c, S&) { c.SetStat(Port::STAT_ATTACK, 44); },
          [](S& s) { return s.pOwnTamer->GetUserStat()->m_anStatus[0] == 44; } },
        { "SetStat BLOCK_THIRD (own tamer)", S::OWN_TAMER, [](S& s) { s.pOwnTamer->GetUserStat()->SetMaxHP(500); },
          [](Port& c, S&) { c.SetStat(Port::STAT_BLOCK_THIRD, 250); },
          [](S& s) { return s.pOwnTamer->GetUserStat()->GetValue3() == 250; } },
        { "SetStat MAX_HP (own partner)", S::OWN_PARTNER, {}, [](Port& c, S&) { c.SetStat(Port::STAT_MAX_HP, 1200); },
          [](S& s) { return s.OwnPartner().GetUserStat()->GetMaxHP() == 1200; } },
        { "SetStat DS (own partner)", S::OWN_PARTNER, {}, [](Port& c, S&) { c.SetStat(Port::STAT_DS, 77); },
          [](S& s) { return s.OwnPartner().GetUserStat()->GetKV() == 77; } },
        { "SetStat CRITICAL (own partner)", S::OWN_PARTNER, {}, [](Port& c, S&) { c.SetStat(Port::STAT_CRITICAL, 15); },
          [](S& s) { return s.OwnPartner().GetUserStat()->GetValue(3) == 15; } },
        { "SetStat PELKO_12 (own partner)", S::OWN_PARTNER, {}, [](Port& c, S&) { c.SetStat(Port::STAT_PELKO_12, 650); },
          [](S& s) { return s.OwnPartner().GetUserStat()->GetAttackRange() == 650; } },
        { "SetStat HP (another partner)", S::PARTNER, {}, [](Port& c, S&) { c.SetStat(Port::STAT_HP, 99); },
          [](S& s) { return s.pPartner->GetBaseStat()->GetHP() == 99; } },
        { "SetStat MOVE_SPEED (monster)", S::MONSTER, {}, [](Port& c, S&) { c.SetStat(Port::STAT_MOVE_SPEED, 777); },
          [](S& s) { return s.pMonster->GetBaseStat()->GetMoveSpeed() == 777.0f; } },
        // The gauge of a monster follows the rate its blows tell: the shown rate is what the next blow's
        // change is measured from.
        { "SetShownHpRate (monster)", S::MONSTER, [](S& s) { s.pMonster->GetBaseStat()->SetHP(200); },
          [](Port& c, S&) { c.SetShownHpRate(150); },
          [](S& s) {
              // The shown rate and the HP of the stat block are separate values: after the call
              // the rate is 150 while the HP stays at the prepared 200. The row after this one
              // asks for 400 and gets 255, the top of the rate's range.
              return s.Port(s.pMonster).GetShownHpRate() == 150 && s.pMonster->GetBaseStat()->GetHP() == 200;
          } },
        { "SetShownHpRate clamps (monster)", S::MONSTER, [](S& s) { s.pMonster->GetBaseStat()->SetHP(200); },
          [](Port& c, S&) { c.SetShownHpRate(400); },
          [](S& s) { return s.Port(s.pMonster).GetShownHpRate() == 255; } },
        { "AddHpRates (monster)", S::MONSTER, [](S& s) { s.pMonster->GetBaseStat()->SetHP(100); },
          [](Port& c, S&) { c.AddHpRates(-40); },
          [](S& s) { return s.pMonster->GetBaseStat()->GetHP() == 60 && s.Port(s.pMonster).GetShownHpRate() == 60; } },
        { "SetShownHP (own partner)", S::OWN_PARTNER, {}, [](Port& c, S&) { c.SetShownHP(321); },
          [](S& s) {
              // The second half shows that the written field is not what GetKV returns. A check
              // through the getter alone would miss the change.
              return s.OwnPartner().GetUserStat()->m_nKV == 321 && s.OwnPartner().GetUserStat()->GetKV() != 321;
          } },
        { "AddTamerValue", S::OWN_TAMER, [](S& s) { s.pOwnTamer->GetUserStat()->SetMaxHP(500); s.pOwnTamer->GetUserStat()->SetValue3(100); },
          [](Port& c, S&) { c.AddTamerValue(25); }, [](S& s) { return s.pOwnTamer->GetUserStat()->GetValue3() == 125; } },

        // --- labels ---
        { "SetTitle", S::TAMER, {}, [](Port& c, S&) { c.SetTitle(41); },
          [](S& s) { return s.pTamer->GetLabel()->GetAchieveID() == 41; } },
        { "SetLabelText", S::TAMER, {}, [](Port& c, S&) { c.SetLabelText(L"Renamed"); },
          [](S& s) { return std::wcscmp(s.pTamer->GetLabel()->GetName(), L"Renamed") == 0; } },
        { "SetGuild", S::TAMER, {}, [](Port& c, S&) { c.SetGuild(L"Knights", 77); },
          [](S& s) {
              // Name and id arrive in one call, so both are checked. A label that took the name
              // but kept its old id would fail.
              return std::wcscmp(s.pTamer->GetLabel()->GetGuildName(), L"Knights") == 0 &&
                     s.pTamer->GetLabel()->GetGuildID() == 77;
          } },
        { "SetLabelMark", S::TAMER, {}, [](Port& c, S&) { c.SetLabelMark(2); },
          [](S& s) { return s.pTamer->GetLabel()->GetMarkKind() == 2; } },

        // --- a tamer's state and look ---
        { "SetRideBit (tamer)", S::TAMER, {}, [](Port& c, S&) { c.SetRideBit(true); },
          [](S& s) { return s.pTamer->GetStateFlags()->Has(cStateFlags::RIDE); } },
        { "SetRideBit (partner)", S::PARTNER, {}, [](Port& c, S&) { c.SetRideBit(true); },
          [](S& s) { return s.pPartner->GetCondition()->Has(cStateFlags::RIDE); } },
        { "SetCostume", S::TAMER, {}, [](Port& c, S&) { c.SetCostume(31001); },
          [](S& s) { return s.pTamer->GetEventCostume() == 31001; } },
        { "LockControl", S::OWN_TAMER, {}, [](Port& c, S&) { c.LockControl(); },
          [](S& s) {
              // One call must set the three locks together. As they are joined by "and", a single
              // lock left open is enough to fail the row.
              return s.pOwnTamer->IsControlLocked(0) && s.pOwnTamer->IsControlLocked(1) && s.pOwnTamer->IsControlLocked(2);
          } },
        { "UnlockControl", S::OWN_TAMER, [](S& s) { s.pOwnTamer->SetAllControlLocks(1); },
          [](Port& c, S&) { c.UnlockControl(); },
          [](S& s) {
              // The reverse of the row above: Prepare closes the locks, and a single one still
              // closed fails the row.
              return !s.pOwnTamer->IsControlLocked(0) && !s.pOwnTamer->IsControlLocked(1) && !s.pOwnTamer->IsControlLocked(2);
          } },
        { "Hide", S::PARTNER, {}, [](Port& c, S&) { c.Hide(); }, [](S& s) { return s.pPartner->m_bEnableRender == 0; } },
        { "ChangeEquipment", S::TAMER, {},
          [](Port& c, S&) {
              cItemData kItem{};
              // The item number travels packed inside the type field, so it goes through PackType
              // and is not assigned directly. The part it lands in is not passed; it has to follow
              // from the item's record.
              kItem.m_nType = cItemData::PackType(kArmour, 1);
              c.ChangeEquipment(kItem);
          },
          [](S& s) { return s.pTamer->GetPartInfo(3).nItemID == kArmour; } },
        { "PlayStateAnimation", S::TAMER, {}, [](Port& c, S&) { c.PlayStateAnimation(901802); },
          [](S& s) { return s.pTamer->GetAniProp()->GetAniID() == 901802 && s.pTamer->IsControlLocked(0); } },
        { "PlayEmotion", S::TAMER, {}, [](Port& c, S&) { EXPECT_TRUE(c.PlayEmotion(kEmotion)); },
          [](S& s) { return s.pTamer->GetAniProp()->GetAniID() == kEmotionAni; } },

        // --- a partner's model changes ---
        { "ChangeModel", S::PARTNER, {},
          [](Port& c, S&) { c.ChangeModel((pelko_test::kEvolved << 15) | 12u, 2, L"Merc", 1.5f, 0); },
          [](S& s) {
              // The change may wait in the request list or may have begun already, and either
              // counts. The call passes the model shifted left by 15 with 12 in the low bits, and
              // the request must hold the bare model number.
              for (size_t i = 0; i < s.pPartner->GetRequestCount(); ++i) {
                  const CPelko::sPELKO_REQUEST* p = s.pPartner->GetRequest(i);
                  if (p->nKind == CPelko::REQ_MODEL_CHANGE && p->nModelID == pelko_test::kEvolved && p->nValue == 2 &&
                      p->fScale == 1.5f && std::wcscmp(p->szName, L"Merc") == 0)
                      return true;
              }
              // Reached when no waiting request matches. The change must then be under way, with
              // the new model pending and the partner marked as evolving.
              return s.pPartner->GetPendingModelId() == pelko_test::kEvolved && s.pPartner->IsEvolving();
          } },
        { "StartSecondModelChange", S::PARTNER, {}, [](Port& c, S&) { c.StartSecondModelChange(pelko_test::kEvolved); },
          [](S& s) {
              // The same two outcomes as for ChangeModel, but the waiting request is of the
              // degeneration kind and carries neither name nor scale to compare.
              for (size_t i = 0; i < s.pPartner->GetRequestCount(); ++i)
                  if (s.pPartner->GetRequest(i)->nKind == CPelko::REQ_DEGENERATION &&
                      s.pPartner->GetRequest(i)->nModelID == pelko_test::kEvolved)
                      return true;
              return s.pPartner->GetPendingModelId() == pelko_test::kEvolved;
          } },

        { "RestartHold", S::OWN_PARTNER, {}, [](Port& c, S&) { c.RestartHold(); },
          [](S& s) { return s.OwnPartner().GetDrainResumeTick() == GetClientTick() + CPelkoUser::kDrainDelayMs; } },

        // --- effects and dummies ---
        { "AddKeyedEffect", S::PARTNER, {}, [](Port& c, S&) { c.AddKeyedEffect("Mark.nif", 7001, 0x11, 2.0f, 0.5f, 30.0f); },
          [](S& s) {
              // The lookup gives null before the call, as nothing has been stored under key 7001,
              // so the null test has to come first.
              const CsC_EffectObject* p = s.pPartner->GetEffectProp()->FindKeyedEffect(7001);
              // Of the three trailing numbers in the call, 2.0, 0.5 and 30, the scale must take
              // the second and the height offset the third. The attach value is masked because
              // other bits may be set beside the offset kind.
              return p != nullptr && Near(p->GetScale(), 0.5f) && Near(p->GetOffset().z, 30.0f) &&
                     (p->GetAttach() & CsC_EffectObject::AT_OFFSET_MASK) == CsC_EffectObject::AT_OFFSET;
          } },
        { "AddLinkEffect", S::PARTNER, {},
          [](Port& c, S& s) { c.AddLinkEffect(&s.Port(s.pMonster), &s.Port(s.pTamer), "Chain.nif", 0.35f, 3.0f, kPoint); },
          [](S& s) {
              const CsC_EffectProp* pEffects = s.pPartner->GetEffectProp();
              // A link effect is added without a key, so the free effects are searched for one
              // standing at kPoint. Comparing x and y is enough to tell it from an effect at a
              // character's place.
              for (int32_t i = 0; i < pEffects->GetFreeEffectCount(); ++i)
                  if (Near(pEffects->GetFreeEffect(i)->GetPos().x, kPoint[0]) &&
                      Near(pEffects->GetFreeEffect(i)->GetPos().y, kPoint[1]))
                      return true;
              return false;
          } },
        { "AddTimedDummy", S::MONSTER, {},
          [](Port& c, S&) { c.AddTimedDummy(kPoint[0], kPoint[1], 0.0f, "Circle.nif", 900, 0x10011, 1.0f, 4.0f); },
          [](S& s) {
              // The dummy is found through the id of the monster that asked for it.
              // RemoveTimedDummies below relies on the same link, its Prepare adding a dummy under
              // that id by hand.
              CsC_AvObject* pDummy = s.kScope.kManager.FindDummyOf(static_cast<uint32_t>(s.pMonster->GetID()));
              // The tests run from left to right, each guarding the next: no dummy, then wrong
              // place, then no effect property, and last the effect under key 900.
              return pDummy != nullptr && Near(pDummy->GetPos().x, kPoint[0]) && pDummy->GetEffectProp() != nullptr &&
                     pDummy->GetEffectProp()->FindKeyedEffect(900) != nullptr;
          } },
        { "RemoveTimedDummies", S::MONSTER,
          [](S& s) { s.kScope.kManager.AddDummy(static_cast<uint32_t>(s.pMonster->GetID()), 1.0f, 2.0f, 0.0f, true, 9.0f); },
          [](Port& c, S&) { c.RemoveTimedDummies(); },
          [](S& s) { return s.kScope.kManager.FindDummyOf(static_cast<uint32_t>(s.pMonster->GetID())) == nullptr; } },

        // --- skills and buffs ---
        { "StartSkillCooldown", S::PARTNER,
          [](S& s) {
              // The table comes first, because AddSkill on the next line is given no more than a
              // code and a number.
              s.LoadSkillTable();
              s.pPartner->GetSkillList()->AddSkill(static_cast<int32_t>(kSkillCode), 0);
          },
          [](Port& c, S&) { c.StartSkillCooldown(kSkillCode, net::GetGameServerTime(), 12.5f); },
          [](S& s) {
              // The list is searched by code for an index, and the index gives the entry. A code
              // that is missing ends in the null test below rather than in a crash.
              const cSkillList& kSkills = *s.pPartner->GetSkillList();
              const cSkillList::sSKILL* p = kSkills.GetSkill(kSkills.FindSkillCode(static_cast<int32_t>(kSkillCode)));
              // Both the length and the running state are needed. The length alone would pass for
              // a cooldown that was stored but had not started.
              return p != nullptr && Near(p->dCoolLength, 12.5) && p->IsCooling(g_dGameTime);
          } },
        { "AddItemSkill", S::OWN_PARTNER, [](S& s) { s.LoadSkillTable(); },
          [](Port& c, S&) { c.AddItemSkill(kSkillCode); },
          [](S& s) {
              const cSkillList& k = *s.OwnPartner().GetSkillList();
              // An absent code gives an index that IsValidIndex rejects, which is how the row
              // reads false before the call.
              return k.IsValidIndex(k.FindSkillCode(static_cast<int32_t>(kSkillCode)));
          } },
        { "RememberItemSkill", S::OWN_PARTNER, {}, [](Port& c, S&) { c.RememberItemSkill(kSkillCode); },
          [](S& s) {
              const CsEvolutionMng::sEVO_SLOT* pForm = s.OwnPartner().GetCurEvolEntry();
              // The remembered skill is stored with the player's data, not in the partner. An
              // entry matches when its key equals the slot number of the current form, cut to
              // eight bits, and its first skill is the code. With no current form nothing can
              // match.
              for (const sEVOLUTION_SKILL_SLOT& k : g_pDataMng->GetPostLoad().GetPartnerRecord().aEvoSkill)
                  if (pForm != nullptr && k.nKey == static_cast<uint8_t>(pForm->nSlotNumber) && k.anSkill[0] == kSkillCode)
                      return true;
              return false;
          } },
        { "UseTamerSkillOnTarget", S::OWN_TAMER, [](S& s) { s.kScope.kHooks.pTarget = s.pMonster; },
          [](Port& c, S&) { c.UseTamerSkillOnTarget(2); }, [](S& s) { return s.pOwnTamer->IsSkillInUse(); } },
        { "EndSkill", S::OWN_TAMER, [](S& s) { s.pOwnTamer->UseSkill(2, 0); }, [](Port& c, S&) { c.EndSkill(false, 0); },
          [](S& s) { return !s.pOwnTamer->IsSkillInUse(); } },
        { "SetBuffStack", S::PARTNER, [](S& s) { s.pPartner->GetBuffList()->AddBuff(CPelko::kLimitAreaBuff, 0, 0, 1, 0); },
          [](Port& c, S&) { c.SetBuffStack(CPelko::kLimitAreaBuff, 4); },
          [](S& s) { return s.pPartner->GetBuffList()->FindBuff(CPelko::kLimitAreaBuff)->nStack == 4; } },

        // --- the attack property ---
        { "AddDamageInfo", S::PARTNER, {},
          [](Port& c, S& s) {
              const int32_t aValues[5] = { -40, -3, 0, 0, 0 };
              // The returned pointer is checked here because Observed gets the scene alone and
              // could not see it.
              EXPECT_NE(c.AddDamageInfo(CsC_AttackProp::DMG_BUFF, 1, 0, 0.2f, 0.5f, aValues, 1, 0, nullptr, 0.0f, 0.0f,
                                        0, &s.Port(s.pMonster)),
                        nullptr);
          },
          [](S& s) { return s.Attack(s.pPartner).HasDamageCode(); } },
        { "AddHitInfo", S::PARTNER, {},
          [](Port& c, S& s) {
              // The hit is entered as a skill hit, which is the kind HasSkillHit looks for. The
              // monster is handed over as a port, like the other characters in these calls.
              c.AddHitInfo(CsC_AttackProp::HIT_SKILL, 901301, 1.0f, nullptr, 1, kPoint, &s.Port(s.pMonster), 700.0f,
                           1200.0f, 1, -1, -1, 0);
          },
          [](S& s) { return s.Attack(s.pPartner).HasSkillHit(); } },
        { "AddMultiHit", S::PARTNER, {},
          [](Port& c, S& s) {
              c.AddMultiHit(CsC_AttackProp::HIT_SKILL, 901301, 1.0f, nullptr, 1, kPoint, &s.Port(s.pMonster), 700.0f,
                            1200.0f, 1, 0, 0, 0);
          },
          [](S& s) { return s.Attack(s.pPartner).HasSkillHit(); } },
        { "DropQueuedHits", S::PARTNER,
          [](S& s) {
              // Queued straight on the attack property and not through the adapter, so this row
              // depends on dropping alone and not on AddHitInfo working as well.
              CsC_AttackProp::sHIT_INFO kHit;
              kHit.nType = CsC_AttackProp::HIT_SKILL;
              s.Attack(s.pPartner).AddHitInfo(kHit);
          },
          [](Port& c, S&) { c.DropQueuedHits(); }, [](S& s) { return !s.Attack(s.pPartner).HasSkillHit(); } },
        { "AddDieEvent", S::PARTNER, {}, [](Port& c, S&) { c.AddDieEvent(); },
          [](S& s) { return s.Attack(s.pPartner).GetInfoCount() == 1; } },
        { "AddEventInfo", S::OWN_PARTNER, {}, [](Port& c, S&) { c.AddEventInfo(3, 1, 2, 3, 0); },
          [](S& s) { return s.Attack(s.pOwnPartner.get()).GetInfoCount() == 1; } },
        { "RetargetForSkill", S::PARTNER, [](S& s) { s.Attack(s.pPartner).SetTarget(s.pTamer, 100.0f, 1, 0); },
          [](Port& c, S& s) { c.RetargetForSkill(&s.Port(s.pMonster), 250.0f, 2, true); },
          [](S& s) {
              // Prepare aimed at the tamer with range 100 and index 1, so target, range and index
              // must all change. A call that updated some of them and left the rest would fail.
              const CsC_AttackProp& a = s.Attack(s.pPartner);
              // The target must count as in range at once, while the partner must not be marked as
              // attacking yet.
              return a.GetAttackTarget() == s.pMonster && a.GetRange() == 250.0f && a.GetAttackIndex() == 2 &&
                     a.IsInRange() && a.m_bAttacking == 0;
          } },
        { "ResetAttack", S::PARTNER, [](S& s) { s.Attack(s.pPartner).SetTarget(s.pMonster, 100.0f, 1, 0); },
          [](Port& c, S&) { c.ResetAttack(); },
          [](S& s) {
              CsC_AttackProp& a = s.Attack(s.pPartner);
              // Losing the target must not cost the property its owner. A reset that wiped both
              // would fail here.
              return a.GetAttackTarget() == nullptr && a.GetOwner() == s.pPartner;
          } },
        { "AddMultiTarget", S::PARTNER, {},
          [](Port& c, S& s) {
              // The return value is the place given to the target, counting from 0, and -1 for
              // null. Observed then finds two entries, so the null took no place.
              EXPECT_EQ(c.AddMultiTarget(&s.Port(s.pMonster)), 0);
              EXPECT_EQ(c.AddMultiTarget(&s.Port(s.pTamer)), 1);
              EXPECT_EQ(c.AddMultiTarget(nullptr), -1);
          },
          [](S& s) {
              const std::map<int32_t, CsC_AvObject*> k = s.Attack(s.pPartner).GetExtraTargets();
              // The size is compared first, so on an empty map the row reads false before at() can
              // throw for a missing key.
              return k.size() == 2 && k.at(0) == s.pMonster && k.at(1) == s.pTamer;
          } },
        { "ClearMultiTargets", S::PARTNER, [](S& s) { s.Attack(s.pPartner).SetExtraTarget(0, s.pMonster); },
          [](Port& c, S&) { c.ClearMultiTargets(); },
          [](S& s) { return s.Attack(s.pPartner).GetExtraTargets().empty(); } },

        // --- animations ---
        { "StopAnimation", S::PARTNER, {}, [](Port& c, S&) { c.StopAnimation(); },
          [](S& s) { return s.pPartner->GetAniProp()->GetAniSpeed() == 0.0f; } },
        { "SetStun", S::MONSTER, {}, [](Port& c, S&) { c.SetStun(true); },
          [](S& s) { return s.pMonster->m_bAniPause != 0; } },
        { "PlayAnimation", S::MONSTER, {}, [](Port& c, S&) { c.PlayAnimation(901103, 1.0f, true); },
          [](S& s) { return s.pMonster->GetAniProp()->GetAniID() == 901103; } },
        { "SetAnimationFlagged", S::MONSTER, {}, [](Port& c, S&) { c.SetAnimationFlagged(901104, 1.0f, 1); },
          [](S& s) { return s.pMonster->GetAniProp()->GetAniID() == 901104; } },
    };
}

// Holds what the scenes lean on: clock, tables, fake world and player data. Scenes are local to a
// test body and so are gone before any of this is taken down.
class GameCharacterOperations : public testing::Test
{
protected:

    static CsMonsterMng::sINFO MonsterRecord()
    {
        CsMonsterMng::sINFO kRecord{};
        kRecord.nID = kMonsterType;
        // Record and model share one number, so a monster made by type kMonsterType also finds its
        // model under it.
        kRecord.nModelId = kMonsterType;
        kRecord.nCol7 = 20;
        kRecord.fScale = 1.0f;
        return kRecord;
    }
    static CsTamerMng::sEMOTION Emotion()
    {
        CsTamerMng::sEMOTION kRecord{};
        kRecord.nEmotionID = static_cast<int32_t>(kEmotion);
        // Links emotion 5 to the animation that the PlayEmotion row expects to be playing. It is
        // the table's single emotion, which is why 6 is refused in the query test.
        kRecord.nCol7 = kEmotionAni;
        return kRecord;
    }

    // The body runs once the members exist, so the global is pointed at finished data. The
    // destructor restores it before m_kData is destroyed.
    GameCharacterOperations() : m_pSavedData(g_pDataMng) { g_pDataMng = &m_kData; }
    ~GameCharacterOperations() override
    {
        g_pDataMng = m_pSavedData;
        // The pools go after the test body has ended, when no character made in a scene is left to
        // use them.
        DestroyCharacterPools();
    }

    // As the first member it is in place before the tables and the world are made, and it is the
    // last to go. RestartHold compares ticks exactly, so time must not move between the call and
    // the check.
    test::FakeClientClock m_kClock{ 40000 };
    pelko_test::PelkoTables m_kTables;
    test::FakeWorld m_kWorld;
    tamer_test::MonsterTable m_kMonsters{ std::vector<CsMonsterMng::sINFO>{ MonsterRecord() } };
    tamer_test::ItemTable m_kItems{ std::vector<tamer_test::ItemTable::sITEM>{ { static_cast<int32_t>(kArmour), 2401 } } };
    test::TamerTable m_kTamers{ {}, { Emotion() } };
    CDataMng m_kData;
    CDataMng* m_pSavedData;
};

} // namespace

TEST_F(GameCharacterOperations, EachOperationChangesTheWorldObjectItNames)
{
    // Stops here if the table failed to load, since the emotion row would otherwise fail for a
    // reason that has nothing to do with the adapter.
    ASSERT_TRUE(m_kTamers.Loaded());
    for (const sROW& kRow : ChangeRows()) {
        SCOPED_TRACE(kRow.szOperation);
        // A new scene for each row keeps a lock, a buff or a changed model from reaching the next
        // one. It is made inside the trace, so a failure while building it also names the row.
        Scene kScene;
        CsC_AvObject* pSubject = kScene.Subject(kRow.nSubject);
        ASSERT_NE(pSubject, nullptr);
        // Many rows have no preparation, and calling an empty std::function throws.
        if (kRow.Prepare)
            kRow.Prepare(kScene);
        // Guards against a row that proves nothing. If the result already held, an operation that
        // did nothing at all would pass.
        EXPECT_FALSE(kRow.Observed(kScene)) << "already so before the call";
        kRow.Act(*cGameCharacter::Of(pSubject), kScene);
        EXPECT_TRUE(kRow.Observed(kScene)) << "the world did not change";
    }
}

// The talk balloons live over the characters the world view finds: a shop keeper's sign stays, a
// character's line lasts its seconds.
TEST_F(GameCharacterOperations, BalloonsGoOverTheCharacterByItsObjectId)
{
    test::FakeWorldView kView;
    cTalkBalloon* pSaved = g_pTalkBalloon;
    // Cleared before the new one is created, so the test works on its own balloons. The old
    // pointer is put back at the end.
    g_pTalkBalloon = nullptr;
    CreateTalkBalloon();
    Scene kScene;
    const uint32_t nTamerID = static_cast<uint32_t>(kScene.pTamer->GetID());
    const uint32_t nMonsterID = static_cast<uint32_t>(kScene.pMonster->GetID());
    // A shop sign names its character as a character does.
    kView.Object(UI::OBJECT_CHARACTER, nMonsterID).bLoaded = true;
    // The view has to know both characters as loaded objects, since a balloon is tied to an object
    // id and not to the character itself.
    kView.Object(UI::OBJECT_CHARACTER, nTamerID).bLoaded = true;

    kScene.Port(kScene.pMonster).SetBalloon(L"Shop", 3);
    kScene.Port(kScene.pTamer).SetTimedBalloon(L"Hello", 0, 5.0f);
    // A reference to the live list, not a copy. It and the two pointers taken from it are good
    // until DestroyTalkBalloon, so the checks come before that call.
    const std::list<sBALLOON*>& kShown = g_pTalkBalloon->GetBalloons();
    ASSERT_EQ(kShown.size(), 2u);
    // Balloons stand in the order they were added: the shop sign was first and the spoken line
    // second.
    const sBALLOON* pSign = kShown.front();
    const sBALLOON* pLine = kShown.back();
    EXPECT_EQ(pSign->nTargetID, nMonsterID);
    // The sign is kept as a shop balloon although the object was entered in the view as a
    // character. The spoken line below keeps the character kind.
    EXPECT_EQ(pSign->nKind, UI::OBJECT_SHOP);
    EXPECT_EQ(pSign->nType, 3);
    EXPECT_EQ(pSign->fLife, sBALLOON::kNoExpiry);
    EXPECT_EQ(pLine->nTargetID, nTamerID);
    EXPECT_EQ(pLine->nKind, UI::OBJECT_CHARACTER);
    EXPECT_FLOAT_EQ(pLine->fLife, 5.0f);
    DestroyTalkBalloon();
    g_pTalkBalloon = pSaved;
}

// The queries answer what the world object keeps (each differs from the port's "absent" answer).
TEST_F(GameCharacterOperations, QueriesAnswerTheWorldObjectsOwnValues)
{
    Scene kScene;
    kScene.pPartner->GetBaseStat()->SetHP(128);
    kScene.pPartner->m_fModelSize = kModelSize;
    kScene.pPartner->SetScale(1.5f, false);
    net::IGameCharacter& kPartner = kScene.Port(kScene.pPartner);
    net::IGameCharacter& kMonster = kScene.Port(kScene.pMonster);

    // The key packs two numbers, the type from bit 15 upward and the object id below it. Shifting
    // right by 15 gives 61001 back as long as the id stays under 32768; a larger id would spill
    // into the type.
    EXPECT_EQ(kMonster.GetTypeKey(), (kMonsterType << 15) | static_cast<uint32_t>(kScene.pMonster->GetID()));
    EXPECT_EQ(kMonster.GetTypeKey() >> 15, kMonsterType) << "the map's monster list is searched by it";
    // The mask keeps the low twelve bits, where the index 12 given to CreatePelko must come back
    // unchanged.
    EXPECT_EQ(kPartner.GetTypeKey() & 0xFFFu, 12u) << "the index of the owning tamer";
    // The stored HP of 128 is returned as it is. For these characters it is already a rate on the
    // scale that ends at 255, not an amount to be divided by a maximum.
    EXPECT_EQ(kPartner.GetHpRate(), 128);
    // Size and scale are multiplied: 80 × 1.5 = 120. Neither number alone would pass.
    EXPECT_FLOAT_EQ(kPartner.GetEffectScale(), kModelSize * 1.5f);
    // Compared with the object's own answer and not with a fixed one, so the port must agree with
    // the object whatever the tables say about its attack type.
    EXPECT_EQ(kPartner.IsRangedAttacker(), kScene.pPartner->IsAttackType2());
    EXPECT_EQ(kMonster.IsRangedAttacker(), kScene.pMonster->IsAttackType2());
    EXPECT_FALSE(kScene.Port(kScene.pTamer).PlayEmotion(kEmotion + 1)) << "the emotion table lacks it";
    // Busy has to be set before the request. The same call on a tamer that is not busy does start
    // animation 901802, as the PlayStateAnimation row shows.
    kScene.pTamer->SetBusy(true);
    kScene.Port(kScene.pTamer).PlayStateAnimation(901802);
    EXPECT_NE(kScene.pTamer->GetAniProp()->GetAniID(), 901802) << "a busy tamer declines its state animation";

    // Before its model is loaded a character has no sequences: no length and no events.
    float aTimes[4] = { 9.0f, 9.0f, 9.0f, 9.0f };
    EXPECT_EQ(kPartner.GetSequenceLength(901301), 0.0f);
    // The array was filled with 9 beforehand. A count of 0 together with an untouched first entry
    // shows that the buffer is left alone when there are no events.
    EXPECT_EQ(kPartner.GetAttackEvents(901301, aTimes, 4), 0);
    EXPECT_EQ(aTimes[0], 9.0f) << "nothing written";
    const uint32_t nAttackAni = kPartner.GetAttackAnimation(10);
    // Either number passes, so the test does not depend on which of the two attack animations is
    // picked.
    EXPECT_TRUE(nAttackAni == 901301 || nAttackAni == 901302) << nAttackAni << ": the sequence player's plain pick";
}
