/*
 * Drives the connection from server to server through a pump, a pending request and a start.
 * Handlers running inside update() only store an endpoint and set g_nSwitchRequest; the outermost
 * update() takes the request once the client has returned, and start() then closes the old client
 * and puts a new one in place. g_pActive is a second pointer to a client held by one of the typed
 * pointers and is never deleted through, so it must be reset whenever those are freed. A return to
 * the login is kept as a flag and retried by the same pump.
 */
#include "client/network/cNetwork.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliAccount.h"
#include "client/network/cCliGame.h"
#include "client/network/cCliGate.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"

#include "base/MultiByteCut.h"
#include "base/SystemMessageBox.h"
#include "net/NetLog.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace net {

cCliAccount* g_pAccount = nullptr;
cCliGate* g_pGate = nullptr;
cCliGame* g_pGame = nullptr;
cCliAccount* g_pAccountTmp = nullptr;
cCliGate* g_pGateTmp = nullptr;
cCliGame* g_pGameTmp = nullptr;
cProtocolClient* g_pActive = nullptr;
int32_t g_nKind = KIND_NONE;
int32_t g_nSwitchRequest = SWITCH_NONE;

char g_szSwitchHost[kHostSize] = {};
int32_t g_nSwitchPort = 0;
uint32_t g_nAccessValue1 = 0;
uint32_t g_nAccessValue2 = 0;
char g_szGameServerName[kServerNameSize] = {};
uint32_t g_nMapID = 0;
uint8_t g_bDispatchGate = 1;
uint8_t g_bFirstEntry = 1;

namespace {

constexpr DWORD kGameClosePauseMs = 999;
constexpr DWORD kOtherClosePauseMs = 100;
constexpr char kExitBoxTitle[] = "qvn network";
constexpr unsigned int kWireCodePage = 949;

int g_nPumpDepth = 0;          // net::update calls now running (a handler may pump again)
bool g_bReturnToLogin = false; // the flow manager has yet to accept the return to the login

// One client of a kind: the current one is parked, the one parked before is freed.
template <class T> T* Replace(T*& pCurrent, T*& pParked, const char* szHost, int32_t nPort)
{
    // The parked client must go before its pointer is overwritten, or it would leak. With starts
    // A, B and C of one kind, B's start parks A, and C's start frees A and parks B.
    delete pParked;
    pParked = pCurrent;
    pCurrent = new T;
    pCurrent->SetServer(szHost, nPort);
    return pCurrent;
}

template <class T> void Free(T*& pClient)
{
    // Resetting the pointer makes a second call harmless, so release() and exit() may both run.
    delete pClient;
    pClient = nullptr;
}

void AskForLogin()
{
    // The flag falls only on acceptance; a flow manager that does not exist yet counts as a
    // refusal.
    if (g_pFlowMgr != nullptr && g_pFlowMgr->ClearAndChangeFlow(FLOW_LOGIN))
        g_bReturnToLogin = false;
}

// A dotted IPv4 address: four decimal parts of 0 to 255, without signs, blanks or leading zeros.
bool IsDottedIPv4(const char* szHost)
{
    if (szHost == nullptr || std::strlen(szHost) >= static_cast<size_t>(kHostSize))
        return false;
    const char* p = szHost;
    for (int nPart = 0; nPart < 4; ++nPart) {
        // A dot is required before the second, third and fourth part only. If the text ends here,
        // p moves past the zero, but the return follows before it is read again.
        if (nPart > 0 && *p++ != '.')
            return false;
        int nValue = 0;
        int nDigits = 0;
        const char* pStart = p;
        for (; *p >= '0' && *p <= '9'; ++p, ++nDigits) {
            // A fourth digit ends the check, so nValue cannot exceed 999 or overflow.
            if (nDigits == 3)
                return false;
            nValue = nValue * 10 + (*p - '0');
        }
        // A lone 0 passes, while 01 is refused: it has two digits and starts with 0.
        if (nDigits == 0 || nValue > 255 || (nDigits > 1 && *pStart == '0'))
            return false;
    }
    // Anything left after the fourth part, such as a fifth part or a blank, refuses the text.
    return *p == '\0';
}

} // namespace

bool start(int32_t nKind, const char* szHost, int32_t nPort)
{
    g_bDispatchGate = 1;
    if (g_pActive != nullptr) {
        // g_nKind still names the old connection here and selects the pause, so the new kind may
        // be recorded only after this block.
        if (g_nKind == KIND_GAME || g_nKind == KIND_GATE || g_nKind == KIND_ACCOUNT) {
            // Set before the disconnect, so that the loss it causes is already marked as intended.
            g_pActive->SetClosingOnPurpose(true);
            g_pActive->Disconnect();
            Sleep(g_nKind == KIND_GAME ? kGameClosePauseMs : kOtherClosePauseMs);
        }
    }
    g_nKind = nKind;

    switch (nKind) {
    case KIND_GAME:
        g_pActive = Replace(g_pGame, g_pGameTmp, szHost, nPort);
        break;
    case KIND_GATE:
        g_pActive = Replace(g_pGate, g_pGateTmp, szHost, nPort);
        break;
    case KIND_ACCOUNT:
        g_pActive = Replace(g_pAccount, g_pAccountTmp, szHost, nPort);
        break;
    default:
        return false;
    }
    if (g_pActive->start())
        return true;
    // The failed client stays current and active; it never connected, so it has no loss to report.
    g_pActive->SetClosingOnPurpose(true);
    PrintMessageByCode(MSG_START_FAILED);
    return false;
}

