#pragma once
// What the player data and the object look-up ask of the character classes (the character manager,
// the player's tamer and partners), which are built on this library's records and so stand beside it
// rather than below. The character manager installs its implementation when it is created and removes
// it when it goes; tests install fakes. Every operation has a default that answers as if no character
// existed. Main thread only.

#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <vector>

class CsC_AvObject;
class cBuffList;
class cCharLabel;
class cSkillList;

// The partner's skills kept per evolution form in the data received on entering the game: 17 records,
// packed as received (a free record has key 0, a free skill slot code 0).
#pragma pack(push, 1)
struct sEVOLUTION_SKILL_SLOT
{
    static constexpr int kCount = 17;

    uint8_t nKey;          // the form's evolution key
    uint32_t anSkill[2];   // skill codes
    uint32_t anExtra[2];
};
#pragma pack(pop)
static_assert(sizeof(sEVOLUTION_SKILL_SLOT) == 17);

class cCharacterSeam
{
public:
    virtual ~cCharacterSeam() = default;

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

    // --- the player's own tamer and quests ---
    // The position of the player's own tamer; false (and kPos untouched) without one.
    virtual bool GetMyTamerPos(NiPoint3& /*kPos*/) { return false; }
    // Whether the player completed the quest; whether it is among the current quests with every goal
    // at its required count.
    virtual bool IsQuestCompleted(int32_t /*nQuestID*/) { return false; }
    virtual bool IsQuestGoalsReached(int32_t /*nQuestID*/) { return false; }
};

// The installed seam, or the one that knows no character.
cCharacterSeam& GetCharacterSeam();
// Installs a seam (null restores the default) and returns the one it replaces (or null). The seam must
// outlive its installation.
cCharacterSeam* SetCharacterSeam(cCharacterSeam* pSeam);
