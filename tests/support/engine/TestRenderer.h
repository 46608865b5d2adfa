#pragma once
// A renderer that draws nothing and records what the engine asks of it, for tests of the renderer
// protocol, textures, render targets and the scene graph.
//
// It pretends to have a window of 1024 x 768 (BGRA32 back buffer, S8D24 depth/stencil) and makes
// renderer data for every texture and buffer it is asked about. Operations named in FailOperation
// answer false. Every back-end call of interest is appended to m_kCalls by name, purged objects to
// m_kPurged, drawn geometry to m_kDrawn.
//
// Constructing one makes it the current renderer; its initial default material is a
// TestStandardMaterial, installed as the renderer's material factory when the test program starts.

#include "engine/main/render/Ni2DBuffer.h"
#include "engine/main/render/NiDepthStencilBuffer.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/render/NiRenderTargetGroup.h"
#include "engine/main/math/NiTransform.h"
#include "engine/main/render/NiRenderer.h"

#include <set>
#include <string>
#include <vector>

namespace test {

// Stands for the standard material the renderer holds from its construction.
class TestStandardMaterial : public NiMaterial {
public:
    TestStandardMaterial();
    bool Initialize();  // what the real material does before a renderer may hold it
    bool IsInitialized() const { return m_bInitialized; }

    // Draws with no shader.
    bool IsShaderCurrent(NiShader* shader, NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                         NiDynamicEffectState* effectState, uint32_t extra) override;
    NiShaderPtr GetCurrentShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                 NiDynamicEffectState* effectState, uint32_t extra) override;
    bool ListVertexInputs(NiGeometry* geometry, uint32_t extra, NiVertexInputEntry* entries) override;
    void UnloadShaders() override {}

private:
    bool m_bInitialized = false;
};

// The data TestRenderer hangs off textures: the size of the image it found (0 x 0 without one).
class TestTextureData : public NiTexture::RendererData {
public:
    TestTextureData(NiTexture* texture, uint32_t width, uint32_t height, bool hasImage);
    bool HasImage() const { return m_bHasImage; }

private:
    bool m_bHasImage;
};

class TestRenderer : public NiRenderer {
    NI_DECLARE_RTTI

public:
    static constexpr uint32_t WINDOW_WIDTH = 1024;
    static constexpr uint32_t WINDOW_HEIGHT = 768;

    struct CameraData {
        NiPoint3 location;
        NiPoint3 direction;
        NiPoint3 up;
        NiPoint3 right;
        NiFrustum frustum;
        NiRect<float> viewport;
    };

    TestRenderer();
    ~TestRenderer() override;

    // --- knobs ---
    void FailOperation(const std::string& name) { m_kFailing.insert(name); }
    void SucceedOperation(const std::string& name) { m_kFailing.erase(name); }
    using NiRenderer::SetFrameState;       // states 2 and 4 for the protocol tests
    using NiRenderer::SetDefaultMaterial;  // any material as the renderer's default one
    uint32_t m_uiFlags = 0;           // GetFlags
    uint32_t m_uiMaxBuffers = 4;      // GetMaxBuffersPerRenderTargetGroup
    bool m_bIndependentBitDepths = false;
    bool m_bDeviceDepthMatch = true;  // the device's own depth-buffer compatibility answer

    // --- records ---
    std::vector<std::string> m_kCalls;
    std::vector<const void*> m_kPurged;
    std::vector<const void*> m_kDrawn;
    CameraData m_kCamera;                  // the last Do_SetCameraData
    uint32_t m_uiLastClearFlags = 0;       // of the last bind or clear
    uint32_t m_uiLockOwnerDuringHook = 0;  // the renderer lock's owner seen by the last lock hook
    uint32_t m_uiTextureLockCount = 0;     // texture-lock depth seen by the last texture-data call

    bool WasCalled(const std::string& name) const;
    size_t CallCount(const std::string& name) const;

