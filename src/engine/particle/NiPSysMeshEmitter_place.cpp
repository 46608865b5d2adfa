// NiPSysMeshEmitter: where a new particle starts and how fast it leaves. Every draw comes from the
// library's random source in the order below; the number and order of draws are part of the result.
#include "engine/particle/NiPSysMeshEmitter.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/geometry/NiLines.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriBasedGeom.h"
#include "engine/particle/NiPSysRandom.h"
#include "engine/particle/NiPSysSceneLink.h"
#include "engine/particle/NiParticleSystem.h"

#include <algorithm>
#include <array>
#include <cstring>

// Carries values both ways. PlaceNewParticle fills in the drawn velocity and both types, and a
// path writes the point and, where it uses a normal, a new velocity whose speed is the length of
// the one it was given.
struct NiPSysMeshEmitter::Placement {
    NiPoint3 m_kPoint;
    NiPoint3 m_kVelocity;  // the drawn velocity until a normal replaces it
    uint32_t m_eEmission = 0;
    uint32_t m_eVelocity = 0;
};

namespace {

constexpr float ONE_THIRD = 0.33333334f;
constexpr uint32_t DEGENERATE_TRIES = 6;  // the chosen triangle and the next five

// trunc(count x r), kept below count (r = 1 would give count itself).
uint32_t PickBelow(uint32_t count, float r)
{
    // The count must not be 0, since count - 1 would then wrap to a huge index. With count 4, r =
    // 0.75 gives 3, and r = 1 gives 4, which is pulled back to 3.
    const auto k = static_cast<uint32_t>(static_cast<float>(count) * r);
    return k >= count ? count - 1 : k;
}

// trunc((count - 1) x r): index count - 1 only for r = 1.
uint32_t PickVertex(uint32_t count, float r)
{
    // Needs at least one vertex, because the count is unsigned and 0 - 1 wraps. With 5 vertices, r
    // = 0.9 gives trunc(3.6) = 3, so vertex 4 comes up only at r = 1.
    return static_cast<uint32_t>(static_cast<float>(count - 1) * r);
}

// u times the reciprocal-square-root estimate with one Newton step: the square root as the files'
// placements were made with (s = 0.99831 for u = 1, exactly 0 for u = 0).
float EstimatedSquareRoot(float u)
{
    // The float's bits are copied out and back with memcpy, which avoids the undefined behaviour
    // of a pointer cast. An exact square root here would shift every surface point slightly, 1
    // instead of 0.99831 at u = 1 for instance.
    uint32_t bits = 0;
    std::memcpy(&bits, &u, sizeof(bits));
    bits = 0x5F3759DFu - (bits >> 1);
    float y = 0.0f;
    std::memcpy(&y, &bits, sizeof(y));
    y = y * (1.5f - 0.5f * u * y * y);
    return u * y;
}

// Evenly over the triangle: u1 then u2 drawn; B + s (u2 (C - A) - (B - A)).
NiPoint3 SurfacePoint(const NiPoint3& a, const NiPoint3& b, const NiPoint3& c)
{
    // The two draws are separate statements because C++ leaves the order of calls inside one
    // expression open. u2 picks a point on the side A-C and s moves from B towards it: s = 0 stays
    // at B, and u1 = 0.25 goes about halfway. The root evens out the area, as the triangle is
    // narrow near B.
    const float u1 = NiPSysUnitRandom();
    const float u2 = NiPSysUnitRandom();
    const float s = EstimatedSquareRoot(u1);
    return b + ((c - a) * u2 - (b - a)) * s;
}

NiPoint3 Unit(NiPoint3 vector)
{
    vector.Normalize();
    return vector;
}

bool IsFace(uint32_t emission)
{
    return emission == NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER ||
           emission == NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE;
}

bool IsEdge(uint32_t emission)
{
    return emission == NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER ||
           emission == NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE;
}

// Triangle t (drawn), stepping past triangles with a repeated index: at most six are read, the
// last one read is used. False when the mesh has no triangles or an index past its vertices.
bool ChooseTriangle(const NiTriBasedGeomData& data, std::array<uint16_t, 3>& corners)
{
    const uint16_t count = data.GetTriangleCount();
    if (count == 0) {
        return false;
    }
    // Only one number is drawn however many triangles are skipped, so the sequence of draws does
    // not depend on the mesh's degenerate triangles. The step wraps at the end: with 3 triangles,
    // 2 is followed by 0. With a single triangle the same one is read again.
    uint32_t t = PickBelow(count, NiPSysUnitRandom());
    for (uint32_t tries = 0; tries < DEGENERATE_TRIES; ++tries) {
        data.GetTriangleIndices(static_cast<uint16_t>(t), corners[0], corners[1], corners[2]);
        const bool degenerate =
            corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2];
        if (!degenerate) {
            break;
        }
        t = (t + 1 == count) ? 0 : t + 1;
    }
    // Tested once, on the triangle finally kept. Callers index the position and normal arrays with
    // these corners without a test of their own, so this check must stay ahead of any use.
    const uint16_t vertices = data.GetVertexCount();
    return corners[0] < vertices && corners[1] < vertices && corners[2] < vertices;
}

