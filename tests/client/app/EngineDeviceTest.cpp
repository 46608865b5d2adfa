// The engine facade's device: creation on the test display and on the scripted adapter, the hardware
// check with faked capabilities, and resets on Wine's device behind the recording proxy.
#include "EngineTestSupport.h"

#include "client/app/engine/CInput.h"
#include "client/shell/ShellGlobals.h"

#include "engine/dx9/CsGBDX9Renderer.h"

#include "support/d3d9/ComRef.h"
#include "support/d3d9/FakeDirect3D9.h"
#include "support/d3d9/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using app_test::BoxTexts;
using app_test::EngineTest;
using test::ComRef;
using test::FakeDirect3D9;

// The scripted adapter (or Wine's behind it) as the renderer's Direct3D object while it lives.
class ScopedD3D
{
public:
    // Adopt takes over the reference that the caller received from the fake's factory, so the
    // caller must not release it.
    explicit ScopedD3D(FakeDirect3D9* pD3D) : m_kD3D(ComRef<FakeDirect3D9>::Adopt(pD3D))
    {
        NiDX9Renderer::UseDirect3D(m_kD3D.Get());
    }
    ~ScopedD3D()
    {
        delete g_pEngine; // the renderer goes before its Direct3D object
        g_pEngine = nullptr;
        // The renderer class forgets the object before the member's destructor releases it, which
        // runs only after this body.
        NiDX9Renderer::UseDirect3D(nullptr);
    }
    FakeDirect3D9& D3D() { return *m_kD3D; }

private:
    ComRef<FakeDirect3D9> m_kD3D;
};

// Returns null when Direct3D 9 cannot be created. The local reference is released once the wrapper
// exists, so the wrapper has to hold one of its own for as long as it forwards calls.
FakeDirect3D9* PassThroughToWine()
{
    IDirect3D9* pReal = Direct3DCreate9(D3D_SDK_VERSION);
    if (pReal == nullptr)
        return nullptr;
    FakeDirect3D9* pFake = FakeDirect3D9::PassThrough(pReal);
    pReal->Release();
    return pFake;
}

// What a scripted renderer factory saw.
std::vector<NiDX9Renderer::CreationParameters> g_kAttempts;
// The length of every wait asked for, in milliseconds and in order.
std::vector<unsigned int> g_kWaits;

// Stands in for the renderer's creation: it keeps the parameters and reports failure, so a test
// can inspect each attempt without a device being made.
NiDX9Renderer* FailToCreate(const NiDX9Renderer::CreationParameters& kParameters)
{
    g_kAttempts.push_back(kParameters);
    return nullptr;
}

// Only notes the time, so the tests of the retries do not really pause.
void CountWait(unsigned int uMilliseconds)
{
    g_kWaits.push_back(uMilliseconds);
}

// Reads the options by byte offset instead of by member, so a check also fails if a setting moves
// within the structure.
uint8_t ByteAt(const sGLOBAL_OPTION& kGlobal, size_t uOffset)
{
    return reinterpret_cast<const uint8_t*>(&kGlobal)[uOffset];
}

// Saves the two replaceable functions of the engine and restores them after each test, so a
// failing factory or a counting wait cannot leak into the next one.
class EngineDeviceTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_kAttempts.clear();
        g_kWaits.clear();
        // The setters return the function they replace. Null is installed at the same time, which
        // leaves the engine with its own way of creating a renderer, as the tests with a real
        // device need.
        m_pfnFactory = CEngine::SetRendererFactory(nullptr);
        m_pfnWait = CEngine::SetWaitFunction(nullptr);
    }
    void TearDown() override
    {
        CEngine::SetRendererFactory(m_pfnFactory);
        CEngine::SetWaitFunction(m_pfnWait);
        EngineTest::TearDown();
    }

    // One frame through the facade's steps; the finished picture's middle pixel (0xRRGGBB), or -1.
    int64_t DrawFrame()
    {
        CEngine& kEngine = *g_pEngine;
        // The condition stops at the first step that fails, and the later steps are not tried.
        if (!kEngine.BeginFrame() || !kEngine.BeginDefaultRenderTarget(CEngine::kClearAll) || !kEngine.EndRenderTarget())
            return -1;
        // Read after the render target has ended but before the picture is displayed. The 64-bit
        // result leaves room for -1 beside all the colours up to 0xFFFFFF.
        const int64_t nPixel = app_test::MiddlePixel(kEngine.GetRenderer()->GetD3DDevice());
        if (!kEngine.EndFrame() || !kEngine.DisplayFrame())
            return -1;
        return nPixel;
    }

    CEngine::RendererFactory m_pfnFactory = nullptr;
    CEngine::WaitFunction m_pfnWait = nullptr;
};

