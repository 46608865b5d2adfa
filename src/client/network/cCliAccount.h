#pragma once
// The protocol client of the account server: the login, the second password, the server list and the
// hand-over to a gate server. It connects once (no retries: the login screen reports a failure) and, when
// the handshake is confirmed, sends the stored login (3301).
//
// The lobby's account screens call the senders and take the answers as game events (payloads in
// AccountPayloads.h). Passwords, second passwords and tokens are secrets: no log line or trace carries
// them, nor any field of 3301, 9801, 9804 or 9806.
//
// Files: cCliAccount.cpp (connection, dispatch, login), cCliAccount_secondpass.cpp,
// cCliAccount_servers.cpp (server list, selection, hand-over), cCliAccount_notices.cpp (the other
// messages of the account server).

#include "client/network/cProtocolClient.h"

#include <cstdint>

// The web-login texts that the server list of editions 2 and 3 carries: the cash-shop charge page uses
// all three; the second is also the re-login token that later logins of edition 3 send. Each ends with a
// zero inside its area. Never logged.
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
    static constexpr int SecondPassMinLength = 4; // characters of a second password that 9806 accepts
    static constexpr int SecondPassMaxLength = 8;

    cCliAccount();
    ~cCliAccount() override;

    // Bind, cipher, one connect, run. A failed connect logs, fires game event 0 (GE_ACCOUNT_CONNECT_RESULT)
    // without payload and returns false.
    bool start() override;

    // ---- senders: the login ----
    // The login (3301) with the user id and password the service configuration stores.
    void SendLoginStored();
    // The login (3301): fixed client word, channel code, user id, password (as typed, code page 949), the
    // machine's description, the ANSI code page; in edition 3 the token-sent flag and the token (the
    // launch token first, the re-login token afterwards; at most 509 bytes and a zero, padded with zeros
    // to 510). Then the wait box (10019).
    void SendLogin(const char* szUserID, const char* szPassword);

    // ---- senders: the second password (texts in code page 949; each travels as its MD5 digest) ----
    // 9801: registers a new second password. Null: nothing is sent.
    void SendRegister2ndPass(const char* szPassword);
    // 9804 mode 2: the second password to check. Null: nothing is sent.
    void SendCheck2ndPass(const char* szPassword);
    // 9804 mode 3: no second password (33 zero bytes).
    void SendCheck2ndPassEmpty();
    // 9806: the old and the new second password. Null: nothing is sent. A text outside 4 to 8 characters
    // is a caller's error: reported with ShowAssertBox, and nothing is sent.
    void SendChange2ndPass(const char* szOldPassword, const char* szNewPassword);

    // ---- senders: the servers ----
    // 1701: asks for the server list.
    void SendServerListRequest();
    // 1702: the chosen server; false when the connection is not running (nothing sent).
    bool SendSelectServer(int32_t nServerID);

    // ---- handlers (the current frame) ----
    void RecvLoginResult();     // 3301 -> GE_LOGIN_RESULT
    void RecvLogin_3305();      // 3305 -> GE_LOGIN_VALUE
    void RecvAccessLimit();     // 3308 -> a box owned by the game window, then quit code 0
    void RecvAccountText();     // 3309 -> GE_ACCOUNT_TEXT
    void RecvVersionError();    // 1904 -> message 19999; the version file is set 2 back (not below 0)
    void RecvRegister2ndPass(); // 9801 -> GE_SECOND_PASS_REGISTER_RESULT
    void RecvCheck2ndPass();    // 9804 -> GE_SECOND_PASS_CHECK_RESULT
    void RecvChange2ndPass();   // 9806 -> GE_SECOND_PASS_CHANGE_RESULT
    void RecvAccount_9851();    // 9851 -> GE_ACCOUNT_DATA
    // 1701: closes the wait box, loads the account's settings (the server entered last), fires
    // GE_SERVER_LIST with the servers in display order (front servers first, in the reverse of the order
    // received; the others after, in that order); editions 2 and 3 also store the web-login texts. A list
    // cut by the frame's end keeps the servers read whole.
    void RecvServerList();
    void RecvSelectServer(); // 1702 -> GE_SERVER_SELECT_RESULT
    // 901: the access values and the gate server's endpoint; requests the switch to the gate server. A
    // malformed endpoint switches nowhere and drops this connection (the user sees 10003).
    void RecvGateServerInfo();
    // 10003 -> GE_RESOURCE_CHECK_SETTINGS with the settings up to their first zero byte.
    void RecvResourceCheckSettings();

protected:
    void OnConnected() override;
    // Routes the frame by type; 9852 and unknown types are ignored without a report. A frame shorter than
    // its message's fixed fields is dropped with a network-log line.
    void OnExecute() override;
    void OnDisconnected(const char* szReason) override;

private:
    // 9801, 9804 and 9806 answer alike: one result for the event of the type.
    void RecvSecondPassResult(uint16_t nType, int nEventID, const char* szFunction);
};
