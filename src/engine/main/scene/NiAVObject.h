#pragma once
// The base of everything that can be placed in a scene graph: a parent link, local and world
// transforms, a world bounding sphere, attached render-state properties, an optional collision
// object and a 16-bit flag word.
//
// Update protocol (one thread at a time per tree):
//   Update            downward pass (controllers, world transforms, bounds), then the ancestors' bounds
//   UpdateSelective   the same over the parts that SetSelectiveUpdateFlags marked as changing; rigid
//                     subtrees move their model bound instead of merging (needs UpdateModelBound first)
//   RefreshPropertyState / RefreshEffectState
//                     hand inherited render state and dynamic effects down to the geometry; call them
//                     on the highest object whose properties or effects changed
//
// Ownership: a parent holds counted references to its children; a child points to its parent without
// a count, so only the parent's detach operations clear the link. Properties and the collision
// object are counted references of this object.

#include "engine/main/math/NiBound.h"
#include "engine/main/object/NiObjectNET.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/scene/NiProperty.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/math/NiTransform.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>

class NiCollisionObject;
class NiCullingProcess;
class NiDynamicEffectState;
class NiNode;
class NiRenderer;

using NiPropertyList = NiTLinkedList<NiPropertyPtr>;

class NiAVObject : public NiObjectNET {
    NI_DECLARE_RTTI

public:
    // Bits of the flag word. Bits 5 and 9-15 mean nothing here; they are kept, streamed and copied.
    static constexpr uint16_t APP_CULLED_MASK = 0x0001;                   // "m_bAppCulled"
    static constexpr uint16_t SELECTIVE_UPDATE_MASK = 0x0002;             // "SelUpdate"
    static constexpr uint16_t SELECTIVE_XFORMS_MASK = 0x0004;             // "SelUpdateTransforms"
    static constexpr uint16_t SELECTIVE_PROP_CONTROLLER_MASK = 0x0008;    // "SelUpdatePropControllers"
    static constexpr uint16_t SELECTIVE_RIGID_MASK = 0x0010;              // "SelUpdateRigid"
    static constexpr uint16_t NO_SORT_MASK = 0x0040;                      // "NoSort"
    static constexpr uint16_t SELECTIVE_XFORMS_OVERRIDE_MASK = 0x0080;    // "SelUpdateTransformsForced"
    static constexpr uint16_t IS_NODE_MASK = 0x0100;                      // "IsNode"
    static constexpr uint16_t DEFAULT_FLAGS = SELECTIVE_RIGID_MASK;

    ~NiAVObject() override;  // releases the properties and the collision object