// Besides the chosen formats, this pins the order of a frame: begin, open and end a target, end,
// display. Each step asked for out of turn must return false and leave the state as it was, since
// the correct step succeeds right after it.
TEST_F(EngineDeviceTest, OnTheTestDisplayItMakesTheDeviceAndAFrameClearsToWhite)
{
    ASSERT_TRUE(CreateEngine()) << NiDX9Renderer::GetLastErrorString();
    CEngine& kEngine = *g_pEngine;
    EXPECT_EQ(3, kEngine.GetFrameBufferFormat()) << "an X8R8G8B8 desktop";
    EXPECT_EQ(75, kEngine.GetDepthStencilFormat()) << "D24S8 accepted";
    EXPECT_EQ(1, kEngine.GetDeviceDesc()) << "hardware vertex processing";
    ASSERT_NE(nullptr, g_GameRenderer);
    EXPECT_EQ(static_cast<NiDX9Renderer*>(g_GameRenderer), kEngine.GetRenderer());
    NiColorRGBA kBackground;
    g_GameRenderer->GetBackgroundColor(kBackground);
    EXPECT_EQ(NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), kBackground);

    EXPECT_FALSE(kEngine.EndFrame()) << "outside a frame";
    EXPECT_FALSE(kEngine.DisplayFrame()) << "outside a frame";
    ASSERT_TRUE(kEngine.BeginFrame());
    EXPECT_FALSE(kEngine.BeginFrame()) << "inside a frame";
    EXPECT_FALSE(kEngine.DisplayFrame()) << "the frame has not ended";
    ASSERT_TRUE(kEngine.BeginDefaultRenderTarget(CEngine::kClearAll));
    ASSERT_TRUE(kEngine.EndRenderTarget());
    EXPECT_EQ(0xFFFFFF, app_test::MiddlePixel(g_GameRenderer->GetD3DDevice())) << "cleared to the background";
    ASSERT_TRUE(kEngine.EndFrame());
    EXPECT_FALSE(kEngine.EndFrame()) << "waiting for display";
    ASSERT_TRUE(kEngine.DisplayFrame());

    // The interface ends the render target it finds open before it draws its containers.
    ASSERT_TRUE(kEngine.BeginFrame());
    ASSERT_TRUE(kEngine.BeginRenderTarget(CEngine::kClearAll));
    // Ends the open target without ending the frame, so another target can be opened in the same
    // frame.
    kEngine.SetNullRenderTarget();
    EXPECT_FALSE(g_GameRenderer->IsRenderTargetGroupActive());
    kEngine.SetNullRenderTarget(); // none open: nothing happens
    EXPECT_TRUE(kEngine.BeginDefaultRenderTarget(CEngine::kClearAll)) << "the next target opens as usual";
    EXPECT_TRUE(kEngine.EndRenderTarget());
    EXPECT_TRUE(kEngine.EndFrame());
    EXPECT_TRUE(kEngine.DisplayFrame());
}

