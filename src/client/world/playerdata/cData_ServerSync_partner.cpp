// The answers to a partner change (kinds 31 and 33): the named partner takes its new form, the tamer's
// partner link follows, and the windows that talk about the old partner close.
#include "client/world/playerdata/cData_ServerSync.h"

#include "client/object/CsC_AvObject.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/IWorldHost.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/ICharacters.h"

#include "base/CsLogFile.h"
#include "client/network/GamePayloads.h"

#include <cstddef>
#include <iterator>

namespace {

// The buff a partner carries while it waits to be changed.
constexpr uint32_t kChangeWaitBuff = 50108;
// The partner kinds whose model the tamer's partner link names.
constexpr int32_t kLinkedKinds[] = {10, 17};
constexpr int kClosedWindows[] = {WT_TALK, WT_QUEST_REV, WT_QUEST_COMP};
// The duration arrives in units of 0.0001 s.
constexpr float kDurationUnit = 0.0001f;

uint32_t LinkedModel(uint32_t nModelID)
{
    const CsPelkoMng::sINFO* pInfo = g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nModelID) : nullptr;
    if (pInfo == nullptr)
        return 0;
    for (int32_t nKind : kLinkedKinds)
        if (pInfo->nEvoType == nKind)
            return nModelID;
    return 0;
}

// The answer record with the name right behind it, where the change step reads its further data.
struct sCHANGE_WITH_NAME
{
    cData_ServerSync::sPARTNER_CHANGE kHead;
    wchar_t szName[sStartCharacterEntry::kNameUnits + 1];
};
static_assert(offsetof(sCHANGE_WITH_NAME, szName) == sizeof(cData_ServerSync::sPARTNER_CHANGE));

} // namespace

int32_t cData_ServerSync::RecvPartnerChange(int32_t nKind, const net::IPlayerData::sPartnerChange& kAnswer)
{
    sCHANGE_WITH_NAME kRecord{
        {kAnswer.nID, kAnswer.nStagePlusOne, kAnswer.nModelID, kAnswer.nValue, kAnswer.nDuration}, {}};
    // Cut to the record's units, the last one stays the zero.
    kAnswer.strName.copy(kRecord.szName, std::size(kRecord.szName) - 1);
    return RecvServer(nKind, 0, &kRecord);
}

bool cData_ServerSync::AnswerPartnerChange(int32_t nKind, const void* pAnswer)
{
    if (pAnswer == nullptr)
        return false;
    const auto& kAnswer = *static_cast<const sPARTNER_CHANGE*>(pAnswer);
    CsC_AvObject* pPartner = FindObjectByUID16(kAnswer.nID);
    if (pPartner == nullptr) {
        // Left pending, the partner could never be changed again before a world reset.
        WriteTextLog(g_pCriticalLog, L"Requests: partner change %d names object %u, which is not in the world",
                     static_cast<int>(nKind), static_cast<unsigned>(kAnswer.nID));
        return true;
    }
    ICharacters& kSeam = GetCharacters();
    if (cBuffList* pBuffs = kSeam.GetBuffList(pPartner))
        pBuffs->RemoveBuff(kChangeWaitBuff);
    const sPARTNER_CHANGE_START kStart{kAnswer.nModelID, kAnswer.nStagePlusOne - 1, &kAnswer + 1,
                                       static_cast<float>(kAnswer.nDuration) * kDurationUnit, kAnswer.nValue};
    if (nKind == PARTNER_CHANGE) {
        kSeam.StartPartnerChange(pPartner, kStart);
        kSeam.LinkTamerPartner(kSeam.GetPlayerTamer(), LinkedModel(kAnswer.nModelID));
        if (!IsPending(PARTNER_CHANGE_RUNNING))
            Count(PARTNER_CHANGE_RUNNING, 0);
    } else {
        kSeam.StartPartnerChangeSecond(pPartner, kStart);
    }
    GetWorldHost().RefreshTamerStatus();
    if (g_pGameIF != nullptr)
        for (int nWindow : kClosedWindows)
            g_pGameIF->CloseWindow(nWindow);
    return true;
}
