#pragma once
// One technique of an effect file: its implementation number within the shader name it declares,
// what it requires, the file parameters it uses, and which of its passes have vertex and pixel
// shaders. Validated against the renderer's device on the first request, it makes and keeps one
// NiD3DXEffectShader.
//
// Validation tries hardware vertex processing first: a technique that allows the software
// fallback validates in software only when hardware fails and the device can switch. Whatever it
// switched is switched back; the mode that validated is handed to the shader.

#include "engine/main/object/NiRefObject.h"
#include "engine/main/render/NiShaderDescription.h"
#include "engine/shaderlib/NiD3DXEffectRecords.h"

#include <d3dx9effect.h>

#include <cstdint>
#include <vector>

class NiD3DXEffectFile;
class NiD3DXEffectParamBinding;
class NiD3DXEffectShader;
class NiDX9Renderer;

class NiD3DXEffectTechnique : public NiRefObject {
public:
    NiD3DXEffectTechnique();
    ~NiD3DXEffectTechnique() override;  // releases the shader

    void InitFromDescription(const NiD3DXEffectTechniqueRecord& description);

    // The technique's shader, made after validation on the renderer's device; null when the
    // technique has no handle, its effect is not on a device or it does not validate.
    NiD3DXEffectShader* GetShader(NiDX9Renderer* renderer);
    bool ReleaseShader();  // true when a shader was held
    NiD3DXEffectShader* GetExistingShader() const { return m_spShader; }
    // Handle 0; the shader lets its effect resources go.
    void ResetHandle();
    // Re-reads the handle by name; on a change also the pass count and each pass's shaders.
    void LinkEffect(ID3DXEffect* effect);

    void AddParameter(NiD3DXEffectParamBinding* parameter);
    NiD3DXEffectParamBinding* GetFirstParameter();  // null when none
    NiD3DXEffectParamBinding* GetNextParameter();   // null past the end
    uint32_t GetParameterCount() const { return static_cast<uint32_t>(m_kParameters.size()); }

    bool HasVertexShader(uint32_t pass) const;
    bool AllPassesHaveVertexShaders() const;  // true for zero passes
    bool AnyPassHasVertexShader() const;
    bool AllPassesHavePixelShaders() const;
    bool AnyPassHasPixelShader() const;

    const char* GetName() const { return m_pcName; }
    uint32_t GetImplementation() const { return m_uiImplementation; }
    D3DXHANDLE GetHandle() const { return m_hHandle; }
    NiD3DXEffectFile* GetFile() const { return m_pkFile; }
    void SetFile(NiD3DXEffectFile* file) { m_pkFile = file; }
    NiShaderDescription* GetRequirements() const { return m_spRequirements; }
    const char* GetShaderName() const { return m_spRequirements ? m_spRequirements->GetName() : nullptr; }
    bool UsesTime() const { return m_bUsesTime; }
    bool UsesNiRenderState() const { return m_bUsesNiRenderState; }
    bool UsesNiLightState() const { return m_bUsesNiLightState; }
    bool IsSoftwareVPRequired() const { return m_bSoftwareVPRequired; }
    bool IsSoftwareVPFallback() const { return m_bSoftwareVPFallback; }

private:
    // Registers per bone and world-space bones, from the first bone-matrix parameter this
    // technique uses (4 and skin space without one).
    void FindBoneLayout(ID3DXEffect* effect, uint32_t& registers, bool& worldSpace);

    char* m_pcName = nullptr;
    uint32_t m_uiImplementation = 0;
    D3DXHANDLE m_hHandle = nullptr;
    NiD3DXEffectFile* m_pkFile = nullptr;
    NiPointer<NiD3DXEffectShader> m_spShader;
    std::vector<NiD3DXEffectParamBinding*> m_kParameters;  // the file's, not owned
    size_t m_uiParameterCursor = 0;
    std::vector<uint8_t> m_kVertexShaderPasses;
    std::vector<uint8_t> m_kPixelShaderPasses;
    uint32_t m_uiPassCount = 0;
    bool m_bUsesTime = false;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
    NiShaderDescriptionPtr m_spRequirements;
};

using NiD3DXEffectTechniquePtr = NiPointer<NiD3DXEffectTechnique>;
