/*
 * Turns float keys into a rotation about Z and multiplies it onto the target's current local
 * rotation at each update that is not skipped.
 */
#include "engine/animation/controllers/NiRollController.h"

#include "engine/animation/keys/FloatKey.h"
#include "engine/main/scene/NiAVObject.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiRollController, NiFloatController);

void NiRollController::Update(float time)
{
    auto* object = NiTypeCastTo<NiAVObject>(GetTarget());
    if (!object || SkipUpdate(time)) {
        return;
    }
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = KeyArrayView(count, type, stride);
    // The member index is handed in as the hint for the key search.
    const float angle = FloatKey::KeyValueAtWithHint(GetLastScaledTime(), keys, type, count, m_uiLastIdx, stride);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // An angle of pi/2 gives c = 0 and s = 1, so the values are 0, -1, 0, then 1, 0, 0, then 0, 0,
    // 1.
    const NiMat3 roll(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
    object->SetRotate(object->GetRotate() * roll);
}

bool NiRollController::AcceptsTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiAVObject::ms_kRTTI, target);
}

NiObject* NiRollController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiRollController();
    CopyMembers(copy, context);
    return copy;
}

void NiRollController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTimeController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
