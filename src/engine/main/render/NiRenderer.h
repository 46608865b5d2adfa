#pragma once
// The abstract renderer: the base of every renderer back end, the current-renderer singleton through
// which engine objects reach "the" renderer without holding it, and the frame protocol that every
// back end shares.
//
// Frame protocol. States: 0 idle, 1 inside a frame, 3 ended and not yet displayed (2 and 4 count as
// inside a frame; 4 also lifts every check on whether a render-target group is active; nothing in the
// engine enters them). A frame runs
//   BeginFrame; BeginUsingDefaultRenderTargetGroup (or a texture's group); SetCameraData; draw;
//   EndRenderTargetGroup; [more groups]; EndFrame; DisplayFrame.
// The public operations check the state and call the back end's Do_ operation of the same name.
// The renderer lock is held exactly while a render-target group is active (plus explicit
// LockRenderer nesting); it is recursive and records its owner thread and depth.
//
// Renderer data hangs off textures, buffers, geometry data, skin objects, lights and materials. Only
// the current renderer creates and deletes it; destructors of those objects reach it through the
// static Remove* forwarders, which do nothing while no renderer is current.
//
// The engine names no device type here: back ends define what their renderer data hold.

#include "engine/main/math/NiColor.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiFrustum.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/object/NiObject.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/math/NiRect.h"
#include "engine/main/render/NiShader.h"
#include "engine/main/image/NiTexture.h"
#include "engine/system/NiCriticalSection.h"

#include <cstdint>

class Ni2DBuffer;
class NiDepthStencilBuffer;
class NiDynamicEffect;
class NiDynamicEffectState;
class NiDynamicTexture;
class NiFragmentShaderInstanceDescriptor;
class NiGeometry;
class NiGeometryData;
class NiTransform;
class NiLines;
class NiMaterialProperty;
class NiPalette;
class NiParticles;
class NiPixelData;
class NiPixelFormat;
class NiPropertyState;
class NiRenderedCubeMap;
class NiRenderedTexture;
class NiRenderer;
class NiRenderTargetGroup;
class NiScreenTexture;
class NiShaderDeclaration;
class NiSkinInstance;
class NiSkinPartition;
class NiSourceCubeMap;
class NiSourceTexture;
class NiTriShape;
class NiTriStrips;

// The current renderer, or null. Read without locking.
extern NiRenderer* g_pNiRenderer;

class NiRenderer : public NiObject {
    NI_DECLARE_RTTI

public:
    enum FrameState : uint32_t {
        FRAMESTATE_OUTSIDE_FRAME = 0,
        FRAMESTATE_INSIDE_FRAME = 1,
        FRAMESTATE_INSIDE_OFFSCREEN_FRAME = 2,  // counts as inside a frame
        FRAMESTATE_WAITING_FOR_DISPLAY = 3,
        FRAMESTATE_INTERNAL_FRAME = 4,          // inside a frame, group checks lifted
    };

    // GetFlags bits.
    static constexpr uint32_t CAPS_HARDWARESKINNING = 0x2;
    static constexpr uint32_t CAPS_NONPOW2_CONDITIONAL_TEXT = 0x4;  // other sizes under conditions
    static constexpr uint32_t CAPS_NONPOW2_TEXT = 0x8;              // any size

    // Buffer-clear flags.
    static constexpr uint32_t CLEAR_BACKBUFFER = 0x1;
    static constexpr uint32_t CLEAR_STENCIL = 0x2;
    static constexpr uint32_t CLEAR_ZBUFFER = 0x4;
    static constexpr uint32_t CLEAR_ALL = CLEAR_BACKBUFFER | CLEAR_STENCIL | CLEAR_ZBUFFER;

    // SaveScreenShot formats.
    static constexpr uint32_t SCREENSHOT_PNG = 1;
    static constexpr uint32_t SCREENSHOT_JPEG = 2;

    // Makes the material that a new renderer holds as its initial default material (the material
    // library installs it at start-up; the factory also initialises the material). Null: none.
    using InitialMaterialFactory = NiMaterial* (*)();
    static void SetInitialDefaultMaterialFactory(InitialMaterialFactory factory);
    static InitialMaterialFactory GetInitialDefaultMaterialFactory();

    ~NiRenderer() override;  // no renderer is current afterwards

    static NiRenderer* GetCurrent() { return g_pNiRenderer; }

    // --- frames (main thread) ---
    bool BeginFrame();    // state 0 only; state 1 when Do_BeginFrame succeeds
    bool EndFrame();      // state 1 only; state 3 on success, 0 on failure
    bool DisplayFrame();  // state 3 only; state 0 either way; counts successful frames
    FrameState GetFrameState() const { return m_eFrameState; }
    uint32_t GetFrameCount() const { return m_uiFrameCount; }

