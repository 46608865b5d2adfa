/*
 * Builds the surroundings in which a test can create the engine facade, and reads back what was
 * drawn or shown. SetUp starts the engine, then lays out the folder, the settings, the
 * shader-library creators and the window, all of which must be there before the test calls
 * CreateEngine. TearDown deletes the facade while they still exist and stops the engine near the
 * end.
 */
#include "EngineTestSupport.h"

#include "client/app/engine/CInput.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/shaderlib/NSBShaderLoader.h"
#include "engine/shaderlib/NSFParser.h"

#include "support/TestFont.h"

#include <cstring>
#include "support/engine/TestShaderLibrary.h"

namespace app_test {

// The counter gives each library its own name, Empty1, Empty2 and so on. The new library is handed
// over through ppLibrary and no pointer to it is kept here.
bool MakeEmptyLibrary(NiRenderer*, int, const char* const*, bool, NiShaderLibrary** ppLibrary)
{
    static int s_nLibraries = 0;
    const std::string strName = "Empty" + std::to_string(++s_nLibraries);
    *ppLibrary = new test::TestShaderLibrary(strName.c_str(), {});
    return true;
}

int64_t MiddlePixel(IDirect3DDevice9* pDevice)
{
    IDirect3DSurface9* pBack = nullptr;
    if (pDevice == nullptr || FAILED(pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBack)))
        return -1;
    const int64_t nPixel = MiddlePixel(pDevice, pBack);
    // GetBackBuffer added a reference, and a back buffer still referenced would make a later
    // device reset fail.
    pBack->Release();
    return nPixel;
}

// GetRenderTargetData needs a source without multisampling and a system-memory surface of the same
// size and format, hence the two helper surfaces. If the resolve fails the source stays
// multisampled, the copy is refused and the result stays -1.
int64_t MiddlePixel(IDirect3DDevice9* pDevice, IDirect3DSurface9* pSurface)
{
    if (pDevice == nullptr || pSurface == nullptr)
        return -1;
    D3DSURFACE_DESC kDesc{};
    pSurface->GetDesc(&kDesc);
    // A multisampled buffer is resolved into a plain render target first.
    IDirect3DSurface9* pSource = pSurface;
    IDirect3DSurface9* pResolved = nullptr;
    if (kDesc.MultiSampleType != D3DMULTISAMPLE_NONE) {
        if (SUCCEEDED(pDevice->CreateRenderTarget(kDesc.Width, kDesc.Height, kDesc.Format, D3DMULTISAMPLE_NONE, 0,
                                                  FALSE, &pResolved, nullptr)) &&
            SUCCEEDED(pDevice->StretchRect(pSurface, nullptr, pResolved, nullptr, D3DTEXF_NONE)))
            pSource = pResolved;
    }
    IDirect3DSurface9* pCopy = nullptr;
    int64_t nPixel = -1;
    if (SUCCEEDED(pDevice->CreateOffscreenPlainSurface(kDesc.Width, kDesc.Height, kDesc.Format, D3DPOOL_SYSTEMMEM,
                                                       &pCopy, nullptr)) &&
        SUCCEEDED(pDevice->GetRenderTargetData(pSource, pCopy))) {
        D3DLOCKED_RECT kLocked{};
        if (SUCCEEDED(pCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY))) {
            // Rows are Pitch bytes apart, which can be more than 4 * Width. At 1024 x 768 this
            // picks row 384, and the pixel starts 2048 bytes into it.
            const auto* pRow = static_cast<const uint8_t*>(kLocked.pBits) + kLocked.Pitch * (kDesc.Height / 2);
            uint32_t uPixel = 0;
            std::memcpy(&uPixel, pRow + 4 * (kDesc.Width / 2), 4);
            // Dropping the top byte keeps the result within 0 to 0xFFFFFF, so no colour can be
            // mistaken for -1.
            nPixel = uPixel & 0xFFFFFF;
            pCopy->UnlockRect();
        }
    }
    if (pCopy != nullptr)
        pCopy->Release();
    if (pResolved != nullptr)
        pResolved->Release();
    return nPixel;
}