// The edge of a triangle by the next raw generator value: 0 (A, B), 1 (B, C), 2 (A, C).
std::array<uint16_t, 2> ChooseEdge(const std::array<uint16_t, 3>& corners)
{
    switch (NiPSysRandomInteger() % 3) {
    case 0:
        return {corners[0], corners[1]};
    case 1:
        return {corners[1], corners[2]};
    default:
        return {corners[0], corners[2]};
    }
}

// Positions and normals of a partition's vertices in the skeleton's present pose.
class SkinnedVertices {
public:
    // Works out one matrix per bone of the partition up front, so that Pose only has to blend
    // them. It keeps references to the data and the partition, which must outlive this object, and
    // callers must ask IsUsable before they pose anything.
    SkinnedVertices(const NiGeometryData& data, const NiSkinInstance& skin,
                    const NiSkinPartition::Partition& partition)
        : m_kData(data), m_kPartition(partition)
    {
        const NiSkinData* skinData = skin.GetSkinData();
        const NiAVObject* rootParent = skin.GetRootParent();
        m_bUsable = skinData && rootParent && partition.m_pfWeights && partition.m_pusBones &&
                    partition.m_usVertices > 0;
        if (!m_bUsable) {
            return;
        }
        NiTransform worldToRootParent;
        rootParent->GetWorldTransform().Invert(worldToRootParent);
        // Products apply from right to left: world space first goes into the root parent's space,
        // then into the skin's. It is the same for every bone, so it is computed once outside the
        // loop.
        const NiTransform rootParentToSkin = skinData->GetRootParentToSkin() * worldToRootParent;
        m_kBones.resize(partition.m_usBones);
        for (uint16_t k = 0; k < partition.m_usBones; ++k) {
            const uint16_t bone = partition.m_pusBones[k];
            const NiAVObject* object = skin.GetBone(bone);
            // The bone number comes from the partition, so it is compared with the skin data's
            // count before the bone data are indexed below. One missing bone makes the whole
            // partition unusable.
            if (bone >= skinData->GetBoneCount() || !object) {
                m_bUsable = false;  // a skeleton without this bone cannot pose the mesh
                return;
            }
            // Read from the right: the bind pose goes into the bone's space, out to the world with
            // the bone's present transform, and back into the skin's space. PlaceNewParticle can
            // therefore treat a skinned result like a plain one.
            m_kBones[k] = rootParentToSkin * object->GetWorldTransform() * skinData->GetBoneData()[bone].m_kSkinToBone;
        }
    }

    bool IsUsable() const { return m_bUsable; }
    uint16_t GetVertexCount() const { return m_kPartition.m_usVertices; }

