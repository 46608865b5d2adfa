#pragma once
// The game's front to the scene-graph engine and the Direct3D 9 renderer (one instance, g_pEngine). It
// starts and stops the engine for the whole process, creates the renderer (five attempts) and checks the
// hardware, installs the shader system, owns the input object, the two interface fonts, a Direct3D text
// font and line drawer for debug text, and the frame timer, keeps the camera matrices of the current
// render target, switches between windowed and full-screen display and resets the device when the
// options change. Main thread only; no lock.
//
// Split by topic: CEngine.cpp (process start and stop, life, Init and Release, fonts), CEngine_device.cpp
// (device creation, hardware check, reset, display modes, reset notification), CEngine_frame.cpp (time,
// frames, render targets, screen projection, debug text), CEngine_shaders.cpp (the shader system),
// CEngine_post.cpp (post effects: the scene drawn into an off-screen target, then composed onto the
// screen by full-screen shader passes, a bloom or a depth of field).

#include "client/shell/CFrame.h"
#include "client/ui/CFont.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/render/NiRenderTargetGroup.h"
#include "engine/main/image/NiRenderedTexture.h"
#include "engine/main/render/NiScreenFillingRenderView.h"
#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <cstdint>

struct ID3DXFont;
struct ID3DXLine;
class CInput;
class CsGBDX9Renderer;
class NiGeometry;

class CEngine : public NiMemObject
{
public:
    // How the renderer is made (CsGBDX9Renderer::Create by default) and how the facade waits between
    // failed attempts (Sleep by default); tests count attempts and waits through them.
    using RendererFactory = NiDX9Renderer* (*)(const NiDX9Renderer::CreationParameters& kParameters);
    using WaitFunction = void (*)(unsigned int uMilliseconds);
    static RendererFactory SetRendererFactory(RendererFactory pfnFactory); // null restores; returns the old
    static WaitFunction SetWaitFunction(WaitFunction pfnWait);             // null restores; returns the old
    // The clock the frame timer measures with, in seconds (the engine clock by default).
    using ClockFunction = float (*)();
    static ClockFunction SetClock(ClockFunction pfnClock); // null restores; returns the old

    static constexpr uint32_t kUseFlags = NiDX9Renderer::USE_MULTITHREADED | NiDX9Renderer::USE_STENCIL;
    static constexpr int kCreateAttempts = 5;
    static constexpr unsigned int kCreateRetryMs = 100;
    static constexpr uint32_t kClearAll = 7; // colour, depth and stencil

    CEngine();
    virtual ~CEngine(); // Release

    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    // --- the process ---
    // Starts the engine once, before anything else touches it: every engine library's start-up
    // installed, the memory-tracking allocator over a standard allocator (the engine's own default when
    // the tracker cannot be made), every registered library started, the full image loader installed,
    // default mipmapping and renderer data on load switched on, and the generated-shader cache folder.
    static void StartEngine();
    // Stops the engine (the last step of teardown) and frees the allocator StartEngine made.
    static void ShutdownEngine();
    // Makes g_pEngine, the device (its failure shows "디바이스 생성 실패\n%s" with the renderer's
    // reason), checks the hardware and installs the shader system. False when the device or the check
    // failed; g_pEngine then stays for the teardown to delete.
    static bool CreateEngine();

    // --- creation (CEngine_device.cpp) ---
    // The renderer for the game window at the window's size, in the desktop's format, with the
    // settings' synchronisation and anti-aliasing; then g_GameRenderer, a white background and the
    // reset notification. False (after its box) when it could not be made.
    bool CreateDevice(bool bFlag);
    // Reads what the card can do; no Direct3D 9 shows its box and answers false. A card without pixel
    // shader 2.0, or (on the first start only) a weak one, gets the basic-shader settings after a box.
    bool CheckDevice();
    // Program folders, the description parser and the two shader libraries of "Data/Shaders"; a library
    // that cannot load shows its box and the answer is false (start-up goes on).
    bool InitShaderSystem();

