// NiD3D10Renderer: skinning bone matrices.
#include "engine/d3d10/NiD3D10Renderer.h"

#include "engine/main/math/NiTransformToMatrix.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/math/NiTransform.h"
#include "engine/main/scene/NiAVObject.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <cstring>

namespace {

// What a skin instance keeps for this renderer, by renderer word. The matrices keep a frame mark
// of their own: the geometry packer's mark (the skin's renderer frame) must not make a new frame's
// matrices look current.
enum SkinWord : uint32_t {
    WORD_BONE_MATRICES = 0,  // floats, registers x 4 per bone, aligned to 16
    WORD_SKIN_TO_WORLD = 1,  // 16 floats, aligned to 16; world-space matrices only
    // The added 1 keeps a cleared word, which reads as 0, from matching frame 0.
    WORD_FRAME = 2,          // frame + 1 the matrices were computed for
    WORD_REGISTERS = 3,      // registers per bone of the matrices
    WORD_CAPACITY = 4,       // bytes of the matrix buffer
};

} // namespace

const float* NiD3D10Renderer::GetBoneMatrices(const NiSkinInstance* skin)
{
    return skin ? static_cast<const float*>(skin->GetRendererWord(WORD_BONE_MATRICES)) : nullptr;
}

const float* NiD3D10Renderer::GetSkinToWorldMatrix(const NiSkinInstance* skin)
{
    return skin ? static_cast<const float*>(skin->GetRendererWord(WORD_SKIN_TO_WORLD)) : nullptr;
}

// The register count is reported only while a matrix buffer exists, so a nonzero result means
// there are matrices to read.
uint32_t NiD3D10Renderer::GetBoneMatrixRegisters(const NiSkinInstance* skin)
{
    return skin && skin->GetRendererWord(WORD_BONE_MATRICES) ? static_cast<uint32_t>(skin->GetRendererValue(WORD_REGISTERS))
                                                              : 0;
}

void NiD3D10Renderer::PurgeSkinInstance(NiSkinInstance* instance)
{
    if (!instance) {
        return;
    }
    NiMemAlignedFree(instance->GetRendererWord(WORD_BONE_MATRICES));
    NiMemAlignedFree(instance->GetRendererWord(WORD_SKIN_TO_WORLD));
    // Clearing the words drops the freed pointers and also resets the frame mark and capacity, so
    // the next calculation starts afresh.
    for (uint32_t word = 0; word < NiSkinInstance::RENDERER_WORDS; ++word) {
        instance->SetRendererWord(word, nullptr);
    }
}

void NiD3D10Renderer::CalculateBoneMatrices(NiSkinInstance* skin, const NiTransform& world, bool transpose,
                                            uint32_t registers, bool worldSpace)
{
    NiSkinData* skinData = skin ? skin->GetSkinData() : nullptr;
    if (!skinData || (registers != 3 && registers != 4)) {
        return;
    }
    const uintptr_t frame = uintptr_t(m_uiFrameID) + 1;
    // World transform, transpose and worldSpace are not compared, so callers sharing a skin within
    // one frame and register count get the matrices of the first call.
    if (skin->GetRendererValue(WORD_FRAME) == frame && skin->GetRendererValue(WORD_REGISTERS) == registers) {
        return;
    }
    // The smaller count keeps the loop inside both the skin data's bone array and the instance's
    // bone slots.
    const uint32_t bones = std::min(skinData->GetBoneCount(), skin->GetBoneSlotCount());
    // One register is four floats, or 16 bytes: 3 registers for 20 bones need 960 bytes.
    const size_t bytes = size_t(registers) * bones * 16;
    // The buffer only grows. Its old contents need no copying because every bone is rewritten
    // below.
    if (skin->GetRendererValue(WORD_CAPACITY) < bytes) {
        NiMemAlignedFree(skin->GetRendererWord(WORD_BONE_MATRICES));
        void* buffer = NiMemAlignedAlloc(bytes, 16);
        skin->SetRendererWord(WORD_BONE_MATRICES, buffer);
        // Capacity 0 after a failed allocation makes the next calculation try again.
        skin->SetRendererValue(WORD_CAPACITY, buffer ? bytes : 0);
        if (!buffer) {
            return;
        }
    }
    skin->SetRendererValue(WORD_FRAME, frame);
    skin->SetRendererValue(WORD_REGISTERS, registers);

    NiTransform toSkin = skinData->GetRootParentToSkin();
    if (NiAVObject* rootParent = skin->GetRootParent()) {
        NiTransform inverse;
        rootParent->GetWorldTransform().Invert(inverse);
        // The result is the middle argument. The first operand is read from the skin data again,
        // so toSkin is not input and output at once.
        TransformCompose(skinData->GetRootParentToSkin(), toSkin, inverse);
    }
    NiTransform skinToWorld;
    TransformCompose(world, skinToWorld, toSkin);
    // In this mode the bone matrices leave skinToWorld out, and it is stored separately. The block
    // has a fixed size, so later frames reuse it.
    if (worldSpace) {
        auto* block = static_cast<float*>(skin->GetRendererWord(WORD_SKIN_TO_WORLD));
        if (!block) {
            block = static_cast<float*>(NiMemAlignedAlloc(16 * sizeof(float), 16));
            skin->SetRendererWord(WORD_SKIN_TO_WORLD, block);
        }
        if (block) {
            NiTransformToMatrix(block, skinToWorld);
        }
    }

    auto* out = static_cast<float*>(skin->GetRendererWord(WORD_BONE_MATRICES));
    const NiSkinData::BoneData* boneData = skinData->GetBoneData();
    // The output advances in the loop header so that a missing bone also uses up its slot; with 3
    // registers bone 2 starts at float 24.
    for (uint32_t b = 0; b < bones; ++b, out += registers * 4) {
        const NiAVObject* bone = skin->GetBone(b);
        if (!bone) {
            std::memset(out, 0, registers * 4 * sizeof(float));  // a missing bone collapses its vertices
            continue;
        }
        NiTransform matrix;
        // Takes a vertex from skin space into the bone's space, then out through the bone's
        // current world transform.
        TransformCompose(bone->GetWorldTransform(), matrix, boneData[b].m_kSkinToBone);
        if (!worldSpace) {
            matrix = skinToWorld * matrix;
        }
        float written[16];
        // Three registers always use the transposed form, whatever the flag says: it puts the
        // translation in the fourth column. Untransposed, the translation is the fourth row and
        // would be cut off.
        if (registers == 4 && !transpose) {
            NiTransformToMatrix(written, matrix);
        } else {
            NiTransformToMatrixTransposed(written, matrix);
        }
        // The conversion fills a local 4x4 first, since with 3 registers only 12 of its 16 floats
        // fit the bone's slot.
        std::memcpy(out, written, registers * 4 * sizeof(float));
    }
}
