#pragma once
// One of the application's implementations installed alone, for tests of that implementation: the rest
// of the program stays as the test set it. Each Remove puts back what its Install replaced; a Remove
// without an Install changes nothing. The program itself installs them all in AppInstall.cpp.

#include "client/app/services/CursorHostApp.h"
#include "client/app/services/InterfaceHostApp.h"
#include "client/app/services/LobbyHostApp.h"
#include "client/app/services/ResistHostApp.h"
#include "client/app/services/RichTextHostApp.h"
#include "client/app/services/SoundListenerApp.h"
#include "client/app/services/TableMessagesApp.h"
#include "client/app/services/WorldHostApp.h"
#include "client/app/services/WorldViewApp.h"
#include "client/app/services/GameWindowsPort.h"
#include "client/app/services/GameWorldPort.h"
#include "client/app/services/PlayerDataPort.h"
#include "client/lobby/ILobbyHost.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/IResistHost.h"
#include "client/shell/sound/ISoundListener.h"
#include "client/table/ITableMessages.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/IRichTextHost.h"
#include "client/ui/IWorldView.h"
#include "client/windows/WindowsInstall.h"
#include "client/world/IWorldHost.h"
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
// takers and owners, contents and page opener), as the program has them. A message-box fake the test
// installed before stays in front of the HUD's boxes, so the test still reads what was printed.
inline void InstallGameWindows()
{
    IMessageBoxes* pTestBoxes = SetMessageBoxes(nullptr);
    SetMessageBoxes(pTestBoxes);
    detail::Steps<0>().Pair(&InstallWindows, &RemoveWindows);
    if (pTestBoxes != nullptr)
        detail::Steps<0>().Seam(&SetMessageBoxes, *pTestBoxes);
    detail::Steps<0>().Seam(&UI::SetInterfaceHost, GetInterfaceHostApp());
}
inline void RemoveGameWindows() { detail::Steps<0>().UndoAll(); }

// The world's hooks with the world library's installation (the game-rule formulas' player data).
inline void InstallWorldHost()
{
    detail::Steps<1>().Pair(&InstallWorld, &RemoveWorld);
    detail::Steps<1>().Seam(&SetWorldHost, GetWorldHostApp());
}
inline void RemoveWorldHost() { detail::Steps<1>().UndoAll(); }

inline void InstallGameWindowsPort() { detail::Steps<2>().Seam(&net::SetGameWindows, GetGameWindowsPort()); }
inline void RemoveGameWindowsPort() { detail::Steps<2>().UndoAll(); }

inline void InstallGameWorldPort() { detail::Steps<3>().Seam(&net::SetGameWorld, GetGameWorldPort()); }
inline void RemoveGameWorldPort() { detail::Steps<3>().UndoAll(); }

inline void InstallPlayerDataPort() { detail::Steps<4>().Seam(&net::SetPlayerData, GetPlayerDataPort()); }
inline void RemovePlayerDataPort() { detail::Steps<4>().UndoAll(); }

inline void InstallCursorHost() { detail::Steps<5>().Seam(&UI::SetCursorHost, GetCursorHostApp()); }
inline void RemoveCursorHost() { detail::Steps<5>().UndoAll(); }

inline void InstallLobbyHost() { detail::Steps<6>().Seam(&SetLobbyHost, GetLobbyHostApp()); }
inline void RemoveLobbyHost() { detail::Steps<6>().UndoAll(); }

inline void InstallTableMessages() { detail::Steps<7>().Seam(&SetTableMessages, GetTableMessagesApp()); }
inline void RemoveTableMessages() { detail::Steps<7>().UndoAll(); }

inline void InstallRichTextHost() { detail::Steps<8>().Seam(&UI::SetRichTextHost, GetRichTextHostApp()); }
inline void RemoveRichTextHost() { detail::Steps<8>().UndoAll(); }

inline void InstallWorldView() { detail::Steps<9>().Seam(&UI::SetWorldView, GetWorldViewApp()); }
inline void RemoveWorldView() { detail::Steps<9>().UndoAll(); }

inline void InstallSoundListener() { detail::Steps<10>().Seam(&SetSoundListener, GetSoundListenerApp()); }
inline void RemoveSoundListener() { detail::Steps<10>().UndoAll(); }

inline void InstallResistHost() { detail::Steps<11>().Seam(&SetResistHost, GetResistHostApp()); }
inline void RemoveResistHost() { detail::Steps<11>().UndoAll(); }

} // namespace app_test
