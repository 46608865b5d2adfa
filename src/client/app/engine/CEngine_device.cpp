// The engine facade's device: creation with retries, the hardware check, resets, display modes and the
// renderer's reset notification.
#include "client/app/engine/CEngine.h"
#include "client/windows/common/cMessageBox.h"

#include "client/app/startup/CWin32App.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/cIcon.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/scenes/cTalkScene.h"

#include "engine/dx9/CsGBDX9Renderer.h"
#include "engine/dx9/NiDX9AdapterInfo.h"
#include "engine/dx9/NiDX9DeviceInfo.h"
#include "engine/dx9/NiDX9Formats.h"
#include "engine/dx9/NiDX9SystemInfo.h"

#include "platform/dxsetup/DirectXSetup.h"

#include "base/CsMessage.h"

#include <ddraw.h>

namespace {

NiDX9Renderer* CreateGameRenderer(const NiDX9Renderer::CreationParameters& kParameters)
{
    return CsGBDX9Renderer::Create(kParameters);
}

void WaitMilliseconds(unsigned int uMilliseconds)
{
    Sleep(uMilliseconds);
}

// Neither pointer becomes null, since the setters below turn null into the default, so
// CreateDevice calls them without a test.
CEngine::RendererFactory g_pfnRendererFactory = &CreateGameRenderer;
CEngine::WaitFunction g_pfnWait = &WaitMilliseconds;

constexpr uint32_t kSwapEffect = 1;       // the renderer's "discard"
constexpr uint32_t kDirectX9Version = 0x40009;

// The window the device draws into, and its client size (the screen size before the window exists).
HWND GameWindow()
{
    return g_pWin32App != nullptr ? g_pWin32App->GetHwnd() : nullptr;
}

int WindowWidth()
{
    return g_pWin32App != nullptr ? static_cast<int>(g_pWin32App->GetClientWidth()) : g_nScreenWidth;
}

int WindowHeight()
{
    return g_pWin32App != nullptr ? static_cast<int>(g_pWin32App->GetClientHeight()) : g_nScreenHeight;
}

// The renderer's frame-buffer code of a desktop format; 0 for the formats it does not draw in.
int FrameBufferFormatOf(D3DFORMAT eFormat)
{
    switch (eFormat) {
    case D3DFMT_R8G8B8: return 1;
    case D3DFMT_A8R8G8B8: return 2;
    case D3DFMT_X8R8G8B8: return 3;
    case D3DFMT_R5G6B5: return 4;
    case D3DFMT_X1R5G5B5: return 5;
    case D3DFMT_A1R5G5B5: return 6;
    case D3DFMT_X4R4G4B4: return 11;
    default: return 0;
    }
}

uint32_t PresentationInterval()
{
    return g_pResist != nullptr && g_pResist->m_Global.bVSync != 0 ? 1 : 0;
}

uint32_t AntiAliasing()
{
    return g_pResist != nullptr ? g_pResist->m_Global.nAntiAlias : 0;
}

// The settings a weak card draws with: the shader effects on, no cartoon rendering, no shadows, the
// lowest weather.
void UseBasicShaderSettings()
{
    if (g_pResist == nullptr)
        return;
    sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
    kGlobal.bShaderEffects = 1;
    kGlobal.bCartoon = 0;
    kGlobal.nShadow = 0;
    kGlobal.nWeather = 0;
}

void ReleaseDirectDraw()
{
    if (g_pDirectDraw != nullptr) {
        g_pDirectDraw->Release();
        g_pDirectDraw = nullptr;
    }
}

// The desktop in width x height x 32 (DirectDraw made when missing). False when that mode is refused.
bool SetDesktopMode(DWORD dwCooperation, int nWidth, int nHeight)
{
    // The object is made once and kept over later calls, because its life is what holds the
    // desktop in the changed mode. A failed creation leaves it null, which the next test catches.
    if (g_pDirectDraw == nullptr && FAILED(DirectDrawCreate(nullptr, &g_pDirectDraw, nullptr)))
        g_pDirectDraw = nullptr;
    if (g_pDirectDraw == nullptr)
        return false;
    g_pDirectDraw->SetCooperativeLevel(GetDesktopWindow(), dwCooperation);
    return SUCCEEDED(g_pDirectDraw->SetDisplayMode(static_cast<DWORD>(nWidth), static_cast<DWORD>(nHeight), 32));
}

} // namespace

