// The engine facade's life: the process-wide start and stop of the engine, creation and release of the
// facade, its initialisation and its fonts.
#include "client/app/engine/CEngine.h"

#include "client/app/engine/CInput.h"
#include "client/app/startup/StartUpFailure.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/BillboardProperties.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/audio/NiAudioLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/d3d10/NiD3D10Library.h"
#include "engine/dx9/CsGBDX9Renderer.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/image/NiTexture.h"
#include "engine/material/NiMaterialSystem.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/shaderlib/NSBShaderLib.h"
#include "engine/shaderlib/NiD3DXEffectLibrary.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include "base/CsMessage.h"

#include <d3dx9.h>
#include <ddraw.h>

#include <new>
#include <string>

// Set by CreateEngine before the device is made, because the renderer's reset notification reaches
// the facade through this pointer and not through its argument.
CEngine* g_pEngine = nullptr;
CsGBDX9Renderer* g_GameRenderer = nullptr;
IDirectDraw* g_pDirectDraw = nullptr;
float g_fPrevGameTime = 0.0f;

namespace {

// The holder StartEngine hands to the engine; it does not own its allocator, which ShutdownEngine
// deletes after the engine has stopped.
NiAllocatorHolder* g_pAllocatorHolder = nullptr;

constexpr char kGeneratedShaderFolder[] = "Data\\Shaders\\Generated";

NiAllocator* CreateTrackingAllocator()
{
    constexpr unsigned int kInitialRecords = 65536;
    constexpr unsigned int kRecordsPerGrowth = 4096;
    try {
        return new NiTrackingAllocator(new NiStandardAllocator, kInitialRecords, kRecordsPerGrowth,
                                       /*checkAfterEachChange=*/false, /*guardBytes=*/true);
    } catch (const std::bad_alloc&) {
        return nullptr; // the engine then makes its default allocator
    }
}

// Nulling the pointer makes a second call do nothing, so Release can run again from the destructor
// and CreateFonts can follow ReleaseDeviceFonts.
template <class T>
void ReleaseCom(T*& pObject)
{
    if (pObject != nullptr) {
        pObject->Release();
        pObject = nullptr;
    }
}

} // namespace

void CEngine::StartEngine()
{
    NiCoreLibraryInstall();
    NiAnimationLibraryInstall();
    NiMaterialSystemInstall();
    NiDX9RendererLibraryInstall();
    NiD3D10LibraryRegister();  // after the Direct3D 9 library: started after it, stopped before it
    NiParticleLibraryInstall();
    NiCollisionLibraryInstall();
    NiAudioLibraryInstall();
    NSBShaderLibInstall();
    NiD3DXEffectLibraryInstall();
    // When the tracker could not be made the holder stays null, and the start-up below is given
    // that null pointer.
    if (NiAllocator* pAllocator = CreateTrackingAllocator())
        g_pAllocatorHolder = new NiAllocatorHolder(pAllocator, /*ownsAllocator=*/false);
    // Must follow the installs above, which register the libraries this call starts.
    EngineStartup(g_pAllocatorHolder);

    NiImageLoader::SetInstance(new NiStandardImageLoader);
    g_bMipmapByDefault = true;
    g_bCreateRendererDataOnLoad = true;
    NiMaterial::SetDefaultWorkingDirectory(kGeneratedShaderFolder);
}

void CEngine::ShutdownEngine()
{
    // The engine stops first because it still frees memory through the allocator. The allocator
    // then goes before the holder, since it is reached through it.
    EngineShutdown();
    if (g_pAllocatorHolder != nullptr) {
        delete g_pAllocatorHolder->GetAllocator();
        delete g_pAllocatorHolder;
        g_pAllocatorHolder = nullptr;
    }
}

// CheckDevice reads the capabilities of the device CreateDevice made, so the order is fixed. The
// result of InitShaderSystem does not change the answer.
bool CEngine::CreateEngine()
{
    g_pEngine = new CEngine;
    if (!g_pEngine->CreateDevice(false)) {
        // The renderer's reason is narrow code page 949 text.
        wchar_t szReason[512] = {};
        // The text may be missing or empty, and then the box shows no reason. The length -1
        // converts up to and including the terminator; a result of 0 means failure, for example a
        // text too long for 512 characters, and the buffer is emptied.
        const char* pcReason = NiDX9Renderer::GetLastErrorString();
        if (pcReason != nullptr && pcReason[0] != '\0' &&
            MultiByteToWideChar(949, 0, pcReason, -1, szReason, 512) == 0)
            szReason[0] = L'\0';
        szReason[511] = L'\0';
        CsMessageW(MB_OK, TranslateKorToEng(L"디바이스 생성 실패\n%s"), szReason);
        return false;
    }
    if (!g_pEngine->CheckDevice())
        return StartUpFailed(L"the device lacks hardware 3D or DirectX 9");
    g_pEngine->InitShaderSystem();
    return true;
}

