#pragma once
// Binds one skin data to a concrete scene graph: the root parent (whose space the skin data's
// root-parent-to-skin transform starts from), one scene object per bone, and optionally the skin
// partition that splits the mesh for hardware skinning. A geometry with a skin instance deforms by
// its bones: in hardware partition by partition, or in software through Deform.
//
// The root parent and the bones are plain pointers (not counted): they live in the same scene graph
// as the skinned geometry, which keeps them alive.
//
// Renderer words: one starting at 0xFFFFFFFF and five starting at 0 belong to the current renderer,
// which hangs its per-instance bone-matrix buffers there and frees them in PurgeSkinInstance.

#include "engine/main/math/NiBound.h"
#include "engine/main/object/NiObject.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinPartition.h"

#include <cstdint>

class NiAVObject;
class NiGeometryData;
class NiPoint3;

class NiSkinInstance : public NiObject {
    NI_DECLARE_STREAMABLE(NiSkinInstance)

public:
    static constexpr uint32_t RENDERER_WORDS = 5;

    NiSkinInstance();  // no skin data, partition, root parent or bones
    // One bone slot per bone of `data`, filled from `bones` (null: all empty).
    NiSkinInstance(NiSkinData* data, NiAVObject* rootParent, NiAVObject* const* bones);
    ~NiSkinInstance() override;  // lets the renderer drop its data first

    NiSkinData* GetSkinData() const { return m_spSkinData; }
    NiSkinPartition* GetSkinPartition() const { return m_spSkinPartition; }
    void SetSkinPartition(NiSkinPartition* partition) { m_spSkinPartition = partition; }
    NiAVObject* GetRootParent() const { return m_pkRootParent; }
    void SetRootParent(NiAVObject* rootParent) { m_pkRootParent = rootParent; }
    uint32_t GetBoneSlotCount() const { return m_uiBoneSlots; }
    NiAVObject* GetBone(uint32_t bone) const;         // null past the slots
    bool SetBone(uint32_t bone, NiAVObject* object);  // false past the slots

    // Kind 1 (blend weights): a partition exists; kind 2 (blend indices): its first partition has
    // more than 4 bones; other kinds: the first partition's renderer data answers.
    bool ContainsVertexData(unsigned int kind) const;

    // The union of the bones' bounds in world space (bone 0, then every further bone whose
    // selective-update flag is set), expressed in skin space. An empty bound when the instance
    // cannot be deformed (see Deform).
    void UpdateModelBound(NiBound& bound) const;

    // Software skinning of the data's positions (and normals) into the outputs, each written at
    // multiples of `stride` bytes:
    //   positions only                         position mode
    //   input normals and an output normal      normal mode (normals renormalised)
    //   ... and binormal and tangent outputs     full mode, when the data holds binormals and tangents
    // Outputs of the mode are cleared first; vertices no bone influences end at zero. Bone entries
    // naming a vertex at or past the data's vertex count are skipped. False, with nothing written,
    // when there is no skin data or root parent, a bone slot is missing or empty, or the data have no
    // positions.
    bool Deform(const NiGeometryData* data, NiPoint3* positions, NiPoint3* normals, NiPoint3* binormals,
                NiPoint3* tangents, uint32_t stride) const;

    // --- the renderer's words ---
    uint32_t GetRendererFrame() const { return m_uiRendererFrame; }
    void SetRendererFrame(uint32_t frame) { m_uiRendererFrame = frame; }
    void* GetRendererWord(uint32_t index) const { return index < RENDERER_WORDS ? m_apvRendererWords[index] : nullptr; }
    void SetRendererWord(uint32_t index, void* value);
    // The same words read and written as numbers (renderers keep counts and marks in some of them).
    uintptr_t GetRendererValue(uint32_t index) const { return reinterpret_cast<uintptr_t>(GetRendererWord(index)); }
    void SetRendererValue(uint32_t index, uintptr_t value) { SetRendererWord(index, reinterpret_cast<void*>(value)); }

    // --- NiObject operations ---
    // Copies share the skin data and partition; root parent and bones become their copies in the
    // context where those exist.
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    // Moves an old file's partition from the skin data here, then checks the bones against the data.
    void CompleteLoad(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // as many bones as the skin data has
    // Equal skin data and partitions (both absent or equal); root parent and bones are not compared.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    void AllocateBones(uint32_t count);  // empty slots; frees the old array
    // True when the skin data, the root parent and a bone for every bone of the data exist.
    bool CanDeform() const;
    NiTransform ComputeRootParentToSkin() const;  // data's transform x inverse(root parent world)

    NiSkinDataPtr m_spSkinData;
    NiSkinPartitionPtr m_spSkinPartition;
    NiAVObject* m_pkRootParent = nullptr;  // not counted
    NiAVObject** m_ppkBones = nullptr;     // NiMemAlloc'd, m_uiBoneSlots entries, not counted
    uint32_t m_uiBoneSlots = 0;
    uint32_t m_uiRendererFrame = 0xFFFFFFFFu;
    void* m_apvRendererWords[RENDERER_WORDS] = {};
};

using NiSkinInstancePtr = NiPointer<NiSkinInstance>;
