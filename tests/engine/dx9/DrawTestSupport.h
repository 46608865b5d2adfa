#pragma once
// Helpers of the drawing tests: a fixed-function shader that draws vertex colours (and counts the
// protocol calls it gets), engine arrays made from lists, and a renderer inside a frame whose camera
// looks along +x at a 2x2 orthographic window (screen x = world y, screen y = world z).

#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/system/NiMemObject.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace test {

// Fixed function, lighting and culling off, depth off, no stages (stage 0 disabled: the diffuse
// colour is the pixel colour). `passes` empty passes.
class VertexColorShader : public NiD3DShader {
public:
    explicit VertexColorShader(uint32_t passes = 1)
    {
        for (uint32_t i = 0; i < passes; ++i) {
            NiD3DShaderPass* pass = nullptr;
            NiD3DShaderPass::CreateNewPass(pass);
            AddD3DPass(pass);
            pass->DecRefCount();  // the shader's reference remains
        }
        SetPassCount(passes);
    }

    uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                const NiTransform& world, const NiBound& worldBound) override
    {
        ++m_uiPreProcess;
        if (NiDX9RenderStateManager* manager = GetD3DRenderState()) {
            manager->SetRenderState(D3DRS_LIGHTING, FALSE);
            manager->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            manager->SetRenderState(D3DRS_ZENABLE, FALSE);
            manager->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        }
        return NiD3DShader::PreProcessPipeline(geometry, skin, renderData, propertyState, effectState, world,
                                               worldBound);
    }
    uint32_t UpdateForDraw(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                           NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                           const NiBound& worldBound) override
    {
        ++m_uiUpdate;
        return NiD3DShader::UpdateForDraw(geometry, skin, renderData, propertyState, effectState, world, worldBound);
    }
    uint32_t FinishPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                            NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                            const NiTransform& world, const NiBound& worldBound) override
    {
        ++m_uiFinish;
        return NiD3DShader::FinishPipeline(geometry, skin, renderData, propertyState, effectState, world, worldBound);
    }

    void ReleaseDeviceResources() override
    {
        ++m_uiReleased;
        NiD3DShader::ReleaseDeviceResources();
    }
    void RecreateDeviceResources() override
    {
        ++m_uiRecreated;
        NiD3DShader::RecreateDeviceResources();
    }

    using NiD3DShader::AddD3DPass;
    using NiD3DShader::SetPassCount;
    using NiD3DShader::SetRenderStateList;

    uint32_t m_uiPreProcess = 0;
    uint32_t m_uiUpdate = 0;
    uint32_t m_uiFinish = 0;
    uint32_t m_uiReleased = 0;
    uint32_t m_uiRecreated = 0;
};

// A material that always draws with one shader (the tests' stand-in for the material system).
class ShaderHolderMaterial : public NiMaterial {
public:
    explicit ShaderHolderMaterial(NiShader* shader) : NiMaterial(UniqueName()), m_spShader(shader) {}
    bool IsShaderCurrent(NiShader* shader, NiGeometry*, NiSkinInstance*, NiPropertyState*, NiDynamicEffectState*,
                         uint32_t) override
    {
        return shader == m_spShader;
    }
    NiShaderPtr GetCurrentShader(NiGeometry*, NiSkinInstance*, NiPropertyState*, NiDynamicEffectState*,
                                 uint32_t) override
    {
        return m_spShader;
    }
    bool ListVertexInputs(NiGeometry*, uint32_t, NiVertexInputEntry* entries) override
    {
        return m_spShader->GetVertexInputs(entries);
    }
    void UnloadShaders() override {}

private:
    static NiSharedString UniqueName()
    {
        static uint32_t s_uiCount = 0;
        return NiSharedString(("ShaderHolder" + std::to_string(++s_uiCount)).c_str());
    }
    NiShaderPtr m_spShader;
};

// Makes `shader` the geometry's active material's shader.
inline void DrawWith(NiGeometry* geometry, NiShader* shader)
{
    NiMaterialPtr material = new ShaderHolderMaterial(shader);
    geometry->AddMaterial(material);
}

// A NiMemAlloc'd array holding `values` (what engine data take over).
template <class T>
T* EngineArray(std::initializer_list<T> values)
{
    auto* array = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::memcpy(static_cast<void*>(array), values.begin(), sizeof(T) * values.size());
    return array;
}

template <class T>
T* EngineArray(size_t count, const T& value)
{
    auto* array = static_cast<T*>(NiMemAlloc(sizeof(T) * count));
    for (size_t i = 0; i < count; ++i) {
        new (&array[i]) T(value);
    }
    return array;
}

// Begins a frame on the default group (cleared to `background`) with the test camera.
inline bool BeginTestFrame(NiDX9Renderer& renderer, const NiColorRGBA& background)
{
    renderer.SetBackgroundColor(background);
    if (!renderer.BeginFrame() || !renderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL)) {
        return false;
    }
    const NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10.0f, true);
    renderer.SetCameraData(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                           NiPoint3(0.0f, 1.0f, 0.0f), frustum, NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    return true;
}

inline bool EndTestFrame(NiDX9Renderer& renderer)
{
    const bool ended = renderer.EndRenderTargetGroup();
    return renderer.EndFrame() && ended && renderer.DisplayFrame();
}

} // namespace test
