#pragma once
// The windows the quest data open, close or test through the window manager (nothing without one).

#include "client/ui/cGameInterface.h"

namespace nQuestWindow {

enum eWINDOW : int {
    NPC_TALK = 54,
    QUEST_ACCEPT = 59,
    QUEST_COMPLETE = 60,
    QUEST_DESCRIPTION = 62,
    BACKGROUND_SPRITE = 84,
};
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
