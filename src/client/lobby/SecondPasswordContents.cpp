/*
 * Carries a second password from single characters to the account server and on to the next
 * screen. The characters collect in one entry; a submit takes the entry, which empties it, applies
 * the rule and then either keeps the text for the next dialog or sends a request. The answers
 * arrive as game events, and their handlers choose the next dialog or flow. The confirmations
 * compare with m_strFirst or m_strSecond, so the step before them must have filled that text.
 */
#include "client/lobby/SecondPasswordContents.h"

#include "client/lobby/LobbyBackground.h"
#include "client/lobby/LobbyText.h"

#include "client/network/AccountPayloads.h"
#include "client/network/cCliAccount.h"
#include "client/network/cNetwork.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"

#include "net/NetText.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr unsigned int kCodePage949 = 949;
// These bytes are not eMODE values: 2 stands for MODE_CHECK, which is 1, and 3 for MODE_REGISTER,
// which is 0.
constexpr uint8_t kRouterCheck = 2;
constexpr uint8_t kRouterRegister = 3;

ContentsStream s_kEmptyStream;

// A secret held for one operation, wiped when it goes.
struct sSECRET
{
    std::wstring strWide;
    std::string strNarrow;
    // Runs on every way out of the caller, so a text refused by the rule is wiped as well.
    ~sSECRET()
    {
        Lobby::WipeText(strWide);
        Lobby::WipeText(strNarrow);
    }
    // The code page 949 form of the text, kept here so that it is wiped too.
    const char* Narrow()
    {
        ToNarrowString(strWide, strNarrow, kCodePage949);
        // The pointer leads into strNarrow: it holds only while this object lives and until Narrow
        // is called again.
        return strNarrow.c_str();
    }
};

void ChangeFlow(int nFlowID)
{
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->ChangeFlow(nFlowID);
}

bool IsFlowOnStack(int nFlowID)
{
    return g_pFlowMgr != nullptr && g_pFlowMgr->IsFlowOnStack(nFlowID);
}

void SetSecondPasswordState(int nState)
{
    if (g_pServiceConfig != nullptr)
        g_pServiceConfig->SetSecondPasswordState(nState);
}

} // namespace

SecondPasswordContents::SecondPasswordContents()
{
    if (g_pGameEventMng != nullptr) {
        g_pGameEventMng->AddEvent(GE_SECOND_PASS_CHECK_RESULT, this, &SecondPasswordContents::OnCheckResult);
        g_pGameEventMng->AddEvent(GE_SECOND_PASS_CHANGE_RESULT, this, &SecondPasswordContents::OnChangeResult);
        g_pGameEventMng->AddEvent(GE_SECOND_PASS_REGISTER_RESULT, this, &SecondPasswordContents::OnRegisterResult);
    }
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->AddObserver(kRouterID, this);
}

SecondPasswordContents::~SecondPasswordContents()
{
    UnsubscribeAll(this);
    // The router was given this pointer, so it has to forget it before the object is gone.
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->RemoveObserver(this);
    Initialize();
}

bool SecondPasswordContents::Initialize()
{
    // The mode is left as it is, so one already received from the router survives this call.
    Lobby::WipeText(m_strEntry);
    Lobby::WipeText(m_strFirst);
    Lobby::WipeText(m_strSecond);
    return true;
}

void SecondPasswordContents::OnRouterStreamEvent(const int& nRouterID, ContentsStream& kStream)
{
    if (nRouterID != kRouterID || kStream.GetReadPos() >= kStream.GetWritePos())
        return;
    const uint8_t nByte = kStream.GetData()[kStream.GetReadPos()];
    // The byte counts as read from here on. A value other than 2 or 3 is consumed too but leaves
    // the mode unchanged.
    kStream.SetReadPos(kStream.GetReadPos() + 1);
    if (nByte == kRouterCheck)
        m_nMode = MODE_CHECK;
    else if (nByte == kRouterRegister)
        m_nMode = MODE_REGISTER;
}

void SecondPasswordContents::Tell(int nNotifyID)
{
    Notify(nNotifyID, s_kEmptyStream, &IUIContentObserver<SecondPasswordContents>::Notify);
}

// --- the entry ---

bool SecondPasswordContents::AddChar(wchar_t c)
{
    if (static_cast<int>(m_strEntry.size()) >= kMaxEntry)
        return false;
    m_strEntry.push_back(c);
    Tell(NOTIFY_ENTRY);
    return true;
}

void SecondPasswordContents::Backspace()
{
    if (m_strEntry.empty())
        return;
    // Overwritten explicitly, so that removing the character does not depend on what pop_back does
    // with the buffer.
    m_strEntry.back() = L'\0';
    m_strEntry.pop_back();
    Tell(NOTIFY_ENTRY);
}

void SecondPasswordContents::ClearEntry()
{
    Lobby::WipeText(m_strEntry);
}

