#pragma once
// A scene object that changes how other objects are drawn: a light or a projected texture. Attached
// to nodes (NiNode::AddEffect), it reaches everything below them except the subtrees of its
// unaffected nodes; NiNode::PushLocalEffects gathers what reaches each piece of geometry into a
// NiDynamicEffectState.
//
// Each instance takes a process-wide unique index at construction (interlocked counter; the first
// effect gets 2): effect states keep lights sorted by it. The revision grows whenever the
// effect's world-space data change, so the renderer can tell stale data.
//
// Node lists hold plain pointers. The affected list mirrors the nodes' effect lists and is kept in
// step by both sides; destroying the effect detaches it from every affected node. An effect must
// outlive the effect states that name it: detach it and refresh the states before it goes.

#include "engine/main/scene/NiAVObject.h"
#include "engine/system/NiTLinkedList.h"

#include <atomic>
#include <cstdint>

class NiNode;
class NiShadowGenerator;

using NiNodeList = NiTLinkedList<NiNode*>;

class NiDynamicEffect : public NiAVObject {
    NI_DECLARE_RTTI

public:
    // Effect type codes; every code up to MAX_LIGHT_TYPE counts as a light.
    enum EffectType : uint8_t {
        AMBIENT_LIGHT = 0,
        POINT_LIGHT = 2,
        DIR_LIGHT = 3,
        SPOT_LIGHT = 4,
        // The same lights while a shadow generator is attached (or active): the plain type + 3.
        SHADOW_POINT_LIGHT = 5,
        SHADOW_DIR_LIGHT = 6,
        SHADOW_SPOT_LIGHT = 7,
        MAX_LIGHT_TYPE = 7,
        TEXTURE_EFFECT = 8,
        UNSET_TYPE = 255,
    };
    // Texture types of texture effects: which list of an effect state they join.
    enum TextureType : uint32_t {
        PROJECTED_LIGHT = 0,
        PROJECTED_SHADOW = 1,
        ENVIRONMENT_MAP = 2,
        FOG_MAP = 3,
    };

    // Detaches every affected node, forgets the unaffected ones and leaves the shadow generator
    // without an effect.
    ~NiDynamicEffect() override;

    // The texture type of a texture effect (NiTextureEffect answers with its own); lights never ask.
    virtual uint32_t GetTextureType() const { return PROJECTED_LIGHT; }

    bool IsLight() const { return m_ucEffectType <= MAX_LIGHT_TYPE; }

    // --- affected nodes (kept in step with the nodes' effect lists) ---
    void AttachAffectedNode(NiNode* node);  // at the head, and the node lists the effect
    void DetachAffectedNode(NiNode* node);  // and the node forgets the effect
    void DetachAllAffectedNodes();
    const NiNodeList& GetAffectedNodeList() const { return m_kAffectedNodes; }

    // --- unaffected nodes (subtrees the effect does not reach; the nodes are not told) ---
    void AttachUnaffectedNode(NiNode* node);  // at the head unless already listed
    void DetachUnaffectedNode(NiNode* node);
    void DetachAllUnaffectedNodes();
    bool IsUnaffectedNode(const NiNode* node) const;
    const NiNodeList& GetUnaffectedNodeList() const { return m_kUnaffectedNodes; }

    // --- shadows ---
    NiShadowGenerator* GetShadowGenerator() const { return m_pkShadowGenerator; }
    // Links the generator (not counted) both ways, unlinking whatever either side was linked to,
    // and makes a point, directional or spot light its shadow-casting type (5-7), or for null its
    // plain type (2-4).
    void SetShadowGenerator(NiShadowGenerator* generator);
    // Point, directional and spot lights move between their plain (2-4) and shadow-casting (5-7)
    // types; every other effect type stays as it is.
    void SetShadowCastingType(bool castsShadows);

    // --- fields ---
    bool GetSwitch() const { return m_bOn; }
    void SetSwitch(bool on) { m_bOn = on; }
    uint8_t GetEffectType() const { return m_ucEffectType; }
    void SetEffectType(uint8_t type) { m_ucEffectType = type; }
    int32_t GetIndex() const { return m_iIndex; }
    void SetIndex(int32_t index) { m_iIndex = index; }
    uint32_t GetRevisionID() const { return m_uiRevID; }
    void SetRevisionID(uint32_t revision) { m_uiRevID = revision; }
    void IncRevisionID() { ++m_uiRevID; }
    uint32_t GetPushCount() const { return m_uiPushCount; }
    void SetPushCount(uint32_t count) { m_uiPushCount = count; }

    // --- NiObject operations ---
    // Switch byte (10.1.0.102 and later), then the unaffected node links.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // unaffected links from the tail to the head
    // The NiAVObject part and the numbers of affected and unaffected nodes.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    // Rebuilds the copy's node lists by the context's affected-node relation mode.
    void CloneFixup(NiCloneContext& context) override;

protected:
    NiDynamicEffect();  // abstract: lights and texture effects are created

    // The NiAVObject copy; the switch, the revision and the auxiliary count (the copy keeps its
    // own index and type).
    void CopyMembers(NiDynamicEffect* copy, NiCloneContext& context);

private:
    bool m_bOn = true;
    uint8_t m_ucEffectType = UNSET_TYPE;
    int32_t m_iIndex;
    uint32_t m_uiPushCount = 0;  // auxiliary count: copied with clones, otherwise unused here
    uint32_t m_uiRevID = 1;
    NiNodeList m_kAffectedNodes;
    NiNodeList m_kUnaffectedNodes;
    NiShadowGenerator* m_pkShadowGenerator = nullptr;  // not counted; clears this link when it goes

    static std::atomic<int32_t> ms_iNextIndex;
};

using NiDynamicEffectPtr = NiPointer<NiDynamicEffect>;
