#pragma once
// The interior node of the scene graph: an ordered array of children (slots may be empty) and a list
// of the dynamic effects that shine on its subtree.
//
// Child indices are stable: removing a child empties its slot, and only emptying the last slot
// lowers the size (by exactly one, even when the slot below is empty too). A child belongs to one
// node at a time; attaching it elsewhere first detaches it.
//
// Effects: the node's list holds plain pointers; node and effect register with each other
// (AddEffect / NiDynamicEffect::AttachAffectedNode), and whichever goes first unregisters.

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/math/NiBound.h"
#include "engine/system/NiTArray.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>

class NiDynamicEffect;
class NiDynamicEffectState;

using NiDynamicEffectList = NiTLinkedList<NiDynamicEffect*>;

class NiNode : public NiAVObject {
    NI_DECLARE_STREAMABLE(NiNode)

public:
    explicit NiNode(unsigned int childCapacity = 0);  // growth step 1
    ~NiNode() override;  // forgets the effects, then detaches every child

    // --- the virtual operations added after NiAVObject's, in this order ---
    // Appends (or, with useFirstEmptySlot, fills the lowest hole). Null is ignored.
    virtual void AttachChild(NiAVObject* child, bool useFirstEmptySlot = false);
    virtual NiAVObjectPtr DetachChild(NiAVObject* child);           // null when not a child
    virtual NiAVObjectPtr DetachChildAtIndex(unsigned int index);   // null for an empty or missing slot
    // Puts `child` (may be null) in slot `index`, growing the array as needed; returns the previous
    // occupant. Indices the 16-bit array cannot hold are refused (nothing changes, null).
    virtual NiAVObjectPtr SetChildAt(unsigned int index, NiAVObject* child);
    virtual void PropagateBoundUp();  // this node's bound from its children, then up to the root

    // --- children ---
    unsigned int GetArrayCount() const { return m_kChildren.GetSize(); }  // holes included
    unsigned int GetChildCount() const { return m_kChildren.GetEffectiveSize(); }
    unsigned int GetChildCapacity() const { return m_kChildren.GetAllocatedSize(); }
    NiAVObject* GetAt(unsigned int index) const;  // null for an empty or missing slot

    // --- effects ---
    void AddEffect(NiDynamicEffect* effect);     // at the head; nothing when already listed
    void DetachEffect(NiDynamicEffect* effect);  // nothing when not listed
    void RemoveAllEffects();
    const NiDynamicEffectList& GetEffectList() const { return m_kEffectList; }
    // The parent state without the effects this node is unaffected by, plus this node's effects.
    // Copies on the first change when `copyOnChange`; otherwise changes the parent state itself.
    NiPointer<NiDynamicEffectState> PushLocalEffects(NiDynamicEffectState* parentState, bool copyOnChange);
    NiPointer<NiDynamicEffectState> ComputeEffectStateFromRoot();  // null when no effect reaches here

    const NiBound& GetModelBound() const { return m_kModelBound; }  // valid after UpdateModelBound

    // --- NiAVObject operations ---
    void RunAllControllers(float time) override;
    void UpdateModelBound() override;  // children first; then the world bound in model space
    void ApplyTransform(const NiMat3& rotation, const NiPoint3& translation, bool onLeft) override;
    void SetMaterialNeedsUpdate(bool needsUpdate) override;
    void SetDefaultMaterialNeedsUpdateFlag(bool needsUpdate) override;
    NiAVObject* FindByName(const NiSharedString& name) override;  // pre-order, depth first
    void SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveTransforms, bool& rigid) override;
    void UpdateSubtree(float time, bool runControllers) override;
    void UpdateSubtreeSelected(float time) override;
    void UpdateSubtreeRigid(float time) override;
    void UpdatePropertiesDownward(NiPropertyState* state) override;
    void UpdateEffectsDownward(NiDynamicEffectState* state) override;
    void UpdateWorldBound() override;  // the merge of the children's present bounds
    void OnVisible(NiCullingProcess& culler) override;  // culls the children; nothing when radius 0
    void PurgeRendererData(NiRenderer* renderer) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // child links (holes as null), effect links
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // children slot by slot, effects in order
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

protected:
    // The NiAVObject copy, then a fresh clone of every child in the same slot. Effects are repaired
    // in CloneFixup according to the context's effect relation mode.
    void CopyMembers(NiNode* copy, NiCloneContext& context);

    // Radius 0, then every non-null child of non-zero radius merged in index order.
    void MergeChildBounds();
    void MergeChildBound(const NiAVObject* child);

private:
    NiTObjectArray<NiAVObjectPtr> m_kChildren;
    NiDynamicEffectList m_kEffectList;
    NiBound m_kModelBound;
};

using NiNodePtr = NiPointer<NiNode>;
