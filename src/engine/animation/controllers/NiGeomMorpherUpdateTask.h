#pragma once
// Runs one morph controller's update on behalf of the controller. Tasks live in the morph task pool
// (NiGeomMorpherTaskPool) from the library's start-up to its shutdown and are never reference
// counted by their users: take one from the pool, SetUp, Run; Run ends with Finish, which drops
// the references and gives the task back.
//
// The controller's morph update is its pre-draw step (OnPreDraw).

#include "engine/animation/controllers/NiTask.h"
#include "engine/main/object/NiObjectNET.h"
#include "engine/main/scene/NiTimeController.h"

class NiGeomMorpherUpdateTask : public NiTask {
    NI_DECLARE_RTTI

public:
    NiGeomMorpherUpdateTask() = default;  // no controller or target, status IDLE
    ~NiGeomMorpherUpdateTask() override;  // releases both references

    // Holds `controller` and its target (replacing earlier references).
    void SetUp(NiTimeController* controller);
    NiTimeController* GetController() const { return m_spController; }
    NiObjectNET* GetTarget() const { return m_spTarget; }

    // When someone besides this task still holds the target, the controller's morph update; then
    // Finish.
    void Run() override;
    // Releases the controller and target, returns the task to the pool (when there is one) and
    // answers true.
    bool Finish() override;

private:
    NiTimeControllerPtr m_spController;
    NiPointer<NiObjectNET> m_spTarget;
};
