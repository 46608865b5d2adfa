#pragma once
// The engine's Direct3D 9 renderer: the NiRenderer that owns the device and everything on it.
//
// Life: CsGBDX9Renderer::Create makes one (Initialize creates the device, falling back through the
// device descriptions, then the buffer data of the back buffer, the texture defaults and the
// managers); frames run through NiRenderer's protocol (Do_* operations here); Recreate,
// RecreateWithSize and the frame start's LostDeviceRestore reset the device, releasing what does
// not survive a reset and building it again; the destructor releases everything in a fixed order.
//
// Process-wide, shared by every renderer: the IDirect3D9 object, the adapter descriptions
// (NiDX9SystemInfo, built on first request from the registered display formats), the creation lock
// and the last-error text, which holds the reason of the last failed creation for the user.
//
// Drawing (_draw.cpp): every object is drawn by its shader (an NiD3DShaderInterface, found through
// the object's materials with the default material as the fallback, else the error shader) in the
// protocol NiD3DShader describes; triangle shapes and strips, skinned geometry partition by
// partition, points as camera-facing quads, lines, screen textures and batches. Buffers
// (_buffers.cpp): packing of geometry and partition buffers, precaching (queued by any thread,
// packed at the next frame start), the purges, model transforms and bone matrices.
//
// Textures (_textures.cpp and the NiDX9*TextureData classes): each engine texture gets its Direct3D data
// through the texture preparer; rendered and dynamic textures are rebuilt after a reset.
//
// Not yet part of this renderer (each answers nothing, false or null): the default, error, fragment
// and shadow-write shaders and the shader program caches.
//
// Main thread only, except creation (under the creation lock) and the operations NiRenderer
// documents as taking its texture or precache lock.
//
// Split by topic: NiDX9Renderer.cpp (construction, destruction, small operations), _create.cpp
// (process-wide objects, Initialize, presentation parameters, capabilities), _textures.cpp (texture
// defaults, texture data), _frame.cpp (frames, clears, cameras), _targets.cpp (render-target groups,
// read-back, screenshots, copies), _reset.cpp (device reset, lost device).

#include "engine/dx9/NiD3DShaderInterface.h"
#include "engine/dx9/NiDX9TextureFormatTable.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiRenderTargetGroup.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/system/NiTMapBase.h"

#include <d3d9.h>

#include <cstdint>
#include <map>
#include <vector>

class NiDX92DBufferData;
class NiDX9GeometryBufferData;
class NiTriBasedGeom;
class NiDX9AdapterInfo;
class NiDX9BaseTextureData;
class NiDX9BufferGroup;
class NiDX9BufferGroupManager;
class NiDX9DeviceInfo;
class NiDX9IndexBufferManager;
class NiDX9LightSlotManager;
class NiDX9OnscreenBufferData;
class NiDX9RenderStateManager;
class NiDX9SystemInfo;
class NiDX9TexturePreparer;
class NiD3DDefaultShader;
class NiDX9VertexBufferManager;

class NiDX9Renderer : public NiRenderer {
    NI_DECLARE_RTTI

public:
    // Use flags of a creation request.
    static constexpr uint32_t USE_MANUALDEPTHSTENCIL = 0x01;  // no automatic depth/stencil buffer
    static constexpr uint32_t USE_FULLSCREEN = 0x04;
    static constexpr uint32_t USE_STENCIL = 0x08;             // the automatic format must have stencil
    static constexpr uint32_t USE_16BITBUFFERS = 0x10;        // 16-bit formats when chosen automatically
    static constexpr uint32_t USE_MULTITHREADED = 0x20;
    static constexpr uint32_t USE_FPU_PRESERVE = 0x40;

    // Device descriptions (NiDX9DeviceTypeFromCode): a failing one falls back to the next, hardware
    // 0 -> 1 -> 2 -> 3 and reference 5 -> 6.
    enum DeviceDesc : uint32_t {
        DEVDESC_PURE = 0,
        DEVDESC_HAL_HWVERTEX = 1,
        DEVDESC_HAL_MIXEDVERTEX = 2,
        DEVDESC_HAL_SWVERTEX = 3,
        DEVDESC_REF = 4,
        DEVDESC_REF_HWVERTEX = 5,
        DEVDESC_REF_MIXEDVERTEX = 6,
    };

    // Presentation intervals; any other value asks for Direct3D's default.
    enum PresentationInterval : uint32_t {
        PRESENT_INTERVAL_IMMEDIATE = 0,
        PRESENT_INTERVAL_ONE = 1,
        PRESENT_INTERVAL_TWO = 2,
        PRESENT_INTERVAL_THREE = 3,
        PRESENT_INTERVAL_FOUR = 4,
    };

