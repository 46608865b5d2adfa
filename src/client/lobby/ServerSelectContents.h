#pragma once
// The server-selection screen's content (content 4, shown by flow 3): the game servers the account
// server lists, the choice to preselect, the request to enter a server and the list refreshed at most
// once per interval of the client clock. It owns the animated lobby background of its window.
//
// Game events, subscribed in this order: 14 (the server list), 6 (the selection answer). Notification
// to the window: 0 (without data), the list changed while the screen is open.

#include "client/lobby/LobbyBackground.h"
#include "client/lobby/LobbyContents.h"
#include "client/network/AccountPayloads.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>

class ServerSelectContents : public LobbyContents<ServerSelectContents, CONTENTS_SERVER_SELECT>,
                             public Lobby::cBackgroundOwner
{
public:
    static constexpr int kNotifyList = 0;
    static constexpr uint32_t kRefreshIntervalMs = 4000;
    static constexpr int kFallbackServerID = 1;
    // Server states that refuse a selection.
    static constexpr uint8_t kStatusClosed = 1;
    static constexpr uint8_t kStatusBlocked = 2;
    static constexpr uint8_t kLoadFull = 3;
    // Message codes.
    static constexpr int kMsgClosed = 10011;
    static constexpr int kMsgFull = 10012;
    static constexpr int kMsgBlocked = 10015;
    static constexpr int kMsgWaiting = 10019;

    ServerSelectContents(); // subscribes to game events 14 and 6
    ~ServerSelectContents() override;

    bool Initialize() override; // the refresh interval back to 4000 ms

    // A running account client is asked for the list; otherwise the account server is connected again
    // (its login asks for the list); when that fails, the waiting box goes and GoBack runs.
    void ConnectAccount();
    // The server to preselect: the settings' last server when listed, else the first new one, else the
    // first of the highest count above 0, else 1; 0 for an empty list.
    int GetDefaultServer() const;
    // Enters the listed server unless its state refuses it (10011, 10015, 10012): the settings' last
    // server and folder, then the request (10019 while waiting; 10011 when it could not be sent).
    void SelectServer(int nServerID);
    // The list asked for again when the interval has passed since the last request or list.
    void Refresh();
    // Drops the account connection quietly, then quits (editions with their own login page) or returns
    // to the login; nothing without an account client.
    void GoBack();

    const ServerInfoList& GetServers() const { return m_kServers; }
    const sSERVER_INFO* FindServer(int nServerID) const;

    // Game-event handlers.
    void OnServerList(void* pPayload);   // 14: ServerInfoList
    void OnSelectResult(void* pPayload); // 6: int32_t

private:
    void RestartInterval(uint32_t uNow);

    uint32_t m_uIntervalStart = 0; // the client clock of the last request or list
    bool m_bRestarted = false;     // false until the first request or list: a refresh is due at once
    uint32_t m_uRefreshInterval = kRefreshIntervalMs;
    ServerInfoList m_kServers;
};
