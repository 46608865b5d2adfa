/*
 * Draws particles as points through the renderer, after the base geometry step. Only the lights of
 * the effect state pushed down are kept. The data is held by NiGeometry and cast on request, so
 * ResolveLinks checks its kind once the links are known.
 */
#include "engine/main/geometry/NiParticles.h"

#include "engine/main/scene/NiLightsOnlyEffectState.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiParticles, NiGeometry);

NiParticlesData* NiParticles::GetParticlesData() const
{
    return NiTypeCastTo<NiParticlesData>(GetModelData());
}

void NiParticles::UpdateEffectsDownward(NiDynamicEffectState* state)
{
    SetEffectState(NiLightsOnlyEffectState(state));
}

void NiParticles::RenderImmediate(NiRenderer* renderer)
{
    if (!renderer) {
        return;
    }
    NiGeometry::RenderImmediate(renderer);
    renderer->RenderPoints(this);
}

// Ignores its argument and marks the data volatile each time; without data it does nothing.
void NiParticles::CalculateConsistency(bool)
{
    if (NiGeometryData* data = GetModelData()) {
        data->SetConsistency(NiGeometryData::VOLATILE);
    }
}

NiObject* NiParticles::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiParticles();
    CopyMembers(copy, context);
    return copy;
}

void NiParticles::ResolveLinks(NifStream& stream)
{
    NiGeometry::ResolveLinks(stream);
    // Missing data is accepted; only data that fails the cast is an error.
    if (GetModelData() && !GetParticlesData()) {
        stream.SetReadError("particles linked to data of another kind.");
    }
}

void NiParticles::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiGeometry::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