    // --- the virtual operations added after NiObjectNET's, in this order ---
    virtual void RunAllControllers(float time);  // RunControllers(time, true); nodes recurse
    virtual void UpdateModelBound();             // nothing; nodes keep their bound in model space
    virtual void ApplyTransform(const NiMat3& rotation, const NiPoint3& translation, bool onLeft);
    virtual void SetMaterialNeedsUpdate(bool needsUpdate);
    virtual void SetDefaultMaterialNeedsUpdateFlag(bool needsUpdate);
    // This object when it carries exactly this name handle; null for the null handle.
    virtual NiAVObject* FindByName(const NiSharedString& name);
    // Marks what a selective update must visit. `selectiveTransforms`: an ancestor moves by itself.
    // Outputs: whether the object takes part, and whether it is rigid (moves only with its parent).
    virtual void SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveTransforms, bool& rigid);
    virtual void UpdateSubtree(float time, bool runControllers);
    virtual void UpdateSubtreeSelected(float time);
    virtual void UpdateSubtreeRigid(float time);  // a leaf: the same as UpdateSubtreeSelected
    virtual void UpdatePropertiesDownward(NiPropertyState* state);
    virtual void UpdateEffectsDownward(NiDynamicEffectState* state);
    // World transform = parent world o local (local alone for a root); then the collision object's.
    virtual void UpdateWorldData();
    virtual void UpdateWorldBound();  // nothing: a plain leaf keeps the bound it was given
    virtual void OnVisible(NiCullingProcess& culler);
    // Lets the renderer drop what it made for the material property; nodes and geometry extend it.
    virtual void PurgeRendererData(NiRenderer* renderer);

    // --- update entry points ---
    void Update(float time, bool runControllers = true);  // the subtree, then the ancestors' bounds
    void UpdateSelective(float time);
    void UpdateIfRequested(float time, bool requested);  // UpdateSelective when `requested`
    // What a parent's selective pass does for this child: nothing unless the child takes part
    // (SELECTIVE_UPDATE_MASK); then UpdateSubtreeRigid for a rigid child, else UpdateSubtreeSelected.
    void UpdateSelectedByFlags(float time);
    // Runs the controllers of the properties (when asked) in list order, then the object's own.
    void RunControllers(float time, bool withProperties);
    // Calls `operation` (argument) on every controller of this object and, for a node, of every
    // object below it (a mesh copy restarts its animations with &NiTimeController::Start, 0).
    using ControllerOperation = void (NiTimeController::*)(float);
    void ApplyToControllersRecursive(ControllerOperation operation, float argument);
    bool HasTransformController() const;  // a controller of the object moves it
    bool HasPropertyControllers() const;  // an attached property is animated
    // Unless app-culled, hands the object to the culling process.
    void Cull(NiCullingProcess& culler);

    // --- scene links ---
    NiNode* GetParent() const { return m_pkParent; }
    // Leaves the present parent (its DetachChild), then records `parent`. For the node operations
    // that insert children; they keep the object alive across the move.
    void SetParentNode(NiNode* parent);

    // --- transforms and bound ---
    const NiMat3& GetRotate() const { return m_kLocal.m_Rotate; }
    void SetRotate(const NiMat3& rotation) { m_kLocal.m_Rotate = rotation; }
    const NiPoint3& GetTranslate() const { return m_kLocal.m_Translate; }
    void SetTranslate(const NiPoint3& translation) { m_kLocal.m_Translate = translation; }
    float GetScale() const { return m_kLocal.m_fScale; }
    void SetScale(float scale) { m_kLocal.m_fScale = scale; }
    const NiTransform& GetLocalTransform() const { return m_kLocal; }
    void SetLocalTransform(const NiTransform& transform) { m_kLocal = transform; }
    const NiMat3& GetWorldRotate() const { return m_kWorld.m_Rotate; }
    const NiPoint3& GetWorldTranslate() const { return m_kWorld.m_Translate; }
    float GetWorldScale() const { return m_kWorld.m_fScale; }
    const NiTransform& GetWorldTransform() const { return m_kWorld; }
    // For a draw at another place without an update (instanced drawing); the next update recomputes it.
    void SetWorldTransform(const NiTransform& transform) { m_kWorld = transform; }
    const NiBound& GetWorldBound() const { return m_kWorldBound; }
    void SetWorldBound(const NiBound& bound) { m_kWorldBound = bound; }

    // --- flags ---
    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint16_t flags) { m_uFlags = flags; }
    bool GetAppCulled() const { return GetBit(APP_CULLED_MASK); }
    void SetAppCulled(bool culled) { SetBit(APP_CULLED_MASK, culled); }
    bool GetSelectiveUpdate() const { return GetBit(SELECTIVE_UPDATE_MASK); }
    bool GetSelectiveUpdateTransforms() const { return GetBit(SELECTIVE_XFORMS_MASK); }
    bool GetSelectiveUpdatePropertyControllers() const { return GetBit(SELECTIVE_PROP_CONTROLLER_MASK); }
    bool GetSelectiveUpdateRigid() const { return GetBit(SELECTIVE_RIGID_MASK); }
    bool GetSelectiveUpdateTransformsOverride() const { return GetBit(SELECTIVE_XFORMS_OVERRIDE_MASK); }
    void SetSelectiveUpdateTransformsOverride(bool forced) { SetBit(SELECTIVE_XFORMS_OVERRIDE_MASK, forced); }
    bool GetNoSort() const { return GetBit(NO_SORT_MASK); }
    void SetNoSort(bool noSort) { SetBit(NO_SORT_MASK, noSort); }
    bool IsNode() const { return GetBit(IS_NODE_MASK); }

    // --- properties ---
    // At the head of the list; neither the type nor duplicates are checked (the property nearer the
    // tail wins in PushLocalProperties, the one nearer the head in GetPropertyByType).
    void AddProperty(NiProperty* property);
    NiProperty* GetPropertyByType(int type) const;  // the first from the head, or null
    NiPropertyPtr RemovePropertyByType(int type);    // the first of that type, or null
    void RemoveAllProperties();
    const NiPropertyList& GetPropertyList() const { return m_kPropertyList; }
    // The parent state with this object's properties set on top (a copy when `copyOnChange`; the
    // parent state itself when the object has no properties). A null parent state counts as the
    // default state.
    NiPropertyStatePtr PushLocalProperties(NiPropertyState* parentState, bool copyOnChange);
    // Every property from the root down to this object, nearer objects winning.
    NiPropertyStatePtr ComputePropertyStateFromRoot();
    void RefreshPropertyState();
    void RefreshEffectState();

    // --- collision ---
    NiCollisionObject* GetCollisionObject() const { return m_spCollisionObject; }
    // Replaces the collision object and makes the new one point back at this object.
    void SetCollisionObject(NiCollisionObject* collisionObject);

    // --- NiObject operations ---
    // Flags, translation, rotation, scale, property links, collision link.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // snaps near-zero rotation entries to 0 in place
    // Name, controllers and extra data, the app-culled bit, the local transform, the properties in
    // order and the collision object. World data, bound and parent are not compared.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

protected:
    NiAVObject();  // abstract: only scene-object classes are created

    // The NiObjectNET copy, flags, local transform, shared clones of the properties in order and a
    // clone of the collision object. The copy is a root without world data.
    void CopyMembers(NiAVObject* copy, NiCloneContext& context);

    // For subclasses that compute their own world data.
    NiTransform& WorldTransform() { return m_kWorld; }
    NiBound& WorldBound() { return m_kWorldBound; }

    bool GetBit(uint16_t mask) const { return (m_uFlags & mask) != 0; }
    void SetBit(uint16_t mask, bool on) { m_uFlags = on ? (m_uFlags | mask) : (m_uFlags & ~mask); }

private:
    friend class NiNode;  // sets and clears m_pkParent as children come and go

    NiNode* m_pkParent = nullptr;  // not counted
    NiBound m_kWorldBound;
    NiTransform m_kLocal;
    NiTransform m_kWorld;
    NiPropertyList m_kPropertyList;
    NiPointer<NiCollisionObject> m_spCollisionObject;
    uint16_t m_uFlags = DEFAULT_FLAGS;
};

using NiAVObjectPtr = NiPointer<NiAVObject>;