    // Partition vertex v, posed; false when it maps outside the mesh.
    bool Pose(uint32_t v, NiPoint3& position, NiPoint3& normal) const
    {
        if (v >= m_kPartition.m_usVertices) {
            return false;
        }
        // Partition vertices are numbered locally and the map leads to the mesh's own vertex.
        // Without a map the two numberings are the same. The mapped number is tested too, since it
        // indexes the mesh's arrays.
        const uint32_t meshVertex = m_kPartition.m_pusVertexMap ? m_kPartition.m_pusVertexMap[v] : v;
        if (meshVertex >= m_kData.GetVertexCount()) {
            return false;
        }
        const NiPoint3 bindPosition = m_kData.GetVertices()[meshVertex];
        // Without normals the X axis stands in and is posed like a real one. The face path of
        // PlaceSkinned uses it, whereas the vertex and edge paths check for normals and keep the
        // drawn velocity.
        const NiPoint3 bindNormal = m_kData.GetNormals() ? m_kData.GetNormals()[meshVertex] : NiPoint3::UNIT_X;
        position = NiPoint3::ZERO;
        normal = NiPoint3::ZERO;
        const uint32_t perVertex = m_kPartition.m_usBonesPerVertex;
        for (uint32_t i = 0; i < perVertex; ++i) {
            // Weights and palette indices share the layout v x bones-per-vertex + i.
            const size_t entry = size_t{v} * perVertex + i;
            // Without a palette, influence i simply means bone i of the partition. An entry past
            // the bone list is skipped together with its weight, and the remaining weights are not
            // scaled up to make good the loss.
            const uint32_t slot = m_kPartition.m_pucBonePalette ? m_kPartition.m_pucBonePalette[entry] : i;
            if (slot >= m_kBones.size()) {
                continue;
            }
            const float weight = m_kPartition.m_pfWeights[entry];
            const NiTransform& bone = m_kBones[slot];
            // A weighted sum over the bones: weights 0.75 and 0.25 with posed x values of 4 and 8
            // give 3 + 2 = 5. The normal takes rotation and scale but no translation, being a
            // direction, and is brought to unit length after the loop.
            position += bone.TransformPoint(bindPosition) * weight;
            normal += bone.m_Rotate * bindNormal * (bone.m_fScale * weight);
        }
        normal.Normalize();
        return true;
    }

private:
    const NiGeometryData& m_kData;
    const NiSkinPartition::Partition& m_kPartition;
    std::vector<NiTransform> m_kBones;  // per palette entry: skin space to posed skin space
    bool m_bUsable = false;
};

} // namespace

void NiPSysMeshEmitter::PlaceNewParticle(NiPoint3& position, NiParticleInfo& info)
{
    // Returns before anything is drawn, so an emitter without slots uses up no random numbers
    // here. It also keeps the count passed to PickBelow above 0.
    if (m_kMeshes.empty()) {
        position = NiPoint3::ZERO;
        return;
    }
    // Empty slots take part in the draw. With one mesh and one empty slot, about half of the
    // particles start at the system's origin.
    MeshSlot& slot = m_kMeshes[PickBelow(static_cast<uint32_t>(m_kMeshes.size()), NiPSysUnitRandom())];
    NiGeometry* mesh = slot.m_spMesh;
    Placement placement;
    placement.m_kVelocity = info.m_kVelocity;
    placement.m_eEmission = m_eEmissionType;
    placement.m_eVelocity = m_eInitVelocityType;
    if (!mesh || !PlaceOnMesh(slot, placement)) {
        position = NiPoint3::ZERO;  // the system's origin, with the velocity as drawn
        return;
    }

    // A path's point lies in the mesh's model space, and one transform takes it to the system's.
    // It is computed only after a successful placement, when the mesh is known to exist.
    const NiTransform toSystem = NiPSysToSystemSpace(m_pkSystem, mesh->GetWorldTransform());
    position = toSystem.TransformPoint(placement.m_kPoint);
    switch (m_eInitVelocityType) {
    case NI_VELOCITY_USE_NORMALS:
        // The velocity is turned with the mesh even when the mesh had no normals and the path left
        // the drawn velocity in place.
        info.m_kVelocity = toSystem.TransformVector(placement.m_kVelocity);
        break;
    case NI_VELOCITY_USE_RANDOM: {
        // Three separate statements fix the order x, y, z, and the speed is the fourth draw. The
        // speed spreads evenly around the base value: with speed 10 and variation 4, a draw of
        // 0.75 gives 0.25 x 4 + 10 = 11.
        const float x = NiPSysSymmetricRandom();
        const float y = NiPSysSymmetricRandom();
        const float z = NiPSysSymmetricRandom();
        const NiPoint3 direction = Unit(NiPoint3(x, y, z));
        info.m_kVelocity = direction * ((NiPSysUnitRandom() - 0.5f) * m_fSpeedVar + m_fSpeed);
        break;
    }
    case NI_VELOCITY_USE_DIRECTION: {
        // The axis is given in the mesh's space, so it turns with the mesh. It is made a unit
        // vector after the transform, so neither its own length nor the mesh's scale changes the
        // speed.
        const NiPoint3 direction = Unit(toSystem.TransformVector(m_kEmissionAxis));
        info.m_kVelocity = direction * ((NiPSysUnitRandom() - 0.5f) * m_fSpeedVar + m_fSpeed);
        break;
    }
    default:
        info.m_kVelocity = placement.m_kVelocity;
        break;
    }
}