void CEngine::CreateCamera()
{
    nsCSGBFUNC::CreatePickers(0, 1, true, false);
    if (g_pCamera != nullptr)
        return;
    auto* pCamera = new CsGBCamera;
    pCamera->Init(m_spRenderer, nullptr);
    pCamera->SetAspect(static_cast<float>(WindowWidth()), static_cast<float>(WindowHeight()));
}

void CEngine::ReleaseCamera()
{
    if (g_pCamera != nullptr) {
        g_pCamera->Destroy();
        delete g_pCamera;
    }
    nsCSGBFUNC::DeletePickers();
}

CEngine::RendererFactory CEngine::SetRendererFactory(RendererFactory pfnFactory)
{
    const RendererFactory pfnPrevious = g_pfnRendererFactory;
    g_pfnRendererFactory = pfnFactory != nullptr ? pfnFactory : &CreateGameRenderer;
    return pfnPrevious;
}

CEngine::WaitFunction CEngine::SetWaitFunction(WaitFunction pfnWait)
{
    const WaitFunction pfnPrevious = g_pfnWait;
    g_pfnWait = pfnWait != nullptr ? pfnWait : &WaitMilliseconds;
    return pfnPrevious;
}

// A chain of checks comes first, each failure with its own box: Direct3D, the hardware device, the
// desktop's colour format. Then the renderer is made, and the globals and the reset notification
// follow once one is held.
bool CEngine::CreateDevice(bool bFlag)
{
    m_bCreateFlag = bFlag ? 1 : 0;
    const NiDX9SystemInfo* pSystem = NiDX9Renderer::GetSystemInfo();
    IDirect3D9* pD3D = NiDX9Renderer::GetDirect3D();
    if (pD3D == nullptr) {
        CsMessageW(MB_OK, L"CheckAdapter : GetDevice Failed! ( ErrorCode = %d )", static_cast<int>(GetLastError()));
        return false;
    }

    // Zeroed first: if the query leaves it untouched, the format is D3DFMT_UNKNOWN, which
    // FrameBufferFormatOf turns into 0, so creation stops at the colour format box below.
    D3DDISPLAYMODE kDesktop{};
    pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &kDesktop);

    const NiDX9AdapterInfo* pAdapter = pSystem != nullptr ? pSystem->GetAdapter(0) : nullptr;
    const NiDX9DeviceInfo* pDevice = pAdapter != nullptr ? pAdapter->GetDeviceInfo(D3DDEVTYPE_HAL) : nullptr;
    if (pDevice == nullptr || !pDevice->IsValid()) {
        CsMessageW(MB_OK, L"pkAdapter->GetDevice( D3DDEVTYPE_HAL ) : GetDevice Failed! ( ErrorCode = %d )",
                   static_cast<int>(GetLastError()));
        return false;
    }

    m_nDeviceDesc = (pDevice->GetCaps().DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0
                        ? NiDX9Renderer::DEVDESC_HAL_HWVERTEX
                        : NiDX9Renderer::DEVDESC_HAL_SWVERTEX;

    m_nFrameBufferFormat = FrameBufferFormatOf(kDesktop.Format);
    if (m_nFrameBufferFormat == 0) {
        CsMessageW(MB_OK, TranslateKorToEng(L"지원되지 않는 모니터 색 품질입니다. eFrameFormat = %d"),
                   static_cast<int>(kDesktop.Format));
        return false;
    }

    m_nDepthStencilFormat = 0;
    // Both answers are needed: the card must offer D24S8 as a depth-stencil surface, and that
    // surface must work with a render target in the desktop's format. Otherwise the 0 stays and
    // the renderer chooses.
    if (SUCCEEDED(pD3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, kDesktop.Format, D3DUSAGE_DEPTHSTENCIL,
                                          D3DRTYPE_SURFACE, D3DFMT_D24S8)) &&
        SUCCEEDED(pD3D->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, kDesktop.Format, kDesktop.Format,
                                               D3DFMT_D24S8)))
        m_nDepthStencilFormat = D3DFMT_D24S8;

    if (m_spRenderer == nullptr) {
        NiDX9Renderer::CreationParameters kParameters;
        kParameters.m_uiWidth = static_cast<uint32_t>(WindowWidth());
        kParameters.m_uiHeight = static_cast<uint32_t>(WindowHeight());
        kParameters.m_uiUseFlags = kUseFlags;
        kParameters.m_hDeviceWindow = GameWindow();
        kParameters.m_hFocusWindow = GameWindow();
        kParameters.m_uiAdapter = D3DADAPTER_DEFAULT;
        kParameters.m_uiDeviceDesc = static_cast<uint32_t>(m_nDeviceDesc);
        kParameters.m_uiFrameBufferFormat = static_cast<uint32_t>(m_nFrameBufferFormat);
        kParameters.m_uiDepthStencilFormat = static_cast<uint32_t>(m_nDepthStencilFormat);
        kParameters.m_uiPresentationInterval = PresentationInterval();
        kParameters.m_uiSwapEffect = kSwapEffect;
        kParameters.m_uiFrameBufferMode = AntiAliasing();
        kParameters.m_uiBackBufferCount = 1;
        kParameters.m_uiRefreshRate = 0;
        // The wait comes only between attempts: with five attempts and 100 ms there are four
        // waits, 400 ms in all, and the fifth failure shows the box at once.
        for (int nAttempt = 1;; ++nAttempt) {
            m_spRenderer = g_pfnRendererFactory(kParameters);
            if (m_spRenderer != nullptr)
                break;
            if (nAttempt == kCreateAttempts) {
                CsMessageW(MB_OK, L"%s", L"Direct3D renderer creation error");
                return false;
            }
            g_pfnWait(kCreateRetryMs);
        }
    }

    // The inner cast takes the raw pointer out of the smart pointer; the outer one is an unchecked
    // downcast. It holds only if the renderer really is a CsGBDX9Renderer, which binds a factory
    // given to SetRendererFactory too.
    g_GameRenderer = static_cast<CsGBDX9Renderer*>(static_cast<NiDX9Renderer*>(m_spRenderer));
    m_spRenderer->SetBackgroundColor(NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    m_nCreatedWidth = m_nRememberedWidth = WindowWidth();
    m_nCreatedHeight = m_nRememberedHeight = WindowHeight();
    // The notification gets the address of m_bResizing, not its value, so OnDeviceReset sees the
    // flag as it stands at the moment of each reset.
    m_spRenderer->AddResetNotification(&CEngine::OnDeviceReset, &m_bResizing);
    return true;
}

