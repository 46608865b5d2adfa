#pragma once
// The login screen's content (content 2): checks the typed id and password, connects to the account
// server (whose client sends the login once the connection is confirmed) and decides from the login
// answer where the player goes next: the server list (flow 3) or the second password (flow 4). It owns
// the animated lobby background of the login window.
//
// Secrets: the id and password are handed to the service configuration (in memory only, as the account
// client reads them from there); the content keeps no copy and wipes its temporary ones. Nothing here
// logs or shows them.
//
// Game events, subscribed in this order: 0 (the account connection failed), 5 (the login answer),
// 3 (the login option was reset). Notification to the window: 0 (without data).

#include "client/lobby/LobbyBackground.h"
#include "client/lobby/LobbyContents.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <string>

class LoginContents : public LobbyContents<LoginContents, CONTENTS_LOGIN>, public Lobby::cBackgroundOwner
{
public:
    static constexpr uint32_t kCooldownMs = 10000;
    static constexpr int kNotifyLoginOption = 0;
    // Message codes.
    static constexpr int kMsgInputRule = 10002;
    static constexpr int kMsgWaiting = 10019;
    static constexpr int kMsgConnectFailed = 10020;
    // Input rules of editions without their own login page.
    static constexpr int kIdMinimum = 6;
    static constexpr int kIdMaximum = 24;
    static constexpr int kPasswordMinimum = 2;
    static constexpr int kPasswordMaximum = 16;
    // The second-password states of the login answer.
    enum eSECOND_PASS_STATE : uint8_t {
        SECOND_PASS_NONE_NEEDED = 1,
        SECOND_PASS_CHECK = 2,
        SECOND_PASS_NOT_REGISTERED = 3,
    };

    LoginContents(); // subscribes to game events 0, 5 and 3
    ~LoginContents() override;

    // At most one accepted attempt per 10 s of the client clock (the first one at any time): the time is
    // recorded, then StartSelectServer. A refused attempt starts the wait too.
    void TryLogin(const wchar_t* szID, const wchar_t* szPassword);
    // The input rules (editions without their own login page), the account server's address, the
    // connection, and the id and password stored in the configuration. False when a text is missing, a
    // rule failed (message 10002) or the connection did not start (net::start showed 10051).
    bool StartSelectServer(const wchar_t* szID, const wchar_t* szPassword);

    uint32_t GetLastAttempt() const { return m_uLastAttempt; }

    // Game-event handlers.
    void OnConnectFailed(void* pPayload);    // 0: closes the box of message 10020
    void OnLoginResult(void* pPayload);      // 5: sLOGIN_RESULT
    void OnLoginOptionReset(void* pPayload); // 3: the login-option word to 0, the window told

private:
    // The id and password checked with the input rules; 10002 shown on a failure.
    static bool PassesInputRules(const wchar_t* szID, const wchar_t* szPassword);
    // The second-password screen takes over: the state to its content, then flow 4.
    static void GotoSecondPassword(uint8_t nState);

    uint32_t m_uLastAttempt = 0;
    bool m_bAttempted = false; // an attempt was made (m_uLastAttempt holds its time)
};