    // --- NiRenderer operations ---
    const char* GetDriverInfo() const override { return "Test renderer"; }
    uint32_t GetFlags() const override { return m_uiFlags; }
    void SetDepthClear(float depth) override { m_fDepthClear = depth; }
    float GetDepthClear() const override { return m_fDepthClear; }
    void SetBackgroundColor(const NiColorRGBA& color) override { m_kBackground = color; }
    void SetBackgroundColor(const NiColor& color) override { m_kBackground = {color.r, color.g, color.b, 1.0f}; }
    void GetBackgroundColor(NiColorRGBA& color) const override { color = m_kBackground; }
    void SetStencilClear(uint32_t stencil) override { m_uiStencilClear = stencil; }
    uint32_t GetStencilClear() const override { return m_uiStencilClear; }
    bool ValidateRenderTargetGroup(NiRenderTargetGroup* group) override;
    bool IsDepthBufferCompatible(Ni2DBuffer* buffer, NiDepthStencilBuffer* depthStencil) override;
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_spDefaultGroup; }
    const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return m_pkCurrentGroup; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override;
    Ni2DBuffer* GetDefaultBackBuffer() override;
    const NiPixelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs& prefs) const override;
    using NiRenderer::FindClosestDepthStencilFormat;
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* frontBufferFormat, uint32_t depthBits,
                                                       uint32_t stencilBits) const override;
    uint32_t GetMaxBuffersPerRenderTargetGroup() const override { return m_uiMaxBuffers; }
    bool GetIndependentBufferBitDepths() const override { return m_bIndependentBitDepths; }
    void UseRendererDefaultMaterial() override;
    void* GetRendererSpecificObject() override { return nullptr; }
    bool SetMipmapSkipLevel(uint16_t levels) override;
    uint16_t GetMipmapSkipLevel() const override { return m_usSkipLevels; }
    bool PrecacheGeometry(NiGeometry* geometry, bool releaseSystemMemory, bool releaseVertexData) override;
    // A plain NiShaderDeclaration of that size; "CreateShaderDeclaration" fails like the others.
    NiShaderDeclaration* CreateShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount) override;
    NiDynamicTexture* CreateDynamicTexture(uint32_t width, uint32_t height) override;
    void PurgeGeometryData(NiGeometryData* data) override;
    void PurgeMaterial(NiMaterialProperty* material) override;
    void PurgeEffect(NiDynamicEffect* effect) override;
    void PurgeScreenTextureRendererData(NiScreenTexture* texture) override;
    void PurgeSkinPartitionRendererData(NiSkinPartition* partition) override;
    void PurgeSkinInstance(NiSkinInstance* instance) override;
    bool PurgeTextureRendererData(NiTexture* texture) override;
    bool PurgeAllTextures() override;
    NiPointer<NiPixelData> TakeScreenShot(const NiRect<uint32_t>* rect, const NiRenderTargetGroup* group) override;
    bool FastCopy(const Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
                  uint32_t destinationX, uint32_t destinationY) override;
    bool Copy(const Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
              const NiRect<uint32_t>* destinationRect, uint32_t filter) override;
    bool GetLeftRightSwap() const override { return m_bLeftRightSwap; }
    bool SetLeftRightSwap(bool swap) override;
    float GetMaxFogValue() const override { return m_fMaxFog; }
    void SetMaxFogValue(float value) override;
    bool CreateSourceTextureRendererData(NiSourceTexture* texture) override;
    bool CreateRenderedTextureRendererData(NiRenderedTexture* texture, uint32_t format) override;
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap* cubeMap) override;
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* cubeMap) override;
    bool CreateDynamicTextureRendererData(NiDynamicTexture* texture) override;
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer* buffer, const NiPixelFormat* format,
                                        uint16_t multisample) override;
    void* LockDynamicTexture(NiDynamicTexture* texture, int32_t& pitch) override;
    bool UnLockDynamicTexture(NiDynamicTexture* texture) override;
    NiShader* CreateFragmentShader(NiFragmentShaderInstanceDescriptor* descriptor) override;
    using NiRenderer::SetDefaultProgramCache;
    void SetDefaultProgramCache(NiMaterial* material, bool autoWrite, bool writeDebugFiles, bool load, bool locked,
                                const char* workingDirectory) override;
    NiShader* CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor* descriptor) override;
    void SetShadowWriteCulling(bool chooseCullMode) override { m_bShadowWriteCulling = chooseCullMode; }
    void GetCameraData(NiPoint3& location, NiPoint3& direction, NiPoint3& up, NiPoint3& right, NiFrustum& frustum,
                       NiRect<float>& viewport) override;
    void EndBatch() override;
    // Records the geometry (in m_kDrawn, once per transform) and each transform (m_kRedrawn).
    uint32_t RedrawGeometryAt(NiGeometry* geometry, const NiTransform* worlds, uint32_t count) override;
    std::vector<NiTransform> m_kRedrawn;

    bool m_bProgramCacheFlags[4] = {};       // of the last explicit SetDefaultProgramCache
    const char* m_pcProgramCacheDirectory = nullptr;

protected:
    void Do_LockRenderer() override;
    void Do_UnlockRenderer() override;
    bool Do_BeginFrame() override;
    bool Do_EndFrame() override;
    bool Do_DisplayFrame() override;
    void Do_ClearBuffer(const NiRect<float>* rect, uint32_t flags) override;
    void Do_SetCameraData(const NiPoint3& location, const NiPoint3& direction, const NiPoint3& up,
                          const NiPoint3& right, const NiFrustum& frustum, const NiRect<float>& viewport) override;
    void Do_SetScreenSpaceCameraData(const NiRect<float>* viewport) override;
    bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, uint32_t clearFlags) override;
    bool Do_EndRenderTargetGroup() override;
    void Do_RenderShape(NiTriShape* shape) override;
    void Do_RenderTristrips(NiTriStrips* strips) override;
    void Do_RenderPoints(NiParticles* points) override;
    void Do_RenderLines(NiLines* lines) override;
    void Do_RenderScreenTexture(NiScreenTexture* screenTexture) override;

private:
    bool Answer(const char* name);  // records the call; false when the test made it fail
    void SetTextureData(NiTexture* texture, NiPixelData* image);

    std::set<std::string> m_kFailing;
    NiRenderTargetGroupPtr m_spDefaultGroup;
    const NiRenderTargetGroup* m_pkCurrentGroup = nullptr;
    float m_fDepthClear = 1.0f;
    NiColorRGBA m_kBackground;
    uint32_t m_uiStencilClear = 0;
    uint16_t m_usSkipLevels = 0;
    bool m_bLeftRightSwap = false;
    float m_fMaxFog = 1.0f;
    bool m_bShadowWriteCulling = false;
};

} // namespace test
