#pragma once
// Smooth (Gouraud) or flat shading: a flag word whose bit 0 selects smooth. Default smooth.
// The other bits of the word mean nothing and are not compared.

#include "engine/main/scene/NiProperty.h"

#include <cstdint>

class NiShadeProperty : public NiProperty {
    NI_DECLARE_STREAMABLE(NiShadeProperty)
    NI_DECLARE_PROPERTY_TYPE(NiShadeProperty, TYPE_SHADE)

public:
    static constexpr uint16_t SWITCH_MASK = 0x0001;
    static constexpr uint16_t DEFAULT_FLAGS = 1;

    NiShadeProperty() = default;

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    bool GetSmooth() const { return GetField(m_usFlags, SWITCH_MASK, 0) != 0; }
    void SetSmooth(bool on) { SetField(m_usFlags, SWITCH_MASK, 0, on); }

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // flags u16
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // bit 0
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usFlags = DEFAULT_FLAGS;
};

using NiShadePropertyPtr = NiPointer<NiShadeProperty>;
