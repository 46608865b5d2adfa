#pragma once
// Material colours, shininess and opacity of lit geometry.
//
// Every material gets a process-wide serial number at construction (the first material gets 2).
// Code that changes a colour at run time goes through the colour setters, which count the revision
// up so that a renderer knows to refresh its data. The renderer data pointer belongs to the current
// renderer: it creates the data and frees it in PurgeMaterial, which the destructor triggers.

#include "engine/main/math/NiColor.h"
#include "engine/main/scene/NiProperty.h"

#include <cstdint>

class NiMaterialProperty : public NiProperty {
    NI_DECLARE_STREAMABLE(NiMaterialProperty)
    NI_DECLARE_PROPERTY_TYPE(NiMaterialProperty, TYPE_MATERIAL)

public:
    NiMaterialProperty();
    ~NiMaterialProperty() override;  // lets the current renderer drop its data first

    int32_t GetIndex() const { return m_iSerial; }  // the serial number
    uint32_t GetRevisionID() const { return m_uiRevision; }
    void IncRevisionID() { ++m_uiRevision; }

    const NiColor& GetAmbientColor() const { return m_amb; }
    void SetAmbientColor(const NiColor& color);  // each colour setter counts the revision up
    const NiColor& GetDiffuseColor() const { return m_diff; }
    void SetDiffuseColor(const NiColor& color);
    const NiColor& GetSpecularColor() const { return m_spec; }
    void SetSpecularColor(const NiColor& color);
    const NiColor& GetEmittance() const { return m_emit; }
    void SetEmittance(const NiColor& color);
    float GetShineness() const { return m_fShine; }
    void SetShineness(float shine) { m_fShine = shine; }
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float alpha) { m_fAlpha = alpha; }

    void* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(void* data) { m_pkRendererData = data; }

    // Colours, shininess and opacity; the copy keeps its own serial number, revision 1, no renderer data.
    NiObject* CreateClone(NiCloneContext& context) override;
    // Ambient, diffuse, specular, emissive (three float32 each), shininess, opacity.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // colours and floats; not serial or revision
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    int32_t m_iSerial;
    NiColor m_amb{0.5f, 0.5f, 0.5f};
    NiColor m_diff{0.5f, 0.5f, 0.5f};
    NiColor m_spec;
    NiColor m_emit;
    float m_fShine = 4.0f;
    float m_fAlpha = 1.0f;
    uint32_t m_uiRevision = 1;
    void* m_pkRendererData = nullptr;  // owned by the current renderer
};

using NiMaterialPropertyPtr = NiPointer<NiMaterialProperty>;
