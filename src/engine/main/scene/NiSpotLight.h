#pragma once
// A point light limited to a cone along its model +X axis (effect type 4). Angles are in degrees;
// their cosines are cached when the angles are set or loaded.

#include "engine/main/scene/NiPointLight.h"
#include "engine/main/math/NiPoint3.h"

class NiSpotLight : public NiPointLight {
    NI_DECLARE_STREAMABLE(NiSpotLight)

public:
    NiSpotLight();

    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }
    float GetSpotAngle() const { return m_fOuterSpotAngle; }  // the outer angle
    void SetSpotAngle(float degrees);
    float GetInnerSpotAngle() const { return m_fInnerSpotAngle; }
    void SetInnerSpotAngle(float degrees);
    float GetSpotExponent() const { return m_fSpotExponent; }
    void SetSpotExponent(float exponent) { m_fSpotExponent = exponent; }
    float GetSpotAngleCos() const { return m_fOuterSpotAngleCos; }
    float GetInnerSpotAngleCos() const { return m_fInnerSpotAngleCos; }

    // The point-light update (revision + 1), then the direction; revision + 1 again.
    void UpdateWorldData() override;

    NiObject* CreateClone(NiCloneContext& context) override;
    // Outer angle, inner angle (20.2.0.5 and later), exponent; then the cosines, revision + 2.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // always with the inner angle
    bool IsEqualTo(const NiObject* other) const override;  // the cosines are not compared
    void CollectDebugStrings(NiDebugStringList& strings) const override;

    // cos(degrees x pi / 180) with pi as the single-precision 3.1415927.
    static float DegreesCos(float degrees);

protected:
    void CopyMembers(NiSpotLight* copy, NiCloneContext& context);

private:
    NiPoint3 m_kWorldDir = NiPoint3::UNIT_X;
    float m_fOuterSpotAngle = 0.0f;
    float m_fInnerSpotAngle = 0.0f;
    float m_fSpotExponent = 1.0f;
    float m_fOuterSpotAngleCos = 1.0f;
    float m_fInnerSpotAngleCos = 1.0f;
};

using NiSpotLightPtr = NiPointer<NiSpotLight>;
