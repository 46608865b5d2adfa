#pragma once
// What the player data and the object look-up ask of the character classes (the character manager,
// the player's tamer and partners), which are built on this library's records and so stand beside it
// rather than below. The newest character manager answers while it exists (its own implementation,
// found by GetCharacters, nothing installed); a test's installed fake answers before it. Every
// operation has a default that answers as if no character existed, which is the answer while neither
// exists. Main thread only.

#include "client/world/playerdata/sCHAR_INFO.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <vector>

class CMoveControl;
class CsC_AvObject;
class cBuffList;
class cCharLabel;
class cSkillList;
class cStateFlags;

// What the mercenary records take over from a live partner.
struct sPARTNER_VALUES
{
    int16_t nLevel = 0;
    uint64_t nExp = 0;
    float fScale = 1.0f;
    uint16_t anEnchantLevel[4] = {}; // the levels of the four enchant kinds
    int32_t nPartnerValue = 0;       // the 32-bit value the partner keeps from its record
    sEVOLUTION_SLOT aEvoSlot[sCHAR_INFO::kEvolutionSlots] = {};
};

// How a partner starts a change of form that the server confirmed.
struct sPARTNER_CHANGE_START
{
    uint32_t nModelID;
    int32_t nStage;
    const void* pData;  // the data that follow the answer's record
    float fSeconds;     // how long the change takes
    int32_t nValue;
};

class ICharacters
{
public:
    virtual ~ICharacters() = default;

    // The object in slot uIDX of the character manager's table for a key class (cType::PELKO, TAMER,
    // MONSTER or EMPLOYMENT); null when the slot is beyond the table or not in use.
    virtual CsC_AvObject* FindCharacter(uint32_t uClass, uint32_t uIDX);

    // Clears the pending-action value and flag of each of the player's partner users (up to three).
    virtual void ClearPartnerPendingActions();

    // --- the rider pair ---
    // The partner in the partner table at a tamer's partner index, and the tamer in the tamer table at
    // a partner's owner index; null when absent (or the object is not of that class).
    virtual CsC_AvObject* GetPartnerOfTamer(CsC_AvObject* pTamer);
    virtual CsC_AvObject* GetTamerOfPartner(CsC_AvObject* pPartner);
    // Ride start (the tamer enters ride state 1001) and end (1000) of one character of the pair.
    virtual void StartRide(CsC_AvObject* pObject);
    virtual void EndRide(CsC_AvObject* pObject);
    virtual bool IsRiding(CsC_AvObject* pObject);

    // --- a tamer's label and costume ---
    virtual void SetLabelAway(CsC_AvObject* pTamer, bool bAway);
    // Rebuilds the label's name line and emblem.
    virtual void RefreshLabelName(CsC_AvObject* pTamer);
    // Puts a costume part on: the part record {value, part index, 0} with the flag argument.
    virtual void ChangeCostumePart(CsC_AvObject* pTamer, uint32_t nValue, int32_t nPartIndex, int32_t nFlag);
    virtual void RemoveCostumePart(CsC_AvObject* pTamer, int32_t nPartIndex);
    // The overhead label a tamer, partner, monster or NPC carries; null for other objects.
    virtual cCharLabel* GetLabel(CsC_AvObject* pObject);

    // --- lists and partners ---
    // The buff list a tamer, partner or monster carries; null for other objects.
    virtual cBuffList* GetBuffList(CsC_AvObject* pObject);
    // The skill list of the player's tamer or one of the player's partners; null for other objects.
    virtual cSkillList* GetSkillList(CsC_AvObject* pObject);
    // Every partner in the character manager's partner table, in table order.
    virtual std::vector<CsC_AvObject*> GetPartners();
    // The partner's current evolution slot (its quick-slot page) and the key of its current form; -1
    // and 0 when unknown.
    virtual int32_t GetEvolutionSlot(CsC_AvObject* pPartner);
    virtual uint8_t GetFormKey(CsC_AvObject* pPartner);
    // The 17 evolution skill records of the player's start data; null before it arrived.
    virtual sEVOLUTION_SKILL_SLOT* GetEvolutionSkillSlots();

