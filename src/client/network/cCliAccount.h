#pragma once
// The protocol client of the account server: the login, the second password, the server list and the
// hand-over to a gate server. It connects once (no retries: the login screen reports a failure) and, when
// the handshake is confirmed, sends the stored login (3301).
//
// Dispatch: OnExecute routes by message type; 901 (the hand-over) is routed here, the rest of the
// account protocol joins the same switch.

#include "client/network/cProtocolClient.h"

#include <cstdint>

// The web-login texts that the server list of editions 2 and 3 carries: the cash-shop charge page uses
// all three; the second is also the re-login token that later logins of edition 3 send. Never logged.
struct sWEB_LOGIN_TEXTS
{
    char szText1[136];
    char szReloginToken[256];
    char szText2[256];
};
extern sWEB_LOGIN_TEXTS g_WebLoginTexts;
// 1 once the first login of an edition-3 run has sent the launch token (later logins send the re-login
// token instead).
extern int32_t g_bLoginTokenSent;

class cCliAccount : public cProtocolClient
{
public:
    static constexpr int TokenFieldSize = 510;

    cCliAccount();
    ~cCliAccount() override;

    // Bind, cipher, one connect, run. A failed connect logs, fires game event 0 (GE_ACCOUNT_CONNECT_RESULT)
    // without payload and returns false.
    bool start() override;

    // ---- senders ----
    // The login (3301) with the user id and password the service configuration stores.
    void SendLoginStored();
    // The login (3301): fixed client word, channel code, user id, password (as typed, code page 949), the
    // machine's description, the ANSI code page; in edition 3 the token. Then the wait box (10019).
    void SendLogin(const char* szUserID, const char* szPassword);

    // ---- handlers ----
    // 901: the access values and the gate server's endpoint; requests the switch to the gate server. A
    // malformed endpoint switches nowhere and drops this connection (the user sees 10003).
    void RecvGateServerInfo();

protected:
    void OnConnected() override;
    void OnExecute() override;
    void OnDisconnected(const char* szReason) override;
};