    // Frame-buffer modes: 0 plain, 1 lockable back buffer; any other value is a multisample request,
    // samples in the high 16 bits (1-15 for 2-16 samples, 0x8000 non-maskable), quality in the low.
    static constexpr uint32_t FBMODE_DEFAULT = 0;
    static constexpr uint32_t FBMODE_LOCKABLE = 1;
    static constexpr uint32_t FBMODE_MULTISAMPLES_NONMASKABLE = 0x80000000;

    // Results of Recreate and RecreateWithSize.
    enum RecreateStatus : uint32_t {
        RECREATESTATUS_FAILED = 0,    // not even the previous parameters are in force (or nothing was touched)
        RECREATESTATUS_RESTORED = 1,  // the new parameters failed; the previous ones are back
        RECREATESTATUS_OK = 2,
    };

    // The fourteen values a renderer is created with, kept as given.
    struct CreationParameters {
        uint32_t m_uiWidth = 0;
        uint32_t m_uiHeight = 0;
        uint32_t m_uiUseFlags = 0;
        HWND m_hDeviceWindow = nullptr;
        HWND m_hFocusWindow = nullptr;
        uint32_t m_uiAdapter = 0;
        uint32_t m_uiDeviceDesc = DEVDESC_PURE;
        uint32_t m_uiFrameBufferFormat = 0;   // NiDX9FrameBufferFormat; 0 chooses
        uint32_t m_uiDepthStencilFormat = 0;  // a D3DFORMAT; 0 chooses
        uint32_t m_uiPresentationInterval = PRESENT_INTERVAL_ONE;
        uint32_t m_uiSwapEffect = 0;          // 2 flip, 3 copy, else discard
        uint32_t m_uiFrameBufferMode = FBMODE_DEFAULT;
        uint32_t m_uiBackBufferCount = 1;
        uint32_t m_uiRefreshRate = 0;         // full screen only; 0 for the default
    };

    // Called with (true, data) before every device reset and (false, data) after it; false refuses.
    using ResetNotifyFunction = bool (*)(bool beforeReset, void* data);
    // Called once when the device is found lost; false stops the calls to later functions.
    using LostDeviceNotifyFunction = bool (*)(void* data);

    ~NiDX9Renderer() override;

    // Creates the device and everything on it; true when all exist. Run once, by the factory, under
    // the creation lock. On false the last-error text says why (unless the device existed already).
    bool Initialize(const CreationParameters& parameters);
    const CreationParameters& GetCreationParameters() const { return m_kCreation; }

    // --- process-wide objects (each takes the creation lock) ---
    static bool CreateDirect3D();                // false when Direct3DCreate9 fails
    static IDirect3D9* GetDirect3D();            // null before CreateDirect3D
    static const NiDX9SystemInfo* GetSystemInfo();  // built (with the Direct3D object) on first request
    // Releases the Direct3D object and the adapter descriptions and forgets the display formats. The
    // renderer library's shutdown calls it.
    static void ReleaseDirect3DObjects();
    // A display format the adapter descriptions enumerate (no duplicates). The library's start-up
    // registers A8R8G8B8, X8R8G8B8, A1R5G5B5, X1R5G5B5, R5G6B5 in that order.
    static void AddDisplayFormat(D3DFORMAT format);
    static uint32_t GetDisplayFormatCount();
    // Replaces the process-wide Direct3D object (tests hand in a scripted one) and drops the adapter
    // descriptions built from the old one; null lets the next request call Direct3DCreate9.
    static void UseDirect3D(IDirect3D9* d3d);
    static NiCriticalSection& GetCreationLock();

    // The reason the last creation failed ("Creation failed: ..."), at most 255 characters.
    static const char* GetLastErrorString();
    static void ClearLastErrorString();
    // Direct3D's bits per pixel of formats 0-117 (0 for those without, and beyond).
    static uint8_t GetFormatBitsPerPixel(D3DFORMAT format);