std::wstring SecondPasswordContents::TakeEntry()
{
    // Copied and not moved, so that WipeText still finds the characters in the entry's own buffer.
    // The returned text is a secret which the caller has to wipe.
    std::wstring strTaken = m_strEntry;
    Lobby::WipeText(m_strEntry);
    Tell(NOTIFY_ENTRY);
    return strTaken;
}

bool SecondPasswordContents::CheckRule(const std::wstring& strText, int nMinimum, int nMaximum)
{
    const int nLength = static_cast<int>(strText.size());
    // Every character is compared with the first: "1111" has no different one and fails, while
    // "1112" passes with a minimum of 4 but is too short with a minimum of 6.
    const bool bPasses = nLength > 0 && nLength >= nMinimum && nLength <= nMaximum &&
                         std::any_of(strText.begin(), strText.end(), [&](wchar_t c) { return c != strText[0]; });
    if (!bPasses)
        PrintMessageByCode(kMsgRule);
    return bPasses;
}

// --- the dialogs' buttons ---

void SecondPasswordContents::SubmitCheck()
{
    // Tested before the entry is taken, so without an account client the typed characters stay.
    if (net::g_pAccount == nullptr)
        return;
    sSECRET kText{TakeEntry(), {}};
    if (!CheckRule(kText.strWide, kCheckMinimum, kMaximum))
        return;
    const char* szPassword = kText.Narrow();
    // Stored before the answer is known: OnCheckResult reads its length after a success and clears
    // it after a refusal.
    if (g_pServiceConfig != nullptr)
        g_pServiceConfig->SetSecondPassword(szPassword);
    SetSecondPasswordState(kStateChecking);
    net::g_pAccount->SendCheck2ndPass(szPassword);
}

void SecondPasswordContents::KeepEntry(std::wstring& strKept, int nMinimum, int nNextNotify)
{
    // The entry is used up even when the rule refuses it; strKept then keeps its old text and the
    // dialog does not advance.
    sSECRET kText{TakeEntry(), {}};
    if (!CheckRule(kText.strWide, nMinimum, kMaximum))
        return;
    // The old secret is overwritten first, since the assignment alone could leave parts of it in
    // memory.
    Lobby::WipeText(strKept);
    strKept = kText.strWide;
    Tell(nNextNotify);
}

bool SecondPasswordContents::TakeConfirmation(const std::wstring& strExpected, std::wstring& strText)
{
    // The text is filled in even when the result is false, so the caller must wipe it in both
    // cases; the callers here pass the member of an sSECRET.
    strText = TakeEntry();
    if (!CheckRule(strText, kNewMinimum, kMaximum))
        return false;
    if (strText != strExpected) {
        PrintMessageByCode(kMsgMismatch);
        return false;
    }
    return true;
}

void SecondPasswordContents::SubmitNewPassword()
{
    KeepEntry(m_strFirst, kNewMinimum, NOTIFY_CONFIRM_SETUP);
}

void SecondPasswordContents::SubmitNewPasswordConfirm()
{
    if (net::g_pAccount == nullptr)
        return;
    sSECRET kText;
    if (!TakeConfirmation(m_strFirst, kText.strWide))
        return;
    net::g_pAccount->SendRegister2ndPass(kText.Narrow());
    // Registering ends a postponement for today, already at the sending and not at the answer.
    if (g_pResist != nullptr)
        g_pResist->SetSecondPasswordSkipToday(false);
    SetSecondPasswordState(kStateChecking);
    // The check dialog comes up without waiting for the answer; OnRegisterResult goes back to the
    // set-up if the server refuses.
    Tell(NOTIFY_CHECK);
}

void SecondPasswordContents::SubmitCurrentPassword()
{
    // Nothing is sent yet: the current password waits in m_strFirst until SubmitChangeConfirm
    // sends it with the new one. It may be as short as 4 characters, while a new one needs 6.
    KeepEntry(m_strFirst, kCheckMinimum, NOTIFY_CHANGE_NEW);
}

void SecondPasswordContents::SubmitChangePassword()
{
    sSECRET kText{TakeEntry(), {}};
    // The current password again is no change: dropped before the rule, so without a message.
    if (kText.strWide == m_strFirst || !CheckRule(kText.strWide, kNewMinimum, kMaximum))
        return;
    Lobby::WipeText(m_strSecond);
    m_strSecond = kText.strWide;
    Tell(NOTIFY_CHANGE_CONFIRM);
}

void SecondPasswordContents::SubmitChangeConfirm()
{
    sSECRET kText;
    // The confirmation runs before the account client is tested, so the entry is emptied and the
    // rule or mismatch message appears even without a client.
    if (!TakeConfirmation(m_strSecond, kText.strWide) || net::g_pAccount == nullptr)
        return;
    // A copy, so that the narrow form is wiped on return; m_strFirst itself stays until it is
    // replaced or Initialize wipes it.
    sSECRET kCurrent{m_strFirst, {}};
    net::g_pAccount->SendChange2ndPass(kCurrent.Narrow(), kText.Narrow());
}

