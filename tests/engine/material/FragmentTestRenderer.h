/*
 * Answers the NiRenderer interface with null, zero, false or fixed values and mostly empty
 * commands, so a fragment material can go through its shader building without a graphics device.
 * The public fields are the channel between test and material: a test sets the switches first,
 * CreateFragmentShader copies them into each shader it makes, and the records are read afterwards.
 * A switch changed later therefore reaches only shaders made after the change.
 */
#pragma once
// A renderer for the fragment-material tests: it draws nothing and has no window; what it is for is
// CreateFragmentShader, which makes a RecordingFragmentShader (with the refusals and constant-map
// answer the test sets here), and SetDefaultProgramCache, which it records. Constructing one makes
// it the current renderer (holding the material library's initial default material).

#include "RecordingFragmentShader.h"

#include "engine/main/render/NiRenderer.h"

namespace test {

class FragmentTestRenderer : public NiRenderer {
    NI_DECLARE_RTTI

public:
    FragmentTestRenderer();
    ~FragmentTestRenderer() override;

    // --- what the shaders it makes are told ---
    std::set<std::string> m_kRefuse;  // see RecordingFragmentShader
    // The default accepts constant-map entries; a test puts in another code, such as
    // RESULT_DUPLICATE, to make the material's build fail while it binds constants.
    uint32_t m_uiMapResult = NiShaderConstantMap::RESULT_OK;
    // When false, the material reports FAIL_SHADER_REFUSED for the build and asks its fallbacks.
    bool m_bConfigurable = true;
    // Makes CreateFragmentShader return null before anything is counted or allocated.
    bool m_bFailShaderCreation = false;
    // --- records ---
    uint32_t m_uiShadersMade = 0;
    // Raw pointers in call order, duplicates included. They hold no reference, so an entry may be
    // followed only while something else keeps the material alive.
    std::vector<NiMaterial*> m_kProgramCacheRequests;