void DropConnectionBeingMade()
{
    if (g_pActive != nullptr) {
        g_pActive->SetClosingOnPurpose(true);
        g_pActive->Disconnect();
        Sleep(kOtherClosePauseMs);
    }
    delete g_pAccountTmp;
    // Parked instead of deleted, so code of this client that is still on the call stack keeps a
    // live object.
    g_pAccountTmp = g_pAccount;
    g_pAccount = nullptr;
    g_pActive = nullptr;
}

void update()
{
    // Comes before the test for an active client, so the login is still asked for when no
    // connection is left.
    if (g_bReturnToLogin && g_nPumpDepth == 0)
        AskForLogin();
    if (g_pActive == nullptr)
        return;

    ++g_nPumpDepth;
    g_pActive->Update();
    --g_nPumpDepth;
    // A nested pump runs inside a handler of the active client: that client must stay where it is.
    if (g_nPumpDepth > 0)
        return;

    const int32_t nRequest = g_nSwitchRequest;
    if (nRequest == SWITCH_NONE)
        return;
    // Cleared before start() runs: a failed start is not repeated every frame, and a request made
    // during the start survives for the next pump.
    g_nSwitchRequest = SWITCH_NONE;
    if (nRequest == SWITCH_GAME)
        start(KIND_GAME, g_szSwitchHost, g_nSwitchPort);
    else if (nRequest == SWITCH_GATE)
        start(KIND_GATE, g_szSwitchHost, g_nSwitchPort);
}

void release()
{
    g_pActive = nullptr;
    Free(g_pGame);
    Free(g_pGate);
    Free(g_pAccount);
    Free(g_pGameTmp);
    Free(g_pGateTmp);
    Free(g_pAccountTmp);
}

void exit(int32_t nCode)
{
    char szText[128] = {};
    // szHost points into the active client, so the text must be built and shown before the clients
    // are freed. After a failed start that client is still the active one, which is how the box
    // names the right endpoint.
    const char* szHost = g_pActive != nullptr ? g_pActive->GetHost() : "";
    const int nPort = g_pActive != nullptr ? g_pActive->GetPort() : 0;
    switch (nCode) {
    case QUIT_BIND_FAILED:
        snprintf(szText, sizeof(szText), "bind(%s:%d) failure     ", szHost, nPort);
        break;
    case QUIT_CONNECT_FAILED:
        snprintf(szText, sizeof(szText), "connect(%s:%d) failure     ", szHost, nPort);
        break;
    case QUIT_RUN_FAILED:
        snprintf(szText, sizeof(szText), "worker-run failure       ");
        break;
    default:
        break;
    }
    if (szText[0] != '\0')
        SystemMessageBoxA(nullptr, szText, kExitBoxTitle, MB_OK);

    g_pActive = nullptr;
    Free(g_pGame);
    Free(g_pGameTmp);
    Free(g_pGate);
    Free(g_pGateTmp);
    Free(g_pAccount);
    Free(g_pAccountTmp);
}

bool SetSwitchEndpoint(const char* szHost, uint32_t nPort, const char* szCaller)
{
    // The port is tested while still unsigned, before the cast to int32_t; 0 and 70000 are both
    // refused.
    if (!IsDottedIPv4(szHost) || nPort == 0 || nPort > protocol::MaxPort) {
        NET_LOG_ERROR(szCaller != nullptr ? szCaller : "net::SetSwitchEndpoint", "refused endpoint (%.31s:%u)",
                      szHost != nullptr ? szHost : "", nPort);
        return false;
    }
    snprintf(g_szSwitchHost, sizeof(g_szSwitchHost), "%s", szHost);
    g_nSwitchPort = static_cast<int32_t>(nPort);
    return true;
}

uint32_t MakeAccessWord(int32_t nServerPort)
{
    // With port 0x1B58, value 2 of 0xFF and value 1 of 0x10000, the XOR gives 0x1BA7 and the OR
    // gives 0x11BA7.
    return (static_cast<uint32_t>(nServerPort) ^ g_nAccessValue2) | g_nAccessValue1;
}

void SetGameServerName(const char* szName)
{
    if (szName == nullptr)
        szName = "";
    // The cut never splits a two-byte character: of 50 such characters (100 bytes), 49 are kept,
    // which is 98 bytes.
    const size_t uLength =
        WholeCharacterPrefix(szName, std::strlen(szName), sizeof(g_szGameServerName) - 1, kWireCodePage);
    // Clearing the whole buffer supplies the terminator and removes the tail of a longer earlier
    // name.
    std::memset(g_szGameServerName, 0, sizeof(g_szGameServerName));
    std::memcpy(g_szGameServerName, szName, uLength);
}

void ReturnToLogin()
{
    // Set before asking, because AskForLogin clears it on acceptance; the other order would leave
    // a granted request pending.
    g_bReturnToLogin = true;
    AskForLogin();
}

bool IsReturnToLoginPending()
{
    return g_bReturnToLogin;
}

} // namespace net
