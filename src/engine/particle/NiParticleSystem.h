#pragma once
// A particle system: a NiParticles geometry whose data are a NiPSysData, updated once per frame by
// its NiPSysUpdateCtlr through an ordered list of modifiers (emitters, age and death, forces...).
//
// Frame: the scene-graph update runs the system's controllers (modifier and emitter controllers
// first, the update controller last), and the update controller calls RunUpdate with its scaled
// time. UpdateNow then commits the particles added since the last update, resets the pool when
// asked or when time ran backwards, and runs every active modifier in ascending Order.
//
// World space (the default): the world transform keeps only its scale, so particles are born and
// stay in world coordinates (divided by the world scale) and do not follow the node when it moves.
// The transform the scene graph computed is kept as the unmodified world transform.

#include "engine/main/geometry/NiParticles.h"
#include "engine/main/math/NiTransform.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysModifier.h"

#include <cstdint>
#include <vector>

class NiParticleSystem : public NiParticles {
    NI_DECLARE_STREAMABLE(NiParticleSystem)

public:
    static constexpr float NEVER_UPDATED = -3.402823466e+38f;

    NiParticleSystem();  // no data, world space (what a load fills)
    explicit NiParticleSystem(NiPSysData* data, bool worldSpace = true);
    ~NiParticleSystem() override;  // releases the modifiers and the data

    NiPSysData* GetPSysData() const;  // the data when they are particle-system data, else null

    // --- the operations added here, in this order ---
    virtual void RunUpdate(float time);  // the update controller's entry: updates at once
    virtual void UpdateNow(float time);  // one complete update on the calling thread

    // --- modifiers ---
    // Inserts before the first modifier of greater Order (unsigned), so equal Orders keep the order
    // they were added in; takes a reference and tells the modifier its system. Null: nothing.
    void AddModifier(NiPSysModifier* modifier);
    void RemoveModifier(NiPSysModifier* modifier);  // forgets its system; nothing when not held
    uint32_t GetModifierCount() const { return static_cast<uint32_t>(m_kModifiers.size()); }
    NiPSysModifier* GetModifierAt(uint32_t index) const;  // in Order; null when out of range
    NiPSysModifier* FindModifierByName(const NiSharedString& name) const;  // the first of that name

    // Drops every particle; every modifier (active or not) hears OnSystemReset.
    void ResetParticles();
    // Every modifier, in list order, active or not, initialises the new particle at `index`.
    void InitNewParticle(uint16_t index);

    // The previous update's time during the modifier pass; NEVER_UPDATED before the first.
    float GetLastUpdateTime() const { return m_fLastTime; }
    bool GetWorldSpace() const { return m_bWorldSpace; }
    void SetWorldSpace(bool worldSpace) { m_bWorldSpace = worldSpace; }
    bool GetResetSystem() const { return m_bResetSystem; }
    void SetResetSystem(bool reset) { m_bResetSystem = reset; }  // consumed by the next UpdateNow
    bool GetDynamicBounds() const { return m_bDynamicBounds; }
    void SetDynamicBounds(bool dynamic) { m_bDynamicBounds = dynamic; }
    // The world transform the scene graph computed, before world space replaced it.
    const NiTransform& GetUnmodifiedWorldTransform() const { return m_kUnmodifiedWorld; }

    // --- NiAVObject and NiGeometry operations ---
    // Always: selective update, transforms and controllers, never rigid.
    void SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveTransforms, bool& rigid) override;
    // World data first (emitters place particles relative to it), then the base pass.
    void UpdateSubtree(float time, bool runControllers) override;
    void UpdateSubtreeSelected(float time) override;
    void UpdateSubtreeRigid(float time) override;
    void UpdateWorldData() override;   // saves the transform; world space keeps only the scale
    void UpdateWorldBound() override;  // world space: the data's bound in world coordinates
    void SetGeometryData(NiGeometryData* data) override;

    // --- NiObject operations ---
    // The copy gets its own copy of the data and of every modifier.
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // world space, modifier links
    // Adds the linked modifiers in file order; a null link is skipped, a link to anything but a
    // modifier fails the load as malformed.
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    // The flags, and for every modifier a same-named equal one in the other system.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // "World Space", the modifiers
    void CloneFixup(NiCloneContext& context) override;  // then the modifiers and the data

protected:
    // What CreateClone does to its new object: the geometry part, the flags, its own copy of the
    // data and of every modifier.
    void CopySystemInto(NiParticleSystem* copy, NiCloneContext& context);

private:
    std::vector<NiPSysModifierPtr> m_kModifiers;  // ascending Order
    NiTransform m_kUnmodifiedWorld;
    float m_fLastTime = NEVER_UPDATED;
    bool m_bWorldSpace = true;
    bool m_bResetSystem = false;
    bool m_bDynamicBounds = false;
};

using NiParticleSystemPtr = NiPointer<NiParticleSystem>;
