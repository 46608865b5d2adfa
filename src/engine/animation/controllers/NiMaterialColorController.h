#pragma once
// Animates one colour of a material property (ambient, diffuse, specular or self-illumination) from
// a point interpolator (r, g, b in x, y, z). Each component is clamped to [0, 1] before it is written;
// every write raises the material's change counter once.
//
// Files before 10.1.0.104 link a NiPosData block instead of an interpolator; the link step wraps it
// in a NiPoint3Interpolator (collapsed at once).

#include "engine/animation/controllers/NiPoint3InterpController.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiMaterialProperty;

class NiMaterialColorController : public NiPoint3InterpController {
    NI_DECLARE_STREAMABLE(NiMaterialColorController)

public:
    // The colour selected by bits 0-2 of the colour flags; 4 to 7 select none.
    enum Field : uint16_t { AMB = 0, DIFF = 1, SPEC = 2, SELF_ILLUM = 3 };
    static constexpr uint16_t FIELD_MASK = 0x0007;

    NiMaterialColorController() = default;

    uint16_t GetColorFlags() const { return m_usColorFlags; }
    void SetColorFlags(uint16_t flags) { m_usColorFlags = flags; }
    uint16_t GetField() const { return m_usColorFlags & FIELD_MASK; }
    void SetField(uint16_t field);  // bits 0-2; the other bits are kept

    // --- NiTimeController operations ---
    // A value from the interpolator, clamped, replaces the selected colour (nothing without one).
    void Update(float time) override;

    // --- NiInterpController / NiPoint3InterpController operations ---
    // "AMB", "DIFF", "SPEC" or "SELF_ILLUM"; null when no colour is selected.
    const char* GetControllerKey() const override;
    bool AcceptsInterpTarget(NiObjectNET* target) const override;  // a NiMaterialProperty
    void ReadTargetValue(NiPoint3& value) const override;           // the selected colour, else 0

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The NiSingleInterpController block and the flags (uint16); files before 10.1.0.104 follow
    // with the data link. Saving writes the block and the flags.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // and the same selection (bits 0-2)
    // The NiPoint3InterpController lines and the header "NiMaterialColorController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usColorFlags = 0;
    mutable NiSharedString m_kControllerKey;  // the key text of the current selection
};

using NiMaterialColorControllerPtr = NiPointer<NiMaterialColorController>;
