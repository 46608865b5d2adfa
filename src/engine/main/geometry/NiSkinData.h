#pragma once
// The shareable part of a skin: for every bone, the transform from the skin's bind space into the
// bone's space, the bone's bound in bone space and the vertices it influences with their weights;
// plus the transform from the root parent's space into skin space. NiSkinInstance binds one skin
// data to the bone objects of a scene graph.
//
// Immutable after loading or building, except FreeBoneVertData: the renderer drops the vertex lists
// once it has copied a skinned mesh to the device (unless the data's keep flags hold the bone data).
// Code that walks the lists must accept a null list with a non-zero count.
//
// TRAP: vertex numbers in the lists come from files and are not checked here (the skin data does
// not know its mesh); users check them against the geometry's vertex count.

#include "engine/main/math/NiBound.h"
#include "engine/main/object/NiObject.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/math/NiTransform.h"

#include <cstdint>

class NiSkinData : public NiObject {
    NI_DECLARE_STREAMABLE(NiSkinData)

public:
    struct BoneVertData {
        uint16_t m_usVert = 0;  // vertex of the geometry data
        float m_fWeight = 0.0f;
    };

    // One per bone. Owns its vertex list (NiMemAlloc'd).
    struct BoneData {
        BoneData() = default;
        ~BoneData();
        BoneData(const BoneData&) = delete;
        BoneData& operator=(const BoneData&) = delete;

        NiTransform m_kSkinToBone;
        NiBound m_kBound;                          // in bone space
        BoneVertData* m_pkBoneVertData = nullptr;  // null after FreeBoneVertData or without weights
        uint16_t m_usVerts = 0;                    // entries of the list (kept when the list is freed)
    };

    NiSkinData();  // no bones
    // `bones` bones with identity transforms, empty bounds and no vertex lists.
    NiSkinData(uint32_t bones, const NiTransform& rootParentToSkin);
    ~NiSkinData() override;  // frees the bones and their lists, releases an old file's partition

    uint32_t GetBoneCount() const { return m_uiBones; }
    const NiTransform& GetRootParentToSkin() const { return m_kRootParentToSkin; }
    void SetRootParentToSkin(const NiTransform& transform) { m_kRootParentToSkin = transform; }
    BoneData* GetBoneData() const { return m_pkBoneData; }  // GetBoneCount() records

    // False for a bone past the count.
    bool SetBoneTransform(uint32_t bone, const NiTransform& skinToBone, const NiBound& bound);
    // Replaces the bone's vertex list with a copy of `count` entries (null or 0: no list).
    bool SetBoneVertData(uint32_t bone, uint16_t count, const BoneVertData* entries);
    // Frees every bone's vertex list; the counts stay.
    void FreeBoneVertData();

    // Files before 10.1.0.101 keep the partition here until the skin instance takes it over.
    NiSkinPartition* GetSkinPartition() const { return m_spSkinPartition; }
    NiSkinPartitionPtr TakeSkinPartition();  // hands the reference over and clears it

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // the old files' partition link
    // Always the newest layout. Vertex pairs are written when the first bone has a list; under that
    // flag a bone without a list is written with no vertices.
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;

private:
    void FreeBones();

    NiSkinPartitionPtr m_spSkinPartition;  // only while an old file loads
    NiTransform m_kRootParentToSkin;
    BoneData* m_pkBoneData = nullptr;  // NiNewArray
    uint32_t m_uiBones = 0;
};

using NiSkinDataPtr = NiPointer<NiSkinData>;