NiSkinPartition* NiPSysMeshEmitter::PartitionFor(MeshSlot& slot)
{
    // The slot must hold a skinned mesh, as PlaceOnMesh makes sure; mesh and skin are used here
    // without a test. Failures are not cached, so a mesh without a usable partition goes through
    // the work below again for each particle that picks it.
    if (slot.m_spPartition) {
        return slot.m_spPartition;
    }
    NiGeometry* mesh = slot.m_spMesh;
    NiSkinInstance* skin = mesh->GetSkinInstance();
    const NiSkinData* skinData = skin->GetSkinData();
    if (NiSkinPartition* own = skin->GetSkinPartition()) {
        // A partition of the skin's own that fails the index check is not replaced by a built one:
        // the slot stays empty and null is returned.
        if (skinData && mesh->GetModelData() &&
            own->CheckIndices(skinData->GetBoneCount(), mesh->GetModelData()->GetVertexCount())) {
            slot.m_spPartition = own;
        }
        return slot.m_spPartition;
    }
    auto* data = NiTypeCastTo<NiTriBasedGeomData>(mesh->GetModelData());
    if (!data || !skinData) {
        return nullptr;
    }
    // Clamped to 4..255, so that the cast to uint8_t below loses nothing: 2 bones give 4 and 300
    // give 255.
    const uint32_t bones = std::min<uint32_t>(std::max<uint32_t>(4, skinData->GetBoneCount()), 255);
    NiSkinPartitionPtr built = new NiSkinPartition();
    if (built->MakePartitions(data, skinData, static_cast<uint8_t>(bones), 4, false)) {
        slot.m_spPartition = built;
    }
    return slot.m_spPartition;
}

bool NiPSysMeshEmitter::PlaceOnMesh(MeshSlot& slot, Placement& placement)
{
    NiGeometry* mesh = slot.m_spMesh;
    const NiGeometryData* data = mesh->GetModelData();
    // The paths rely on this: they read positions without a null test, and PlacePlain's vertex
    // draw needs a count of at least 1.
    if (!data || !data->GetVertices() || data->GetVertexCount() == 0) {
        return false;
    }
    if (!mesh->GetSkinInstance()) {
        return PlacePlain(mesh, placement);
    }
    NiSkinPartition* partition = PartitionFor(slot);
    if (!partition || !NiIsKindOfClass<NiTriBasedGeom>(mesh)) {
        return false;
    }
    return PlaceSkinned(mesh, *partition, placement);
}

