#pragma once
// The base of the four light kinds: a dimmer and ambient, diffuse and specular colours (all white
// and full strength by default). The renderer may hang data off a light; destroying the light
// lets the current renderer drop it.

#include "engine/main/math/NiColor.h"
#include "engine/main/scene/NiDynamicEffect.h"

class NiLight : public NiDynamicEffect {
    NI_DECLARE_RTTI

public:
    ~NiLight() override;  // the current renderer forgets the light first

    float GetDimmer() const { return m_fDimmer; }
    void SetDimmer(float dimmer) { m_fDimmer = dimmer; }
    const NiColor& GetAmbientColor() const { return m_kAmb; }
    // The ambient and diffuse setters count the revision up by one on every call, also when the colour
    // does not change: the renderer rebuilds its record of a light only when the revision moved, and the
    // light-colour controller writes through them every update.
    void SetAmbientColor(const NiColor& color);
    const NiColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const NiColor& color);
    const NiColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const NiColor& color) { m_kSpec = color; }
    void* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(void* data) { m_pkRendererData = data; }  // the renderer's own

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;  // dimmer, ambient, diffuse, specular
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // and equal dimmer and colours
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiLight() = default;  // abstract: one of the four kinds is created

    void CopyMembers(NiLight* copy, NiCloneContext& context);  // dimmer and colours, not renderer data

private:
    float m_fDimmer = 1.0f;
    NiColor m_kAmb = NiColor::WHITE;
    NiColor m_kDiff = NiColor::WHITE;
    NiColor m_kSpec = NiColor::WHITE;
    void* m_pkRendererData = nullptr;
};

using NiLightPtr = NiPointer<NiLight>;
