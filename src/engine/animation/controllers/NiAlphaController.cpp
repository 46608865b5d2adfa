/*
 * Carries an interpolated float into the target's material alpha. Update passes the base class's
 * time gate first, then asks the interpolator at the scaled time, and writes nothing if either
 * step fails. Loading and link resolving both run the base part before the old data link.
 */
#include "engine/animation/controllers/NiAlphaController.h"

#include "engine/main/scene/NiMaterialProperty.h"

NI_IMPLEMENT_RTTI(NiAlphaController, NiFloatInterpController);

void NiAlphaController::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    float alpha = 0.0f;
    if (!m_spInterpolator->UpdateFloat(GetLastScaledTime(), GetTarget(), alpha)) {
        return;
    }
    if (auto* material = NiTypeCastTo<NiMaterialProperty>(GetTarget())) {
        material->IncRevisionID();
        material->SetAlpha(alpha);
    }
}

bool NiAlphaController::AcceptsInterpTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiMaterialProperty::ms_kRTTI, target);
}

void NiAlphaController::ReadTargetValue(float& value) const
{
    const auto* material = NiTypeCastTo<NiMaterialProperty>(GetTarget());
    // A target of another type reads as 0, the same as no target.
    value = material ? material->GetAlpha() : 0.0f;
}

NiObject* NiAlphaController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiAlphaController();
    CopyMembers(copy, context);
    return copy;
}

void NiAlphaController::LoadFromStream(NifStream& stream)
{
    // The base block comes first in the file, so the old link can be read only after it.
    NiFloatInterpController::LoadFromStream(stream);
    ReadOldDataLink(stream);
}

void NiAlphaController::ResolveLinks(NifStream& stream)
{
    NiFloatInterpController::ResolveLinks(stream);
    ResolveOldFloatData(stream);
}

void NiAlphaController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiFloatInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
