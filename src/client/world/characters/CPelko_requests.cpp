// CPelko's queue of model requests received while its model loads, and the load step that replays them
// one per completed load (the next waits for the reload the replayed one causes).
#include "client/world/characters/CPelko.h"

#include <cwchar>

// Holds model requests that arrive too early in a first-in, first-out queue that owns them.
// PushRequest fills the common fields and returns the queued object so that the caller can add the
// fields its kind needs. UpdateLoadState takes one from the front per completed load and passes it
// to the same Start methods that queued it.
CPelko::sPELKO_REQUEST* CPelko::PushRequest(int32_t nKind, uint32_t nModelID)
{
    sPELKO_REQUEST* pRequest = new sPELKO_REQUEST;
    pRequest->nKind = nKind;
    pRequest->nObjectIDX = m_nIDX;
    pRequest->nModelID = nModelID;
    m_kRequests.push_back(pRequest);
    return pRequest;
}

// Drops the waiting requests without replaying them; pointers obtained from PushRequest are
// invalid afterwards.
void CPelko::FreeRequests()
{
    for (sPELKO_REQUEST* pRequest : m_kRequests)
        delete pRequest;
    m_kRequests.clear();
}

int32_t CPelko::UpdateLoadState()
{
    const int32_t nResult = CsC_AvObject::UpdateLoadState();
    if (nResult != 1)
        return nResult;
    // The level, enchant, size, team and aura effects wait for an empty queue, because a waiting
    // request may still replace the model they would be shown on.
    if (m_kRequests.empty()) {
        if (m_pBaseStat != nullptr) {
            ShowLevelEffect();
            ShowEnchantEffect();
            ShowSizeEffect();
            ShowTeamMark();
            ShowQuorelAura();
        }
        return 1;
    }

    sPELKO_REQUEST* pRequest = m_kRequests.front();
    m_kRequests.pop_front();
    switch (pRequest->nKind) {
    case REQ_EVOLUTION:
        StartEvolution(pRequest->nModelID, 0);
        break;
    case REQ_DEGENERATION:
        StartDegeneration(pRequest->nModelID);
        break;
    case REQ_MODEL_CHANGE:
        m_nPendingModelID = pRequest->nModelID;
        std::wcsncpy(m_szPendingName, pRequest->szName, kNameChars - 1);
        m_szPendingName[kNameChars - 1] = L'\0';
        StartModelChange(pRequest->nModelID, pRequest->nValue, pRequest->szName, pRequest->fScale, pRequest->pStat);
        break;
    case REQ_DISPLAY_MODEL:
        // The flag holds the model id for a kept display model and 0 otherwise, so it is turned
        // back into a bool here.
        ChangeDisplayModel(pRequest->nModelID, pRequest->nDisplayFlag != 0);
        break;
    default:
        break;
    }
    // Freed only after the replay, since StartModelChange reads the name straight from the
    // request.
    delete pRequest;
    return 0;
}