bool NiPSysMeshEmitter::PlacePlain(NiGeometry* mesh, Placement& placement)
{
    const NiGeometryData& data = *mesh->GetModelData();
    const NiPoint3* positions = data.GetVertices();
    const NiPoint3* normals = data.GetNormals();
    // When this is false the placement's velocity stays as drawn, either because another velocity
    // type sets it later or because the mesh has no normals to follow.
    const bool useNormals = placement.m_eVelocity == NI_VELOCITY_USE_NORMALS && normals;
    // Only the length of the drawn velocity survives when a normal is used: (0, 3, 4) gives speed
    // 5 along the normal.
    const float speed = placement.m_kVelocity.Length();
    const auto* triangles = NiTypeCastTo<NiTriBasedGeomData>(mesh->GetModelData());
    const bool isTriangles = NiIsKindOfClass<NiTriBasedGeom>(mesh) && triangles;
    const bool isLines = NiIsKindOfClass<NiLines>(mesh);

    uint32_t emission = placement.m_eEmission;
    if (IsFace(emission) && !isTriangles) {
        if (!isLines) {
            return false;
        }
        // Lines have no faces: their segments stand in.
        emission = emission == NI_EMIT_FROM_FACE_CENTER ? NI_EMIT_FROM_EDGE_CENTER : NI_EMIT_FROM_EDGE_SURFACE;
    }

    if (IsFace(emission)) {
        std::array<uint16_t, 3> corners{};
        if (!ChooseTriangle(*triangles, corners)) {
            return false;
        }
        const NiPoint3& a = positions[corners[0]];
        const NiPoint3& b = positions[corners[1]];
        const NiPoint3& c = positions[corners[2]];
        placement.m_kPoint = ((a + b) + c) * ONE_THIRD;
        if (useNormals) {
            const NiPoint3 normal = ((normals[corners[0]] + normals[corners[1]]) + normals[corners[2]]) * ONE_THIRD;
            placement.m_kVelocity = Unit(normal) * speed;
        }
        // Replaces the centre with a drawn point. The velocity keeps the averaged normal of the
        // whole face, wherever on it the particle starts.
        if (emission == NI_EMIT_FROM_FACE_SURFACE) {
            placement.m_kPoint = SurfacePoint(a, b, c);
        }
        return true;
    }

    if (IsEdge(emission)) {
        std::array<uint16_t, 2> ends{};
        if (isTriangles) {
            std::array<uint16_t, 3> corners{};
            if (!ChooseTriangle(*triangles, corners)) {
                return false;
            }
            ends = ChooseEdge(corners);
        } else if (isLines) {
            // Consecutive vertices form the segments, so 5 vertices have segments starting at 0 to
            // 3. The test for two vertices also keeps count - 2 from wrapping.
            const uint16_t count = data.GetVertexCount();
            if (count < 2) {
                return false;
            }
            // The segment's second vertex must stay in the array: the last vertex starts none.
            const uint32_t first = std::min<uint32_t>(PickVertex(count, NiPSysUnitRandom()), count - 2u);
            ends = {static_cast<uint16_t>(first), static_cast<uint16_t>(first + 1)};
        } else {
            return false;
        }
        const NiPoint3& p = positions[ends[0]];
        const NiPoint3& q = positions[ends[1]];
        placement.m_kPoint = (p + q) * 0.5f;
        if (useNormals) {
            placement.m_kVelocity = Unit((normals[ends[0]] + normals[ends[1]]) * 0.5f) * speed;
        }
        if (emission == NI_EMIT_FROM_EDGE_SURFACE) {
            placement.m_kPoint = p + (q - p) * NiPSysUnitRandom();
        }
        return true;
    }

    // Reached for the vertex type and for any value that is neither a face nor an edge type.
    const uint32_t vertex = PickVertex(data.GetVertexCount(), NiPSysUnitRandom());
    placement.m_kPoint = positions[vertex];
    if (useNormals) {
        // The stored normal is used at its own length here, unlike the averaged ones above, so a
        // normal that is not of unit length changes the speed.
        placement.m_kVelocity = normals[vertex] * speed;
    }
    return true;
}

