#pragma once
// Whether per-vertex colours replace material colours, and which lighting terms apply. One 16-bit
// flag word: bit 3 lighting mode, bits 4-5 vertex-colour source. Default 0x0008: emissive, ambient
// and diffuse lighting, vertex colours ignored.

#include "engine/main/scene/NiProperty.h"

#include <cstdint>

class NiVertexColorProperty : public NiProperty {
    NI_DECLARE_STREAMABLE(NiVertexColorProperty)
    NI_DECLARE_PROPERTY_TYPE(NiVertexColorProperty, TYPE_VERTEX_COLOR)

public:
    enum SourceVertexMode : uint16_t {
        SOURCE_IGNORE,
        SOURCE_EMISSIVE,
        SOURCE_AMB_DIFF,
        SOURCE_NUM_MODES,  // 3 has no name
    };
    enum LightingMode : uint16_t {
        LIGHTING_E,      // emissive only
        LIGHTING_E_A_D,  // emissive, ambient and diffuse
        LIGHTING_NUM_MODES,
    };

    static constexpr uint16_t LIGHTING_MASK = 0x0008;
    static constexpr unsigned int LIGHTING_POS = 3;
    static constexpr uint16_t SOURCE_MASK = 0x0030;
    static constexpr unsigned int SOURCE_POS = 4;
    static constexpr uint16_t DEFAULT_FLAGS = 0x0008;

    NiVertexColorProperty() = default;

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    SourceVertexMode GetSourceMode() const
    {
        return SourceVertexMode(GetField(m_usFlags, SOURCE_MASK, SOURCE_POS));
    }
    void SetSourceMode(SourceVertexMode mode) { SetField(m_usFlags, SOURCE_MASK, SOURCE_POS, mode); }
    LightingMode GetLightingMode() const { return LightingMode(GetField(m_usFlags, LIGHTING_MASK, LIGHTING_POS)); }
    void SetLightingMode(LightingMode mode) { SetField(m_usFlags, LIGHTING_MASK, LIGHTING_POS, mode); }

    NiObject* CreateClone(NiCloneContext& context) override;
    // Flags u16; files of 20.1.0.1 and older follow with the source and the lighting mode (u32 each).
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // flags only
    bool IsEqualTo(const NiObject* other) const override;  // bits 3-5
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usFlags = DEFAULT_FLAGS;
};

using NiVertexColorPropertyPtr = NiPointer<NiVertexColorProperty>;
