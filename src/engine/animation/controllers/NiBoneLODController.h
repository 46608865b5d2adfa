#pragma once
// Switches a skinned character between levels of detail of its skeleton. Level n keeps the bones of
// bone groups n and above updated (selective-update flag on) and turns the bones of the groups
// below off; every managed geometry is culled, and then the geometry of skin group n is shown with
// the skin instance its pair names.
//
// The level follows one process-wide setting (SetGlobalBoneLOD, -1 by default: never switch), read
// on every update; a setting past the last level selects the last. A setting the controller refuses
// is tried again every frame without effect.
//
// Bones and geometry are plain pointers into the target's scene graph, which owns them; they go
// with the target (OnTargetDestroyed). A load keeps only those its scene graph owns and fails as
// malformed otherwise. The pairs hold their skin instances by reference.

#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/scene/NiTimeController.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class NiGeometry;
class NiNode;

class NiBoneLODController : public NiTimeController {
    NI_DECLARE_STREAMABLE(NiBoneLODController)

public:
    struct SkinPair {
        NiGeometry* m_pkGeometry = nullptr;  // not counted
        NiSkinInstancePtr m_spSkinInstance;
    };
    using BoneGroup = std::vector<NiNode*>;    // not counted
    using SkinGroup = std::vector<SkinPair>;

    NiBoneLODController();  // level -1, no levels, no groups
    ~NiBoneLODController() override;  // frees the groups, releasing the pairs' skin instances

    // Refused (false, nothing changed) without levels, for the current level, and for a level
    // outside 0 .. levels-1 other than -1 (which culls every managed geometry and turns every bone
    // off).
    bool SetBoneLOD(int32_t level);
    int32_t GetBoneLOD() const { return m_iLOD; }
    uint32_t GetNumberOfBoneLODs() const { return m_uiNumLODs; }

    // The level every controller follows; -1 (the default) leaves each at its own.
    static void SetGlobalBoneLOD(int32_t level);
    static int32_t GetGlobalBoneLOD();

    // --- building (tools and tests; a file gives all of it) ---
    void SetNumberOfBoneLODs(uint32_t count) { m_uiNumLODs = count; }
    void SetBoneGroup(uint32_t index, const BoneGroup& bones);  // the arrays grow to reach `index`
    void AddSkinPair(uint32_t group, NiGeometry* geometry, NiSkinInstance* skin);
    void AddManagedGeometry(NiGeometry* geometry);
    void RemoveAllGroups();

    uint32_t GetBoneGroupCount() const { return static_cast<uint32_t>(m_kBoneGroups.size()); }
    const BoneGroup* GetBoneGroup(uint32_t index) const;  // null when absent
    uint32_t GetSkinGroupCount() const { return static_cast<uint32_t>(m_kSkinGroups.size()); }
    const SkinGroup* GetSkinGroup(uint32_t index) const;  // null when absent
    const std::vector<NiGeometry*>& GetManagedGeometry() const { return m_kManagedGeometry; }

    // --- NiTimeController operations ---
    void Update(float time) override;  // the time is not used
    bool AcceptsTarget(NiObjectNET* target) const override;  // an NiNode

    // --- NiObject operations ---
    // Timing, level and level count; the groups are rebuilt by the fix-up.
    NiObject* CreateClone(NiCloneContext& context) override;
    // The copy's groups with bones and geometry mapped onto their copies (the same object when not
    // copied) and copies of the skin instances; then the copy applies its level again.
    void CloneFixup(NiCloneContext& context) override;
    // Level, level count, the bone groups, the skin groups and the managed geometry; every count is
    // checked against the block before anything is made.
    void LoadFromStream(NifStream& stream) override;
    // Creates every group (empty ones too); a bone that is not a node, a geometry that is not a
    // geometry or a skin instance that is not one fails the load.
    void ResolveLinks(NifStream& stream) override;
    void CompleteLoad(NifStream& stream) override;     // applies the stored level
    bool RegisterForSave(NifStream& stream) override;  // the base, then every pair's skin instance
    void SaveToStream(NifStream& stream) override;     // an absent group is written with count 0
    // The base test, the level, level count, group array sizes and managed count; groups both absent
    // or pairwise equal (bones, geometry and skin instances compared as objects).
    bool IsEqualTo(const NiObject* other) const override;
    // A header with the class name, "m_iLOD" and "m_uiNumLODs"; without the base lines.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void OnTargetDestroyed() override;  // the groups point into the target's subtree: they go

private:
    void ApplyStoredLevel();  // level = -1, then SetBoneLOD(the level it had)

    int32_t m_iLOD = -1;
    uint32_t m_uiNumLODs = 0;
    std::vector<std::unique_ptr<BoneGroup>> m_kBoneGroups;
    std::vector<std::unique_ptr<SkinGroup>> m_kSkinGroups;
    std::vector<NiGeometry*> m_kManagedGeometry;  // not counted
    mutable bool m_bComparing = false;  // a compared bone's subtree may come back to this controller

    static std::atomic<int32_t> ms_iGlobalBoneLOD;
};

using NiBoneLODControllerPtr = NiPointer<NiBoneLODController>;