TEST_F(EngineDeviceTest, DesktopFormatsChooseTheFrameBufferFormatOrAreRefused)
{
    CEngine::SetRendererFactory(&FailToCreate);
    CEngine::SetWaitFunction(&CountWait);
    struct Case
    {
        D3DFORMAT eDesktop;
        uint32_t uFrameBufferFormat; // 0: refused
    };
    for (const Case& kCase : {Case{D3DFMT_R5G6B5, 4}, Case{D3DFMT_A4R4G4B4, 0}}) {
        SCOPED_TRACE(kCase.eDesktop);
        g_kAttempts.clear();
        g_kWaits.clear();
        // Made anew for each case. Its destructor also deletes the engine created below, including
        // when the loop continues early.
        ScopedD3D kD3D(FakeDirect3D9::Create());
        kD3D.D3D().Adapters().push_back(test::FakeAdapter::Default());
        kD3D.D3D().Adapters()[0].desktop.Format = kCase.eDesktop;
        g_pEngine = new CEngine;
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(g_pEngine->CreateDevice(false));
        if (kCase.uFrameBufferFormat == 0) {
            EXPECT_EQ(std::vector<std::wstring>{L"Selected color is not supported. eFrameFormat = 26"}, BoxTexts(kBoxes));
            // A refused desktop format ends the creation before the factory is called even once,
            // so no attempt is recorded.
            EXPECT_TRUE(g_kAttempts.empty());
            continue;
        }
        // Five failing creations cost four waits of 100 ms.
        ASSERT_EQ(5u, g_kAttempts.size());
        // A wait follows each failure except the last: five attempts, four waits, 400 ms in all.
        EXPECT_EQ((std::vector<unsigned int>{100, 100, 100, 100}), g_kWaits);
        EXPECT_EQ(kCase.uFrameBufferFormat, g_kAttempts[0].m_uiFrameBufferFormat);
        EXPECT_EQ(0x28u, g_kAttempts[0].m_uiUseFlags);
        EXPECT_EQ(1u, g_kAttempts[0].m_uiSwapEffect);
        EXPECT_EQ(Window(), g_kAttempts[0].m_hDeviceWindow);
        EXPECT_EQ(std::vector<std::wstring>{L"Direct3D renderer creation error"}, BoxTexts(kBoxes));
        EXPECT_EQ(nullptr, g_GameRenderer);
    }
}

TEST_F(EngineDeviceTest, AnAdapterWithoutAHardwareDeviceIsRefused)
{
    CEngine::SetRendererFactory(&FailToCreate);
    ScopedD3D kD3D(FakeDirect3D9::Create());
    kD3D.D3D().Adapters().push_back(test::FakeAdapter::Default());
    // The adapter stays listed but has no capabilities for a hardware device, so the refusal comes
    // from the device lookup and not from a missing adapter.
    kD3D.D3D().Adapters()[0].caps.erase(D3DDEVTYPE_HAL);
    g_pEngine = new CEngine;
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(g_pEngine->CreateDevice(false));
    ASSERT_EQ(1u, kBoxes.Count());
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // It yields 0 on a match and leaves the rest of the text open.
    EXPECT_EQ(0u, kBoxes.Boxes()[0].text.rfind(L"pkAdapter->GetDevice( D3DDEVTYPE_HAL ) : GetDevice Failed!", 0))
        << kBoxes.Boxes()[0].text;
    EXPECT_TRUE(g_kAttempts.empty());
}

