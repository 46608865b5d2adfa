#pragma once
// Wireframe drawing: a flag word whose bit 0 switches it on. Default off.
// The other bits of the word mean nothing and are not compared.

#include "engine/main/scene/NiProperty.h"

#include <cstdint>

class NiWireframeProperty : public NiProperty {
    NI_DECLARE_STREAMABLE(NiWireframeProperty)
    NI_DECLARE_PROPERTY_TYPE(NiWireframeProperty, TYPE_WIREFRAME)

public:
    static constexpr uint16_t SWITCH_MASK = 0x0001;
    static constexpr uint16_t DEFAULT_FLAGS = 0;

    NiWireframeProperty() = default;

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    bool GetWireframe() const { return GetField(m_usFlags, SWITCH_MASK, 0) != 0; }
    void SetWireframe(bool on) { SetField(m_usFlags, SWITCH_MASK, 0, on); }

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // flags u16
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // bit 0
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usFlags = DEFAULT_FLAGS;
};

using NiWireframePropertyPtr = NiPointer<NiWireframeProperty>;