    // --- the player's own tamer and partner, as their click-to-move controls steer them ---
    // The control a player's tamer or partner carries; null for other objects.
    virtual CMoveControl* GetMoveControl(CsC_AvObject* pObject);
    // The tamer walks to a point, stopping the range short (on ground: z from the terrain and the move
    // point shown; keep action: the pending action stays); false when no path was accepted.
    virtual bool TamerMoveTo(CsC_AvObject* pTamer, const NiPoint3& kTo, float fRange, bool bOnGround,
                             bool bKeepAction);
    // The tamer's pending action (0 none, 5 key movement, 6 follow the partner) and its target.
    virtual int32_t GetPendingAction(CsC_AvObject* pTamer);
    virtual void SetPendingAction(CsC_AvObject* pTamer, int32_t nAction);
    virtual void SetActionTarget(CsC_AvObject* pTamer, CsC_AvObject* pTarget);
    // The tamer approaches a monster and has its partner attack it.
    virtual void CommandPartnerAttack(CsC_AvObject* pTamer, CsC_AvObject* pTarget);
    // The partner walks to a point, stopping the range short (mark 1: the move point is shown).
    virtual void PelkoMoveTo(CsC_AvObject* pPartner, const NiPoint3& kTo, float fRange, int32_t nMark);
    // The partner's behaviour state (7 direct control); -1 when unknown.
    virtual int32_t GetBehaviourState(CsC_AvObject* pPartner);
    virtual void SetBehaviourByMode(CsC_AvObject* pPartner, int32_t nState, CsC_AvObject* pTarget);
    // The partner's standing step of direct control.
    virtual void StandStep(CsC_AvObject* pPartner);
    // --- the player's own characters ---
    // The player's tamer and first partner; null before they exist.
    virtual CsC_AvObject* GetPlayerTamer();
    virtual CsC_AvObject* GetPlayerPartner();
    // An equipment part of a tamer changes: the part record {item id, slot, remaining time}.
    virtual void ChangeEquipPart(CsC_AvObject* pTamer, uint32_t nItemID, int32_t nSlot, int32_t nRemaining);
    // The effects a tamer's worn equipment shows (the body item's aura, the costume's effect) are built again.
    virtual void RefreshEquipEffects(CsC_AvObject* pTamer);

    // --- the player's partner and the mercenaries ---
    // A partner's battle state (0 idle, 1 battle, ...) and the animation it plays (0: none).
    virtual int32_t GetBattleState(CsC_AvObject* pPartner);
    virtual int32_t GetCurrentAnimation(CsC_AvObject* pObject);
    // The values of a live partner the mercenary records keep; false (kValues untouched) when unknown.
    virtual bool GetPartnerValues(CsC_AvObject* pPartner, sPARTNER_VALUES& kValues);
    // The current-partner record of the start data; null before it arrived.
    virtual sCHAR_INFO* GetStartPartnerRecord();
    // The partner object writes what it keeps of mercenary record nIndex back into it.
    virtual void RefreshTacticsRecord(CsC_AvObject* pPartner, int32_t nIndex, sCHAR_INFO& kRecord);

