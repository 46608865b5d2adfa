/*
 * Carries one controller's pre-draw step from SetUp through Run to Finish, holding references to
 * the controller and its target in between.
 */
#include "engine/animation/controllers/NiGeomMorpherUpdateTask.h"

#include "engine/animation/controllers/NiGeomMorpherTaskPool.h"

NI_IMPLEMENT_RTTI(NiGeomMorpherUpdateTask, NiTask);

NiGeomMorpherUpdateTask::~NiGeomMorpherUpdateTask() = default;

void NiGeomMorpherUpdateTask::SetUp(NiTimeController* controller)
{
    m_spController = controller;
    m_spTarget = controller ? controller->GetTarget() : nullptr;
}

void NiGeomMorpherUpdateTask::Run()
{
    // Read without a lock: the count only says whether the update is still worth doing.
    if (m_spController && m_spTarget && m_spTarget->GetRefCount() > 1) {
        // The task's own reference accounts for one, so a count of 1 means nobody else holds the
        // target.
        m_spController->OnPreDraw();
    }
    Finish();
}

bool NiGeomMorpherUpdateTask::Finish()
{
    // Both references go before the task is returned: once it is listed, another thread may take
    // it and call SetUp, and clearing afterwards would wipe the new references.
    m_spController = nullptr;
    m_spTarget = nullptr;
    if (NiGeomMorpherTaskPool* pool = NiGeomMorpherTaskPool::GetInstance()) {
        pool->ReturnTask(this);
    }
    return true;
}
