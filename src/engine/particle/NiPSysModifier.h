#pragma once
// The base of every particle behaviour: a named unit with an Order that its particle system calls
// once per update while it is active. The system owns its modifiers (sorted by Order, unsigned) and
// tells each its system when it adds it; the modifier points back without a reference.

#include "engine/main/object/NiObject.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiParticleSystem;
class NiPSysData;

class NiPSysModifier : public NiObject {
    NI_DECLARE_RTTI

public:
    ~NiPSysModifier() override;

    // --- the virtual operations added after NiObject's, in this order ---
    virtual void Update(float time, NiPSysData* data) = 0;
    // A particle was just created at `index` (called whether the modifier is active or not).
    virtual void Initialize(NiPSysData* data, uint16_t index);
    virtual void OnSystemReset();  // the system dropped all its particles
    virtual void SetActive(bool active);
    virtual void SetSystem(NiParticleSystem* system);

    const NiSharedString& GetName() const { return m_kName; }
    void SetName(const NiSharedString& name) { m_kName = name; }
    // Set before the modifier is added: the system sorts on insertion only.
    uint32_t GetOrder() const { return m_uiOrder; }
    void SetOrder(uint32_t order) { m_uiOrder = order; }
    NiParticleSystem* GetSystem() const { return m_pkSystem; }
    bool GetActive() const { return m_bActive; }

    // --- NiObject operations ---
    // Name, Order, the system's link (checked, not kept: the system sets itself), active flag.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // and the name
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // name, Order, active flag
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // "Name", "Order", "Active"
    void CloneFixup(NiCloneContext& context) override;  // the system's copy, when it was copied too

protected:
    NiPSysModifier() = default;

    // Registers (this, copy) and copies the name, Order and active flag; the system is not copied.
    void CopyMembers(NiPSysModifier* copy, NiCloneContext& context);

    NiSharedString m_kName;
    uint32_t m_uiOrder = 0;
    NiParticleSystem* m_pkSystem = nullptr;  // not a reference
    bool m_bActive = true;
};

using NiPSysModifierPtr = NiPointer<NiPSysModifier>;
