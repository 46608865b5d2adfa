/*
 * Draws an indexed triangle list and looks up the corner positions of its triangles. GetShapeData
 * narrows the base class's model data for the lookup, and ResolveLinks hands the shape data type
 * to the base check.
 */
#include "engine/main/geometry/NiTriShape.h"

#include "engine/main/render/NiRenderer.h"

NI_IMPLEMENT_RTTI(NiTriShape, NiTriBasedGeom);

NiTriShape::NiTriShape(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                       NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod, uint16_t triangles,
                       uint16_t* triList)
    : NiTriBasedGeom(new NiTriShapeData(vertexCount, vertices, normals, colors, textures, textureSets, nbtMethod,
                                        triangles, triList))
{
}

NiTriShapeData* NiTriShape::GetShapeData() const
{
    return NiTypeCastTo<NiTriShapeData>(GetModelData());
}

void NiTriShape::GetTriangleVertices(uint16_t index, NiPoint3*& p0, NiPoint3*& p1, NiPoint3*& p2) const
{
    const NiTriShapeData* data = GetShapeData();
    // If the data, the list or the vertices are absent, all three corners come back null, so
    // callers must test them before use.
    if (!data || !data->GetTriList() || !data->GetVertices()) {
        p0 = p1 = p2 = nullptr;
        return;
    }
    // Triangle 2 starts at entry 6; if entries 6 to 8 hold 4, 5 and 9, the corners are those
    // vertices. The results point into the data's own array and last no longer than it does.
    const uint16_t* triangle = data->GetTriList() + 3u * index;
    NiPoint3* vertices = data->GetVertices();
    p0 = &vertices[triangle[0]];
    p1 = &vertices[triangle[1]];
    p2 = &vertices[triangle[2]];
}

void NiTriShape::RenderImmediate(NiRenderer* renderer)
{
    if (!renderer) {
        return;
    }
    NiTriBasedGeom::RenderImmediate(renderer);
    renderer->RenderShape(this);
}

NiObject* NiTriShape::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiTriShape();
    CopyMembers(copy, context);
    return copy;
}

void NiTriShape::ResolveLinks(NifStream& stream)
{
    ResolveDataLink(stream, NiTriShapeData::ms_kRTTI);
}

void NiTriShape::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTriBasedGeom::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
