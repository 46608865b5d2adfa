// The mercenaries and the live partner: taking over its values, swapping a mercenary in and the check
// before a partner-change request.
#include "client/world/playerdata/cData_Tactics.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/ICharacters.h"

#include "client/object/CsC_AvObject.h"

namespace {

constexpr int kMsgBuffForbids = 30455;  // a buff forbids the change
constexpr int kMsgBusy = 30058;         // the partner is busy
constexpr int kMsgNeedsItem = 30057;    // in battle the change needs an item
constexpr int kMsgRiding = 30014;

// The buff list's hold flag that forbids a partner change.
constexpr uint32_t kHoldNoChange = 0x10;
// Battle states: 0 idle, 1 in battle; every other state refuses the change.
constexpr int32_t kBattleIdle = 0;
constexpr int32_t kBattleFighting = 1;
// Partners of this evolution type never change.
constexpr int32_t kEvolutionTypeLocked = 16;
// The item that allows the change in battle: type 164, sub type 0.
constexpr int32_t kBattleChangeType = 164;
constexpr int32_t kBattleChangeSubType = 0;

// Animations during which the partner cannot be changed (first, last), both ends included.
constexpr int32_t kBusyAnimations[][2] = {
    { 901311, 901315 }, { 901401, 901405 }, { 901411, 901415 }, { 901421, 901425 }, { 901701, 901703 },
};

bool IsBusyAnimation(int32_t nAniID)
{
    if (nAniID == 0)
        return true;
    for (const auto& aRange : kBusyAnimations) {
        if (nAniID >= aRange[0] && nAniID <= aRange[1])
            return true;
    }
    return false;
}

bool Refuse(int nCode)
{
    PrintMessageByCode(nCode);
    return false;
}

bool HasBattleChangeItem()
{
    return g_pDataMng != nullptr &&
           g_pDataMng->GetInven().FindItemByType(kBattleChangeType, kBattleChangeSubType) != cData_Inven::kNotFound;
}

} // namespace

void cData_Tactics::FillFromPartner(sCHAR_INFO& kRecord, CsC_AvObject* pPartner)
{
    sPARTNER_VALUES kValues;
    if (!GetCharacters().GetPartnerValues(pPartner, kValues))
        return;
    kRecord.nLevel = kValues.nLevel;
    kRecord.nExp = kValues.nExp;
    kRecord.fScale = kValues.fScale;
    for (int i = 0; i < 4; ++i)
        kRecord.anEnchant[sCHAR_INFO::kEnchantLevelIndex[i]] = kValues.anEnchantLevel[i];
    for (int i = 0; i < sCHAR_INFO::kEvolutionSlots; ++i)
        kRecord.aEvoSlot[i] = kValues.aEvoSlot[i];
}

void cData_Tactics::SwapWithPartner(CsC_AvObject* pPartner, int32_t nIndex)
{
    ICharacters& kCharacters = GetCharacters();
    sCHAR_INFO* pCurrent = kCharacters.GetStartPartnerRecord();
    sCHAR_INFO* pRecord = GetRecord(nIndex);
    if (pCurrent == nullptr || pRecord == nullptr)
        return;
    sPARTNER_VALUES kValues;
    if (kCharacters.GetPartnerValues(pPartner, kValues)) {
        pCurrent->nLevel = kValues.nLevel;
        pCurrent->nExp = kValues.nExp;
        pCurrent->nPartnerValue = kValues.nPartnerValue;
        for (int i = 0; i < sCHAR_INFO::kEvolutionSlots; ++i)
            pCurrent->aEvoSlot[i] = kValues.aEvoSlot[i];
    }
    kCharacters.RefreshTacticsRecord(pPartner, nIndex, *pRecord);
    const sCHAR_INFO kIncoming = *pRecord;
    *pRecord = *pCurrent;
    *pCurrent = kIncoming;
    ShowFrame(nIndex, pRecord->nBaseEvoUnit);
}

bool cData_Tactics::IsPartnerFormLocked()
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    return pPartner != nullptr && (kSeam.IsChangingForm(pPartner) || kSeam.IsCurrentFormFlagged(pPartner) ||
                                   kSeam.GetEvolutionType(pPartner) == kEvolutionTypeLocked);
}

bool cData_Tactics::CanChangePartner() const
{
    ICharacters& kCharacters = GetCharacters();
    CsC_AvObject* pPartner = kCharacters.GetPlayerPartner();
    if (pPartner == nullptr || !pPartner->IsLoaded())
        return false;
    const cBuffList* pBuffs = kCharacters.GetBuffList(pPartner);
    if (pBuffs != nullptr && (pBuffs->GetHoldFlags() & kHoldNoChange) != 0)
        return Refuse(kMsgBuffForbids);
    const int32_t nBattle = kCharacters.GetBattleState(pPartner);
    if (nBattle != kBattleIdle) {
        if (nBattle != kBattleFighting)
            return Refuse(kMsgBusy);
        if (!HasBattleChangeItem())
            return Refuse(kMsgNeedsItem);
    }
    if (IsBusyAnimation(kCharacters.GetCurrentAnimation(pPartner)))
        return Refuse(kMsgBusy);
    if (kCharacters.IsRiding(pPartner))
        return Refuse(kMsgRiding);
    if (g_nSceneMode != 0)
        return Refuse(kMsgBusy);
    return true;
}

void cData_Tactics::ShowJointForm(uint32_t nJointPartnerID, uint32_t nCreatureID) const
{
    if (nJointPartnerID == 0)
        return;
    for (int32_t i = 0; i < m_nFrameCount && i < kRecordCount; ++i)
        if (m_aRecord[i].IsUsed() && m_aRecord[i].nBaseEvoUnit == nJointPartnerID)
            ShowFrame(i, nCreatureID);
}