    // --- what the player's pending requests ask of the pair ---
    // An entry of the action list a component of the object keeps is in the state.
    virtual bool HasActionInState(CsC_AvObject* pObject, int32_t nState);
    // The partner evolves into the model locally: with the tamer's partner link, or the second way.
    virtual void EvolvePartner(CsC_AvObject* pPartner, uint32_t nModelID, CsC_AvObject* pTamer);
    virtual void EvolvePartnerSecond(CsC_AvObject* pPartner, uint32_t nModelID);
    // A fusion evolution target is chosen for the partner.
    virtual bool HasFusionTarget(CsC_AvObject* pPartner);
    // The partner starts the change the server confirmed (the first and the second change operation).
    virtual void StartPartnerChange(CsC_AvObject* pPartner, const sPARTNER_CHANGE_START& kStart);
    virtual void StartPartnerChangeSecond(CsC_AvObject* pPartner, const sPARTNER_CHANGE_START& kStart);
    // The tamer's partner link takes the model (0: none).
    virtual void LinkTamerPartner(CsC_AvObject* pTamer, uint32_t nModelID);
    // The flag word of the partner's evolution slot record; null without one.
    virtual uint32_t* GetEvolutionSlotFlags(CsC_AvObject* pPartner, int32_t nSlot);
    // The partner's evolution state of the slot follows its record.
    virtual void RefreshEvolutionSlot(CsC_AvObject* pPartner, int32_t nSlot);
    // The model the slot evolves into (the slot's entry of the partner's evolution tree); 0 without one.
    virtual uint32_t GetEvolutionSlotModel(CsC_AvObject* pPartner, int32_t nSlot);
    // The partner's id in the partner table; 0 when unknown.
    virtual uint32_t GetTableID(CsC_AvObject* pPartner);
    // --- the player's own tamer and quests ---
    // The position of the player's own tamer; false (and kPos untouched) without one.
    virtual bool GetMyTamerPos(NiPoint3& /*kPos*/) { return false; }
    // The places of the characters a personal shop keeps its distance from: tamers whose state flags
    // show a shop (open or being prepared) and hired-shop employees. Absent: none.
    virtual void CollectShopNeighbours(std::vector<NiPoint3>& /*kPlaces*/) {}
    // The type id of the player's own tamer as the game entry gave it (80001, ...); 0 without one.
    virtual uint32_t GetMyTamerTypeID() { return 0; }
    // Whether the player completed the quest; whether it is among the current quests with every goal
    // at its required count.
    virtual bool IsQuestCompleted(int32_t /*nQuestID*/) { return false; }
    virtual bool IsQuestGoalsReached(int32_t /*nQuestID*/) { return false; }
    // The player's tamer's two stat values that equipment slot 11 is weighed against (a 16-bit and a
    // 32-bit one); false (values untouched) without a tamer.
    virtual bool GetTamerRequirementValues(uint16_t& nSmall, uint32_t& nLarge);

    // --- what skill use asks of the player's tamer and partners (absent: no partner, no state) ---
    // The player's partner of a slot (0-2); null when absent.
    virtual CsC_AvObject* GetPlayerPartnerAt(int32_t /*nSlot*/) { return nullptr; }
    // A partner's order, its behaviour state (0 stand, 1 follow, 2 attack the target, 3 approach: act
    // through its attack property), and the time its order (follow) timer starts from.
    virtual void SetPartnerOrder(CsC_AvObject* /*pPartner*/, int32_t /*nOrder*/, CsC_AvObject* /*pTarget*/) {}
    virtual void SetOrderTimer(CsC_AvObject* /*pPartner*/, double /*dTime*/) {}
    // A partner's team (play mode 2), form-change word set, current form flagged, the evolution type of
    // its creature record, and the skill points a character has.
    virtual int32_t GetTeam(CsC_AvObject* /*pPartner*/) { return 0; }
    virtual bool IsChangingForm(CsC_AvObject* /*pPartner*/) { return false; }
    virtual bool IsCurrentFormFlagged(CsC_AvObject* /*pPartner*/) { return false; }
    virtual int32_t GetEvolutionType(CsC_AvObject* /*pPartner*/) { return 0; }
    virtual int32_t GetSkillPoints(CsC_AvObject* /*pObject*/) { return 0; }
    // The state flags a tamer carries; null for other objects.
    virtual cStateFlags* GetStateFlags(CsC_AvObject* /*pObject*/) { return nullptr; }
    // The character's rest state byte (1: resting), battle state and path walking.
    virtual uint8_t GetRestState(CsC_AvObject* /*pObject*/) { return 0; }
    virtual bool IsInBattle(CsC_AvObject* /*pObject*/) { return false; }
    virtual bool IsWalkingPath(CsC_AvObject* /*pObject*/) { return false; }
    // The animation property lets a new action start; the attack property still runs an attack.
    virtual bool CanStartAction(CsC_AvObject* /*pObject*/) { return false; }
    virtual bool IsAttacking(CsC_AvObject* /*pObject*/) { return false; }
    // The attack property takes a skill attack (absolute: the range is not scaled by the target), or
    // only its target.
    virtual void SetSkillAttack(CsC_AvObject* /*pObject*/, CsC_AvObject* /*pTarget*/, float /*fRange*/,
                                int32_t /*nSkillIndex*/, bool /*bAbsolute*/) {}
    virtual void SetAttackTarget(CsC_AvObject* /*pObject*/, CsC_AvObject* /*pTarget*/) {}
    // The riding tamer's pending skill attack (action 3) and mounted attack.
    virtual void QueueSkillAttack(CsC_AvObject* /*pTamer*/, CsC_AvObject* /*pTarget*/, int32_t /*nSkillIndex*/,
                                  float /*fRange*/, bool /*bAbsolute*/) {}
    virtual void QueueMountedAttack(CsC_AvObject* /*pTamer*/, CsC_AvObject* /*pTarget*/) {}
    // The tamer walks toward an object, stopping within the range.
    virtual void TamerWalkToward(CsC_AvObject* /*pTamer*/, CsC_AvObject* /*pTarget*/, float /*fRange*/) {}
    // The object the tamer moves to (null: none; setting null clears it).
    virtual CsC_AvObject* GetMoveTarget(CsC_AvObject* /*pTamer*/) { return nullptr; }
    virtual void SetMoveTarget(CsC_AvObject* /*pTamer*/, CsC_AvObject* /*pTarget*/) {}
    // The tamer skill the tamer uses now, and the start of one of the tamer's actions.
    virtual void SetCurrentTamerSkill(CsC_AvObject* /*pTamer*/, int32_t /*nTamerSkillIndex*/) {}
    virtual void StartTamerAction(CsC_AvObject* /*pTamer*/, int32_t /*nAction*/) {}
    // --- what item use asks of the player's tamer (absent: flag 0, nothing done) ---
    // The flag an item of type 194 sets on the player's tamer, kept in its character record.
    virtual uint8_t GetTamerFlag(CsC_AvObject* /*pTamer*/) { return 0; }
    virtual void SetTamerFlag(CsC_AvObject* /*pTamer*/, uint8_t /*nFlag*/) {}
    // The tamer walks to the target and, within the range, uses the item of the inventory position on it.
    virtual void ApproachAndUseItem(CsC_AvObject* /*pTamer*/, CsC_AvObject* /*pTarget*/, float /*fRange*/,
                                    int32_t /*nItemPos*/) {}