    // The shared pickers and the game camera (g_pCamera, at the window's size), fonts, input, the
    // billboard properties, the post effect of the mode and the line drawer. False when a font or the
    // input fails.
    bool Init();
    // Everything Init and CreateDevice made; run by the destructor.
    void Release();

    // --- each frame (CEngine_frame.cpp) ---
    bool Update();     // input, then UpdateTime
    bool UpdateTime(); // the frame timer: g_dGameTime, g_fDeltaTime, g_fPrevGameTime
    bool BeginFrame(); // refused after a failed reset or inside a frame
    bool EndFrame();
    bool DisplayFrame();
    // The render target of the frame with the clear flags (kClearAll); then the camera matrices and the
    // viewport are taken from the renderer, whatever the result.
    bool BeginRenderTarget(uint32_t uClearMode);
    bool BeginDefaultRenderTarget(uint32_t uClearMode);
    bool EndRenderTarget();
    // Ends the render-target group the renderer has open, if any: what draws next opens its own.
    void SetNullRenderTarget();
    void SetScreenSpaceCamera();
    // The post-effect scene target while a post effect is on, else the renderer's default group.
    NiRenderTargetGroup* GetRenderTarget() const;
    void SetBackgroundColor(float fRed, float fGreen, float fBlue, float fAlpha);
    // Screen position of a world point: pixel x and y (centres at + 0.5) and depth between the
    // viewport's min and max z.
    NiPoint3 WorldToScreen(const NiPoint3& kPoint) const;

    // Debug text through the Direct3D text font, unclipped. Colours are 32-bit A-R-G-B, formats DT_
    // flags; DT_CENTER centres the text on x. The shadow forms draw a black copy (the colour's alpha
    // kept) one pixel right and down first.
    void DrawText(int x, int y, uint32_t uColor, const wchar_t* szText, uint32_t uFormat);
    void DrawTextShadow(int x, int y, uint32_t uColor, const wchar_t* szText, uint32_t uFormat);
    void DrawTextRect(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat, const wchar_t* szText);
    void DrawTextRectShadow(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                            const wchar_t* szText);

    // --- display changes (CEngine_device.cpp) ---
    // The device again at the window's size with the settings' anti-aliasing and synchronisation; the
    // renderer's status (2 new parameters, 1 old ones back, 0 failed), also kept as the device status.
    int ResetDevice();
    // Full screen sets the desktop to width x height x 32 (DirectDraw); windowed gives the desktop its
    // mode back. Then the device at that size.
    int SetDisplayMode(bool bFullScreen, int nWidth, int nHeight);
    // The settings' resolution and screen mode applied to the window and the device.
    int ApplyWindowSettings();
    // The options' switch between windowed and full screen at the settings' resolution.
    int ChangeScreenMode(bool bFullScreen, bool bShowWindow);

    // --- fonts (CEngine.cpp) ---
    void ReleaseDeviceFonts();
    bool CreateFonts();

    // The renderer's reset notification; pvData is the resizing flag.
    static bool OnDeviceReset(bool bBefore, void* pvData);

    // --- post effects (CEngine_post.cpp) ---
    // Modes: none, bloom (bright pass, two Gaussian blur passes at quarter size, composing pass) and
    // depth of field (one composing pass). Shaders are found by name: "BrightPath", "GaussianBlur_2",
    // "GaussianBlur" and "DepthOfField"; a missing one draws with the default material.
    enum ePOST_EFFECT
    {
        POST_NONE = 0,
        POST_BLOOM = 1,
        POST_DEPTH_OF_FIELD = 2,
    };
    static constexpr int kGaussianSamples = 9; // the capacity of the sample arrays

