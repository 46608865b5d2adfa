#pragma once
// The material that always draws with one named shader from the shader registry. It may hold the
// shader (a material made from a shader holds it from the start; the renderer keeps its default
// shader in one this way, with the keep flag set so that UnloadShaders leaves it).
//
// Choosing the shader for an implementation (the geometry's per-material value;
// NiShaderRegistry::DEFAULT_IMPLEMENTATION asks for the best one): the held shader when its
// implementation is the one asked for, or when the best is asked for and the registry calls the
// held one its default; otherwise the registry retrieves one by name. A retrieved shader is not
// kept.
//
// The two Create functions return a live material of the name whatever its class (names are the
// keys of the material map), else a new single-shader material, without a reference for the caller.
// The material library's start-up installs them as the core's single-shader material factory.

#include "engine/main/render/NiMaterial.h"
#include "engine/main/render/NiShader.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiSingleShaderMaterial : public NiMaterial {
    NI_DECLARE_RTTI

public:
    // The material of that shader name: material name = shader name. `loadNow` has the registry
    // load the shader at once (the material does not keep it).
    static NiMaterial* Create(const char* shaderName, bool loadNow);
    // The material named after the shader, holding it (initialised now if it was not); null for a
    // null shader. `keepShader` keeps it through UnloadShaders.
    static NiMaterial* CreateFromShader(NiShader* shader, bool keepShader);

    ~NiSingleShaderMaterial() override;  // releases the shader and the shader name

    const NiSharedString& GetShaderName() const { return m_kShaderName; }
    NiShader* GetShader() const { return m_spShader; }
    void SetShader(NiShader* shader) { m_spShader = shader; }  // held (counted); null clears it
    bool GetKeepShader() const { return m_bKeepShader; }
    void SetKeepShader(bool keep) { m_bKeepShader = keep; }

    // --- NiMaterial operations ---
    // True exactly for a shader of the material's shader name.
    bool IsShaderCurrent(NiShader* shader, NiGeometry* geometry, NiSkinInstance* skin,
                         NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                         uint32_t implementation) override;
    // The chosen shader; a retrieved one only once it is initialised (null when that fails).
    NiShaderPtr GetCurrentShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                 NiDynamicEffectState* effectState, uint32_t implementation) override;
    // The chosen shader's vertex inputs; without a shader the list is empty (entry 0 ends it): false.
    bool ListVertexInputs(NiGeometry* geometry, uint32_t implementation, NiVertexInputEntry* entries) override;
    void UnloadShaders() override;  // drops the held shader unless the keep flag is set

protected:
    NiSingleShaderMaterial(const NiSharedString& materialName, const NiSharedString& shaderName, bool loadNow);
    NiSingleShaderMaterial(const NiSharedString& materialName, NiShader* shader, bool keepShader);

private:
    NiShaderPtr ChooseShader(uint32_t implementation);  // null when there is none

    NiSharedString m_kShaderName;
    NiShaderPtr m_spShader;
    bool m_bKeepShader = false;
};

using NiSingleShaderMaterialPtr = NiPointer<NiSingleShaderMaterial>;