    // --- NiRenderer operations: nothing to do ---
    const char* GetDriverInfo() const override { return "Fragment test renderer"; }
    uint32_t GetFlags() const override { return 0; }
    // The argument is dropped, so GetDepthClear keeps answering 1.0 whatever was set. The
    // background colour and stencil pairs work the same way.
    void SetDepthClear(float) override {}
    float GetDepthClear() const override { return 1.0f; }
    void SetBackgroundColor(const NiColorRGBA&) override {}
    void SetBackgroundColor(const NiColor&) override {}
    // The out parameter is overwritten with a default-made colour, so the caller's old value does
    // not survive the call.
    void GetBackgroundColor(NiColorRGBA& color) const override { color = NiColorRGBA(); }
    void SetStencilClear(uint32_t) override {}
    uint32_t GetStencilClear() const override { return 0; }
    bool ValidateRenderTargetGroup(NiRenderTargetGroup*) override { return false; }
    bool IsDepthBufferCompatible(Ni2DBuffer*, NiDepthStencilBuffer*) override { return false; }
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return nullptr; }
    const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return nullptr; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return nullptr; }
    Ni2DBuffer* GetDefaultBackBuffer() override { return nullptr; }
    const NiPixelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs&) const override { return nullptr; }
    using NiRenderer::FindClosestDepthStencilFormat;
    // The using line above keeps the base class's other overloads visible; without it this
    // override would hide them from calls made through FragmentTestRenderer.
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat*, uint32_t, uint32_t) const override
    {
        return nullptr;
    }
    uint32_t GetMaxBuffersPerRenderTargetGroup() const override { return 1; }
    bool GetIndependentBufferBitDepths() const override { return false; }
    // Not a stub: it makes the initial default material the current default again, replacing one
    // that was set in between.
    void UseRendererDefaultMaterial() override { SetDefaultMaterial(GetInitialDefaultMaterial()); }
    void* GetRendererSpecificObject() override { return nullptr; }
    // Answers true although nothing is stored; GetMipmapSkipLevel goes on answering 0.
    bool SetMipmapSkipLevel(uint16_t) override { return true; }
    uint16_t GetMipmapSkipLevel() const override { return 0; }
    bool PrecacheGeometry(NiGeometry*, bool, bool) override { return false; }
    // The result is a new heap object each time, and the renderer keeps no pointer to it.
    NiShaderDeclaration* CreateShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount) override;
    NiDynamicTexture* CreateDynamicTexture(uint32_t, uint32_t) override { return nullptr; }
    void PurgeGeometryData(NiGeometryData*) override {}
    void PurgeMaterial(NiMaterialProperty*) override {}
    void PurgeEffect(NiDynamicEffect*) override {}
    void PurgeScreenTextureRendererData(NiScreenTexture*) override {}
    void PurgeSkinPartitionRendererData(NiSkinPartition*) override {}
    void PurgeSkinInstance(NiSkinInstance*) override {}
    // Reports success because no renderer data is ever created here, so there is nothing left to
    // release.
    bool PurgeTextureRendererData(NiTexture*) override { return true; }
    bool PurgeAllTextures() override { return true; }
    NiPointer<NiPixelData> TakeScreenShot(const NiRect<uint32_t>*, const NiRenderTargetGroup*) override;
    bool FastCopy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<uint32_t>*, uint32_t, uint32_t) override
    {
        return false;
    }
    bool Copy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<uint32_t>*, const NiRect<uint32_t>*, uint32_t) override
    {
        return false;
    }
    bool GetLeftRightSwap() const override { return false; }
    bool SetLeftRightSwap(bool) override { return false; }
    float GetMaxFogValue() const override { return 1.0f; }
    void SetMaxFogValue(float) override {}
    bool CreateSourceTextureRendererData(NiSourceTexture*) override { return false; }
    bool CreateRenderedTextureRendererData(NiRenderedTexture*, uint32_t) override { return false; }
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap*) override { return false; }
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap*) override { return false; }
    bool CreateDynamicTextureRendererData(NiDynamicTexture*) override { return false; }
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer*, const NiPixelFormat*, uint16_t) override
    {
        return false;
    }
    // The reference parameter is not written, so a caller has to check for the null result before
    // it reads that value.
    void* LockDynamicTexture(NiDynamicTexture*, int32_t&) override { return nullptr; }
    bool UnLockDynamicTexture(NiDynamicTexture*) override { return false; }
    NiShader* CreateFragmentShader(NiFragmentShaderInstanceDescriptor* descriptor) override;
    using NiRenderer::SetDefaultProgramCache;
    // Only the material is recorded; the four flags and the text are dropped, so a test cannot
    // check them here.
    void SetDefaultProgramCache(NiMaterial* material, bool, bool, bool, bool, const char*) override
    {
        m_kProgramCacheRequests.push_back(material);
    }
    NiShader* CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor*) override { return nullptr; }
    void SetShadowWriteCulling(bool) override {}
    // The out parameters stay as the caller had them, so they need values beforehand if they are
    // read after the call.
    void GetCameraData(NiPoint3&, NiPoint3&, NiPoint3&, NiPoint3&, NiFrustum&, NiRect<float>&) override {}
    void EndBatch() override {}

protected:
    // The frame and render target hooks answer false, so this renderer cannot stand in where a
    // test needs a frame to begin or a target to be bound.
    bool Do_BeginFrame() override { return false; }
    bool Do_EndFrame() override { return false; }
    bool Do_DisplayFrame() override { return false; }
    void Do_ClearBuffer(const NiRect<float>*, uint32_t) override {}
    void Do_SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiFrustum&,
                          const NiRect<float>&) override
    {
    }
    void Do_SetScreenSpaceCameraData(const NiRect<float>*) override {}
    bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup*, uint32_t) override { return false; }
    bool Do_EndRenderTargetGroup() override { return false; }
    void Do_RenderShape(NiTriShape*) override {}
    void Do_RenderTristrips(NiTriStrips*) override {}
    void Do_RenderPoints(NiParticles*) override {}
    void Do_RenderLines(NiLines*) override {}
    void Do_RenderScreenTexture(NiScreenTexture*) override {}
};

} // namespace test
