#pragma once
// One of the application's implementations installed alone, for tests of that implementation: the rest
// of the program stays as the test set it. Each Remove puts back what its Install replaced; a Remove
// without an Install changes nothing. The program itself installs them all in AppInstall.cpp.

#include "client/app/AppCursorHooks.h"
#include "client/app/AppGameInterfaceHooks.h"
#include "client/app/AppLobbyHooks.h"
#include "client/app/AppRichTextHooks.h"
#include "client/app/AppTableMessageHooks.h"
#include "client/app/AppWorldHooks.h"
#include "client/app/GameWindowsPort.h"
#include "client/app/GameWorldPort.h"
#include "client/app/PlayerDataPort.h"
#include "client/lobby/LobbyHooks.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/table/TableMessageHooks.h"
#include "client/ui/CursorHooks.h"
#include "client/ui/GameInterfaceHooks.h"
#include "client/ui/RichTextHooks.h"
#include "client/windows/WindowsInstall.h"
#include "client/world/WorldHooks.h"
#include "client/world/WorldInstall.h"

#include "base/InstallSteps.h"

namespace app_test {

namespace detail {
template <int N> InstallSteps& Steps()
{
    static InstallSteps s_kSteps;
    return s_kSteps;
}
} // namespace detail

// The window manager's hooks with the windows library's installation (its windows, parts, dialogs, item
// takers and owners, contents and page opener), as the program has them.
inline void InstallGameWindows()
{
    detail::Steps<0>().Pair(&InstallWindows, &RemoveWindows);
    detail::Steps<0>().Seam(&UI::SetGameInterfaceHooks, GetAppGameInterfaceHooks());
}
inline void RemoveGameWindows() { detail::Steps<0>().UndoAll(); }

// The world's hooks with the world library's installation (the game-rule formulas' player data).
inline void InstallWorldHooks()
{
    detail::Steps<1>().Pair(&InstallWorld, &RemoveWorld);
    detail::Steps<1>().Seam(&SetWorldHooks, GetAppWorldHooks());
}
inline void RemoveWorldHooks() { detail::Steps<1>().UndoAll(); }

inline void InstallGameWindowsPort() { detail::Steps<2>().Seam(&net::SetGameWindows, GetGameWindowsPort()); }
inline void RemoveGameWindowsPort() { detail::Steps<2>().UndoAll(); }

inline void InstallGameWorldPort() { detail::Steps<3>().Seam(&net::SetGameWorld, GetGameWorldPort()); }
inline void RemoveGameWorldPort() { detail::Steps<3>().UndoAll(); }

inline void InstallPlayerDataPort() { detail::Steps<4>().Seam(&net::SetPlayerData, GetPlayerDataPort()); }
inline void RemovePlayerDataPort() { detail::Steps<4>().UndoAll(); }

inline void InstallCursorHooks() { detail::Steps<5>().Seam(&UI::SetCursorHooks, GetAppCursorHooks()); }
inline void RemoveCursorHooks() { detail::Steps<5>().UndoAll(); }

inline void InstallLobbyHooks() { detail::Steps<6>().Seam(&SetLobbyHooks, GetAppLobbyHooks()); }
inline void RemoveLobbyHooks() { detail::Steps<6>().UndoAll(); }

inline void InstallTableMessageHooks() { detail::Steps<7>().Seam(&SetTableMessageHooks, GetAppTableMessageHooks()); }
inline void RemoveTableMessageHooks() { detail::Steps<7>().UndoAll(); }

inline void InstallRichTextHooks() { detail::Steps<8>().Seam(&UI::SetRichTextHooks, GetAppRichTextHooks()); }
inline void RemoveRichTextHooks() { detail::Steps<8>().UndoAll(); }

} // namespace app_test
