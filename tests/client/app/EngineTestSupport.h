#pragma once
// The set-up of the tests that make the engine facade: the engine started, a program folder as the
// current directory with the interface font ("data\font\tahoma.ttf", the test face) and "Data/Shaders",
// the edition's service configuration (English: the font above), settings that run windowed without
// multisampling or synchronisation, a game window (a small application object), and shader-library
// creators that make an empty library. TearDown deletes the facade and stops the engine, and puts back the
// buttons' shared label record: the application's start-up (InitInterfaceResources) points it at the
// facade's first font, which dies with the facade, and a later test's labels would be measured with it.

#include "client/app/engine/CEngine.h"
#include "client/app/startup/CWin32App.h"
#include "client/app/engine/ShaderLibraryCreators.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/cResist.h"
#include "client/ui/cText.h"

#include "SavedOptionValues.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app_test {

// A window owner with nothing of its own to do.
class WindowApp : public App::CWin32App
{
public:
    bool Init() override { return true; }
    void OnIdle() override {}
    void Shutdown() override {}
    LRESULT MsgProc(const App::sAPP_MESSAGE&) override { return 0; }
};

// An ID3DXFont that writes down what it is asked to draw.
class RecordingFont final : public ID3DXFont
{
public:
    struct Call
    {
        std::wstring strText;
        RECT kRect;
        DWORD dwFormat;
        D3DCOLOR uColor;
    };
    std::vector<Call> kCalls;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppOut) override
    {
        *ppOut = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_uRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_uRefs; } // lives on the test's stack
    ULONG Refs() const { return m_uRefs; }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescA(D3DXFONT_DESCA*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescW(D3DXFONT_DESCW*) override { return E_NOTIMPL; }
    WINBOOL STDMETHODCALLTYPE GetTextMetricsA(TEXTMETRICA*) override { return FALSE; }
    WINBOOL STDMETHODCALLTYPE GetTextMetricsW(TEXTMETRICW*) override { return FALSE; }
    HDC STDMETHODCALLTYPE GetDC() override { return nullptr; }
    HRESULT STDMETHODCALLTYPE GetGlyphData(UINT, IDirect3DTexture9**, RECT*, POINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PreloadCharacters(UINT, UINT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PreloadGlyphs(UINT, UINT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PreloadTextA(const char*, INT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PreloadTextW(const WCHAR*, INT) override { return E_NOTIMPL; }
    INT STDMETHODCALLTYPE DrawTextA(ID3DXSprite*, const char*, INT, RECT*, DWORD, D3DCOLOR) override { return 0; }
    INT STDMETHODCALLTYPE DrawTextW(ID3DXSprite* pSprite, const WCHAR* pcText, INT nCount, RECT* pRect, DWORD dwFormat,
                                    D3DCOLOR uColor) override
    {
        EXPECT_EQ(nullptr, pSprite);
        EXPECT_EQ(-1, nCount) << "the whole text";
        kCalls.push_back({pcText, *pRect, dwFormat, uColor});
        return 1;
    }
    HRESULT STDMETHODCALLTYPE OnLostDevice() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnResetDevice() override { return S_OK; }

private:
    ULONG m_uRefs = 1;
};

// Shader-library creators that make an empty library (true), or make none (false).
bool MakeEmptyLibrary(NiRenderer* pRenderer, int nDirectoryCount, const char* const* ppDirectories, bool bRecurse,
                      NiShaderLibrary** ppLibrary);
bool MakeNoLibrary(NiRenderer* pRenderer, int nDirectoryCount, const char* const* ppDirectories, bool bRecurse,
                   NiShaderLibrary** ppLibrary);

// The middle pixel of the device's back buffer (0xRRGGBB), read through a system-memory copy; -1 when
// it cannot be read. Needs a 32-bit back buffer.
int64_t MiddlePixel(IDirect3DDevice9* pDevice);
// The same of a render-target surface (a multisampled one too).
int64_t MiddlePixel(IDirect3DDevice9* pDevice, IDirect3DSurface9* pSurface);

// The texts of recorded boxes.
std::vector<std::wstring> BoxTexts(const test::MessageBoxRecorder& kBoxes);

class EngineTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // CEngine::CreateEngine; false when this display has no device (the test is then skipped).
    bool CreateEngine();
    const test::TempDir& Folder() const { return *m_pFolder; }
    HWND Window() const { return m_pApp->GetHwnd(); }
    // A window class name no other test of this program registered.
    static std::wstring NewClassName();

    std::unique_ptr<test::TempDir> m_pFolder;
    std::unique_ptr<test::ScopedCurrentDirectory> m_pCurrent;
    std::unique_ptr<CServiceConfig> m_pConfig;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<WindowApp> m_pApp;
    bool m_bMakeWindow = true; // false: the test makes its own application object and window
    // The application's start-up sets them from the settings: put back after the test.
    std::unique_ptr<SavedOptionValues> m_pOptionValues;
    sSHADER_LIBRARY_CREATORS m_kPreviousCreators;
    bool m_bFirstStart = false;
    cText::sTEXTINFO m_kSavedButtonText;
};

} // namespace app_test