bool CEngine::CheckDevice()
{
    D3DCAPS9 kCaps{};
    IDirect3DDevice9* pDevice = m_spRenderer != nullptr ? m_spRenderer->GetD3DDevice() : nullptr;
    if (pDevice == nullptr || FAILED(pDevice->GetDeviceCaps(&kCaps))) {
        CsMessageW(MB_OK, L"%s",
                   TranslateKorToEng(
                       L"하드웨어 3D가속을 받지 못합니다. 그래픽 드라이버 or DirectX or D3D가속을 확인해 주십시요."));
        return false;
    }

    m_kHardware.bPixelShader20 = kCaps.PixelShaderVersion >= D3DPS_VERSION(2, 0) ? 1 : 0;
    // Rounds the count down to the classes told apart here: 8 units give 8, 6 give 4, and 3 give
    // 0, which counts as weak below.
    m_kHardware.nTextureUnitClass = kCaps.MaxSimultaneousTextures >= 8   ? 8
                                    : kCaps.MaxSimultaneousTextures >= 4 ? 4
                                                                         : 0;
    m_kHardware.nBlendStages = static_cast<int>(kCaps.MaxTextureBlendStages);
    m_kHardware.bBlendCurrentAlpha = (kCaps.TextureOpCaps & D3DTEXOPCAPS_BLENDCURRENTALPHA) != 0 ? 1 : 0;

    unsigned long uVersion = 0;
    unsigned long uRevision = 0;
    // The call returns 0 on failure; the version is then forced to 0 so that the comparison below
    // fails and the check answers false.
    if (DirectXSetupGetVersion(&uVersion, &uRevision) == 0)
        uVersion = 0;
    m_kHardware.bDirectX9 = uVersion >= kDirectX9Version ? 1 : 0;
    if (m_kHardware.bDirectX9 == 0) {
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(L"DirectX 버젼이 9.0 보다 낮습니다. DirectX 버젼을 올려주세요."));
        return false;
    }

    // A card without pixel shader 2.0 gets the basic settings each time this check runs. A card
    // that has it but lacks the blend operation, 4 texture units or 8 blend stages gets them on
    // the first start only, so a later choice in the graphics options is kept. A card with 8 units
    // and 7 stages is therefore weak.
    if (m_kHardware.bPixelShader20 == 0) {
        CsMessageW(MB_OK, L"%s",
                   TranslateKorToEng(L"현재의 그래픽 카드로는 사양이 낮아 지형이나 케릭터등이 정상적이지 않은 "
                                     L"화면으로 보일 수 있습니다."));
        UseBasicShaderSettings();
    } else if ((m_kHardware.bBlendCurrentAlpha == 0 || m_kHardware.nTextureUnitClass == 0 ||
                m_kHardware.nBlendStages < 8) &&
               g_bFirstStart) {
        CsMessageW(MB_OK, L"%s",
                   TranslateKorToEng(L"그래픽 카드 사양이 낮아 기본 쉐이더를 사용하겠습니다.\n쉐이더 설정은 "
                                     L"그래픽 옵션에서 조절 가능합니다."));
        UseBasicShaderSettings();
    }
    return true;
}

