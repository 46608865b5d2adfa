/*
 * Supplies the defaults a task keeps unless its class overrides them.
 */
#include "engine/animation/controllers/NiTask.h"

NI_IMPLEMENT_RTTI(NiTask, NiObject);

bool NiTask::IsReady() const
{
    return true;
}

bool NiTask::Finish()
{
    return m_uiStatus == COMPLETED || m_uiStatus == ABORTED;
}