    // --- what the full-screen scenes ask of the player's characters (absent: nothing, no music) ---
    // The player's tamer forgets its attack target; a character stops where it stands; the click-to-move
    // control in use drops its held movement.
    virtual void ClearTamerAttackTarget() {}
    virtual void StopCharacter(CsC_AvObject* /*pObject*/) {}
    virtual void StopClickMove() {}
    // The music of the map region the player's tamer stands in (the name it kept from its region
    // look-up), and the music for its position; null for none.
    virtual const char* GetRegionMusic() { return nullptr; }
    virtual const char* GetPositionMusic() { return nullptr; }
    // A local-only copy of the player's partner (its current model) standing at a point, made by the
    // character manager (null without a partner), and its deletion. The partner's enchant level of a stat
    // kind (0 to 3; 0 for another kind or without a partner), and its level and enchant effects shown.
    virtual CsC_AvObject* AddTempPartner(const NiPoint3& /*kPos*/) { return nullptr; }
    // A local-only partner of a creature id standing at a point with a heading, made by the character
    // manager with the creation record's three words (property flags, load option, geometry option);
    // null when none is made. DeleteTempCharacter removes it.
    virtual CsC_AvObject* AddTempPelko(uint32_t /*nCreatureID*/, const NiPoint3& /*kPos*/, float /*fHeading*/,
                                       uint32_t /*dwPropFlags*/, uint32_t /*dwLoadOption*/,
                                       uint32_t /*dwNodeOption*/)
    {
        return nullptr;
    }
    virtual void DeleteTempCharacter(CsC_AvObject* /*pObject*/) {}
    virtual int32_t GetPartnerEnchantLevel(int32_t /*nStatKind*/) { return 0; }
    virtual void ShowPartnerLevelEffect() {}
};

// The installed seam, else the newest character manager's, else the one that knows no character.
ICharacters& GetCharacters();
// Installs a seam in front of the character manager's (null takes it away again) and returns the one it
// replaces (or null). The seam must outlive its installation. For tests' fakes.
ICharacters* SetCharacters(ICharacters* pSeam);

// What a full-screen scene does first through the installed seam: the player's tamer forgets its attack
// target, and the tamer and its partner stop where they stand.
void StopPlayerCharacters();
