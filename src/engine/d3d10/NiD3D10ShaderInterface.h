#pragma once
// The Direct3D 10 branch of the engine's shader: a shader that lives in the current Direct3D 10
// renderer's shader list from construction to destruction (none when the current renderer is
// another), with its vertex description and the attribute that makes it the preferred
// implementation of its name. The derived shaders drop and rebuild their device objects through
// DestroyRendererData and RecreateRendererData.

#include "engine/d3d10/NiD3D10VertexDescription.h"
#include "engine/main/render/NiShader.h"

class NiD3D10GeometryData;

class NiD3D10ShaderInterface : public NiShader {
    NI_DECLARE_RTTI

public:
    ~NiD3D10ShaderInterface() override;  // leaves the renderer's list, releases the description

    // --- the operations added here, in their fixed order ---
    virtual NiD3D10VertexDescription* GetVertexDescription() const { return m_spVertexDescription; }
    virtual void SetVertexDescription(NiD3D10VertexDescription* description) { m_spVertexDescription = description; }
    virtual void DestroyRendererData() {}
    virtual void RecreateRendererData() {}
    // Pack a particle system or lines into the renderer's geometry data for the current pass, as
    // PackGeometry (below) does for triangles; the geometry data is the answer.
    virtual NiD3D10GeometryData* PackParticles(NiGeometry* geometry, SkinPartition* partition,
                                               NiD3D10GeometryData* data, NiPropertyState* propertyState) = 0;
    virtual NiD3D10GeometryData* PackLines(NiGeometry* geometry, SkinPartition* partition,
                                           NiD3D10GeometryData* data, NiPropertyState* propertyState) = 0;
    virtual bool IsPreferredImplementation() const { return m_bPreferredImplementation; }
    virtual void SetPreferredImplementation(bool preferred) { m_bPreferredImplementation = preferred; }

    // The triangle form of PackGeometry over the renderer's own geometry data. The engine's form
    // carries the Direct3D 9 kind of render data, which this renderer never draws.
    using NiShader::PackGeometry;
    virtual NiD3D10GeometryData* PackGeometry(NiGeometry* geometry, SkinPartition* partition,
                                              NiD3D10GeometryData* data, NiPropertyState* propertyState) = 0;

protected:
    NiD3D10ShaderInterface();  // joins the current Direct3D 10 renderer's list

private:
    NiD3D10VertexDescriptionPtr m_spVertexDescription;
    bool m_bPreferredImplementation = false;
};

using NiD3D10ShaderInterfacePtr = NiPointer<NiD3D10ShaderInterface>;

// The shader as a Direct3D 10 shader; null for null or any other kind.
NiD3D10ShaderInterface* AsD3D10Shader(NiShader* shader);
