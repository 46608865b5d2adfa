// NiSkinInstance: the skinned model bound and software skinning.
//
// Both work in skin space: W = root-parent-to-skin x inverse(root parent's world transform) carries
// world space into it, so a bone's skinning transform is W x bone world x skin-to-bone.
#include "engine/main/geometry/NiSkinInstance.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/geometry/NiGeometryData.h"

#include <cstring>

namespace {

// The i-th vector of an output written at `stride`-byte steps.
NiPoint3& At(NiPoint3* base, uint32_t i, uint32_t stride)
{
    // The index is widened before multiplying, so on a 64-bit build a large mesh times a large
    // stride does not wrap at 32 bits. With a stride of 32, vector 3 starts 96 bytes past the
    // base.
    return *reinterpret_cast<NiPoint3*>(reinterpret_cast<unsigned char*>(base) + static_cast<size_t>(i) * stride);
}

// With a wider stride only the vectors themselves are zeroed, because the bytes between them may
// belong to other interleaved outputs that a single block fill would wipe.
void Clear(NiPoint3* base, uint32_t count, uint32_t stride)
{
    if (stride == sizeof(NiPoint3)) {
        std::memset(static_cast<void*>(base), 0, sizeof(NiPoint3) * count);  // packed: one block
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        At(base, i, stride) = NiPoint3::ZERO;
    }
}

void Unitize(NiPoint3* base, uint32_t count, uint32_t stride)
{
    for (uint32_t i = 0; i < count; ++i) {
        At(base, i, stride).UnitizeFast();
    }
}

} // namespace

// Dereferences the root parent and the skin data unchecked, so callers must have passed CanDeform
// first.
NiTransform NiSkinInstance::ComputeRootParentToSkin() const
{
    NiTransform worldToRootParent;
    m_pkRootParent->GetWorldTransform().Invert(worldToRootParent);
    return m_spSkinData->GetRootParentToSkin() * worldToRootParent;
}

void NiSkinInstance::UpdateModelBound(NiBound& bound) const
{
    // The bone count is tested as well because bone 0 seeds the union below without a check of its
    // own.
    if (!CanDeform() || m_spSkinData->GetBoneCount() == 0) {
        bound = NiBound();
        return;
    }
    const NiSkinData::BoneData* boneData = m_spSkinData->GetBoneData();
    NiBound world;
    world.Transform(boneData[0].m_kBound, m_ppkBones[0]->GetWorldTransform());
    for (uint32_t i = 1; i < m_spSkinData->GetBoneCount(); ++i) {
        if (!m_ppkBones[i]->GetSelectiveUpdate()) {
            continue;
        }
        NiBound boneBound;
        boneBound.Transform(boneData[i].m_kBound, m_ppkBones[i]->GetWorldTransform());
        world.Merge(boneBound);
    }
    // Bounds are merged in world space and carried into skin space once, after the last merge.
    bound.Transform(world, ComputeRootParentToSkin());
}

bool NiSkinInstance::Deform(const NiGeometryData* data, NiPoint3* positions, NiPoint3* normals, NiPoint3* binormals,
                            NiPoint3* tangents, uint32_t stride) const
{
    // Every reason to refuse is tested before the first clear, which is what keeps the outputs
    // untouched on failure.
    if (!data || !positions || !data->GetVertices() || !CanDeform()) {
        return false;
    }
    const uint32_t count = data->GetVertexCount();
    const NiPoint3* inPositions = data->GetVertices();
    const NiPoint3* inNormals = data->GetNormals();
    const bool normalMode = inNormals && normals;
    // The binormal and tangent blocks exist only when the data carry them behind the normals.
    const bool fullMode = normalMode && binormals && tangents && data->GetNormalBinormalTangentMethod() != 0;

    // The bone loop only adds, so each output must start at zero. The outputs must not overlap the
    // data's own arrays, since clearing would destroy the input.
    Clear(positions, count, stride);
    if (normalMode) {
        Clear(normals, count, stride);
    }
    if (fullMode) {
        Clear(binormals, count, stride);
        Clear(tangents, count, stride);
    }

    const NiTransform rootParentToSkin = ComputeRootParentToSkin();
    const NiSkinData::BoneData* boneData = m_spSkinData->GetBoneData();
    for (uint32_t b = 0; b < m_spSkinData->GetBoneCount(); ++b) {
        const NiSkinData::BoneData& bone = boneData[b];
        if (!bone.m_pkBoneVertData) {
            continue;  // freed after upload: nothing to deform with
        }
        // Read from right to left: skin space to bone space, bone to world, then world back to
        // skin space.
        const NiTransform skin = rootParentToSkin * m_ppkBones[b]->GetWorldTransform() * bone.m_kSkinToBone;
        for (uint16_t k = 0; k < bone.m_usVerts; ++k) {
            const uint32_t v = bone.m_pkBoneVertData[k].m_usVert;
            if (v >= count) {
                continue;  // outside this mesh
            }
            const float weight = bone.m_pkBoneVertData[k].m_fWeight;
            // Weights are used as stored, without rescaling. Weights 0.75 and 0.25 on transformed
            // x values 4 and 8 give 3 + 2 = 5; weights summing to less than 1 pull the vertex
            // towards the origin.
            At(positions, v, stride) += weight * skin.TransformPoint(inPositions[v]);
            if (normalMode) {
                At(normals, v, stride) += weight * skin.TransformVector(inNormals[v]);
            }
            if (fullMode) {
                // Binormals follow all the normals and tangents follow all the binormals. With 100
                // vertices, vertex 7 has its normal at 7, its binormal at 107 and its tangent at
                // 207.
                At(binormals, v, stride) += weight * skin.TransformVector(inNormals[count + v]);
                At(tangents, v, stride) += weight * skin.TransformVector(inNormals[2 * count + v]);
            }
        }
    }

    // Blending unit vectors that point different ways shortens them, so lengths are restored only
    // once every bone has contributed.
    if (normalMode) {
        Unitize(normals, count, stride);
    }
    if (fullMode) {
        Unitize(binormals, count, stride);
        Unitize(tangents, count, stride);
    }
    return true;
}