bool NiPSysMeshEmitter::PlaceSkinned(NiGeometry* mesh, const NiSkinPartition& skinPartition, Placement& placement)
{
    const uint32_t partitions = skinPartition.GetPartitionCount();
    if (partitions == 0) {
        return false;
    }
    const NiGeometryData& data = *mesh->GetModelData();
    const bool velocityFromNormals = placement.m_eVelocity == NI_VELOCITY_USE_NORMALS;
    const float speed = placement.m_kVelocity.Length();
    uint32_t emission = placement.m_eEmission;

    const NiSkinPartition::Partition* partition =
        &skinPartition.GetPartitions()[PickBelow(partitions, NiPSysUnitRandom())];
    // The fallback costs one more draw. It also ensures that the triangle draw further down never
    // sees a count of 0.
    if ((IsFace(emission) || IsEdge(emission)) && partition->m_usTriangles == 0) {
        // No triangles here: a vertex instead, from a partition chosen again.
        emission = NI_EMIT_FROM_VERTICES;
        partition = &skinPartition.GetPartitions()[PickBelow(partitions, NiPSysUnitRandom())];
    }
    // Built anew for each particle, which is how the placement follows the skeleton's present
    // pose.
    const SkinnedVertices posed(data, *mesh->GetSkinInstance(), *partition);
    if (!posed.IsUsable()) {
        return false;
    }

    if (!IsFace(emission) && !IsEdge(emission)) {
        NiPoint3 normal;
        if (!posed.Pose(PickVertex(posed.GetVertexCount(), NiPSysUnitRandom()), placement.m_kPoint, normal)) {
            return false;
        }
        if (velocityFromNormals && data.GetNormals()) {
            placement.m_kVelocity = normal * speed;
        }
        return true;
    }

    const uint32_t t = PickBelow(partition->m_usTriangles, NiPSysUnitRandom());
    // For t = 5 a triangle list is read from entry 15, a strip from entry 5 (entries 5, 6, 7).
    // Degenerate triangles are not stepped over here as they are in ChooseTriangle.
    const uint32_t first = partition->m_usStrips != 0 ? t : 3 * t;  // strips: three entries from t
    if (!partition->m_pusTriList || first + 3 > partition->GetIndexCount()) {
        return false;
    }
    std::array<NiPoint3, 3> corners;
    std::array<NiPoint3, 3> normals;
    for (uint32_t k = 0; k < 3; ++k) {
        if (!posed.Pose(partition->m_pusTriList[first + k], corners[k], normals[k])) {
            return false;
        }
    }

    if (IsFace(emission)) {
        placement.m_kPoint = ((corners[0] + corners[1]) + corners[2]) * ONE_THIRD;
        if (velocityFromNormals) {
            placement.m_kVelocity = Unit(((normals[0] + normals[1]) + normals[2]) / 3.0f) * speed;
        }
        if (emission == NI_EMIT_FROM_FACE_SURFACE) {
            placement.m_kPoint = SurfacePoint(corners[0], corners[1], corners[2]);
        }
        return true;
    }

    // The corners are already posed into local arrays, so ChooseEdge gets the positions 0, 1, 2
    // instead of vertex numbers, and its answer indexes those arrays.
    const std::array<uint16_t, 2> ends = ChooseEdge({0, 1, 2});
    const NiPoint3& p = corners[ends[0]];
    const NiPoint3& q = corners[ends[1]];
    placement.m_kPoint = (p + q) * 0.5f;
    if (velocityFromNormals && data.GetNormals()) {
        placement.m_kVelocity = Unit((normals[ends[0]] + normals[ends[1]]) / 2.0f) * speed;
    }
    if (emission == NI_EMIT_FROM_EDGE_SURFACE) {
        placement.m_kPoint = p + (q - p) * NiPSysUnitRandom();
    }
    return true;
}
