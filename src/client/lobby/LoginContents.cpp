/*
 * Takes a login from the typed id and password to the screen that follows it. TryLogin limits how
 * often an attempt may run and hands over to StartSelectServer, which checks the texts, starts the
 * account connection and leaves both texts in the service configuration. The answer comes back
 * later as a game event, and OnLoginResult picks the next step from it: the server list, a
 * second-password request sent without asking, or the second-password screen.
 */
#include "client/lobby/LoginContents.h"

#include "client/lobby/LobbyBackground.h"
#include "client/lobby/LobbyText.h"

#include "client/network/AccountPayloads.h"
#include "client/network/cCliAccount.h"
#include "client/network/cNetwork.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ValidateInputText.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"

#include "net/NetText.h"

#include <array>
#include <string>

namespace {

constexpr unsigned int kCodePage949 = 949;
constexpr int kSecondPasswordRouterID = 0;

// Letters and figures, the underscore, and * + . @ ~ (a list ends at its first 0).
constexpr std::array<int, 4> kIdClasses = {10, 1, 2, 0};
// The same and the punctuation ! " # $ % & ' ( ) , - / : ; < = > ? [ \ ] ^ ` { | }.
constexpr std::array<int, 5> kPasswordClasses = {10, 1, 2, 3, 0};

ContentsStream s_kEmptyStream;

} // namespace

LoginContents::LoginContents()
{
    // Without the event manager the object still works, but no answer ever reaches its handlers.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(GE_ACCOUNT_CONNECT_RESULT, this, &LoginContents::OnConnectFailed);
    g_pGameEventMng->AddEvent(GE_LOGIN_RESULT, this, &LoginContents::OnLoginResult);
    g_pGameEventMng->AddEvent(GE_LOGIN_OPTION_RESET, this, &LoginContents::OnLoginOptionReset);
}

LoginContents::~LoginContents()
{
    UnsubscribeAll(this);
}

void LoginContents::TryLogin(const wchar_t* szID, const wchar_t* szPassword)
{
    // The client clock counts from start-up: before the first attempt there is no attempt to wait for.
    const uint32_t uNow = GetClientTick();
    // The unsigned difference stays right when the clock wraps: a last attempt at 0xFFFFF000 and a
    // clock of 0x00001000 give 0x2000, that is 8192 ms, so the attempt is still dropped.
    if (m_bAttempted && uNow - m_uLastAttempt < kCooldownMs)
        return;
    m_bAttempted = true;
    m_uLastAttempt = uNow;
    StartSelectServer(szID, szPassword);
}

bool LoginContents::PassesInputRules(const wchar_t* szID, const wchar_t* szPassword)
{
    // The id first: a failing id stops the check.
    if (ValidateInputText(szID, kIdMinimum, kIdMaximum, kIdClasses, true) != INPUT_TEXT_OK ||
        ValidateInputText(szPassword, kPasswordMinimum, kPasswordMaximum, kPasswordClasses, true) != INPUT_TEXT_OK) {
        PrintMessageByCode(kMsgInputRule);
        return false;
    }
    return true;
}

bool LoginContents::StartSelectServer(const wchar_t* szID, const wchar_t* szPassword)
{
    if (szID == nullptr || szPassword == nullptr || g_pServiceConfig == nullptr)
        return false;
    if (!g_pServiceConfig->UsesOwnLoginPage() && !PassesInputRules(szID, szPassword))
        return false;
    g_pServiceConfig->LoadAccountServerAddress();
    // The id and password are stored only after the start succeeded, so a failed start leaves the
    // ones already in the configuration untouched by this method.
    if (!net::start(net::KIND_ACCOUNT, g_pServiceConfig->GetAccountServerIP(),
                    g_pServiceConfig->GetAccountServerPort()))
        return false;
    std::string strID;
    ToNarrowString(szID, strID, kCodePage949);
    g_pServiceConfig->SetUserID(strID.c_str());
    // A named copy, because a temporary made for the conversion call could not be wiped
    // afterwards.
    std::wstring strWidePassword(szPassword);
    std::string strPassword;
    ToNarrowString(strWidePassword, strPassword, kCodePage949);
    g_pServiceConfig->SetPassword(strPassword.c_str());
    // Wiping has to follow SetPassword, which reads the buffer of strPassword.
    Lobby::WipeText(strWidePassword);
    Lobby::WipeText(strPassword);
    return true;
}

void LoginContents::OnConnectFailed(void* /*pPayload*/)
{
    CloseMessageBoxByCode(kMsgConnectFailed, false);
}

void LoginContents::GotoSecondPassword(uint8_t nState)
{
    if (g_pContentsRouter != nullptr) {
        ContentsStream kStream;
        // The state byte goes out before the flow changes, so the second-password content already
        // has its mode when its screen comes up. The states 2 and 3 are the bytes that content
        // expects.
        kStream.WriteByte(nState);
        g_pContentsRouter->Notify(kSecondPasswordRouterID, kStream);
    }
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->ChangeFlow(FLOW_SECOND_PASSWORD);
}

void LoginContents::OnLoginResult(void* pPayload)
{
    // Closed before the payload is looked at, so the waiting box also goes away when there is no
    // payload.
    CloseMessageBoxByCode(kMsgWaiting, false);
    if (pPayload == nullptr)
        return;
    const auto& kResult = *static_cast<const sLOGIN_RESULT*>(pPayload);
    if (kResult.nResult != 0) {
        // A non-zero result is itself the code of the message to show.
        PrintMessageByCode(kResult.nResult);
        return;
    }
    switch (kResult.nSecondPassState) {
    case SECOND_PASS_NONE_NEEDED:
        // With the server selection already on the stack no flow change is needed; a fresh list is
        // requested instead.
        if (g_pFlowMgr != nullptr && g_pFlowMgr->IsFlowOnStack(FLOW_SERVER_SELECT)) {
            if (net::g_pAccount != nullptr)
                net::g_pAccount->SendServerListRequest();
        } else if (g_pFlowMgr != nullptr) {
            g_pFlowMgr->ChangeFlow(FLOW_SERVER_SELECT);
        }
        break;
    case SECOND_PASS_CHECK:
        // A second password still in the configuration is sent again without asking; the player
        // types one only when none is stored.
        if (g_pServiceConfig != nullptr && g_pServiceConfig->GetSecondPassword()[0] != '\0') {
            if (net::g_pAccount != nullptr)
                net::g_pAccount->SendCheck2ndPass(g_pServiceConfig->GetSecondPassword());
        } else {
            GotoSecondPassword(kResult.nSecondPassState);
        }
        break;
    case SECOND_PASS_NOT_REGISTERED:
        // A player who put the registration off for today is not asked again; the empty request
        // takes the place of the screen.
        if (g_pServiceConfig != nullptr && g_pServiceConfig->IsSecondPasswordAskSkippedToday()) {
            if (net::g_pAccount != nullptr)
                net::g_pAccount->SendCheck2ndPassEmpty();
        } else {
            GotoSecondPassword(kResult.nSecondPassState);
        }
        break;
    default:
        break;
    }
}

void LoginContents::OnLoginOptionReset(void* /*pPayload*/)
{
    // The setting is reset before the window is told, so a window that reads it on the
    // notification finds 0.
    if (g_pResist != nullptr)
        g_pResist->m_Global.nLoginCheckBox = 0;
    Notify(kNotifyLoginOption, s_kEmptyStream, &IUIContentObserver<LoginContents>::Notify);
}