    // --- render-target groups (inside a frame) ---
    // Takes the renderer lock and binds the group, clearing it as the flags say. Refused (false) with
    // no group active unless state 4, or outside a frame, or for a null group. The lock stays held
    // until EndRenderTargetGroup; a failed bind leaves it at once.
    bool BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, uint32_t clearFlags);
    bool BeginUsingDefaultRenderTargetGroup(uint32_t clearFlags);
    bool EndRenderTargetGroup();  // needs an active group (or state 4); leaves the lock on success
    bool IsRenderTargetGroupActive() const { return m_bRenderTargetGroupActive; }

    // --- explicit lock around work that must not overlap drawing ---
    void LockRenderer();
    void UnlockRenderer();  // ignored when this thread does not hold the lock
    const NiCriticalSection& GetRendererLock() const { return m_kRendererLock; }
    NiCriticalSection& GetTextureLock() { return m_kTextureLock; }  // renderer-data creation
    NiCriticalSection& GetPrecacheLock() { return m_kSecondLock; }  // inside the renderer lock

    // --- camera and clearing (inside a frame with a group active, or state 4) ---
    // A camera's world translation, its rotation columns 0, 1, 2 as direction, up and right, its
    // frustum and its viewport.
    void SetCameraData(const NiPoint3& location, const NiPoint3& direction, const NiPoint3& up,
                       const NiPoint3& right, const NiFrustum& frustum, const NiRect<float>& viewport);
    void SetScreenSpaceCameraData(const NiRect<float>* viewport = nullptr);
    void ClearBuffer(const NiRect<float>* rect, uint32_t flags);

    // Window pixel (x, y) of a group (null: the default group) to unit coordinates: x / width and
    // 1 - y / height of its buffer 0. False when that buffer has no size.
    bool ConvertWindowPointToUnit(uint32_t x, uint32_t y, float& unitX, float& unitY,
                                  const NiRenderTargetGroup* group = nullptr);

    // --- drawing that reaches the back end directly ---
    void RenderPoints(NiParticles* points);
    void RenderLines(NiLines* lines);
    void RenderScreenTexture(NiScreenTexture* screenTexture);

    // --- materials and shaders held by every renderer ---
    NiMaterial* GetInitialDefaultMaterial() const { return m_spInitialDefaultMaterial; }
    NiMaterial* GetDefaultMaterial() const { return m_spDefaultMaterial; }
    NiPropertyState* GetCurrentPropertyState() const { return m_pkCurrentPropertyState; }
    NiDynamicEffectState* GetCurrentEffectState() const { return m_pkCurrentEffectState; }
    // The states of what is drawn next (a geometry's, from its RenderImmediate). Not counted.
    void SetCurrentStates(NiPropertyState* propertyState, NiDynamicEffectState* effectState)
    {
        m_pkCurrentPropertyState = propertyState;
        m_pkCurrentEffectState = effectState;
    }

    // --- static forwarders to the current renderer (no-ops without one) ---
    static void RemoveGeometryData(NiGeometryData* data);              // PurgeGeometryData
    static void RemoveMaterial(NiMaterialProperty* material);           // PurgeMaterial
    static void RemoveEffect(NiDynamicEffect* effect);                  // PurgeEffect
    static void RemoveScreenTextureRendererData(NiScreenTexture* texture);
    static void RemoveSkinPartitionRendererData(NiSkinPartition* partition);
    static void RemoveSkinInstance(NiSkinInstance* instance);

    // --- the back end's operations, in their fixed order ("base": this class supplies it) ---
    virtual const char* GetDriverInfo() const = 0;
    virtual uint32_t GetFlags() const = 0;  // CAPS_ bits
    virtual void SetDepthClear(float depth) = 0;
    virtual float GetDepthClear() const = 0;
    virtual void SetBackgroundColor(const NiColorRGBA& color) = 0;  // the clear colour, 0..1
    virtual void SetBackgroundColor(const NiColor& color) = 0;      // alpha becomes 1
    virtual void GetBackgroundColor(NiColorRGBA& color) const = 0;
    virtual void SetStencilClear(uint32_t stencil) = 0;
    virtual uint32_t GetStencilClear() const = 0;
    // True when the group can be bound: no more buffers than GetMaxBuffersPerRenderTargetGroup, all
    // with renderer data and of one size, bit depths equal unless independent, and the depth/stencil
    // buffer compatible with every buffer.
    virtual bool ValidateRenderTargetGroup(NiRenderTargetGroup* group) = 0;
    // False for a null buffer, true for a null depth buffer, false when the depth buffer is smaller
    // in either dimension, else the device's answer.
    virtual bool IsDepthBufferCompatible(Ni2DBuffer* buffer, NiDepthStencilBuffer* depthStencil) = 0;
    virtual NiRenderTargetGroup* GetDefaultRenderTargetGroup() const = 0;  // draws to the window
    virtual const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const = 0;
    virtual NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const = 0;
    virtual Ni2DBuffer* GetDefaultBackBuffer() = 0;
    virtual const NiPixelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs& prefs) const = 0;
    virtual const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* frontBufferFormat,
                                                               uint32_t depthBits, uint32_t stencilBits) const = 0;
    // Base: 32 depth bits, 8 stencil bits.
    virtual const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* frontBufferFormat) const;
    virtual uint32_t GetMaxBuffersPerRenderTargetGroup() const = 0;
    virtual bool GetIndependentBufferBitDepths() const = 0;
    virtual void UseRendererDefaultMaterial() = 0;  // replaces the default material
    // Base: attaches the default material to a geometry that has none and makes it active.
    virtual void ApplyDefaultMaterial(NiGeometry* geometry);
    virtual void* GetRendererSpecificObject() = 0;
    virtual bool SetMipmapSkipLevel(uint16_t levels) = 0;  // top levels source textures drop; true
    virtual uint16_t GetMipmapSkipLevel() const = 0;
    virtual bool PrecacheGeometry(NiGeometry* geometry, bool releaseSystemMemory, bool releaseVertexData) = 0;
    // An empty declaration of the back end's own kind with `entriesPerStream` entries in each of
    // `streamCount` streams; null when the device cannot take that many streams. Base: null.
    virtual NiShaderDeclaration* CreateShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount);
    virtual NiDynamicTexture* CreateDynamicTexture(uint32_t width, uint32_t height) = 0;
    virtual void PurgeGeometryData(NiGeometryData* data) = 0;
    virtual void PurgeMaterial(NiMaterialProperty* material) = 0;
    virtual void PurgeEffect(NiDynamicEffect* effect) = 0;
    virtual void PurgeScreenTextureRendererData(NiScreenTexture* texture) = 0;
    virtual void PurgeSkinPartitionRendererData(NiSkinPartition* partition) = 0;
    virtual void PurgeSkinInstance(NiSkinInstance* instance) = 0;
    virtual bool PurgeTextureRendererData(NiTexture* texture) = 0;  // deletes and clears; true
    virtual bool PurgeAllTextures() = 0;
    // Buffer 0 of a group (null: the default) read back; null when the rectangle lies outside.
    virtual NiPointer<NiPixelData> TakeScreenShot(const NiRect<uint32_t>* rect,
                                                  const NiRenderTargetGroup* group = nullptr) = 0;
    virtual bool SaveScreenShot(const char* fileName, uint32_t format);  // base: false
    virtual bool FastCopy(const Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
                          uint32_t destinationX, uint32_t destinationY) = 0;
    virtual bool Copy(const Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
                      const NiRect<uint32_t>* destinationRect, uint32_t filter) = 0;
    virtual bool GetLeftRightSwap() const = 0;
    virtual bool SetLeftRightSwap(bool swap) = 0;
    virtual float GetMaxFogValue() const = 0;
    virtual void SetMaxFogValue(float value) = 0;  // 0 or less becomes 0.00001
    virtual NiShader* GetErrorShader() const;      // base
    virtual void SetErrorShader(NiShader* shader); // base: null changes nothing
    virtual bool CheckObject(NiObject* object);    // base: true
    // The current view matrix times the current projection matrix, row major in the row-vector
    // convention (a point times the matrix). Base: the identity and false (no device matrices).
    virtual bool GetViewProjectionMatrix(float (&matrix)[16]) const;
    // The border colour (0xAARRGGBB) of texture samplers 0 to samplerCount - 1. Base: nothing.
    virtual void SetSamplerBorderColor(uint32_t samplerCount, uint32_t color);
    // Renderer data for textures: each returns whether the texture has data afterwards. The source
    // texture and cube-map forms run under GetTextureLock.
    virtual bool CreateSourceTextureRendererData(NiSourceTexture* texture) = 0;
    virtual bool CreateRenderedTextureRendererData(NiRenderedTexture* texture, uint32_t format) = 0;
    virtual bool CreateSourceCubeMapRendererData(NiSourceCubeMap* cubeMap) = 0;
    virtual bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* cubeMap) = 0;
    virtual bool CreateDynamicTextureRendererData(NiDynamicTexture* texture) = 0;
    virtual void CreatePaletteRendererData(NiPalette* palette);  // base: nothing
    virtual bool CreateDepthStencilRendererData(NiDepthStencilBuffer* buffer, const NiPixelFormat* format,
                                                uint16_t multisample) = 0;
    virtual void* LockDynamicTexture(NiDynamicTexture* texture, int32_t& pitch) = 0;
    virtual bool UnLockDynamicTexture(NiDynamicTexture* texture) = 0;
    virtual NiShader* CreateFragmentShader(NiFragmentShaderInstanceDescriptor* descriptor) = 0;
    // Compiled-program caches for the material, made with the four settings in this order; a null
    // directory means the materials' default working directory.
    virtual void SetDefaultProgramCache(NiMaterial* material, bool autoWrite, bool writeDebugFiles, bool load,
                                        bool locked, const char* workingDirectory) = 0;
    // Base: the engine's program-cache settings (true, true, true, false) and no directory.
    virtual void SetDefaultProgramCache(NiMaterial* material);
    virtual NiShader* CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor* descriptor) = 0;
    // While true, the back end's shadow-write shader picks the cull mode from the stencil draw mode.
    virtual void SetShadowWriteCulling(bool chooseCullMode) = 0;
    virtual void GetCameraData(NiPoint3& location, NiPoint3& direction, NiPoint3& up, NiPoint3& right,
                               NiFrustum& frustum, NiRect<float>& viewport) = 0;
    // Base: remembers the states of what is drawn next.
    virtual void BeginBatch(NiPropertyState* propertyState, NiDynamicEffectState* effectState);
    virtual void EndBatch() = 0;  // draws what was batched
    // Base: take the geometry's states, then the Do_ operation.
    virtual void RenderShape(NiTriShape* shape);
    virtual void RenderTristrips(NiTriStrips* strips);
    // Draws the geometry's buffers again at each of the world transforms, through the shader its last
    // normal draw prepared and the states, textures and buffers that draw left bound (nothing else may
    // be drawn in between): per transform the shader's transformations and programs are set up, the
    // pending constants committed and the buffers drawn. The number of transforms drawn; base: none.
    virtual uint32_t RedrawGeometryAt(NiGeometry* geometry, const NiTransform* worlds, uint32_t count);

    // "NiObject" lines, then the "NiRenderer" header.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiRenderer();  // becomes the current renderer, replacing any other

    // --- what the public operations call once their checks pass, in their fixed order ---
    virtual void Do_LockRenderer();    // base: nothing; the lock was just entered first
    virtual void Do_UnlockRenderer();  // base: nothing; the lock is about to be left last
    virtual bool Do_BeginFrame() = 0;
    virtual bool Do_EndFrame() = 0;
    virtual bool Do_DisplayFrame() = 0;
    // Clears the bound group (CLEAR_ flags); the rectangle is in unit coordinates, y from the bottom.
    virtual void Do_ClearBuffer(const NiRect<float>* rect, uint32_t flags) = 0;
    virtual void Do_SetCameraData(const NiPoint3& location, const NiPoint3& direction, const NiPoint3& up,
                                  const NiPoint3& right, const NiFrustum& frustum, const NiRect<float>& viewport) = 0;
    virtual void Do_SetScreenSpaceCameraData(const NiRect<float>* viewport) = 0;  // null: the whole target
    virtual bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, uint32_t clearFlags) = 0;
    virtual bool Do_EndRenderTargetGroup() = 0;
    virtual void Do_RenderShape(NiTriShape* shape) = 0;
    virtual void Do_RenderTristrips(NiTriStrips* strips) = 0;
    virtual void Do_RenderPoints(NiParticles* points) = 0;
    virtual void Do_RenderLines(NiLines* lines) = 0;
    virtual void Do_RenderScreenTexture(NiScreenTexture* screenTexture) = 0;

    // For back ends: what enters frame states 2 and 4 is theirs to decide.
    void SetFrameState(FrameState state) { m_eFrameState = state; }
    void SetDefaultMaterial(NiMaterial* material) { m_spDefaultMaterial = material; }

    NiObjectPtr m_spHeldObject;  // kept and released with the renderer; never set here
    NiPropertyState* m_pkCurrentPropertyState = nullptr;
    NiDynamicEffectState* m_pkCurrentEffectState = nullptr;
    NiMaterialPtr m_spInitialDefaultMaterial;
    NiMaterialPtr m_spDefaultMaterial;
    NiShaderPtr m_spErrorShader;
    float m_afBackEndValues[4] = {};  // the back end's to use
    NiCriticalSection m_kRendererLock;
    NiCriticalSection m_kSecondLock;
    NiCriticalSection m_kTextureLock;

private:
    bool IsInsideFrame() const;    // states 1, 2, 4
    bool CanUseGroupState() const; // inside a frame and (a group active or state 4)
    void EnterRendererLock();
    void LeaveRendererLock();

    bool m_bRenderTargetGroupActive = false;
    FrameState m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    uint32_t m_uiFrameCount = 0;
};

using NiRendererPtr = NiPointer<NiRenderer>;