void SecondPasswordContents::StartChange()
{
    ClearEntry();
    // ClearEntry does not tell the window, so the emptied entry is announced here before the
    // dialog changes.
    Tell(NOTIFY_ENTRY);
    Tell(NOTIFY_CHANGE_CURRENT);
}

void SecondPasswordContents::CancelChange()
{
    // With a second password stored the player goes on to the server selection unchanged; without
    // one the check dialog returns.
    if (g_pServiceConfig != nullptr && g_pServiceConfig->GetSecondPassword()[0] != '\0') {
        ChangeFlow(FLOW_SERVER_SELECT);
        return;
    }
    ClearEntry();
    Tell(NOTIFY_CHECK);
}

void SecondPasswordContents::CancelToLogin()
{
    if (g_pServiceConfig != nullptr && g_pServiceConfig->UsesOwnLoginPage()) {
        // This only posts the quit message; the method returns normally and the message loop ends
        // later.
        PostQuitMessage(0);
        return;
    }
    if (g_pServiceConfig != nullptr)
        g_pServiceConfig->ClearLogin();
    ChangeFlow(FLOW_LOGIN);
}

void SecondPasswordContents::RegisterLater(bool bSkipToday)
{
    if (g_pResist != nullptr)
        g_pResist->SetSecondPasswordSkipToday(bSkipToday);
    if (g_pServiceConfig != nullptr)
        g_pServiceConfig->SetSkippedSecondPasswordState();
    if (net::g_pAccount != nullptr)
        net::g_pAccount->SendCheck2ndPassEmpty();
}

// --- the answers ---

namespace {

// Every answer first closes the waiting box (without its action); the answer's record, or null.
const sSECOND_PASS_RESULT* CloseWaitingAndRead(void* pPayload)
{
    CloseMessageBoxByCode(SecondPasswordContents::kMsgWaiting, false);
    return static_cast<const sSECOND_PASS_RESULT*>(pPayload);
}

} // namespace

void SecondPasswordContents::OnCheckResult(void* pPayload)
{
    const sSECOND_PASS_RESULT* pResult = CloseWaitingAndRead(pPayload);
    if (pResult == nullptr)
        return;
    const sSECOND_PASS_RESULT& kResult = *pResult;
    if (kResult.nResult != 0) {
        PrintMessageByCode(kResult.nResult);
        // A refused password must not stay stored, or the next login would send it again without
        // asking.
        if (g_pServiceConfig != nullptr)
            g_pServiceConfig->ClearSecondPassword();
        return;
    }
    // The order of the tests decides: a server selection on the stack only needs a new list,
    // whatever else is on the stack.
    if (IsFlowOnStack(FLOW_SERVER_SELECT)) {
        if (net::g_pAccount != nullptr)
            net::g_pAccount->SendServerListRequest();
    } else if (IsFlowOnStack(FLOW_LOGIN)) {
        // Reached when the login sent a stored or empty second password by itself, so the flow
        // moves on without a message.
        ChangeFlow(FLOW_SERVER_SELECT);
    } else if (IsFlowOnStack(FLOW_SECOND_PASSWORD)) {
        PrintMessageByCode(kMsgChecked);
        const size_t nStored = g_pServiceConfig != nullptr ? std::strlen(g_pServiceConfig->GetSecondPassword()) : 0;
        // A stored password of 4 or 5 characters passed the check but is too short for a new one,
        // so a change is offered. With 6 or more, or none stored, the server selection follows.
        if (nStored > 0 && nStored < static_cast<size_t>(kNewMinimum))
            Tell(NOTIFY_CHANGE_QUESTION);
        else
            ChangeFlow(FLOW_SERVER_SELECT);
    }
}

void SecondPasswordContents::OnChangeResult(void* pPayload)
{
    const sSECOND_PASS_RESULT* pResult = CloseWaitingAndRead(pPayload);
    if (pResult == nullptr)
        return;
    const sSECOND_PASS_RESULT& kResult = *pResult;
    PrintMessageByCode(kResult.nResult == 0 ? kMsgDone : kResult.nResult);
    // After a refused change the dialogs start over at the current password, as either text may be
    // the wrong one.
    Tell(kResult.nResult == 0 ? NOTIFY_CHECK : NOTIFY_CHANGE_CURRENT);
}

void SecondPasswordContents::OnRegisterResult(void* pPayload)
{
    const sSECOND_PASS_RESULT* pResult = CloseWaitingAndRead(pPayload);
    if (pResult == nullptr)
        return;
    const sSECOND_PASS_RESULT& kResult = *pResult;
    // A refused registration leaves no password to check: back to the set-up.
    if (kResult.nResult != 0) {
        PrintMessageByCode(kResult.nResult);
        Tell(NOTIFY_SETUP);
        return;
    }
    PrintMessageByCode(kMsgDone);
    Tell(NOTIFY_CHECK);
}