int CEngine::ResetDevice()
{
    if (m_spRenderer == nullptr)
        return NiDX9Renderer::RECREATESTATUS_FAILED;
    // While the flag is set OnDeviceReset leaves the remembered size alone; without it the
    // notification would store the window's current size there.
    m_bResizing = 1;
    m_nDeviceStatus = static_cast<int>(m_spRenderer->Recreate(
        static_cast<uint32_t>(WindowWidth()), static_cast<uint32_t>(WindowHeight()), kUseFlags, GameWindow(),
        static_cast<uint32_t>(m_nFrameBufferFormat), static_cast<uint32_t>(m_nDepthStencilFormat),
        PresentationInterval(), kSwapEffect, AntiAliasing(), 1, 0));
    m_bResizing = 0;
    return m_nDeviceStatus;
}

int CEngine::SetDisplayMode(bool bFullScreen, int nWidth, int nHeight)
{
    // The desktop changes before the device is recreated, so the device is built against the new
    // mode. DirectDraw must be let go for windowed display, or the desktop would stay at the
    // game's resolution.
    if (bFullScreen)
        SetDesktopMode(DDSCL_NORMAL, nWidth, nHeight);
    else
        ReleaseDirectDraw();
    if (m_spRenderer == nullptr)
        return NiDX9Renderer::RECREATESTATUS_FAILED;
    return static_cast<int>(m_spRenderer->RecreateWithSize(static_cast<uint32_t>(nWidth), static_cast<uint32_t>(nHeight)));
}

int CEngine::ApplyWindowSettings()
{
    if (g_pWin32App == nullptr || g_pResist == nullptr)
        return NiDX9Renderer::RECREATESTATUS_FAILED;
    m_nRememberedWidth = WindowWidth();
    m_nRememberedHeight = WindowHeight();
    const sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
    // The settings hold the wanted size; the window's real client size is read back below, and
    // that is what the globals and the device get.
    g_pWin32App->SetWindowSize(static_cast<int>(kGlobal.nScreenWidth), static_cast<int>(kGlobal.nScreenHeight),
                               kGlobal.bFullScreen != 0);
    g_nScreenWidth = WindowWidth();
    g_nScreenHeight = WindowHeight();
    const int nResult = SetDisplayMode(g_pWin32App->IsFullScreen(), g_nScreenWidth, g_nScreenHeight);
    g_pWin32App->ApplyWindowMode(g_nScreenWidth, g_nScreenHeight, g_pWin32App->IsFullScreen(), true);
    return nResult;
}

