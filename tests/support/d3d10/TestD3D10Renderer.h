/*
 * Lets a test construct a Direct3D 10 renderer over a device of its choice by overriding the
 * operations below with fixed answers. Setters drop their arguments, so a value that was set
 * cannot be read back through the matching getter. The state this class changes itself is the
 * inherited frame ID, stepped by NextFrame, which Do_BeginFrame also calls. Beginning, ending and
 * displaying a frame report success, while render target use and resource creation report failure,
 * so callers take their failure paths there.
 */
#pragma once
// A Direct3D 10 renderer for tests of the renderer's services and draws: every operation the
// Direct3D 10 renderer leaves to the abstract renderer answers with nothing (false, null, 0), except
// that a begun frame advances the frame counter (NextFrame does it directly). Constructing one makes
// it the current renderer.

#include "engine/d3d10/NiD3D10Renderer.h"

namespace test {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// The stubs name parameters they do not use, which is why that warning is switched off around the
// class.
class TestD3D10Renderer : public NiD3D10Renderer {
public:
    explicit TestD3D10Renderer(ID3D10Device* device) : NiD3D10Renderer(device) {}

    // Each call adds exactly one. A test that calls this and then runs Do_BeginFrame has moved the
    // ID by two. The using-declarations below open inherited members to tests.
    void NextFrame() { ++m_uiFrameID; }
    using NiD3D10Renderer::m_afCamera;
    using NiD3D10Renderer::m_afRangeValues;
    using NiD3D10Renderer::m_fScaleValue;

