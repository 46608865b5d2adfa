// The partner-creature conditions: each counts one game event of the server's answers.
#include "client/windows/quest/tutorial/CTC_Conditions.h"

#include "client/shell/event/GameEventMng.h"

CTC_GameEventCount::~CTC_GameEventCount()
{
    // Without the removal, a later event would call into a deleted condition.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

void CTC_GameEventCount::Update(float /*fFrameTime*/)
{
    // Begin subscribes a handler, so it must not run again after it succeeds. A condition built
    // finished never subscribes.
    if (m_bFinished == 0 && m_bStarted == 0)
        Begin();
}

bool CTC_GameEventCount::Listen(int nEventID)
{
    if (g_pGameEventMng == nullptr)
        return false;
    // The base Begin sets the started flag only after the subscription; without a bus the flag
    // stays 0 and the next update tries again.
    g_pGameEventMng->AddEvent(nEventID, this, &CTC_GameEventCount::OnEvent);
    return IF_TRequireCondition::Begin();
}

void CTC_GameEventCount::OnEvent(void* /*pPayload*/) { Advance(); }

void CTC_PelkoScanAndRetrieve::Init(const int32_t* pFirst, const int32_t* pSecond)
{
    if (pFirst != nullptr)
        m_nMode = *pFirst;
    if (pSecond != nullptr)
        m_nSecond = *pSecond;
}

bool CTC_PelkoScanAndRetrieve::Begin()
{
    if (m_nMode == kModeScan)
        return Listen(kScanEvent);
    if (m_nMode == kModeSale)
        return Listen(kSaleEvent);
    return false;
}

bool CTC_PelkoHatch::Begin() { return Listen(kHatchEvent); }

bool CTC_PelkoEnchant::Begin() { return Listen(kEnchantEvent); }