int CEngine::ChangeScreenMode(bool bFullScreen, bool bShowWindow)
{
    if (g_pWin32App == nullptr || g_pResist == nullptr || m_spRenderer == nullptr)
        return NiDX9Renderer::RECREATESTATUS_FAILED;
    sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
    HWND hWnd = GameWindow();
    // Saved before the globals take the new size, since the interface scales from the old one.
    m_nRememberedWidth = g_nScreenWidth;
    m_nRememberedHeight = g_nScreenHeight;
    g_nScreenWidth = static_cast<int>(kGlobal.nScreenWidth);
    g_nScreenHeight = static_cast<int>(kGlobal.nScreenHeight);

    const LONG lStyle = GetWindowLongW(hWnd, GWL_STYLE);
    if (bFullScreen) {
        kGlobal.bFullScreen = 1;
        // The mask clears the bits 0x00CF0000 and keeps the rest. The windowed branch goes the
        // other way, adding WS_OVERLAPPEDWINDOW and removing WS_POPUP.
        SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(lStyle) & 0xFF30FFFFu) | WS_POPUP));
        SetWindowPos(hWnd, nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, SWP_NOZORDER);
        SetDesktopMode(DDSCL_NORMAL | DDSCL_NOWINDOWCHANGES, g_nScreenWidth, g_nScreenHeight);
    } else {
        ReleaseDirectDraw();
        kGlobal.bFullScreen = 0;
        const DWORD dwStyle = (static_cast<DWORD>(lStyle) | WS_OVERLAPPEDWINDOW) & ~static_cast<DWORD>(WS_POPUP);
        SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(dwStyle));
        // Turns the wanted client size into an outer window size: left and top go negative by the
        // frame's thickness while right and bottom grow, so the differences are what SetWindowPos
        // needs. FALSE means no menu bar.
        RECT kRect{0, 0, g_nScreenWidth, g_nScreenHeight};
        AdjustWindowRect(&kRect, dwStyle, FALSE);
        SetWindowPos(hWnd, nullptr, kGlobal.nWindowX, kGlobal.nWindowY, kRect.right - kRect.left,
                     kRect.bottom - kRect.top, SWP_NOZORDER);
        RECT kClient{};
        // Windows can give less than was asked, for instance when the window would not fit the
        // desktop, so the globals take the client size actually reached.
        GetClientRect(hWnd, &kClient);
        g_nScreenWidth = kClient.right - kClient.left;
        g_nScreenHeight = kClient.bottom - kClient.top;
    }

    if (bShowWindow) {
        ShowWindow(hWnd, SW_SHOWDEFAULT);
        UpdateWindow(hWnd);
        DrawOneEmptyFrame();
    }

    // Keeps the remembered size stored above from being replaced by the new one in OnDeviceReset.
    m_bResizing = 1;
    const int nResult = static_cast<int>(m_spRenderer->RecreateWithSize(static_cast<uint32_t>(g_nScreenWidth),
                                                                        static_cast<uint32_t>(g_nScreenHeight)));
    m_bResizing = 0;
    return nResult;
}

// Each step but the clear looks at the frame state first, so a frame already begun is finished
// instead of begun twice. From outside a frame it begins, clears, ends and displays. The caller
// must have checked m_spRenderer.
void CEngine::DrawOneEmptyFrame()
{
    if (m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_OUTSIDE_FRAME)
        m_spRenderer->BeginFrame();
    if (m_spRenderer->BeginUsingDefaultRenderTargetGroup(kClearAll))
        m_spRenderer->EndRenderTargetGroup();
    if (m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME)
        m_spRenderer->EndFrame();
    if (m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY)
        m_spRenderer->DisplayFrame();
}

// Serves both halves of a reset. The before call drops device objects and may record the window
// size; the after call rebuilds them and then tells the interface. pvData is the address of
// m_bResizing, while the facade comes from g_pEngine, which may be null.
bool CEngine::OnDeviceReset(bool bBefore, void* pvData)
{
    CEngine* pEngine = g_pEngine;
    if (bBefore) {
        if (pEngine != nullptr) {
            pEngine->ReleaseDeviceFonts();
            const uint8_t* pbResizing = static_cast<const uint8_t*>(pvData);
            // With the flag set the stored size stays, as ChangeScreenMode needs; otherwise the
            // size before the reset is taken here.
            if (pbResizing == nullptr || *pbResizing == 0)
                pEngine->SetRememberedSize(WindowWidth(), WindowHeight());
        }
        return true;
    }

    // A refusal from the flow manager ends the after call at once: camera, post effects, fonts and
    // interface are then not brought up to date.
    if (g_pFlowMgr != nullptr && !g_pFlowMgr->NotifyDeviceReset(bBefore, pvData))
        return false;
    // The window may have a new shape, so the camera takes its aspect again before the shadow map,
    // which follows it, is set up.
    if (g_pCamera != nullptr)
        g_pCamera->SetAspect(static_cast<float>(WindowWidth()), static_cast<float>(WindowHeight()));
    // The reset dropped the sampler states and the light camera's frustum follows the camera's.
    if (g_pShadowMap != nullptr)
        g_pShadowMap->SetupCamera();
    if (pEngine != nullptr) {
        // Answers ReleaseDeviceFonts in the same order, effects and then fonts. Without an open
        // font library there are no fonts to rebuild.
        pEngine->RestorePostEffects(/*bBefore=*/false);
        if (CFont::IsLibraryReady())
            pEngine->CreateFonts();
    }
    // A reset can come while some of these objects do not exist, so each pointer is tested; the
    // message box list is an object and needs no test.
    if (g_pTooltipMng != nullptr)
        g_pTooltipMng->ResetDevice();
    if (g_pGameIF != nullptr)
        g_pGameIF->ResetDeviceAll();
    g_MessageBoxList.ResetDeviceAll();
    if (g_pIcon != nullptr)
        g_pIcon->ResetDevice();
    if (g_pTalkScene != nullptr)
        g_pTalkScene->ResetDevice();
    return true;
}
