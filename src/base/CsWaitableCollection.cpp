/*
 * Gathers borrowed handles in a fixed array in the order of the Add calls, so the index in a wait
 * result is the position at which that object was added.
 */
#include "base/CsWaitableCollection.h"

#include "base/CsWaitableObject.h"

#include <windows.h>

CsWaitableCollection::CsWaitableCollection()
    : m_ahHandles{}
    , m_uiCount(0)
{
}

bool CsWaitableCollection::Add(const CsWaitableObject& object)
{
    if (m_uiCount >= kMaxHandles)
        return false;
    m_ahHandles[m_uiCount++] = object.GetHandle();
    return true;
}

int32_t CsWaitableCollection::Wait(bool bWaitAll, uint32_t uiMilliseconds) const
{
    if (m_uiCount == 0)
        return -1;
    return static_cast<int32_t>(WaitForMultipleObjects(m_uiCount, m_ahHandles, bWaitAll, uiMilliseconds));
}
