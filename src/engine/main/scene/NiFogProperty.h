#pragma once
// Fog: a flag word (bit 0 on, bits 1-2 the fog function), the fog depth and colour.
// Default: off, Z_LINEAR, depth 1, black.

#include "engine/main/math/NiColor.h"
#include "engine/main/scene/NiProperty.h"

#include <cstdint>

class NiFogProperty : public NiProperty {
    NI_DECLARE_STREAMABLE(NiFogProperty)
    NI_DECLARE_PROPERTY_TYPE(NiFogProperty, TYPE_FOG)

public:
    enum FogFunction : uint16_t {
        FOG_Z_LINEAR,
        FOG_RANGE_SQ,
        FOG_VERTEX_ALPHA,
        FOG_MAX_MODES,  // 3 has no name
    };

    static constexpr uint16_t FOG_MASK = 0x0001;
    static constexpr uint16_t FOG_FUNC_MASK = 0x0006;
    static constexpr unsigned int FOG_FUNC_POS = 1;
    // The colour every new fog property starts with; the renderer primes its fog-colour mirror with it.
    static constexpr NiColor DEFAULT_FOG_COLOR{0.0f, 0.0f, 0.0f};

    NiFogProperty() = default;

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    bool GetFog() const { return GetField(m_usFlags, FOG_MASK, 0) != 0; }
    void SetFog(bool on) { SetField(m_usFlags, FOG_MASK, 0, on); }
    FogFunction GetFogFunction() const { return FogFunction(GetField(m_usFlags, FOG_FUNC_MASK, FOG_FUNC_POS)); }
    void SetFogFunction(FogFunction function) { SetField(m_usFlags, FOG_FUNC_MASK, FOG_FUNC_POS, function); }
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float depth) { m_fDepth = depth; }
    const NiColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const NiColor& color) { m_kColor = color; }

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // flags u16, depth f32, colour 3 x f32
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // bits 0-2, depth and colour
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usFlags = 0;
    float m_fDepth = 1.0f;
    NiColor m_kColor = DEFAULT_FOG_COLOR;
};

using NiFogPropertyPtr = NiPointer<NiFogProperty>;
