/*
 * Answers the formulas' questions from live game objects, caching nothing between calls. Tamer and
 * partner are looked up through the character manager each time, equipment through the data
 * manager. When a source is absent, the bool getters return false and leave their outputs
 * untouched, so callers must check the result before reading them.
 */
#include "client/world/playerdata/WorldFormulaPlayer.h"

#include "client/network/GameRules.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/cItemData.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/skills/cBuffList.h"

namespace {

CTamerUser* PlayerTamer()
{
    // The manager's character goes through a conversion to the user class, and callers treat a
    // null result as "no such character".
    return g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
}

CPelkoUser* PlayerPartner()
{
    return g_pCharMng != nullptr ? AsPelkoUser(g_pCharMng->GetMyPelko(0)) : nullptr;
}

} // namespace

IGameFormulaPlayer::sEQUIP_SLOT MakeFormulaEquipSlot(const cItemData& kItem)
{
    IGameFormulaPlayer::sEQUIP_SLOT kSlot;
    kSlot.nItemCode = kItem.m_nType;
    kSlot.nRate = kItem.m_nRate;
    for (int i = 0; i < IGameFormulaPlayer::kSocketCount; ++i) {
        kSlot.aSocketItemCode[i] = kItem.m_nSocket[i];
        kSlot.aSocketRate[i] = kItem.m_aBytes14[i];
    }
    for (int i = 0; i < IGameFormulaPlayer::kOptionCount; ++i) {
        kSlot.aOptionCode[i] = kItem.m_nOptionKind[i];
        kSlot.aOptionValue[i] = kItem.m_nOptionValue[i];
    }
    kSlot.nTimeValue = kItem.m_nEndTime;
    // The effect value depends on the server time at this call, so a kept slot copy goes stale. An
    // item without an id gets 0.
    kSlot.nEffectValue = kItem.GetId() != 0 ? kItem.GetEffectValue(net::GetGameServerTime()) : 0;
    return kSlot;
}

bool cWorldFormulaPlayer::GetTamerLevel(int32_t& nLevel) const
{
    const CTamerUser* pTamer = PlayerTamer();
    if (pTamer == nullptr || pTamer->GetUserStat() == nullptr)
        return false;
    nLevel = pTamer->GetUserStat()->m_nLevel;
    return true;
}

bool cWorldFormulaPlayer::GetPartner(uint32_t& nCreatureId, int32_t& nLevel) const
{
    CPelkoUser* pPartner = PlayerPartner();
    // The stat is required but the table record is not: without the record the answer is still
    // true, with creature id 0.
    if (pPartner == nullptr || pPartner->GetUserStat() == nullptr)
        return false;
    // The formulas look the partner up in the creature table by its key, its current form's id.
    nCreatureId = pPartner->GetTableInfo() != nullptr ? pPartner->GetTableInfo()->nId : 0;
    nLevel = pPartner->GetUserStat()->m_nLevel;
    return true;
}

bool cWorldFormulaPlayer::GetEquipSlot(int nSlot, sEQUIP_SLOT& kSlot) const
{
    // The slot lookup does the range check: an index outside the equipment gives null and so
    // false.
    const cItemData* pItem = g_pDataMng != nullptr ? g_pDataMng->GetEquip().GetSlot(nSlot) : nullptr;
    if (pItem == nullptr)
        return false;
    kSlot = MakeFormulaEquipSlot(*pItem);
    return true;
}

// Appends to the vector without clearing it, so a caller that reuses one must empty it first.
// Without a partner, or with a list number outside 0-2, nothing is added.
void cWorldFormulaPlayer::GetBuffList(int nList, std::vector<sBUFF>& vecBuffs) const
{
    CPelkoUser* pPartner = PlayerPartner();
    if (pPartner == nullptr)
        return;
    const cBuffList& kContainer = *pPartner->GetBuffList();
    const cBuffList::BuffList* pList = nullptr;
    switch (nList) {
    case 0: pList = &kContainer.GetBuffs(); break;
    case 1: pList = &kContainer.GetDebuffs(); break;
    case 2: pList = &kContainer.GetSystemEffects(); break;
    default: return;
    }
    for (const cBuffList::sBUFF& kEntry : *pList) {
        // Entries without a table record carry no skill codes to report, so the result can be
        // shorter than the list.
        if (kEntry.pBuff == nullptr)
            continue;
        sBUFF kBuff;
        // The buff record's two skills: columns 14 and 15.
        kBuff.aSkillCode[0] = static_cast<uint32_t>(kEntry.pBuff->nCol14);
        kBuff.aSkillCode[1] = static_cast<uint32_t>(kEntry.pBuff->nCol15);
        kBuff.nLevel = kEntry.nLevel;
        vecBuffs.push_back(kBuff);
    }
}

int32_t cWorldFormulaPlayer::GetPlayMode() const
{
    return g_nPlayMode;
}