    // --- device ---
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }
    const D3DCAPS9& GetDeviceCaps() const { return m_kD3DCaps9; }
    uint32_t GetAdapter() const { return m_uiAdapter; }
    D3DDEVTYPE GetDeviceType() const { return m_eDevType; }
    uint32_t GetBehaviorFlags() const { return m_uiBehaviorFlags; }
    D3DFORMAT GetAdapterFormat() const { return m_eAdapterFormat; }
    HWND GetDeviceWindow() const { return m_hDeviceWindow; }
    bool GetSWVertexProcessing() const { return m_bSWVertexProcessing; }
    bool GetMixedVertexProcessing() const { return m_bMixedVertexProcessing; }
    uint32_t GetMaxVertexBlendMatrices() const { return m_uiMaxVertexBlendMatrices; }
    uint32_t GetMaxStreams() const { return m_uiMaxStreams; }
    uint32_t GetPixelShaderVersion() const { return m_uiPixelShaderVersion; }
    uint32_t GetVertexShaderVersion() const { return m_uiVertexShaderVersion; }
    const uint32_t* GetShaderVersionRecord() const { return m_auiShaderVersions; }  // ten words
    bool GetMipmapCubeMaps() const { return m_bMipmapCubeMaps; }
    bool GetDynamicTexturesCapable() const { return m_bDynamicTexturesCapable; }
    bool GetMRTPostPixelShaderBlending() const { return m_bMRTPostPixelShaderBlending; }

    // --- what lives on the device ---
    NiDX9RenderStateManager* GetRenderState() const { return m_spRenderState; }
    NiDX9VertexBufferManager* GetVBManager() const { return m_spVBManager; }
    NiDX9IndexBufferManager* GetIBManager() const { return m_spIBManager; }
    NiDX9BufferGroupManager* GetBufferGroupManager() const { return m_spBufferGroupManager; }
    NiDX9BufferGroup* GetStaticBufferGroup() const { return m_pkStaticGroup; }
    NiDX9BufferGroup* GetDynamicBufferGroup() const { return m_pkDynamicGroup; }
    NiDX9LightSlotManager* GetLightManager() const { return m_pkLightManager; }

    // --- texture defaults: tables 0 and 1 for 2D textures, 2 and 3 for cube maps ---
    static constexpr uint32_t TEXTURE_FORMAT_TABLES = 4;
    const NiDX9TextureFormatTable& GetTextureFormatTable(uint32_t table) const { return m_akTextureFormats[table]; }
    const NiPixelFormat* GetDefaultTextureFormat(uint32_t table) const { return m_apkDefaultFormats[table]; }
    NiPixelData* GetDefaultTextureData(uint32_t table) const { return m_aspDefaultData[table]; }
    uint32_t GetDefaultTextureKind() const { return m_uiDefaultTextureKind; }  // TEX_NUM before the defaults
    NiSourceTexture* GetTwoTexelTexture() const { return m_spTwoTexelTexture; }

    // --- the default shader (objects without a shader of their own) and the renderer's material
    // that draws with it; both null until Initialize ---
    NiD3DDefaultShader* GetDefaultShader() const { return m_spDefaultShader; }
    NiMaterial* GetRendererDefaultMaterial() const { return m_spRendererDefaultMaterial; }

    // --- texture renderer data (NiDX9BaseTextureData and its kinds) ---
    // What the texture stages ask for a texture's Direct3D texture; null before Initialize.
    NiDX9TexturePreparer* GetTexturePreparer() const { return m_spTexturePreparer; }
    // Called by the data as it goes: the texture's renderer-data pointer is cleared and the texture
    // leaves the map of its kind (a rendered cube map also the rendered-texture map).
    void RemoveRenderedTextureData(NiTexture* texture);
    void RemoveRenderedCubeMapData(NiTexture* texture);
    void RemoveDynamicTextureData(NiTexture* texture);

    // --- camera state of the last SetCameraData / SetScreenSpaceCameraData ---
    const D3DMATRIX& GetViewMatrix() const { return m_kD3DView; }
    const D3DMATRIX& GetProjectionMatrix() const { return m_kD3DProj; }
    const D3DMATRIX& GetInverseViewMatrix() const { return m_kInvView; }
    const NiFrustum& GetCurrentFrustum() const { return m_kCurrentFrustum; }
    const NiRect<float>& GetCurrentViewport() const { return m_kCurrentViewport; }
    const NiPoint3& GetCameraRight() const { return m_kCamRight; }
    const NiPoint3& GetCameraUp() const { return m_kCamUp; }
    float GetNearDepth() const { return m_fNearDepth; }
    float GetDepthRange() const { return m_fDepthRange; }

    // --- device reset and loss ---
    RecreateStatus Recreate(uint32_t width, uint32_t height, uint32_t useFlags, HWND deviceWindow,
                            uint32_t frameBufferFormat, uint32_t depthStencilFormat, uint32_t presentationInterval,
                            uint32_t swapEffect, uint32_t frameBufferMode, uint32_t backBufferCount,
                            uint32_t refreshRate);
    RecreateStatus RecreateWithSize(uint32_t width, uint32_t height);
    // At every frame start: true when the device can draw. Resets a device that can be reset; tells
    // the lost-device functions once when it is found lost.
    bool LostDeviceRestore();
    bool IsDeviceLost() const { return m_bDeviceLost; }
    uint32_t GetResetCount() const { return m_uiResetCount; }
    // Both return the entry's index; Remove* empties the entries of that function (false when none).
    uint32_t AddResetNotification(ResetNotifyFunction function, void* data);
    bool RemoveResetNotification(ResetNotifyFunction function);
    uint32_t AddLostDeviceNotification(LostDeviceNotifyFunction function, void* data);
    bool RemoveLostDeviceNotification(LostDeviceNotifyFunction function);

    // --- programs ---
    // The device's best vertex and pixel program profiles ("vs_3_0" becomes "vs_2_a" without
    // "ps_3_0"); false (nothing written) when D3DX names none.
    bool GetProgramProfiles(const char*& vertexProfile, const char*& pixelProfile) const;
    // Where a material's program caches live: `workingDirectory`, or the materials' default working
    // directory when it is null (null when that is empty too).
    static const char* GetProgramCacheDirectory(const char* workingDirectory);
    // A program drops its Direct3D shader: whatever shader of that kind is bound is unbound first
    // (device and render-state mirror), then `shader` is released and cleared.
    void ReleaseVertexShader(IDirect3DVertexShader9*& shader);
    void ReleasePixelShader(IDirect3DPixelShader9*& shader);

    // --- shaders ---
    // The current renderer when it is this kind, else null.
    static NiDX9Renderer* GetCurrentDX9();
    // The shader list (not counted): every shader in it is told of device resets and is unbound
    // when the renderer goes. Register puts the shader at the head (once); Unregister binds the
    // shader to nothing and takes it out.
    void RegisterShader(NiD3DShaderInterface* shader);
    void UnregisterShader(NiD3DShaderInterface* shader);
    bool IsShaderRegistered(const NiD3DShaderInterface* shader) const;
    // Every shader of the list lets its device resources go (the shader registry, before a reset).
    void ReleaseRegisteredShaders();
    uint32_t GetRegisteredShaderCount() const { return static_cast<uint32_t>(m_kShaders.size()); }
    // Whether shaders set the world transform of unskinned objects on every pass (not only pass 0).
    bool GetPerPassWorldTransform() const { return m_bPerPassWorldTransform; }
    void SetPerPassWorldTransform(bool everyPass) { m_bPerPassWorldTransform = everyPass; }
    // An NiD3DShaderDeclaration; null for more streams than the device takes.
    NiShaderDeclaration* CreateShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount) override;

    // --- drawing (_draw.cpp) ---
    // The object's shader: its current one when it is this renderer's kind, else what `fallback`
    // (null: NiRenderer's default material) gives it, its active material kept.
    NiD3DShaderInterface* FindShader(NiGeometry* geometry, NiMaterial* fallback);
    // The geometry's packed buffers drawn at more transforms after its normal draw (unskinned only).
    uint32_t RedrawGeometryAt(NiGeometry* geometry, const NiTransform* worlds, uint32_t count) override;
    // One object (or points, lines, screen quads without one) drawn with its buffer data.
    void DrawPrimitive(NiGeometry* geometry, NiGeometryData* data, NiSkinInstance* skin, const NiTransform& world,
                       const NiBound& worldBound, NiDX9GeometryBufferData* buffer);
    // A skinned object partition by partition; partitions that name bones or vertices the skin or
    // mesh lacks are not drawn.
    void DrawSkinnedPrimitive(NiGeometry* geometry, NiGeometryData* data, NiSkinInstance* skin);
    // Whether the object is drawn partition by partition in hardware (else skinned in software).
    bool IsPartitionRenderable(NiGeometry* geometry, NiD3DShaderInterface* shader);
    // The default shader cannot draw a partition with more bones than the device blends.
    bool IsBeyondDefaultShader(const NiD3DShaderInterface* shader, const NiSkinPartition::Partition& partition) const;
    // Queues a triangle object for the batch begun by BeginBatch; EndBatch draws the batch.
    void AddToBatch(NiTriBasedGeom* geometry);
    void BeginBatch(NiPropertyState* propertyState, NiDynamicEffectState* effectState) override;
    uint32_t GetBatchEntryCount() const { return static_cast<uint32_t>(m_kBatch.size()); }
    NiD3DShaderInterface* GetBatchShader() const { return m_spBatchShader; }
    // At most this many points go into one draw (16-bit quad indices).
    static constexpr uint32_t MAX_POINTS_PER_DRAW = 16383;

    // --- buffers and transforms (_buffers.cpp) ---
    // Packs `data` (or one partition) into `buffer` through `declaration` (null: the fixed-function
    // layout). Static data already packed is left alone unless `force`. Null when a stream or index
    // buffer could not be made.
    NiDX9GeometryBufferData* PackGeometryBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                                NiSkinInstance* skin, NiShaderDeclaration* declaration, bool force);
    NiDX9GeometryBufferData* PackSkinnedGeometryBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                                       NiSkinInstance* skin, NiSkinPartition::Partition* partition,
                                                       NiShaderDeclaration* declaration, bool force);
    // Packs what PrecacheGeometry queued (Do_BeginFrame calls it), under the frame and precache locks.
    void PerformPrecache();
    uint32_t GetPrecacheEntryCount() const;
    // World matrix from the transform (D3DTS_WORLD when `setOnDevice`), normal renormalisation by
    // its scale, the model-space camera right and up.
    void SetModelTransform(const NiTransform& world, bool setOnDevice);
    // The root transform as the world matrix, and with at most four bones each bone's matrix as
    // D3DTS_WORLDMATRIX(i).
    void SetSkinnedModelTransform(NiSkinInstance* skin, const NiSkinPartition::Partition* partition,
                                  const NiTransform& root);
    // The skin's bone matrices for this frame (`rows` 3 or 4), kept with the skin instance; nothing
    // when this frame's are there already with the same row count.
    void CalculateBoneMatrices(NiSkinInstance* skin, const NiTransform& world, bool transposed, uint32_t rows,
                               bool worldSpace);
    // The bone matrices CalculateBoneMatrices made (bones x rows x 4 floats), or null.
    static const float* GetBoneMatrices(const NiSkinInstance* skin);
    // How many bones those matrices hold and the rows (registers) of each; 0 and 0 without any.
    static void GetBoneMatrixLayout(const NiSkinInstance* skin, uint32_t& bones, uint32_t& rows);
    const D3DMATRIX& GetWorldMatrix() const { return m_kD3DMat; }
    const NiPoint3& GetModelCameraRight() const { return m_kModelCamRight; }
    const NiPoint3& GetModelCameraUp() const { return m_kModelCamUp; }

    // --- NiRenderer's operations ---
    const char* GetDriverInfo() const override;  // "<adapter> (<HAL|REF|SW|???>-<behaviour>)"
    uint32_t GetFlags() const override { return m_uiRendFlags; }
    void SetDepthClear(float depth) override { m_fZClear = depth; }
    float GetDepthClear() const override { return m_fZClear; }
    void SetBackgroundColor(const NiColorRGBA& color) override;
    void SetBackgroundColor(const NiColor& color) override;
    void GetBackgroundColor(NiColorRGBA& color) const override;
    bool GetViewProjectionMatrix(float (&matrix)[16]) const override;  // GetViewMatrix() * GetProjectionMatrix()
    // Through the render-state manager, so its mirror stays true; samplers beyond its count are skipped.
    void SetSamplerBorderColor(uint32_t samplerCount, uint32_t color) override;
    void SetStencilClear(uint32_t stencil) override { m_uiStencilClear = stencil; }
    uint32_t GetStencilClear() const override { return m_uiStencilClear; }
    bool ValidateRenderTargetGroup(NiRenderTargetGroup* group) override;
    bool IsDepthBufferCompatible(Ni2DBuffer* buffer, NiDepthStencilBuffer* depthStencil) override;
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_spDefaultRenderTargetGroup; }
    const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return m_pkCurrRenderTargetGroup; }
    const NiRenderTargetGroup* GetCurrentOnscreenRenderTargetGroup() const { return m_pkCurrOnscreenRenderTargetGroup; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override;
    Ni2DBuffer* GetDefaultBackBuffer() override;
    const NiPixelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs& prefs) const override;
    using NiRenderer::FindClosestDepthStencilFormat;
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* frontBufferFormat, uint32_t depthBits,
                                                       uint32_t stencilBits) const override;
    uint32_t GetMaxBuffersPerRenderTargetGroup() const override { return m_uiMaxNumRenderTargets; }
    bool GetIndependentBufferBitDepths() const override { return m_bIndependentBitDepths; }
    void UseRendererDefaultMaterial() override;
    void* GetRendererSpecificObject() override { return nullptr; }
    bool SetMipmapSkipLevel(uint16_t levels) override;
    uint16_t GetMipmapSkipLevel() const override;
    bool PrecacheGeometry(NiGeometry* geometry, bool releaseSystemMemory, bool releaseVertexData) override;
    NiDynamicTexture* CreateDynamicTexture(uint32_t width, uint32_t height) override;
    void PurgeGeometryData(NiGeometryData* data) override;
    void PurgeMaterial(NiMaterialProperty* material) override;
    void PurgeEffect(NiDynamicEffect* effect) override;
    void PurgeScreenTextureRendererData(NiScreenTexture* texture) override;
    void PurgeSkinPartitionRendererData(NiSkinPartition* partition) override;
    void PurgeSkinInstance(NiSkinInstance* instance) override;
    bool PurgeTextureRendererData(NiTexture* texture) override;
    bool PurgeAllTextures() override;
    // Null with the device lost, for a rectangle whose left or top lies outside the buffer or that
    // has no area, or when the buffer cannot be locked for reading.
    NiPointer<NiPixelData> TakeScreenShot(const NiRect<uint32_t>* rect,
                                          const NiRenderTargetGroup* group = nullptr) override;
    // Format SCREENSHOT_PNG or SCREENSHOT_JPEG of the back buffer, creating missing folders; any
    // other format fails without touching the disk.
    bool SaveScreenShot(const char* fileName, uint32_t format) override;
    bool FastCopy(const Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
                  uint32_t destinationX, uint32_t destinationY) override;
    bool Copy(const Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
              const NiRect<uint32_t>* destinationRect, uint32_t filter) override;
    bool GetLeftRightSwap() const override;
    bool SetLeftRightSwap(bool swap) override;
    float GetMaxFogValue() const override;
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
    void SetShadowWriteCulling(bool chooseCullMode) override;
    static bool GetShadowWriteCulling();
    void GetCameraData(NiPoint3& location, NiPoint3& direction, NiPoint3& up, NiPoint3& right, NiFrustum& frustum,
                       NiRect<float>& viewport) override;
    void EndBatch() override;

    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiDX9Renderer();  // every field at its default; usable only after Initialize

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
    using GroupMap = NiTPointerMap<HWND, NiRenderTargetGroupPtr>;
    struct ResetNotification {
        ResetNotifyFunction m_pfnFunction;
        void* m_pvData;
    };
    struct LostDeviceNotification {
        LostDeviceNotifyFunction m_pfnFunction;
        void* m_pvData;
    };

    // --- creation (_create.cpp) ---
    static void SetLastErrorString(const char* text);
    static void FillBitsPerPixelTable();
    void ResetToDefaults();
    bool CreateDeviceWithFallbacks(D3DPRESENT_PARAMETERS& parameters);
    // Builds presentation parameters from a request; false (with the last-error text set) when no
    // frame-buffer or depth/stencil format or full-screen mode fits.
    bool BuildPresentParams(HWND deviceWindow, uint32_t width, uint32_t height, uint32_t useFlags,
                            uint32_t frameBufferMode, uint32_t frameBufferFormat, uint32_t depthStencilFormat,
                            uint32_t backBufferCount, uint32_t swapEffect, uint32_t refreshRate,
                            uint32_t presentationInterval, D3DPRESENT_PARAMETERS& parameters) const;
    bool InitializeDeviceCaps();
    bool CreateDefaultRenderTargetGroup(const D3DPRESENT_PARAMETERS& parameters);
    void CreateManagers();
    void InstallDefaultMaterialAndErrorShader();
    void BuildBehaviorText() const;

    // --- textures (_textures.cpp) ---
    bool InitializeTextureDefaults();
    void ReleaseTextureDefaults();
    // Around a device reset: the data of every rendered, rendered cube and dynamic texture is deleted
    // before it (the textures are kept, counted, until after it) and made again after it.
    void ReleaseDefaultPoolTextures();
    void RecreateDefaultPoolTextures();

    // --- render targets (_targets.cpp) ---
    NiDX9OnscreenBufferData* GetDefaultOnscreenData() const;
    // Binds every buffer and the depth/stencil buffer of `group`; false with the reason when one fails.
    bool BindRenderTargetGroup(NiRenderTargetGroup* group, const char*& failure);

    // --- reset (_reset.cpp) ---
    // The whole reset with the presentation parameters in force; false when it did not complete.
    bool ResetDevice();
    // Calls the reset notifications before (true) or after (false) a reset. Before: the first refusal
    // tells the functions already called that no reset follows (false) and returns false.
    bool NotifyReset(bool beforeReset);
    void ReleaseDeviceObjects();
    bool RecreateDeviceObjects();
    RecreateStatus ResetWithHeldParameters(const D3DPRESENT_PARAMETERS& saved);

    // --- drawing and buffers (_draw.cpp, _buffers.cpp) ---
    struct BatchEntry {
        NiTriBasedGeom* m_pkGeometry;
        NiSkinPartition::Partition* m_pkPartition;
        NiDX9GeometryBufferData* m_pkBuffer;
    };
    struct PrecacheEntry {
        NiGeometryData* m_pkData;
        NiSkinInstance* m_pkSkin;
        NiSkinPartition::Partition* m_pkPartition;
        NiShaderDeclarationPtr m_spDeclaration;
        bool m_bReleaseSystemMemory;
        bool m_bReleaseVertexData;
        NiDX9GeometryBufferData* m_pkBuffer;
        uint32_t m_uiStream;
    };
    // Runs the protocol for one buffer data of one object; `draw` issues the draw call.
    template <class Draw>
    void RunProtocol(NiD3DShaderInterface* shader, NiGeometry* geometry, NiSkinInstance* skin,
                     const NiTransform& world, const NiBound& worldBound, NiDX9GeometryBufferData* buffer, Draw draw);
    void DrawBuffer(const NiDX9GeometryBufferData* buffer);  // indexed strips or plain primitives
    void RenderTriangles(NiTriBasedGeom* geometry);           // shapes and strips
    // Partitions of `skin` that name no bone or vertex outside its skin data and `data`.
    static bool IsPartitionInRange(const NiSkinPartition::Partition& partition, const NiSkinInstance* skin,
                                   const NiGeometryData* data);
    NiDX9BufferGroup* GroupFor(bool dynamic) const { return dynamic ? m_pkDynamicGroup : m_pkStaticGroup; }
    // Fills counts, strips and indices of `buffer` and makes its streams; true when ready to pack.
    bool PrepareBufferData(NiDX9GeometryBufferData* buffer, NiGeometryData* data, NiSkinPartition::Partition* partition,
                           NiShaderDeclaration* declaration, bool force, uint32_t& dirty);
    NiDX9GeometryBufferData* PackBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data, NiSkinInstance* skin,
                                        NiSkinPartition::Partition* partition, NiShaderDeclaration* declaration,
                                        bool force);
    // Indices of `buffer`'s index list into its index buffer.
    bool PackIndices(NiDX9GeometryBufferData* buffer);
    bool QueuePrecache(NiDX9GeometryBufferData* buffer, NiGeometryData* data, NiSkinInstance* skin,
                       NiSkinPartition::Partition* partition, NiShaderDeclaration* declaration, bool releaseSystemMemory,
                       bool releaseVertexData);
    // Queued entries of that data, partition or skin instance (each may be null).
    void RemovePrecacheEntries(const NiGeometryData* data, const NiSkinPartition::Partition* partition,
                               const NiSkinInstance* skin);
    void PackScreenTextureBuffer(NiScreenTexture* screenTexture, NiDX9GeometryBufferData* buffer);
    void ReleaseBatch();

    std::vector<NiD3DShaderInterface*> m_kShaders;  // not counted; the head first
    bool m_bPerPassWorldTransform = false;
    std::vector<BatchEntry> m_kBatch;
    NiPropertyState* m_pkBatchPropertyState = nullptr;
    NiDynamicEffectState* m_pkBatchEffectState = nullptr;
    NiPointer<NiD3DShaderInterface> m_spBatchShader;
    std::map<uintptr_t, std::vector<PrecacheEntry>> m_kPrecache;  // by stream vertex buffer; 0: none yet
    NiPropertyStatePtr m_spScreenTextureState;
    std::vector<NiPoint2> m_kScreenPositions;
    std::vector<NiPoint2> m_kScreenTextures;
    std::vector<NiColorRGBA> m_kScreenColors;
    std::vector<uint16_t> m_kScreenIndices;

    // --- device ---
    IDirect3DDevice9* m_pkD3DDevice = nullptr;  // counted
    D3DCAPS9 m_kD3DCaps9{};
    HWND m_hDeviceWindow = nullptr;
    HWND m_hFocusWindow = nullptr;
    mutable char m_acDriverDesc[512] = {};  // built by GetDriverInfo
    uint32_t m_uiAdapter = 0;
    D3DDEVTYPE m_eDevType = D3DDEVTYPE_HAL;
    uint32_t m_uiBehaviorFlags = 0;
    D3DFORMAT m_eAdapterFormat = D3DFMT_UNKNOWN;
    bool m_bSWVertexProcessing = false;
    bool m_bMixedVertexProcessing = false;
    const NiDX9AdapterInfo* m_pkAdapterDesc = nullptr;  // owned by the system information
    const NiDX9DeviceInfo* m_pkDeviceDesc = nullptr;

    // --- clearing and capabilities ---
    uint32_t m_uiBackground = 0xFF808080;  // D3DCOLOR
    float m_fZClear = 1.0f;
    uint32_t m_uiStencilClear = 0;
    uint32_t m_uiRendFlags = 0;  // CAPS_ bits
    mutable char m_acBehavior[32] = {};
    uint32_t m_uiMaxVertexBlendMatrices = 0;
    uint32_t m_uiMaxStreams = 0;
    uint32_t m_uiPixelShaderVersion = 0;
    uint32_t m_uiVertexShaderVersion = 0;
    uint32_t m_auiShaderVersions[10] = {};
    bool m_bMipmapCubeMaps = false;
    bool m_bDynamicTexturesCapable = false;
    uint32_t m_uiMaxNumRenderTargets = 0;
    bool m_bIndependentBitDepths = false;
    bool m_bMRTPostPixelShaderBlending = false;

    // --- camera ---
    NiPoint3 m_kCamRight{1.0f, 0.0f, 0.0f};
    NiPoint3 m_kCamUp{0.0f, 1.0f, 0.0f};
    NiPoint3 m_kModelCamRight{1.0f, 0.0f, 0.0f};
    NiPoint3 m_kModelCamUp{0.0f, 1.0f, 0.0f};
    float m_fNearDepth = 0.1f;
    float m_fDepthRange = 100.0f;
    D3DMATRIX m_kD3DIdentity{};
    D3DVIEWPORT9 m_kD3DPort{0, 0, 1, 1, 0.0f, 1.0f};  // the clear's viewport
    D3DMATRIX m_kD3DMat{};  // world
    D3DMATRIX m_kD3DView{};
    D3DMATRIX m_kD3DProj{};
    D3DMATRIX m_kInvView{};
    NiFrustum m_kCurrentFrustum;
    NiRect<float> m_kCurrentViewport{0.0f, 1.0f, 1.0f, 0.0f};

    // --- reset and loss ---
    uint32_t m_uiResetCount = 0;
    bool m_bDeviceLost = false;
    std::vector<ResetNotification> m_kResetNotifications;
    std::vector<LostDeviceNotification> m_kLostDeviceNotifications;

    // --- texture defaults ---
    NiDX9TextureFormatTable m_akTextureFormats[TEXTURE_FORMAT_TABLES];
    const NiPixelFormat* m_apkDefaultFormats[TEXTURE_FORMAT_TABLES] = {};
    NiPixelDataPtr m_aspDefaultData[TEXTURE_FORMAT_TABLES];
    uint32_t m_uiDefaultTextureKind = TEX_NUM;
    NiSourceTexturePtr m_spTwoTexelTexture;

    // --- texture renderer data ---
    using TextureDataMap = NiTPointerMap<NiTexture*, NiDX9BaseTextureData*>;
    NiPointer<NiDX9TexturePreparer> m_spTexturePreparer;
    TextureDataMap m_kRenderedTextures{37};
    TextureDataMap m_kRenderedCubeMaps{37};
    TextureDataMap m_kDynamicTextures{37};
    std::vector<NiTexturePtr> m_kTexturesToRecreate;  // between the two halves of a reset

    // --- render targets ---
    NiRenderTargetGroupPtr m_spDefaultRenderTargetGroup;
    NiRenderTargetGroup* m_pkCurrRenderTargetGroup = nullptr;          // not counted
    NiRenderTargetGroup* m_pkCurrOnscreenRenderTargetGroup = nullptr;  // not counted
    GroupMap m_kOnscreenGroups{37};                                    // by device window
    std::vector<NiPointer<NiDX92DBufferData>> m_kBuffersToPresent;
    // Depth/stencil formats handed out by FindClosestDepthStencilFormat, by Direct3D format.
    mutable NiTPointerMap<uint32_t, NiPixelFormat*> m_kDepthStencilFormats{7};

    // --- managers ---
    NiPointer<NiDX9BufferGroupManager> m_spBufferGroupManager;
    NiDX9BufferGroup* m_pkStaticGroup = nullptr;   // the manager's
    NiDX9BufferGroup* m_pkDynamicGroup = nullptr;  // the manager's
    NiPointer<NiDX9RenderStateManager> m_spRenderState;
    NiPointer<NiDX9VertexBufferManager> m_spVBManager;
    NiPointer<NiDX9IndexBufferManager> m_spIBManager;
    NiDX9LightSlotManager* m_pkLightManager = nullptr;  // owned

    CreationParameters m_kCreation;
    // The material UseRendererDefaultMaterial installs; null until the renderer has its default shader.
    NiMaterialPtr m_spRendererDefaultMaterial;
    NiPointer<NiD3DDefaultShader> m_spDefaultShader;

    friend class CsGBDX9Renderer;
};

using NiDX9RendererPtr = NiPointer<NiDX9Renderer>;
