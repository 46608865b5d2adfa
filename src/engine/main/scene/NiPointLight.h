/*
 * Declares a light that adds three attenuation factors to NiLight, and overrides the world update
 * and the object operations so that they take part.
 */
#pragma once
// A light at a position (effect type 2) with constant, linear and quadratic attenuation.

#include "engine/main/scene/NiLight.h"

class NiPointLight : public NiLight {
    NI_DECLARE_STREAMABLE(NiPointLight)

public:
    NiPointLight();

    float GetConstantAttenuation() const { return m_fAtten0; }
    // The setters store the value as given: no range check, and no revision change until the next
    // UpdateWorldData.
    void SetConstantAttenuation(float value) { m_fAtten0 = value; }
    float GetLinearAttenuation() const { return m_fAtten1; }
    void SetLinearAttenuation(float value) { m_fAtten1 = value; }
    float GetQuadraticAttenuation() const { return m_fAtten2; }
    void SetQuadraticAttenuation(float value) { m_fAtten2 = value; }

    void UpdateWorldData() override;  // the world transform; revision + 1

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // the three attenuations
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiPointLight* copy, NiCloneContext& context);

private:
    // By default only the linear factor counts: in the usual form constant + linear * d +
    // quadratic * d * d, a distance of 4 gives 4.
    float m_fAtten0 = 0.0f;
    float m_fAtten1 = 1.0f;
    float m_fAtten2 = 0.0f;
};

using NiPointLightPtr = NiPointer<NiPointLight>;
