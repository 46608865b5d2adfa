#include "client/ui/IUiHost.h"

#include "client/shell/ShellGlobals.h"

#include "base/InstalledSeam.h"

namespace UI {

void IUiHost::PlayEffectSound(const char* /*pcFileName*/) {}

CFont* IUiHost::GetFirstFont()
{
    return nullptr;
}

CFont* IUiHost::GetSecondFont()
{
    return nullptr;
}

void IUiHost::DrawTextShadow(int /*x*/, int /*y*/, uint32_t /*uColor*/, const wchar_t* /*pText*/,
                               uint32_t /*uFormat*/)
{
}

void IUiHost::DrawTextRect(int /*x*/, int /*y*/, int /*nWidth*/, int /*nHeight*/, uint32_t /*uColor*/,
                             uint32_t /*uFormat*/, const wchar_t* /*pText*/)
{
}

void IUiHost::DrawTextRectShadow(int /*x*/, int /*y*/, int /*nWidth*/, int /*nHeight*/, uint32_t /*uColor*/,
                                   uint32_t /*uFormat*/, const wchar_t* /*pText*/)
{
}

void IUiHost::GetReferenceSize(int& nWidth, int& nHeight)
{
    nWidth = g_nScreenWidth;
    nHeight = g_nScreenHeight;
}

void IUiHost::SetReferenceSize(int /*nWidth*/, int /*nHeight*/) {}

void IUiHost::SetNullRenderTarget() {}

namespace {
InstalledSeam<IUiHost> s_kUiHost;
}

IUiHost& GetUiHost()
{
    return s_kUiHost.Get();
}

IUiHost* SetUiHost(IUiHost* pHooks)
{
    return s_kUiHost.Set(pHooks);
}

} // namespace UI
