/*
 * Connects strip geometry to its NiTriStripsData: corner lookups go through the data's strip walk,
 * drawing goes to the renderer's strip call, and clones and link resolving rely on the shared base
 * code.
 */
#include "engine/main/geometry/NiTriStrips.h"

#include "engine/main/render/NiRenderer.h"

NI_IMPLEMENT_RTTI(NiTriStrips, NiTriBasedGeom);

NiTriStripsData* NiTriStrips::GetStripsData() const
{
    return NiTypeCastTo<NiTriStripsData>(GetModelData());
}

// Hands out pointers into the data's own vertex array, not copies. All three are null when the
// data, the index lists or the vertices are missing, so callers can test one of them.
void NiTriStrips::GetTriangleVertices(uint16_t index, NiPoint3*& p0, NiPoint3*& p1, NiPoint3*& p2) const
{
    const NiTriStripsData* data = GetStripsData();
    if (!data || !data->GetStripLists() || !data->GetVertices()) {
        p0 = p1 = p2 = nullptr;
        return;
    }
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    data->GetTriangleIndices(index, a, b, c);
    NiPoint3* vertices = data->GetVertices();
    p0 = &vertices[a];
    p1 = &vertices[b];
    p2 = &vertices[c];
}

void NiTriStrips::RenderImmediate(NiRenderer* renderer)
{
    if (!renderer) {
        return;
    }
    // The base step comes before the strips are handed to the renderer.
    NiTriBasedGeom::RenderImmediate(renderer);
    renderer->RenderTristrips(this);
}

NiObject* NiTriStrips::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiTriStrips();
    CopyMembers(copy, context);
    return copy;
}

void NiTriStrips::ResolveLinks(NifStream& stream)
{
    ResolveDataLink(stream, NiTriStripsData::ms_kRTTI);
}

void NiTriStrips::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTriBasedGeom::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
