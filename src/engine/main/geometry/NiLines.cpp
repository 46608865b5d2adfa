/*
 * Draws a poly-line set through the renderer's line path. The data pointer is held by NiGeometry
 * as general geometry data, and GetLinesData casts it on each call, giving null for another kind.
 * ResolveLinks turns such a mismatch into a read error.
 */
#include "engine/main/geometry/NiLines.h"

#include "engine/main/scene/NiLightsOnlyEffectState.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiLines, NiGeometry);

NiLinesData* NiLines::GetLinesData() const
{
    return NiTypeCastTo<NiLinesData>(GetModelData());
}

void NiLines::UpdateEffectsDownward(NiDynamicEffectState* state)
{
    SetEffectState(NiLightsOnlyEffectState(state));
}

void NiLines::RenderImmediate(NiRenderer* renderer)
{
    if (!renderer) {
        return;
    }
    // The base step comes first, then the draw call for lines.
    NiGeometry::RenderImmediate(renderer);
    renderer->RenderLines(this);
}

NiObject* NiLines::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiLines();
    CopyMembers(copy, context);
    return copy;
}

void NiLines::ResolveLinks(NifStream& stream)
{
    NiGeometry::ResolveLinks(stream);
    if (GetModelData() && !GetLinesData()) {
        stream.SetReadError("lines linked to data of another kind.");
    }
}

void NiLines::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiGeometry::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