CEngine::CEngine()
{
    // Only picks the mode from the settings; no renderer exists yet, so Init builds the effect
    // objects later through SetPostEffect.
    ResetPostEffects();
}

CEngine::~CEngine()
{
    Release();
}

// A false answer undoes nothing: what was made so far stays in the members until Release frees it.
bool CEngine::Init()
{
    CreateCamera();
    CFont::InitLibrary();
    if (!CreateFonts())
        return StartUpFailed(L"the fonts could not be created");

    m_pInput = new CInput;
    if (!m_pInput->CreateInputSystem())
        return StartUpFailed(L"the mouse and keyboard input could not be created");

    CreateBillboardProperties();
    SetPostEffect(m_nPostEffectMode);

    // The line drawer answers "not implemented" to its settings on some systems; they are kept anyway.
    if (m_spRenderer != nullptr && m_pLine == nullptr &&
        SUCCEEDED(D3DXCreateLine(m_spRenderer->GetD3DDevice(), &m_pLine)) && m_pLine != nullptr) {
        m_pLine->SetAntialias(TRUE);
        m_pLine->SetGLLines(TRUE);
        m_pLine->SetWidth(1.0f);
    }
    return true;
}

// Objects made from the Direct3D device go first and the renderer reference last. The fonts are
// deleted before the library they depend on is closed.
void CEngine::Release()
{
    ReleaseCamera();
    ReleasePostEffects();
    ReleaseCom(g_pDirectDraw);
    DeleteBillboardProperties();
    ReleaseCom(m_pDebugFont);
    m_kFirstFont.Delete();
    m_kSecondFont.Delete();
    ReleaseCom(m_pLine);
    delete m_pInput;
    m_pInput = nullptr;
    CFont::ReleaseLibrary();
    if (m_spRenderer != nullptr) {
        // The renderer holds the address of m_bResizing, a member of this object, as the
        // notification's data, so the entry must go before the object does.
        m_spRenderer->RemoveResetNotification(&CEngine::OnDeviceReset);
        // Cleared only when it names this facade's renderer, because it is an uncounted pointer
        // that could dangle once the reference below is dropped.
        if (g_GameRenderer == static_cast<NiDX9Renderer*>(m_spRenderer))
            g_GameRenderer = nullptr;
    }
    m_spRenderer = nullptr;
}

bool CEngine::CreateFonts()
{
    if (g_pServiceConfig == nullptr)
        return StartUpFailed(L"no service configuration names the font");
    const char* pcFirstPath = g_pServiceConfig->GetFontPath();
    const char* pcSecondPath = g_pServiceConfig->GetFontPath();

    if (m_spRenderer == nullptr)
        return StartUpFailed(L"no renderer for the fonts");
    ReleaseCom(m_pDebugFont);
    const HRESULT hDebugFont = D3DXCreateFontA(m_spRenderer->GetD3DDevice(), 11, 0, FW_NORMAL, 1, FALSE,
                                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, pcFirstPath,
                                               &m_pDebugFont);
    if (FAILED(hDebugFont)) {
        m_pDebugFont = nullptr;
        return StartUpFailed(L"the debug font %hs could not be created (0x%08lx)", pcFirstPath,
                             static_cast<unsigned long>(hDebugFont));
    }

    if (!m_kFirstFont.Create(pcFirstPath) || !m_kSecondFont.Create(pcSecondPath)) {
        CsMessageW(MB_OK, L"%s", L"Create Font Failed!");
        return StartUpFailed(L"the interface font %hs could not be read", pcFirstPath);
    }
    return true;
}

// First half of a device reset, called by OnDeviceReset; RestorePostEffects and CreateFonts make
// up the second. The post-effect step stands before the library test, so it also runs when no font
// library is open.
void CEngine::ReleaseDeviceFonts()
{
    RestorePostEffects(/*bBefore=*/true);
    if (!CFont::IsLibraryReady())
        return;
    ReleaseCom(m_pDebugFont);
    m_kFirstFont.Delete();
    m_kSecondFont.Delete();
}

void CEngine::ReplaceDebugFont(ID3DXFont* pFont)
{
    // The new reference is taken before the old one is dropped, so the current font may be passed
    // again: a count of 1 goes to 2 and back to 1 instead of reaching 0. Null just removes the
    // font. A later device reset puts the configured font back through CreateFonts.
    if (pFont != nullptr)
        pFont->AddRef();
    ReleaseCom(m_pDebugFont);
    m_pDebugFont = pFont;
}

void CEngine::GetRememberedSize(int& nWidth, int& nHeight) const
{
    nWidth = m_nRememberedWidth;
    nHeight = m_nRememberedHeight;
}

void CEngine::SetRememberedSize(int nWidth, int nHeight)
{
    m_nRememberedWidth = nWidth;
    m_nRememberedHeight = nHeight;
}
