/*
 * Forwards the interface library's sound, font, text and render target requests to the sound
 * manager and the engine. Both globals are tested again at each call, so a request made before
 * they exist or after they are gone is dropped or gets an empty answer.
 */
#include "client/app/services/UiHostApp.h"

#include "client/app/engine/CEngine.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/IUiHost.h"

namespace {

class UiHostApp final : public UI::IUiHost
{
public:
    void PlayEffectSound(const char* pcFileName) override
    {
        if (g_pSoundMgr != nullptr)
            g_pSoundMgr->PlaySound(pcFileName);
    }

    // Null while there is no engine, so the caller must test the font before using it.
    CFont* GetFirstFont() override { return g_pEngine != nullptr ? g_pEngine->GetFirstFont() : nullptr; }
    CFont* GetSecondFont() override { return g_pEngine != nullptr ? g_pEngine->GetSecondFont() : nullptr; }

    void DrawTextShadow(int x, int y, uint32_t uColor, const wchar_t* pText, uint32_t uFormat) override
    {
        if (g_pEngine != nullptr)
            g_pEngine->DrawTextShadow(x, y, uColor, pText, uFormat);
    }

    void DrawTextRect(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                      const wchar_t* pText) override
    {
        if (g_pEngine != nullptr)
            g_pEngine->DrawTextRect(x, y, nWidth, nHeight, uColor, uFormat, pText);
    }

    void DrawTextRectShadow(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                            const wchar_t* pText) override
    {
        if (g_pEngine != nullptr)
            g_pEngine->DrawTextRectShadow(x, y, nWidth, nHeight, uColor, uFormat, pText);
    }

    // Without the engine the remembered size reads 0 x 0, as the engine's own default.
    void GetReferenceSize(int& nWidth, int& nHeight) override
    {
        nWidth = 0;
        nHeight = 0;
        if (g_pEngine != nullptr)
            g_pEngine->GetRememberedSize(nWidth, nHeight);
    }

    void SetReferenceSize(int nWidth, int nHeight) override
    {
        // Without an engine the size is dropped, not kept for later: after setting 1024 x 768,
        // GetReferenceSize still gives 0 x 0.
        if (g_pEngine != nullptr)
            g_pEngine->SetRememberedSize(nWidth, nHeight);
    }

    void SetNullRenderTarget() override
    {
        if (g_pEngine != nullptr)
            g_pEngine->SetNullRenderTarget();
    }
};

UiHostApp s_kUiHost;

} // namespace

// The object holds no state and lives as long as the program, so it can be installed before the
// engine and the sound manager are created.
UI::IUiHost& GetUiHostApp()
{
    return s_kUiHost;
}