    const char* GetDriverInfo() const override { return "Test Direct3D 10 renderer"; }
    uint32_t GetFlags() const override { return 0; }
    // The depth is dropped: after SetDepthClear(0.5f), GetDepthClear still answers 0.0f.
    void SetDepthClear(float depth) override {}
    float GetDepthClear() const override { return 0.0f; }
    void SetBackgroundColor(const NiColorRGBA& color) override {}
    void SetBackgroundColor(const NiColor& color) override {}
    // The color is not written, so the caller reads back whatever it held before the call.
    void GetBackgroundColor(NiColorRGBA& color) const override {}
    void SetStencilClear(uint32_t stencil) override {}
    uint32_t GetStencilClear() const override { return 0; }
    // Refuses every group, in line with Do_BeginUsingRenderTargetGroup below, which also answers
    // false.
    bool ValidateRenderTargetGroup(NiRenderTargetGroup* group) override { return false; }
    bool IsDepthBufferCompatible(Ni2DBuffer* buffer, NiDepthStencilBuffer* depthStencil) override { return false; }
    // No default or current target exists here, so callers must check these pointers before using
    // them.
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return nullptr; }
    const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return nullptr; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return nullptr; }
    Ni2DBuffer* GetDefaultBackBuffer() override { return nullptr; }
    const NiPixelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs& prefs) const override
    {
        return nullptr;
    }
    using NiRenderer::FindClosestDepthStencilFormat;
    // The using-declaration above keeps the base class's other overloads visible; this override
    // alone would hide them.
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* frontBufferFormat, uint32_t depthBits,
                                                       uint32_t stencilBits) const override
    {
        return nullptr;
    }
    uint32_t GetMaxBuffersPerRenderTargetGroup() const override { return 0; }
    bool GetIndependentBufferBitDepths() const override { return false; }
    void UseRendererDefaultMaterial() override {}
    void* GetRendererSpecificObject() override { return nullptr; }
    // The level is refused and not stored, so GetMipmapSkipLevel keeps answering 0.
    bool SetMipmapSkipLevel(uint16_t levels) override { return false; }
    uint16_t GetMipmapSkipLevel() const override { return 0; }
    // Both release flags are ignored: the geometry keeps its system memory and vertex data.
    bool PrecacheGeometry(NiGeometry* geometry, bool releaseSystemMemory, bool releaseVertexData) override
    {
        return false;
    }
    NiDynamicTexture* CreateDynamicTexture(uint32_t width, uint32_t height) override { return nullptr; }
    void PurgeMaterial(NiMaterialProperty* material) override {}
    void PurgeEffect(NiDynamicEffect* effect) override {}
    void PurgeScreenTextureRendererData(NiScreenTexture* texture) override {}
    void PurgeSkinPartitionRendererData(NiSkinPartition* partition) override {}
    bool PurgeTextureRendererData(NiTexture* texture) override { return false; }
    bool PurgeAllTextures() override { return false; }
    // Only declared here; the definition is in TestD3D10Renderer.cpp, as this header does not
    // include NiPixelData's header itself.
    NiPointer<NiPixelData> TakeScreenShot(const NiRect<uint32_t>* rect, const NiRenderTargetGroup* group) override;
    // Neither copy touches the destination; false tells the caller that no pixels were moved.
    bool FastCopy(const Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
                  uint32_t destinationX, uint32_t destinationY) override
    {
        return false;
    }
    bool Copy(const Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
              const NiRect<uint32_t>* destinationRect, uint32_t filter) override
    {
        return false;
    }
    bool GetLeftRightSwap() const override { return false; }
    bool SetLeftRightSwap(bool swap) override { return false; }
    float GetMaxFogValue() const override { return 0.0f; }
    void SetMaxFogValue(float value) override {}
    // The creation calls attach no renderer data to the object they are given, and false says so.
    bool CreateSourceTextureRendererData(NiSourceTexture* texture) override { return false; }
    bool CreateRenderedTextureRendererData(NiRenderedTexture* texture, uint32_t format) override { return false; }
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap* cubeMap) override { return false; }
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* cubeMap) override { return false; }
    bool CreateDynamicTextureRendererData(NiDynamicTexture* texture) override { return false; }
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer* buffer, const NiPixelFormat* format,
                                        uint16_t multisample) override
    {
        return false;
    }
    // The pitch is left unwritten, so it means nothing when the returned pointer is null, as it is
    // on each call.
    void* LockDynamicTexture(NiDynamicTexture* texture, int32_t& pitch) override { return nullptr; }
    bool UnLockDynamicTexture(NiDynamicTexture* texture) override { return false; }
    // No shader is built from the descriptor, so code that asks for one has to cope with null.
    NiShader* CreateFragmentShader(NiFragmentShaderInstanceDescriptor* descriptor) override { return nullptr; }
    using NiRenderer::SetDefaultProgramCache;
    // As with the depth stencil formats, the using-declaration keeps the base overloads of this
    // name callable.
    void SetDefaultProgramCache(NiMaterial* material, bool autoWrite, bool writeDebugFiles, bool load, bool locked,
                                const char* workingDirectory) override
    {
    }
    NiShader* CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor* descriptor) override { return nullptr; }
    void SetShadowWriteCulling(bool chooseCullMode) override {}
    // None of the six references is written. A caller sees its own initial values, even after
    // Do_SetCameraData has run.
    void GetCameraData(NiPoint3& location, NiPoint3& direction, NiPoint3& up, NiPoint3& right, NiFrustum& frustum,
                       NiRect<float>& viewport) override
    {
    }
    void EndBatch() override {}

protected:
    // Steps the frame ID before reporting success, so work done inside the frame already sees the
    // new ID.
    bool Do_BeginFrame() override
    {
        NextFrame();
        return true;
    }
    bool Do_EndFrame() override { return true; }
    bool Do_DisplayFrame() override { return true; }
    void Do_ClearBuffer(const NiRect<float>* rect, uint32_t flags) override {}
    // The camera is dropped and m_afCamera is not filled from here; a test can reach that member
    // directly, since it is made public above.
    void Do_SetCameraData(const NiPoint3& location, const NiPoint3& direction, const NiPoint3& up,
                          const NiPoint3& right, const NiFrustum& frustum, const NiRect<float>& viewport) override
    {
    }
    void Do_SetScreenSpaceCameraData(const NiRect<float>* viewport) override {}
    // The clear flags are ignored too, so no clear happens on this path.
    bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, uint32_t clearFlags) override { return false; }
    bool Do_EndRenderTargetGroup() override { return false; }
    // Points, lines and screen textures end here without a device call, so they leave nothing in a
    // device's log.
    void Do_RenderPoints(NiParticles* points) override {}
    void Do_RenderLines(NiLines* lines) override {}
    void Do_RenderScreenTexture(NiScreenTexture* screenTexture) override {}
};

#pragma GCC diagnostic pop

} // namespace test
