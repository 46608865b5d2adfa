// NiCollisionData: construction, scene object, volumes, world vertices, the oriented-box tree and
// cloning.
#include "engine/collision/NiCollisionData.h"

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBoxTree.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/math/NiPointArrays.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriStrips.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiCollisionData, NiCollisionObject);

NiCollisionData::NiCollisionData() = default;

NiCollisionData::NiCollisionData(NiAVObject* sceneObject)
{
    // The mode is still NOTEST here, so attaching through this constructor adds no keep flags. A
    // geometry gains them when SetSceneGraphObject runs after SetCollisionMode has chosen USE_OBB
    // or USE_TRI.
    NiCollisionData::SetSceneGraphObject(sceneObject);
}

NiCollisionData::~NiCollisionData()
{
    delete m_pkOBBTree; // before the vertices its leaves point into
    NiDeleteArray(m_pkWorldVertices);
    delete m_pkModelABV;
    delete m_pkWorldABV;
}

const char* NiCollisionData::GetPropagationModeLabel(uint32_t mode)
{
    switch (mode) {
    case PROPAGATE_ON_SUCCESS:
        return "PROPAGATE_ON_SUCCESS";
    case PROPAGATE_ON_FAILURE:
        return "PROPAGATE_ON_FAILURE";
    case PROPAGATE_ALWAYS:
        return "PROPAGATE_ALWAYS";
    case PROPAGATE_NEVER:
        return "PROPAGATE_NEVER";
    default:
        return "UNKNOWN!!!";
    }
}

const char* NiCollisionData::GetCollisionModeLabel(uint32_t mode)
{
    // The mode is matched as a whole value, not as a set of bits: 3, which is USE_OBB and USE_TRI
    // together, gets the unknown label.
    switch (mode) {
    case NOTEST:
        return "NOTEST";
    case USE_OBB:
        return "USE_OBB";
    case USE_TRI:
        return "USE_TRI";
    case USE_ABV:
        return "USE_ABV";
    case USE_NIBOUND:
        return "USE_NIBOUND";
    default:
        return "UNKNOWN!!!";
    }
}

void NiCollisionData::SetSceneGraphObject(NiAVObject* owner)
{
    NiCollisionObject::SetSceneGraphObject(owner);
    if (m_eCollisionMode != USE_OBB && m_eCollisionMode != USE_TRI) {
        return;
    }
    if (auto* geometry = NiTypeCastTo<NiGeometry>(owner)) {
        if (NiGeometryData* data = geometry->GetModelData()) {
            // The flags are merged, so those already set survive: 0x08 becomes 0x3B.
            data->SetKeepFlags(static_cast<uint8_t>(data->GetKeepFlags() | COLLISION_KEEP_FLAGS));
        }
    }
}

void NiCollisionData::UpdateWorldData()
{
    NiAVObject* owner = GetSceneGraphObject();
    if (m_pkModelABV && m_pkWorldABV && owner) {
        m_pkWorldABV->UpdateWorldData(*m_pkModelABV, owner->GetWorldTransform());
    }
    // Only a mark: the vertices are transformed on demand in UpdateWorldVertices, so several moves
    // between two tests cost one transform. It is set even when there is no volume or vertex
    // array.
    m_bWorldVerticesNeedUpdate = true;
}

void NiCollisionData::RecreateWorldData()
{
}

// The pointer is cast unchecked, so it must be null, which does nothing, or point to a
// StreamBoundRecord.
void NiCollisionData::Initialize(void* creationData)
{
    if (creationData) {
        InitFromStreamBound(*static_cast<const StreamBoundRecord*>(creationData));
    }
}

void NiCollisionData::InitFromStreamBound(const StreamBoundRecord& record)
{
    // The scene object is attached before the volume is read, so that SetModelSpaceABV can place
    // the world volume at once.
    SetSceneGraphObject(record.m_pkSceneObject);
    m_ePropagationMode = record.m_uiPropagationMode;
    if (record.m_bHasVolume && record.m_pkStream) {
        SetModelSpaceABV(NiBoundingVolume::CreateFromStream(*record.m_pkStream));
    }
}

void NiCollisionData::SetModelSpaceABV(NiBoundingVolume* volume)
{
    if (volume == m_pkModelABV) {
        return; // already ours: deleting it first would leave us holding a freed volume
    }
    delete m_pkModelABV;
    delete m_pkWorldABV;
    m_pkModelABV = volume;
    // Cleared before the early return, so that passing null leaves neither pointer on a deleted
    // volume.
    m_pkWorldABV = nullptr;
    if (!volume) {
        return;
    }
    // CreateDefault is asked of the new volume so that both have the same kind; a capsule, for
    // one, ignores a model volume of another kind.
    m_pkWorldABV = volume->CreateDefault();
    if (NiAVObject* owner = GetSceneGraphObject()) {
        m_pkWorldABV->UpdateWorldData(*volume, owner->GetWorldTransform());
    }
}

void NiCollisionData::CreateWorldVertices()
{
    auto* geometry = NiTypeCastTo<NiGeometry>(GetSceneGraphObject());
    // An existing array is kept even if the geometry's data has changed, so m_usNumVertices goes
    // on describing the array and not the current data.
    if (!geometry || m_pkWorldVertices) {
        return;
    }
    NiGeometryData* data = geometry->GetModelData();
    if (!data || data->GetVertexCount() == 0) {
        return;
    }
    m_usNumVertices = data->GetVertexCount();
    m_pkWorldVertices = NiNewArray<NiPoint3>(m_usNumVertices);
    m_bWorldVerticesNeedUpdate = true;
    const auto* triangles = NiTypeCastTo<NiTriBasedGeomData>(data);
    // Data that is not triangle-based still gets world vertices, with a triangle count of 0.
    m_usNumTriangles = triangles ? triangles->GetTriangleCount() : 0;
}

