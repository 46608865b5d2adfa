#pragma once
// The quest data open, close or test windows (the window type ids, WT_...) through the window manager
// (nothing without one).

#include "client/ui/cGameInterface.h"

namespace nQuestWindow {

constexpr int kCountdownSub = 6;  // also its open value: the timed item's clock

inline void Open(int nType, int nSub = 0, int nValue = 0)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->OpenWindow(nType, nSub, nValue);
}
inline void Close(int nType, int nSub = 0)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(nType, nSub);
}
inline bool IsShown(int nType, int nSub = 0) { return cGameInterface::IsShowWindowSafe(nType, nSub); }

} // namespace nQuestWindow