    // Stores the mode and builds its objects. A creation that fails releases every effect object and
    // turns post effects off for the rest of the run (mode 0, no message).
    void SetPostEffect(int nMode);
    // Releases every effect object, makes post effects available again and takes the mode from the
    // settings' blur value (1 bloom; anything else none).
    void ResetPostEffects();
    // The bloom objects, the depth-of-field objects, the scene texture and the scene target, in order.
    void ReleasePostEffects();
    // The device-reset step: before it the scene target's surface is let go; after it the objects of
    // the mode are built again at the current screen size (or released in mode 0).
    void RestorePostEffects(bool bBefore);
    // The full-screen scene texture and the (multisampled) target the scene is drawn into, shared by
    // both effects; true when they exist.
    bool CreateSceneTarget();
    // Copies the scene target into the scene texture.
    void ResolveSceneTarget();
    bool CreateBloom();
    bool CreateDepthOfField();
    // At the end of the 3D pass, before the interface: the sorted world list, then the mode's passes.
    // After a bloom or depth of field the renderer's default group is in use.
    void RenderPostEffect();
    void RenderBloom();
    void RenderDepthOfField();
    // The n (at most kGaussianSamples) normalised Gaussian weights and their texture-coordinate
    // offsets along (du, dv), sent as "g_sampleCount", "g_SampleOffsets" and "g_SampleWeights".
    void SetGaussianSamples(float fDu, float fDv, int nSamples);
    // The blur parameter's first three floats; sent as "g_GaussianVal" once the bloom exists.
    void SetGaussianValue(float fA, float fB, float fC);

    bool ArePostEffectsAvailable() const { return m_bPostEffectAvailable != 0; }
    NiRenderedTexture* GetSceneTexture() const { return m_spSceneTexture; }
    NiRenderTargetGroup* GetSceneTarget() const { return m_spSceneTarget; }
    NiRenderTargetGroup* GetBloomTarget() const { return m_spBloomTarget; }
    NiScreenFillingRenderView* GetBloomView() const { return m_spBloomView; }
    NiRenderTargetGroup* GetDepthOfFieldQuarterTarget() const { return m_spDofQuarterTarget; }
    NiRenderTargetGroup* GetDepthOfFieldFullTarget() const { return m_spDofFullTarget; }
    NiScreenFillingRenderView* GetDepthOfFieldView() const { return m_spDofView; }
    const float* GetGaussianValue() const { return m_afGaussianValue; }
    const NiPoint2* GetSampleOffsets() const { return m_akSampleOffsets; }
    const float* GetSampleWeights() const { return m_afSampleWeights; }
    uint32_t GetSceneAntiAliasing() const { return m_uSceneAntiAlias; }

    // --- what the facade holds ---
    NiDX9Renderer* GetRenderer() const { return m_spRenderer; }
    CInput* GetInput() const { return m_pInput; }
    CFont* GetFirstFont() { return &m_kFirstFont; }
    CFont* GetSecondFont() { return &m_kSecondFont; }
    ID3DXFont* GetDebugFont() const { return m_pDebugFont; }
    ID3DXLine* GetLineDrawer() const { return m_pLine; }
    CFrame& GetFrameTimer() { return m_kFrame; }
    int GetDeviceStatus() const { return m_nDeviceStatus; }
    int GetFrameBufferFormat() const { return m_nFrameBufferFormat; }
    int GetDepthStencilFormat() const { return m_nDepthStencilFormat; }
    int GetDeviceDesc() const { return m_nDeviceDesc; }
    int GetPostEffectMode() const { return m_nPostEffectMode; }
    const D3DMATRIX& GetViewMatrix() const { return m_kView; }
    const D3DMATRIX& GetProjectionMatrix() const { return m_kProjection; }
    const D3DMATRIX& GetViewProjectionMatrix() const { return m_kViewProjection; }
    const D3DVIEWPORT9& GetViewport() const { return m_kViewport; }
    // The window size before the last display change or reset (the interface scales from it).
    void GetRememberedSize(int& nWidth, int& nHeight) const;
    void SetRememberedSize(int nWidth, int nHeight);
    bool IsResizing() const { return m_bResizing != 0; }