void NiCollisionData::UpdateWorldVertices()
{
    auto* geometry = NiTypeCastTo<NiGeometry>(GetSceneGraphObject());
    if (!geometry || !m_pkWorldVertices || !m_bWorldVerticesNeedUpdate) {
        return;
    }
    const NiGeometryData* data = geometry->GetModelData();
    if (!data || !data->GetVertices()) {
        return;
    }
    // The array was sized when it was made; replaced data may hold more vertices than that.
    const uint16_t count = std::min(data->GetActiveVertexCount(), m_usNumVertices);
    NiTransformPoints(count, data->GetVertices(), m_pkWorldVertices, geometry->GetWorldTransform());
    // Cleared only after the transform has run; the early returns above leave the mark in place
    // for a later call.
    m_bWorldVerticesNeedUpdate = false;
}

void NiCollisionData::CreateOBB(int binSize)
{
    if (m_pkOBBTree) {
        return;
    }
    auto* geometry = NiTypeCastTo<NiTriBasedGeom>(GetSceneGraphObject());
    const NiTriBasedGeomData* data = geometry ? geometry->GetTriangleData() : nullptr;
    if (!data || !data->GetVertices()) {
        return;
    }
    // The order matters: the array must exist before it can be filled, and be filled before the
    // tree is built over it. Both calls return early when there is nothing to do, so an array made
    // earlier is reused.
    CreateWorldVertices();
    UpdateWorldVertices();
    if (!m_pkWorldVertices) {
        return;
    }
    // The leaves point into the world vertices: indices must stay below both arrays.
    const uint16_t vertexCount = std::min(m_usNumVertices, data->GetVertexCount());

    if (const auto* shape = NiTypeCastTo<NiTriShape>(geometry)) {
        const NiTriShapeData* shapeData = shape->GetShapeData();
        // The count is limited to the whole triangles the index list really holds: 10 triangles
        // with a list of 24 indices give min(10, 8) = 8.
        const auto count =
            static_cast<uint16_t>(std::min<uint32_t>(shapeData->GetTriangleCount(), shapeData->GetTriListLength() / 3));
        m_pkOBBTree = NiBoxTree::Create(count, shapeData->GetTriList(), vertexCount, data->GetVertices(),
                                        m_pkWorldVertices, binSize);
        return;
    }
    if (const auto* strips = NiTypeCastTo<NiTriStrips>(geometry)) {
        const NiTriStripsData* stripsData = strips->GetStripsData();
        // Scratch space for the strips unrolled into separate triangles, three indices each, sized
        // for the case where none is dropped.
        auto* list = static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * 3 * stripsData->GetTriangleCount()));
        if (!list) {
            return;
        }
        uint16_t count = 0;
        stripsData->ForEachTriangle([&](uint32_t, uint16_t a, uint16_t b, uint16_t c) {
            if (count == stripsData->GetTriangleCount()) {
                return false; // lengths that promise more triangles than the count
            }
            // Strips are commonly joined by repeating vertices, which yields triangles without
            // area such as (4, 4, 5). `count` advances only for those kept, so the list stays
            // packed and a dropped triangle uses up no room.
            if (a != b && b != c && a != c) {
                list[3 * count] = a;
                list[3 * count + 1] = b;
                list[3 * count + 2] = c;
                ++count;
            }
            return true;
        });
        // Create gets the number of kept triangles, which may be below the data's own count. The
        // list is released right after, with the counterpart of the allocator that made it.
        m_pkOBBTree = NiBoxTree::Create(count, list, vertexCount, data->GetVertices(), m_pkWorldVertices, binSize);
        NiMemFree(list);
    }
}

NiObject* NiCollisionData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiCollisionData();
    CopyMembers(copy, context);
    return copy;
}

void NiCollisionData::CopyMembers(NiCollisionData* copy, NiCloneContext& context)
{
    NiCollisionObject::CopyMembers(copy, context);
    copy->m_ePropagationMode = m_ePropagationMode;
    copy->m_eCollisionMode = m_eCollisionMode;
    if (m_pkModelABV) {
        // The volume is cloned because SetModelSpaceABV takes ownership; sharing the pointer would
        // have both records delete it. The copy's world volume is made in the same call.
        copy->SetModelSpaceABV(m_pkModelABV->Clone());
    }
}

void NiCollisionData::CloneFixup(NiCloneContext& context)
{
    NiCollisionObject::CloneFixup(context);
    // The copy's geometry exists only now: its tree is built over the copied geometry's vertices.
    if (!m_pkOBBTree) {
        return;
    }
    // The source's tree serves only as a sign that the copy needs one; none of its nodes are
    // copied.
    if (auto* copy = NiTypeCastTo<NiCollisionData>(context.FindClone(this))) {
        // CreateOBB makes this call too, and there it returns at once because the array exists by
        // then. Made here, it gives the copy its vertices even when CreateOBB finds no triangle
        // geometry.
        copy->CreateWorldVertices();
        copy->CreateOBB(1);
    }
}
