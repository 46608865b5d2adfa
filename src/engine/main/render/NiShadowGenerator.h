#pragma once
// Casts the shadows of one dynamic effect (a light): which geometry receives them, whether the
// generator is active, and the shadow maps its shadow technique keeps for it.
//
// The technique supplies three callbacks: how many maps the generator has, the map at an index,
// and an optional clean-up after the maps went back to the shadow manager. Without them the
// generator has no maps.
//
// Activation goes through the shadow manager (NiShadowManager), which may refuse it; while a
// generator is active its light's effect type is the shadow-casting variant (2-4 become 5-7).
//
// Links: the effect and the generator point at each other without counts, always both ways or not
// at all (NiDynamicEffect::SetShadowGenerator); whichever goes first clears the other's link.
// The excluded-receiver list holds plain node pointers: a node must outlive its place in it.
// This program never creates a shadow manager, so no generator becomes active in it.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>

class NiDynamicEffect;
class NiGeometry;
class NiNode;
class NiShadowMap;

using NiGeometryList = NiTLinkedList<NiGeometry*>;

class NiShadowGenerator : public NiRefObject {
public:
    // Bits of the flag word.
    static constexpr uint16_t MAPS_MARKED = 0x0001;          // the maps were marked for rendering
    static constexpr uint16_t MAPS_RELEASED = 0x0002;        // the maps went back to the manager
    static constexpr uint16_t SKIP_MARK_ON_RELEASE = 0x0004; // releasing does not mark the maps first
    static constexpr uint16_t ACTIVE = 0x0008;

    using MapCountCallback = unsigned int (*)(NiShadowGenerator* generator);
    using MapAtCallback = NiShadowMap* (*)(NiShadowGenerator* generator, unsigned int index);
    using CleanUpCallback = void (*)(NiShadowGenerator* generator);

    explicit NiShadowGenerator(NiDynamicEffect* effect = nullptr);  // SetAssignedDynamicEffect(effect)
    // Leaves the manager's active list and unlinks the effect (which drops back to its plain type).
    ~NiShadowGenerator() override;

    // --- the effect ---
    NiDynamicEffect* GetAssignedDynamicEffect() const { return m_pkEffect; }
    // Links the effect both ways (its SetShadowGenerator(this)); null unlinks the present one.
    void SetAssignedDynamicEffect(NiDynamicEffect* effect);

    // --- flags ---
    uint16_t GetFlags() const { return m_uFlags; }
    bool IsActive() const { return (m_uFlags & ACTIVE) != 0; }
    void SetSkipMarkOnRelease(bool skip) { SetBit(SKIP_MARK_ON_RELEASE, skip); }

    // --- the technique's maps ---
    void SetTechniqueCallbacks(MapCountCallback count, MapAtCallback mapAt, CleanUpCallback cleanUp);
    unsigned int GetShadowMapCount();                 // 0 without the callback
    NiShadowMap* GetShadowMap(unsigned int index);    // null without the callback

    // --- the technique: its slot in the shadow manager (0 until set) ---
    unsigned int GetTechniqueSlot() const { return m_uiTechniqueSlot; }
    void SetTechniqueSlot(unsigned int slot) { m_uiTechniqueSlot = slot; }
    // --- receivers ---
    void AttachExcludedReceiver(NiNode* node);  // at the head unless listed; nothing for null
    void DetachExcludedReceiver(NiNode* node);
    const NiTLinkedList<NiNode*>& GetExcludedReceiverList() const { return m_kExcludedReceivers; }
    // True when `geometry` is a descendant of `node` (depth first over the children); false for a
    // null node.
    static bool IsGeometryUnder(const NiNode* node, const NiGeometry* geometry);
    bool IsExcludedReceiver(const NiGeometry* geometry) const;  // under one of the excluded nodes
    // Empties `receivers`, then lists every triangle-based geometry below the effect's affected
    // nodes (depth first, in list order), minus what lies below the effect's unaffected nodes or
    // the excluded nodes. Nothing without an effect.
    void GetReceiverGeometry(NiGeometryList& receivers) const;
    // Marks the material of every receiver for an update.
    void UpdateReceivers();

    // --- maps ---
    // Sets MAPS_MARKED and marks the render click of every map (all six faces of a cube map).
    void MarkMapsForRendering();
    // Sets MAPS_RELEASED; marks the maps first unless SKIP_MARK_ON_RELEASE; clears every map's
    // click state and hands the map back to the manager's free maps (cube maps to its free cube
    // maps); then the technique's clean-up and UpdateReceivers.
    void ReleaseShadowMaps();

    // Asks the manager to take the generator on (or off) its active list. False without an effect,
    // and when the change was not made: activating an effect that is off, no manager, or a manager
    // whose active list is full. Deactivating releases the maps unless `keepMaps`; `updateReceivers`
    // marks the receivers' materials. Whatever the answer, the effect's type then follows the
    // active flag.
    bool SetActive(bool active, bool updateReceivers = false, bool keepMaps = false);

private:
    friend class NiDynamicEffect;  // keeps m_pkEffect in step with its own link

    void SetBit(uint16_t mask, bool on) { m_uFlags = on ? (m_uFlags | mask) : (m_uFlags & ~mask); }
    static void CollectTriangleGeometry(const NiNode* node, NiGeometryList& receivers);

    NiDynamicEffect* m_pkEffect = nullptr;  // not counted
    NiTLinkedList<NiNode*> m_kExcludedReceivers;
    MapCountCallback m_pfnMapCount = nullptr;
    MapAtCallback m_pfnMapAt = nullptr;
    CleanUpCallback m_pfnCleanUp = nullptr;
    unsigned int m_uiTechniqueSlot = 0;
    uint16_t m_uFlags = 0;
};

using NiShadowGeneratorPtr = NiPointer<NiShadowGenerator>;