// The card is Wine's with two capabilities overwritten. Pixel shader 1.1 brings the warning even
// on a later start, while 6 blend stages bring a box on the first start only; afterwards the
// player's settings are respected. CheckDevice returns true in all three cases, so a weak card is
// reported but not refused.
TEST_F(EngineDeviceTest, WeakCardsGetTheBasicShaderSettings)
{
    struct Case
    {
        const char* pcName;
        DWORD dwPixelShader;
        DWORD dwBlendStages;
        bool bFirstStart;
        const wchar_t* szBox; // null: none
    };
    const wchar_t* szLowSpec = L"Your current graphics card may not display terrain or characters properly because "
                               L"it does not meet the minimum requirements. ";
    const wchar_t* szBasic = L"Your graphics card does not meet the requirements, so the basic shader will be "
                             L"used.\nShader settings can be changed in the graphics options.";
    for (const Case& kCase : {Case{"pixel shader 1.1", D3DPS_VERSION(1, 1), 8, false, szLowSpec},
                              Case{"6 stages, first start", D3DPS_VERSION(2, 0), 6, true, szBasic},
                              Case{"6 stages, later start", D3DPS_VERSION(2, 0), 6, false, nullptr}}) {
        SCOPED_TRACE(kCase.pcName);
        ScopedD3D kD3D(PassThroughToWine());
        // The lambda keeps a reference to the case, which is valid because the scripted adapter
        // ends with the loop's body, before the case does.
        kD3D.D3D().Answer().capsEditor = [&kCase](D3DDEVTYPE, D3DCAPS9& kCaps) {
            kCaps.PixelShaderVersion = kCase.dwPixelShader;
            kCaps.MaxTextureBlendStages = kCase.dwBlendStages;
        };
        g_bFirstStart = kCase.bFirstStart;
        sGLOBAL_OPTION& kGlobal = m_pResist->m_Global;
        // Gives the fallback something to change: the byte at 192 is still 1 when the settings are
        // left alone and 0 once the basic shader is chosen.
        kGlobal.bShaderEffects = 0;
        kGlobal.bCartoon = 1;
        kGlobal.nShadow = 1;
        kGlobal.nWeather = 2;
        g_pEngine = new CEngine;
        ASSERT_TRUE(g_pEngine->CreateDevice(false)) << NiDX9Renderer::GetLastErrorString();
        // Installed after the device is made, so it counts only the boxes that CheckDevice shows.
        test::MessageBoxRecorder kBoxes;
        EXPECT_TRUE(g_pEngine->CheckDevice());
        if (kCase.szBox == nullptr) {
            EXPECT_EQ(0u, kBoxes.Count());
            EXPECT_EQ(1u, ByteAt(kGlobal, 192)) << "settings untouched";
            continue;
        }
        EXPECT_EQ(std::vector<std::wstring>{kCase.szBox}, BoxTexts(kBoxes));
        EXPECT_EQ(1u, ByteAt(kGlobal, 228));
        EXPECT_EQ(0u, ByteAt(kGlobal, 192));
        EXPECT_EQ(0u, ByteAt(kGlobal, 184));
        EXPECT_EQ(0u, ByteAt(kGlobal, 252));
    }
}

// Covers the three results of a reset: 2 when the new parameters are accepted, 1 when they are
// refused and the old ones work again, 0 when both fail. Frames can be drawn after the first two
// but not after the last.
TEST_F(EngineDeviceTest, ResetDeviceReportsTheRendererStatusAndFramesDrawAfterIt)
{
    ScopedD3D kD3D(PassThroughToWine());
    ASSERT_TRUE(CreateEngine()) << NiDX9Renderer::GetLastErrorString();
    CEngine& kEngine = *g_pEngine;
    {
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kEngine.Init());
        EXPECT_EQ(0u, kBoxes.Count());
    }
    test::RecordingDevice* pDevice = kD3D.D3D().LastDevice();
    ASSERT_NE(nullptr, pDevice);
    // An unlikely size, so that a reset which stored the real screen size would show.
    kEngine.SetRememberedSize(11, 22);

    // 4 samples are offered by this display; 2 are not, and the renderer then drops the multisampling.
    // Before each reset the facade lets its debug font go (once), after it the fonts are made again.
    for (uint32_t uAntiAlias : {0x30000u, 0x10000u}) {
        SCOPED_TRACE(uAntiAlias);
        app_test::RecordingFont kFont;
        kEngine.ReplaceDebugFont(&kFont);
        m_pResist->m_Global.nAntiAlias = uAntiAlias;
        EXPECT_EQ(2, kEngine.ResetDevice());
        EXPECT_EQ(1u, kFont.Refs()) << "released once, before the reset";
        EXPECT_NE(nullptr, kEngine.GetDebugFont());
        EXPECT_NE(static_cast<ID3DXFont*>(&kFont), kEngine.GetDebugFont()) << "a new font after it";
        EXPECT_EQ(0xFFFFFF, DrawFrame());
    }
    int nWidth = 0;
    int nHeight = 0;
    kEngine.GetRememberedSize(nWidth, nHeight);
    EXPECT_EQ(11, nWidth) << "a reset of the facade's own keeps the remembered size";
    EXPECT_EQ(22, nHeight);
    EXPECT_TRUE(kEngine.GetFirstFont()->IsCreated()) << "the fonts are made again after the reset";
    EXPECT_NE(nullptr, kEngine.GetDebugFont());

    m_pResist->m_Global.nAntiAlias = 0;
    // A queued result is used for one call only: the reset with the new parameters fails and the
    // following one with the old parameters goes through.
    pDevice->Script().QueueResult("Reset", D3DERR_INVALIDCALL);
    EXPECT_EQ(1, kEngine.ResetDevice()) << "the old parameters are back";
    EXPECT_EQ(0xFFFFFF, DrawFrame());

    // Unlike the queued result, this one holds for every call until it is cleared, so going back
    // to the old parameters fails as well.
    pDevice->Script().SetResult("Reset", D3DERR_INVALIDCALL);
    EXPECT_EQ(0, kEngine.ResetDevice());
    EXPECT_EQ(0, kEngine.GetDeviceStatus());
    EXPECT_FALSE(kEngine.BeginFrame()) << "no frame after a failed reset";
    pDevice->Script().ClearResult("Reset");
}