bool MakeNoLibrary(NiRenderer*, int, const char* const*, bool, NiShaderLibrary**)
{
    return false;
}

std::vector<std::wstring> BoxTexts(const test::MessageBoxRecorder& kBoxes)
{
    std::vector<std::wstring> kTexts;
    for (const test::RecordedBox& kBox : kBoxes.Boxes())
        kTexts.push_back(kBox.text);
    return kTexts;
}

void EngineTest::SetUp()
{
    m_kSavedButtonText = cButton::GetSharedTextInfo();
    CEngine::StartEngine();
    m_pFolder = std::make_unique<test::TempDir>();
    m_pFolder->WriteFile("data/font/tahoma.ttf", test::TestFont::Gothic().Bytes());
    std::filesystem::create_directories(m_pFolder->Path() / "Data" / "Shaders" / "Common");
    // Relative paths lead into the temporary folder from here on.
    m_pCurrent = std::make_unique<test::ScopedCurrentDirectory>(m_pFolder->Path());

    m_pConfig = std::make_unique<CServiceConfig>();
    m_pConfig->SetServiceType(2);
    m_pConfig->SetLanguage(2); // English: "data\font\tahoma.ttf"
    m_pResist = std::make_unique<cResist>();
    m_pResist->SetGlobalDefaults();
    m_pResist->m_Global.bFullScreen = 0;
    m_pResist->m_Global.nAntiAlias = 0;
    m_pResist->m_Global.bVSync = 0;
    m_bFirstStart = g_bFirstStart;
    g_bFirstStart = false;
    m_pOptionValues = std::make_unique<SavedOptionValues>();

    m_kPreviousCreators = SetShaderLibraryCreators({&MakeEmptyLibrary, &MakeEmptyLibrary});
    // Without this step m_pApp stays null unless the test fills it, and Window() must not be
    // called until then.
    if (m_bMakeWindow) {
        m_pApp = std::make_unique<WindowApp>();
        ASSERT_TRUE(m_pApp->CreateMainWindow(NewClassName().c_str(), L"EngineTest", 0, 0, 1024, 768, false));
    }
}

// Windows refuses to register a class name that is already registered in the process, so each call
// counts up.
std::wstring EngineTest::NewClassName()
{
    static int s_nWindows = 0;
    return L"EngineTest" + std::to_wstring(++s_nWindows);
}

void EngineTest::TearDown()
{
    delete g_pEngine;
    g_pEngine = nullptr;
    cButton::GetSharedTextInfo() = m_kSavedButtonText;
    SetShaderLibraryCreators(m_kPreviousCreators);
    NSBShaderLoader::DestroyInstance();
    NSFParser::ReleaseShaders();
    if (m_pApp != nullptr && m_pApp->GetHwnd() != nullptr) {
        DestroyWindow(m_pApp->GetHwnd());
        MSG kQuit{}; // the window procedure ends the loop as the window goes
        // A WM_QUIT left in the queue would end the message loop of the next test on this thread
        // at once.
        PeekMessageW(&kQuit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    m_pApp.reset();
    m_pResist.reset();
    m_pConfig.reset();
    g_bFirstStart = m_bFirstStart;
    m_pOptionValues.reset();
    g_nScreenWidth = 1024;
    g_nScreenHeight = 768;
    CEngine::ShutdownEngine();
    // The current directory is put back before the folder goes, as Windows will not remove a
    // directory that is a process's current one.
    m_pCurrent.reset();
    m_pFolder.reset();
}


bool EngineTest::CreateEngine()
{
    test::MessageBoxRecorder kBoxes;
    const bool bCreated = CEngine::CreateEngine();
    // A box marks the test as failed but does not stop it, so the caller still gets the result.
    EXPECT_EQ(0u, kBoxes.Count()) << (kBoxes.Count() != 0 ? std::string("a box") : std::string());
    return bCreated;
}

} // namespace app_test
