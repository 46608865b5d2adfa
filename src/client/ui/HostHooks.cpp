#include "client/ui/HostHooks.h"

#include "client/shell/ShellGlobals.h"

#include "base/InstalledSeam.h"

namespace UI {

void HostHooks::PlayEffectSound(const char* /*pcFileName*/) {}

CFont* HostHooks::GetFirstFont()
{
    return nullptr;
}

CFont* HostHooks::GetSecondFont()
{
    return nullptr;
}

void HostHooks::DrawTextShadow(int /*x*/, int /*y*/, uint32_t /*uColor*/, const wchar_t* /*pText*/,
                               uint32_t /*uFormat*/)
{
}

void HostHooks::DrawTextRect(int /*x*/, int /*y*/, int /*nWidth*/, int /*nHeight*/, uint32_t /*uColor*/,
                             uint32_t /*uFormat*/, const wchar_t* /*pText*/)
{
}

void HostHooks::DrawTextRectShadow(int /*x*/, int /*y*/, int /*nWidth*/, int /*nHeight*/, uint32_t /*uColor*/,
                                   uint32_t /*uFormat*/, const wchar_t* /*pText*/)
{
}

void HostHooks::GetReferenceSize(int& nWidth, int& nHeight)
{
    nWidth = g_nScreenWidth;
    nHeight = g_nScreenHeight;
}

void HostHooks::SetReferenceSize(int /*nWidth*/, int /*nHeight*/) {}

void HostHooks::SetNullRenderTarget() {}

namespace {
InstalledSeam<HostHooks> s_kHostHooks;
}

HostHooks& GetHostHooks()
{
    return s_kHostHooks.Get();
}

HostHooks* SetHostHooks(HostHooks* pHooks)
{
    return s_kHostHooks.Set(pHooks);
}

} // namespace UI
