#pragma once
// The second-password screen's content (content 3, shown by flow 4): the entry the player clicks on the
// shuffled keypad, the rules of each dialog, the requests to the account server (register, check,
// change) and what their answers lead to. The login content hands it the mode before the flow changes
// (the registry's router, id 0, one byte: 2 check, 3 register).
//
// Secrets: the entry and the two kept passwords are wiped whenever they are dropped. A checked password
// goes only into the service configuration's memory (the login checks it again after a reconnection)
// and is cleared when the server refuses it; it travels only as the account client's digest and is
// never logged or shown (the window masks every character).
//
// Game events, subscribed in this order: 10 (check answer), 12 (change answer), 11 (registration
// answer). Notifications to the window (without data): 0 the entry changed; 1 to 6 the dialogs (set-up,
// confirm set-up, change: current, change: new, change: confirm, check); 7 the change question.

#include "client/lobby/LobbyBackground.h"
#include "client/lobby/LobbyContents.h"
#include "client/shell/contents/eContentsID.h"

#include <string>

class SecondPasswordContents : public LobbyContents<SecondPasswordContents, CONTENTS_SECOND_PASSWORD>,
                               public Lobby::cBackgroundOwner
{
public:
    enum eMODE : int { MODE_REGISTER = 0, MODE_CHECK = 1, MODE_NONE = 2 };
    enum eNOTIFY : int {
        NOTIFY_ENTRY = 0,
        NOTIFY_SETUP = 1,
        NOTIFY_CONFIRM_SETUP = 2,
        NOTIFY_CHANGE_CURRENT = 3,
        NOTIFY_CHANGE_NEW = 4,
        NOTIFY_CHANGE_CONFIRM = 5,
        NOTIFY_CHECK = 6,
        NOTIFY_CHANGE_QUESTION = 7,
    };
    static constexpr int kRouterID = 0;
    static constexpr int kMaxEntry = 8;
    static constexpr int kCheckMinimum = 4; // the check and the change's current password
    static constexpr int kNewMinimum = 6;   // a new password
    static constexpr int kMaximum = 8;
    // The second-password state while a check or registration is under way.
    static constexpr int kStateChecking = 3;
    // Message codes.
    static constexpr int kMsgWaiting = 10019;
    static constexpr int kMsgMismatch = 20052;
    static constexpr int kMsgDone = 20053;
    static constexpr int kMsgRule = 20054;
    static constexpr int kMsgChecked = 20055;

    SecondPasswordContents(); // subscribes to game events 10, 12 and 11; joins the router's id 0
    ~SecondPasswordContents() override;

    bool Initialize() override; // empties (wipes) the entry and both kept passwords
    void OnRouterStreamEvent(const int& nRouterID, ContentsStream& kStream) override;

    int GetMode() const { return m_nMode; }
    void SetMode(int nMode) { m_nMode = nMode; }
    const std::wstring& GetEntry() const { return m_strEntry; }

    // --- the entry ---
    // Refused (false) when it already holds 8 characters; else appended and the window told.
    bool AddChar(wchar_t c);
    void Backspace();
    void ClearEntry(); // wiped; the window is not told
    // Not empty, nMinimum to nMaximum characters, not all the same; otherwise message 20054.
    static bool CheckRule(const std::wstring& strText, int nMinimum, int nMaximum);

    // --- the dialogs' buttons ---
    void SubmitCheck();
    void SubmitNewPassword();
    void SubmitNewPasswordConfirm();
    void SubmitCurrentPassword();
    void SubmitChangePassword();
    void SubmitChangeConfirm();
    void StartChange();
    void CancelChange();
    void CancelToLogin();
    // Puts the registration off (for the server's day when bSkipToday), then tells the server that no
    // second password is given.
    void RegisterLater(bool bSkipToday);

    // --- game-event handlers (payload sSECOND_PASS_RESULT) ---
    void OnCheckResult(void* pPayload);    // 10
    void OnChangeResult(void* pPayload);   // 12
    void OnRegisterResult(void* pPayload); // 11

private:
    void Tell(int nNotifyID);
    // The entry handed over, the entry emptied and the window told.
    std::wstring TakeEntry();
    // The entry taken; when it passes the rule from nMinimum it replaces strKept and the window is told
    // nNextNotify.
    void KeepEntry(std::wstring& strKept, int nMinimum, int nNextNotify);
    // The entry taken into strText: true when it passes a new password's rule and equals strExpected
    // (20052 when it differs).
    bool TakeConfirmation(const std::wstring& strExpected, std::wstring& strText);

    int m_nMode = MODE_NONE;
    std::wstring m_strEntry;
    std::wstring m_strFirst;  // the current password of a change, or the new password of a registration
    std::wstring m_strSecond; // the new password of a change
};
