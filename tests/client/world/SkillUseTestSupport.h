#pragma once
// Doubles of the skill-use tests: a connected game client with the test's player data, a character seam
// that answers what skill use asks of the player's tamer and partners and writes what it is told into
// one ordered log, world hooks with a current target and a target-window object, a window manager with
// plain windows of the types skill use opens, and the skill, tamer-skill, area and model tables.

#include "CharacterFakes.h"

#include "client/object/CsC_ModelTable.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/world/CDataMng.h"
#include "client/world/WorldHooks.h"
#include "client/world/cCharacterSeam.h"
#include "client/world/cSkillList.h"
#include "client/world/cStateFlags.h"

#include "support/client/FakeGameInterfaceHooks.h"
#include "support/client/FakeWorld.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/PlainWindows.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skill_use_test {

// The player's own classes as their game classes give them.
extern const CsC_ClassRTTI kTamerUserRTTI;   // 13 on the tamer's
extern const CsC_ClassRTTI kPartnerUserRTTI; // 11 on the partner's

class Character : public world_test::FakeCharacter
{
public:
    using FakeCharacter::FakeCharacter;
    void MarkLoaded() { m_nLoadState = kLoadedState; }
    void SetLevel(int32_t nLevel) { GetBaseStat()->m_nLevel = nLevel; }
};

class UseSeam : public cCharacterSeam
{
public:
    explicit UseSeam(std::vector<std::string>& kLog) : kLog(kLog), m_pReplaced(SetCharacterSeam(this)) {}
    ~UseSeam() override { SetCharacterSeam(m_pReplaced); }
    UseSeam(const UseSeam&) = delete;
    UseSeam& operator=(const UseSeam&) = delete;

    CsC_AvObject* GetPlayerTamer() override { return pTamer; }
    cSkillList* GetSkillList(CsC_AvObject* pObject) override { return pObject == pTamer ? pTamerList : nullptr; }
    CsC_AvObject* GetPlayerPartner() override { return apPartners[0]; }
    CsC_AvObject* GetPlayerPartnerAt(int32_t nSlot) override
    {
        return nSlot >= 0 && nSlot < 3 ? apPartners[nSlot] : nullptr;
    }
    bool IsRiding(CsC_AvObject*) override { return bRiding; }
    void EndRide(CsC_AvObject* pObject) override { Note(pObject, "ride end"); }
    uint8_t GetFormKey(CsC_AvObject*) override { return nFormKey; }
    void SetPartnerOrder(CsC_AvObject* pPartner, int32_t nOrder, CsC_AvObject* pTarget) override
    {
        Note(pPartner, "order " + std::to_string(nOrder) + " " + Name(pTarget));
    }
    void SetOrderTimer(CsC_AvObject* pPartner, double dTime) override
    {
        Note(pPartner, "timer " + std::to_string(static_cast<long long>(dTime)));
    }
    int32_t GetTeam(CsC_AvObject* pPartner) override { return kTeams[pPartner]; }
    bool IsChangingForm(CsC_AvObject*) override { return bChangingForm; }
    bool IsCurrentFormFlagged(CsC_AvObject*) override { return bFormFlagged; }
    int32_t GetEvolutionType(CsC_AvObject*) override { return nEvolutionType; }
    int32_t GetSkillPoints(CsC_AvObject*) override { return nSkillPoints; }
    cStateFlags* GetStateFlags(CsC_AvObject* pObject) override { return pObject == pTamer ? pFlags : nullptr; }
    uint8_t GetRestState(CsC_AvObject*) override { return nRestState; }
    bool IsInBattle(CsC_AvObject*) override { return bInBattle; }
    bool IsWalkingPath(CsC_AvObject* pObject) override { return pObject == pWalking; }
    bool CanStartAction(CsC_AvObject*) override { return bCanAct; }
    bool IsAttacking(CsC_AvObject*) override { return bAttacking; }
    void SetSkillAttack(CsC_AvObject* pObject, CsC_AvObject* pTarget, float fRange, int32_t nSkillIndex,
                        bool bAbsolute) override
    {
        Note(pObject, "skill attack " + Name(pTarget) + " " + std::to_string(static_cast<int>(fRange)) + " " +
                          std::to_string(nSkillIndex) + (bAbsolute ? " absolute" : " scaled"));
    }
    void SetAttackTarget(CsC_AvObject* pObject, CsC_AvObject* pTarget) override
    {
        Note(pObject, "attack target " + Name(pTarget));
    }
    void QueueSkillAttack(CsC_AvObject* pTamer, CsC_AvObject* pTarget, int32_t nSkillIndex, float fRange,
                          bool) override
    {
        Note(pTamer, "queue skill attack " + Name(pTarget) + " " + std::to_string(nSkillIndex) + " " +
                         std::to_string(static_cast<int>(fRange)));
    }
    void QueueMountedAttack(CsC_AvObject* pTamer, CsC_AvObject* pTarget) override
    {
        Note(pTamer, "mounted attack " + Name(pTarget));
    }
    void TamerWalkToward(CsC_AvObject* pTamer, CsC_AvObject* pTarget, float fRange) override
    {
        Note(pTamer, "walk " + Name(pTarget) + " " + std::to_string(static_cast<int>(fRange)));
    }
    CsC_AvObject* GetMoveTarget(CsC_AvObject*) override { return pMoveTarget; }
    void SetMoveTarget(CsC_AvObject* pTamer, CsC_AvObject* pTarget) override
    {
        pMoveTarget = pTarget;
        Note(pTamer, "move target " + Name(pTarget));
    }
    void SetCurrentTamerSkill(CsC_AvObject* pTamer, int32_t nIndex) override
    {
        Note(pTamer, "tamer skill " + std::to_string(nIndex));
    }
    void StartTamerAction(CsC_AvObject* pTamer, int32_t nAction) override
    {
        Note(pTamer, "action " + std::to_string(nAction));
    }
    // The partner-change check asks these of the first partner: idle, standing.
    int32_t GetBattleState(CsC_AvObject*) override { return 0; }
    int32_t GetCurrentAnimation(CsC_AvObject*) override { return kStandAni; }
    static constexpr int32_t kStandAni = 900001;