    // The hardware record CheckDevice fills.
    struct sHARDWARE
    {
        uint8_t bPixelShader20 = 0;
        int nTextureUnitClass = 0; // 8, 4 or 0
        int nBlendStages = 0;
        uint8_t bBlendCurrentAlpha = 0;
        uint8_t bDirectX9 = 0;
    };
    const sHARDWARE& GetHardware() const { return m_kHardware; }

    // Replaces the debug text font (a reference is taken; the old one is released). The debug text then
    // draws through it.
    void ReplaceDebugFont(ID3DXFont* pFont);

private:
    // The shared pickers, then g_pCamera with the window's aspect (CEngine_device.cpp); the release
    // destroys the camera, then the pickers.
    void CreateCamera();
    static void ReleaseCamera();
    void TakeCameraState();
    bool DrawFrameTarget(bool bDefaultGroup, uint32_t uClearMode);
    void DrawOneEmptyFrame();
    // A rendered texture of the given size as the post effects make them; null when refused.
    NiRenderedTexturePtr CreatePostTexture(int nWidth, int nHeight) const;
    // The named shader's material becomes the geometry's active one.
    static void ApplyShader(NiGeometry* pGeometry, const char* pcShaderName);

    int m_nPostEffectMode = POST_NONE;
    uint8_t m_bPostEffectAvailable = 1; // cleared when a post effect cannot be built
    NiRenderedTexturePtr m_spSceneTexture;
    NiRenderTargetGroupPtr m_spSceneTarget;
    NiRenderTargetGroupPtr m_spBloomTarget;
    NiScreenFillingRenderViewPtr m_spBloomView;
    float m_afGaussianValue[4] = {};  // the fourth float stays 0
    uint32_t m_uSceneAntiAlias = 0; // the settings' anti-aliasing when the scene target was made
    NiPoint2 m_akSampleOffsets[kGaussianSamples];
    float m_afSampleWeights[kGaussianSamples] = {};
    NiRenderTargetGroupPtr m_spDofQuarterTarget;
    NiRenderTargetGroupPtr m_spDofFullTarget;
    NiScreenFillingRenderViewPtr m_spDofView;
    float m_afDofBackground[4] = {};
    uint8_t m_bCreateFlag = 0;          // CreateDevice's argument, kept
    NiDX9RendererPtr m_spRenderer;
    int m_nFrameBufferFormat = 0;  // the renderer's frame-buffer code
    int m_nDepthStencilFormat = 0; // a D3DFORMAT, or 0 to let the renderer choose
    int m_nDeviceDesc = 0;
    sHARDWARE m_kHardware;
    D3DMATRIX m_kView{};
    D3DMATRIX m_kProjection{};
    D3DMATRIX m_kViewProjection{};
    D3DVIEWPORT9 m_kViewport{};
    int m_nDeviceStatus = NiDX9Renderer::RECREATESTATUS_OK;
    CInput* m_pInput = nullptr;
    CFrame m_kFrame;
    int m_nCreatedWidth = 0;
    int m_nCreatedHeight = 0;
    int m_nRememberedWidth = 0;
    int m_nRememberedHeight = 0;
    uint8_t m_bResizing = 0;
    CFont m_kFirstFont;
    CFont m_kSecondFont;
    ID3DXFont* m_pDebugFont = nullptr;
    ID3DXLine* m_pLine = nullptr;
};

extern CEngine* g_pEngine;
// The game's renderer, set once device creation succeeded (not counted: the facade holds it).
extern CsGBDX9Renderer* g_GameRenderer;
// Exists only while the display runs full screen; releasing it gives the desktop its mode back.
struct IDirectDraw;
extern IDirectDraw* g_pDirectDraw;
// The frame timer's accumulated time before the last measurement (seconds).
extern float g_fPrevGameTime;