TEST_F(EngineDeviceTest, SwitchingToWindowedPlacesTheWindowAtTheSavedCorner)
{
    ASSERT_TRUE(CreateEngine()) << NiDX9Renderer::GetLastErrorString();
    sGLOBAL_OPTION& kGlobal = m_pResist->m_Global;
    kGlobal.bFullScreen = 1;
    kGlobal.nWindowX = 30;
    kGlobal.nWindowY = 40;
    kGlobal.nScreenWidth = 800;
    kGlobal.nScreenHeight = 600;
    // The current size differs from the saved 800 x 600 on purpose. After the switch, 1024 x 768
    // must be the remembered size, while the globals follow the window.
    g_nScreenWidth = 1024;
    g_nScreenHeight = 768;
    EXPECT_EQ(2, g_pEngine->ChangeScreenMode(false, false));
    EXPECT_EQ(0u, kGlobal.bFullScreen);
    RECT kOuter{};
    // The saved corner is that of the whole window with its frame, in screen coordinates, so the
    // outer rectangle is compared.
    GetWindowRect(Window(), &kOuter);
    EXPECT_EQ(30, kOuter.left);
    EXPECT_EQ(40, kOuter.top);
    RECT kClient{};
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    GetClientRect(Window(), &kClient);
    EXPECT_EQ(kClient.right, g_nScreenWidth) << "the screen size is the client size that results";
    EXPECT_EQ(kClient.bottom, g_nScreenHeight);
    int nWidth = 0;
    int nHeight = 0;
    g_pEngine->GetRememberedSize(nWidth, nHeight);
    EXPECT_EQ(1024, nWidth) << "the size before the change";
    EXPECT_EQ(768, nHeight);
}

// The mode is changed, observed and given back before anything is skipped, because a skip leaves
// the test at once and would otherwise leave the desktop in the changed mode.
TEST_F(EngineDeviceTest, FullScreenSetsTheDesktopModeThroughDirectDrawAndWindowedGivesItBack)
{
    ASSERT_TRUE(CreateEngine()) << NiDX9Renderer::GetLastErrorString();
    EXPECT_EQ(2, g_pEngine->SetDisplayMode(true, 1024, 768));
    // Noted now because the switch back to windowed clears the pointer. Both calls must return 2
    // even where DirectDraw cannot be created.
    const bool bMade = g_pDirectDraw != nullptr;
    DEVMODEW kMode{};
    // Windows requires the structure's size to be filled in before the call.
    kMode.dmSize = sizeof(kMode);
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &kMode);
    EXPECT_EQ(2, g_pEngine->SetDisplayMode(false, 1024, 768));
    EXPECT_EQ(nullptr, g_pDirectDraw) << "windowed releases DirectDraw";
    if (!bMade)
        GTEST_SKIP() << "DirectDraw cannot be created on this display";
    if (kMode.dmPelsWidth != 1024 || kMode.dmPelsHeight != 768 || kMode.dmBitsPerPel != 32)
        GTEST_SKIP() << "this Wine refuses the 1024 x 768 x 32 desktop mode (it shows " << kMode.dmPelsWidth << " x "
                     << kMode.dmPelsHeight << " x " << kMode.dmBitsPerPel << ")";
}

} // namespace