    static std::string Name(CsC_AvObject* pObject);

    std::vector<std::string>& kLog;
    CsC_AvObject* pTamer = nullptr;
    CsC_AvObject* apPartners[3] = {};
    CsC_AvObject* pMoveTarget = nullptr;
    CsC_AvObject* pWalking = nullptr;
    cStateFlags* pFlags = nullptr;
    cSkillList* pTamerList = nullptr;
    std::map<CsC_AvObject*, int32_t> kTeams;
    bool bRiding = false;
    bool bChangingForm = false;
    bool bFormFlagged = false;
    bool bInBattle = false;
    bool bCanAct = true;
    bool bAttacking = false;
    int32_t nEvolutionType = 0;
    int32_t nSkillPoints = 100;
    uint8_t nRestState = 0;
    uint8_t nFormKey = 0;

private:
    void Note(CsC_AvObject* pObject, const std::string& kWord) { kLog.push_back(Name(pObject) + " " + kWord); }

    cCharacterSeam* m_pReplaced;
};

class UseHooks : public sWORLD_HOOKS
{
public:
    UseHooks() : m_pReplaced(SetWorldHooks(this)) {}
    ~UseHooks() override { SetWorldHooks(m_pReplaced); }
    UseHooks(const UseHooks&) = delete;
    UseHooks& operator=(const UseHooks&) = delete;

    CsC_AvObject* GetTarget() override { return pTarget; }
    CsC_AvObject* GetTargetWindowObject() override { return pWindowTarget; }
    void SetSummonWindow(cBaseWindow* pWindow) override { pSummon = pWindow; }

    CsC_AvObject* pTarget = nullptr;
    CsC_AvObject* pWindowTarget = nullptr;
    cBaseWindow* pSummon = nullptr;

private:
    sWORLD_HOOKS* m_pReplaced;
};

using PlainWindow = test::PlainWindow;
// The window manager (g_pGameIF) while it lives, able to make plain windows of the NPC shop (55), the egg
// scan (58), the hatching (64), the warehouse (75), the jump booster (85), the shout (108), the tamer
// summon (131), the accessory (136), the unsealing (139) and the resealing (140) types.
using PlainWindowManager = test::PlainWindowManager<53, 55, 58, 64, 75, 85, 108, 131, 136, 139, 140>;

// The model table with one model of a body size.
class OneModelTable
{
public:
    OneModelTable(uint32_t nModelID, float fSize);
    ~OneModelTable();
    OneModelTable(const OneModelTable&) = delete;
    OneModelTable& operator=(const OneModelTable&) = delete;

private:
    CsC_ModelTable m_kTable;
    CsC_ModelTable* m_pSaved;
};

} // namespace skill_use_test
