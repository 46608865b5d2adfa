/*
 * Connects the interface library's host hooks to the engine front. Each function here forwards one
 * hook to g_pEngine and looks the pointer up again on every call, so the hooks may be installed
 * before the engine object exists and may stay while it is gone. InstallEngineHooks writes their
 * addresses into the shared UI::HostHooks table, and RemoveEngineHooks takes them out again.
 */
#include "client/app/EngineHooks.h"

#include "client/app/CEngine.h"
#include "client/ui/HostHooks.h"

namespace {

CFont* FirstFont()
{
    return g_pEngine != nullptr ? g_pEngine->GetFirstFont() : nullptr;
}

CFont* SecondFont()
{
    return g_pEngine != nullptr ? g_pEngine->GetSecondFont() : nullptr;
}

// The text comes before the format here, but after it in the two rectangle functions below; each
// order is the one its engine method takes.
void DrawTextShadow(int x, int y, uint32_t uColor, const wchar_t* pText, uint32_t uFormat)
{
    if (g_pEngine != nullptr)
        g_pEngine->DrawTextShadow(x, y, uColor, pText, uFormat);
}

void DrawTextRect(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat, const wchar_t* pText)
{
    if (g_pEngine != nullptr)
        g_pEngine->DrawTextRect(x, y, nWidth, nHeight, uColor, uFormat, pText);
}

void DrawTextRectShadow(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                        const wchar_t* pText)
{
    if (g_pEngine != nullptr)
        g_pEngine->DrawTextRectShadow(x, y, nWidth, nHeight, uColor, uFormat, pText);
}

void GetReferenceSize(int* pnWidth, int* pnHeight)
{
    // The sizes start at 0 because the engine call that fills them may be skipped: without an
    // engine the caller gets 0 x 0, not leftover values. Either pointer may be null when only one
    // size is wanted.
    int nWidth = 0;
    int nHeight = 0;
    if (g_pEngine != nullptr)
        g_pEngine->GetRememberedSize(nWidth, nHeight);
    if (pnWidth != nullptr)
        *pnWidth = nWidth;
    if (pnHeight != nullptr)
        *pnHeight = nHeight;
}

// Without an engine the size is dropped, not kept for later, so a following GetReferenceSize still
// gives 0 x 0.
void SetReferenceSize(int nWidth, int nHeight)
{
    if (g_pEngine != nullptr)
        g_pEngine->SetRememberedSize(nWidth, nHeight);
}

void SetNullRenderTarget()
{
    if (g_pEngine != nullptr)
        g_pEngine->SetNullRenderTarget();
}

} // namespace

void InstallEngineHooks()
{
    UI::HostHooks& kHooks = UI::GetHostHooks();
    kHooks.pfnFirstFont = &FirstFont;
    kHooks.pfnSecondFont = &SecondFont;
    kHooks.pfnDrawTextShadow = &DrawTextShadow;
    kHooks.pfnDrawTextRect = &DrawTextRect;
    kHooks.pfnDrawTextRectShadow = &DrawTextRectShadow;
    kHooks.pfnGetReferenceSize = &GetReferenceSize;
    kHooks.pfnSetReferenceSize = &SetReferenceSize;
    kHooks.pfnSetNullRenderTarget = &SetNullRenderTarget;
}

// Clears the same eight entries that InstallEngineHooks sets, whoever set them last, and leaves
// the rest of the table alone. A hook added there needs its line here too, or it stays installed
// after removal.
void RemoveEngineHooks()
{
    UI::HostHooks& kHooks = UI::GetHostHooks();
    kHooks.pfnFirstFont = nullptr;
    kHooks.pfnSecondFont = nullptr;
    kHooks.pfnDrawTextShadow = nullptr;
    kHooks.pfnDrawTextRect = nullptr;
    kHooks.pfnDrawTextRectShadow = nullptr;
    kHooks.pfnGetReferenceSize = nullptr;
    kHooks.pfnSetReferenceSize = nullptr;
    kHooks.pfnSetNullRenderTarget = nullptr;
}
