#pragma once
// Animates the colours of a light from a point interpolator (r, g, b in x, y, z), clamped to [0, 1].
// In ambient mode (flag bit 0 set) the value becomes the ambient colour and diffuse and specular go
// black; otherwise ambient goes black and the value becomes diffuse and specular. Each of the three
// writes raises the light's revision once, so the renderer rebuilds the light.
//
// Files before 10.1.0.104 link a NiPosData block instead of an interpolator; the link step wraps it
// in a NiPoint3Interpolator (collapsed at once).

#include "engine/animation/controllers/NiPoint3InterpController.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiLightColorController : public NiPoint3InterpController {
    NI_DECLARE_STREAMABLE(NiLightColorController)

public:
    static constexpr uint16_t AMBIENT_MASK = 0x0001;  // set: ambient; clear: diffuse

    NiLightColorController() = default;

    uint16_t GetColorFlags() const { return m_usColorFlags; }
    void SetColorFlags(uint16_t flags) { m_usColorFlags = flags; }
    bool IsAmbient() const { return (m_usColorFlags & AMBIENT_MASK) != 0; }
    void SetAmbient(bool ambient);

    // --- NiTimeController operations ---
    void Update(float time) override;

    // --- NiInterpController / NiPoint3InterpController operations ---
    const char* GetControllerKey() const override;                 // "Ambient" or "Diffuse"
    bool AcceptsInterpTarget(NiObjectNET* target) const override;  // a NiLight
    void ReadTargetValue(NiPoint3& value) const override;           // the ambient or diffuse colour

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The NiSingleInterpController block and the flags (uint16); files before 10.1.0.104 follow
    // with the data link. Saving writes the block and the flags.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // and the same mode (bit 0 only)
    // The NiPoint3InterpController lines and the header "NiLightColorController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usColorFlags = 0;
    mutable NiSharedString m_kControllerKey;  // the key text of the current mode
};

using NiLightColorControllerPtr = NiPointer<NiLightColorController>;
