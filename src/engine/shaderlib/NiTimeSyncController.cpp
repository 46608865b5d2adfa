/*
 * Feeds the update time to shaders through a float extra data object shared by the controller and
 * its target geometry. SetTarget finds or creates that object, and Update then only stores the
 * time in it, so nothing is written before a target is set. The controller stays out of saved
 * streams but still passes save registration along its chain.
 */
#include "engine/shaderlib/NiTimeSyncController.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiObjectNET.h"

NI_IMPLEMENT_RTTI(NiTimeSyncController, NiShaderTimeController);

NiTimeSyncController::NiTimeSyncController()
{
    SetComputeScaledTime(false);
    SetKeyTimes(0.0f, 0.0f);
}

NiTimeSyncController::~NiTimeSyncController() = default;

void NiTimeSyncController::SetTarget(NiObjectNET* target)
{
    NiShaderTimeController::SetTarget(target);
    if (!target) {
        return;
    }
    const NiSharedString name(UPDATE_TIME_NAME);
    NiExtraData* existing = target->FindExtraDataByName(name);
    if (auto* value = NiTypeCastTo<NiFloatExtraData>(existing)) {
        m_spTimeValue = value;
        return;
    }
    m_spTimeValue = new NiFloatExtraData(0.0f);
    target->AddExtraData(name, m_spTimeValue);
}

void NiTimeSyncController::Update(float time)
{
    // The target is tested as well as the value because SetTarget(nullptr) leaves the old value
    // bound; a detached controller would otherwise go on writing to it.
    if (GetTarget() && m_spTimeValue && !SkipUpdate(time)) {
        m_spTimeValue->SetValue(time);
    }
}

bool NiTimeSyncController::AcceptsTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiGeometry::ms_kRTTI, target);
}

bool NiTimeSyncController::WritesToStream() const
{
    return false;
}

NiObject* NiTimeSyncController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiTimeSyncController;
    CopyMembers(copy, context);
    return copy;
}

void NiTimeSyncController::LoadFromStream(NifStream&)
{
}

void NiTimeSyncController::ResolveLinks(NifStream&)
{
}

bool NiTimeSyncController::RegisterForSave(NifStream& stream)
{
    // Does not register itself, but has to forward the call, or the controllers behind it would
    // miss registration.
    if (NiTimeController* next = GetNext()) {
        next->RegisterForSave(stream);
    }
    return true;
}

void NiTimeSyncController::SaveToStream(NifStream&)
{
}

void NiTimeSyncController::CollectDebugStrings(NiDebugStringList& strings) const
{
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
