#include "client/network/port/IGameWindows.h"

#include "base/InstalledSeam.h"

namespace net {

bool IGameWindows::IsShowWindow(int32_t) { return false; }
void IGameWindows::CloseWindow(int32_t) {}
void IGameWindows::RefreshWindow(int32_t, int32_t, int32_t) {}
void IGameWindows::ShowMessageBox(int32_t, const wchar_t*, const wchar_t*) {}
void IGameWindows::SetLabelMark(uint8_t) {}
void IGameWindows::ClearPopUpTarget() {}
void IGameWindows::ClearBossList() {}
void IGameWindows::AddBoss(const sBOSS_ENTRY&) {}

namespace {
InstalledSeam<IGameWindows> s_kInstalled;
}

IGameWindows& GetGameWindows()
{
    return s_kInstalled.Get();
}

IGameWindows* SetGameWindows(IGameWindows* pWindows)
{
    return s_kInstalled.Set(pWindows);
}

} // namespace net
