#include "client/network/port/IGameWindows.h"

namespace net {

namespace {

IGameWindows s_kNoWindows;
IGameWindows* s_pWindows = nullptr;

} // namespace

bool IGameWindows::IsShowWindow(int32_t) { return false; }
void IGameWindows::CloseWindow(int32_t) {}
void IGameWindows::RefreshWindow(int32_t, int32_t, int32_t) {}
void IGameWindows::ShowMessageBox(int32_t, const wchar_t*, const wchar_t*) {}
void IGameWindows::SetLabelMark(uint8_t) {}
void IGameWindows::ClearPopUpTarget() {}
void IGameWindows::ClearBossList() {}
void IGameWindows::AddBoss(const sBOSS_ENTRY&) {}

IGameWindows& GetGameWindows()
{
    return s_pWindows != nullptr ? *s_pWindows : s_kNoWindows;
}

IGameWindows* SetGameWindows(IGameWindows* pWindows)
{
    IGameWindows* pPrevious = s_pWindows;
    s_pWindows = pWindows;
    return pPrevious;
}

} // namespace net
