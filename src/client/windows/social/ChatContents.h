#pragma once
// The chat (content 11): everything typed into the chat line and every line the chat shows. It owns the
// one native EDIT control the player types into (a hidden child of the application window that the chat
// windows place and show), the chat kinds with their colours and input prefixes, the slash shortcuts and
// command words, the 20-line input history, the six channel filters, the whisper and reply targets and the
// shout and emotion gates. A typed line becomes a request to the game server; game events 35-38 become
// notifications to the chat windows (main 151, input 150, system 152, battle log 153). Other features
// print a chat line by firing event 35 (sCHAT_MSG: speaker id, kind, text, extra value). One instance,
// made by the contents registry; main thread only.
//
// Files: ChatContents.cpp (tables, events, lines, filters, gates), ChatContents_edit.cpp (the input line
// and its window procedure, history), ChatContents_commands.cpp (slash commands, shortcuts, the input
// mode), ChatContents_send.cpp (sending by kind).

#include "client/network/port/WindowTypes.h"
#include "client/shell/cTickTimer.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

class AdaptFriendShoutOut;
class AdaptPartySystem;

// One chat kind: its colour (0..1) and the prefix shown before the input line in its mode.
struct sChatKind
{
    float fRed = 0.0f;
    float fGreen = 0.0f;
    float fBlue = 0.0f;
    std::wstring strPrefix;
};

// One slash shortcut: the characters after the slash (with the trailing blank) and the kind it selects.
struct sChatShortcut
{
    std::wstring strText;
    int32_t nKind = 0;
    size_t nLength = 0;
};

class ChatContents : public IUIContentSubject<ChatContents>
{
public:
    static constexpr int kContentsID = CONTENTS_CHAT;
    static constexpr int kMainWindowType = WT_CHAT_MAIN;
    static constexpr int kEditControlID = 1831;
    static constexpr int kLineLimit = 69;    // characters of the input line, the history and the targets
    static constexpr int kHistorySize = 20;
    static constexpr int kReplyLimit = 32;
    static constexpr int kSpeakerLimit = 48;
    static constexpr COLORREF kEditBackground = RGB(30, 44, 81);
    static constexpr uint32_t kEmotionIntervalMs = 500;
    static constexpr uint32_t kShoutIntervalMs = 15500;
    static constexpr uint32_t kMapIntervalExtraMs = 500;
    static constexpr int32_t kShoutLevel = 20;

    // The chat kinds (sCHAT_MSG::nCode).
    enum eKIND : int32_t {
        KIND_NORMAL = 0,
        KIND_PARTY = 1,
        KIND_GUILD = 2,
        KIND_WHISPER = 3,
        KIND_SHOUT = 4,
        KIND_MEGAPHONE_FIRST = 165,
        KIND_MEGAPHONE_LAST = 169,
        KIND_NOTICE = 170,
        KIND_CLIENT_NOTICE = 3333,
        KIND_SYSTEM = 3334,
        KIND_SPEAKER = 3335,
        KIND_GUILD_RANKING = 3336,
        KIND_GUILD_NOTICE = 3337,
        KIND_REPLY = 3338,
        KIND_DEVELOPER = 3339,
        KIND_SHOUT_READY = 3341,
        KIND_EDIT_STATE = 3343,
        KIND_EMOTION = 3344,
        KIND_EDIT_ACTIVE = 3345,
        KIND_FILTER = 3346,
        KIND_WHISPERER = 3349,
    };
    // The filters (and option record 3's channels), in order.
    enum eFILTER : int { FILTER_NORMAL = 0, FILTER_PARTY, FILTER_GUILD, FILTER_WHISPER, FILTER_SHOUT, FILTER_MEGAPHONE,
                         FILTER_COUNT };
    // The game events it answers.
    enum eEVENT : int { EVENT_LINE = 35, EVENT_NOTICE = 36, EVENT_BATTLE_LOG = 37, EVENT_NOTICE_DATA = 38 };
    // The notifications its windows observe.
    enum eNOTIFY : int {
        NOTIFY_MODE = 0,          // int32 kind
        NOTIFY_MODE_LOOK = 1,     // three floats, the prefix
        NOTIFY_MODE_DONE = 2,     // none
        NOTIFY_LINE = 3342,       // byte shadow, int32 width, three floats, int32 kind, int32 extra, text
        NOTIFY_EDIT_STATE = 3343, // none
        NOTIFY_EMOTION = 3344,    // int32 emotion id
        NOTIFY_FILTER = 3347,     // none
        NOTIFY_OWN_LINE = 3350,   // as NOTIFY_LINE
        NOTIFY_NOTICE = 3351,     // event 36's stream
        NOTIFY_NOTICE_DATA = 3352, // event 38's stream
        NOTIFY_BATTLE_LOG = 3353, // event 37's stream
    };
    // The command numbers of the command words.
    enum eCOMMAND : int { CMD_TRADE = 0, CMD_TRADE_NAME, CMD_INVITE, CMD_INVITE_NAME, CMD_LEAVE, CMD_GUILD = 6,
                          CMD_FRIEND, CMD_BLOCK, CMD_SHOP_FINDER };
    // Events it fires.
    static constexpr int kEventTradeByName = 100;
    static constexpr int kEventInviteByName = 173;
    static constexpr int kEventInviteTarget = 174;
    static constexpr int kEventLeaveParty = 181;
    static constexpr int kEventGuildInvite = 238;
    static constexpr int kEventGuildQuery = 273;
    // Messages.
    static constexpr int kMsgNoParty = 30078;
    static constexpr int kMsgNoGuild = 30138;
    static constexpr int kMsgGuildInvite = 30137;
    static constexpr int kMsgShoutLevel = 20020;
    static constexpr int kMsgShoutWait = 20026;

    ChatContents();           // subscribes to 35-38, builds the tables and the input line
    ~ChatContents() override; // the control is unhooked and destroyed before its font and brush go

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override { OnLeaveGame(); }
    bool ConnectContents(ContentsSystem* pRegistry) override;
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override { ResetTimers(); }
    void OnGameLeave() override;
    void OnGameCovered(const int&) override { OnLeaveGame(); }

    // The friend (23) and party (31) read views, bound anew.
    void BindAdapters(ContentsSystem* pRegistry);

    // --- the input line (ChatContents_edit.cpp) ---
    HWND GetEditWindow() const { return m_hEdit; }
    // Held keys cleared, the flag stored; activating deletes the naming and quantity dialogs and puts the
    // text (caret at its end) into the line; the input method told; 3343 notified.
    void SetEditActive(bool bActive, const wchar_t* szText);
    bool IsEditActive() const { return m_bEditActive; }
    // Enter: opens an inactive line, else stores, processes and closes it. Always true.
    bool OnEnterKey();
    void AddHistory(const wchar_t* szText);
    const wchar_t* HistoryOlder();
    const wchar_t* HistoryNewer();
    const wchar_t* GetHistory(int nIndex) const;
    void SetEditText(const wchar_t* szText);
    std::wstring GetEditText() const;
    void MoveEditControl(int x, int y, int nWidth, int nHeight);
    void SetEditTextColor(COLORREF nColor) { m_nTextColor = nColor; }
    // The colours of the line (background RGB(30, 44, 81), the text colour) and its brush.
    HBRUSH OnEditCtlColor(HDC hDC) const;
    // Leaving or pausing the in-game flow, and shutdown: the line closes.
    void OnLeaveGame();

    // --- typed lines (ChatContents_commands.cpp) ---
    void ProcessLine(const wchar_t* szText, int32_t nKind, const wchar_t* szTarget);
    // True when the line after the slash was an emotion or a command word.
    bool ProcessCommand(const wchar_t* szText);
    // Space released in the line: a slash shortcut changes the input mode.
    void ApplyShortcut();
    void ParseWhisperShortcut(const std::wstring& strLine);
    void SetChatMode(int32_t nKind, const wchar_t* szTarget, bool bActive);
    void SelectChatKind(int32_t nKind);
    int32_t GetChatMode() const { return m_nChatMode; }
    const wchar_t* GetWhisperTarget() const { return m_szWhisperTarget; }
    const wchar_t* GetReplyTarget() const { return m_szReplyTarget; }
    // Shop signs whose title holds the text (ASCII letters without case) are highlighted and counted.
    int FindShops(const wchar_t* szText);

    // --- sending (ChatContents_send.cpp) ---
    void SendChatText(const wchar_t* szText, int32_t nKind, const wchar_t* szTarget);

    // --- lines and filters (ChatContents.cpp) ---
    void AddChatLine(const wchar_t* szText, int32_t nKind, int32_t nExtra);
    bool AddSpeakerLine(uint32_t nSpeakerID, const wchar_t* szText, int32_t nKind, int32_t nExtra);
    static std::wstring GetSpeakerName(const wchar_t* szText, int32_t nKind);
    bool IsFiltered(int32_t nKind, bool bDefault) const;
    bool GetFilter(int nIndex) const;
    void SetFilter(int nIndex, bool bShown);
    const sChatKind* FindKind(int32_t nKind) const;

    // --- gates ---
    void ResetTimers();
    void UpdateShoutInterval();
    void ResetChatState();
    uint32_t GetShoutInterval() const { return m_nShoutInterval; }
    const cTickTimer& GetShoutGate() const { return m_kShoutGate; }

private:
    static LRESULT CALLBACK EditWndProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam);
    LRESULT OnEditMessage(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam);
    void CreateEditControl();
    void DestroyEditControl();
    void BuildTables();
    void CloseEdit();
    void NotifyEmpty(int nNotifyID);

    void OnSystemMessage(void* pPayload);
    void OnChatNotice(void* pPayload);
    void OnBattleLog(void* pPayload);
    void OnChatNoticeData(void* pPayload);
    void OnNormalChat(uint32_t nSpeakerID, const wchar_t* szText, int32_t nExtra);
    bool IsOwnTamerName(const std::wstring& strName) const;

    std::map<int32_t, sChatKind> m_kKinds;
    std::vector<std::vector<sChatShortcut>> m_kShortcuts;
    std::map<std::wstring, int> m_kCommands;

    uint32_t m_nShoutInterval = kShoutIntervalMs;
    cTickTimer m_kShoutGate{kShoutIntervalMs};
    uint32_t m_nNextEmotionTick = 0;
    uint32_t m_nEmotionInterval = kEmotionIntervalMs;

    HWND m_hEdit = nullptr;
    WNDPROC m_pfnPreviousProc = nullptr;
    HFONT m_hFont = nullptr;
    HBRUSH m_hBrush = nullptr;
    COLORREF m_nTextColor = RGB(255, 255, 255);

    int32_t m_nChatMode = KIND_NORMAL;
    wchar_t m_szWhisperTarget[kLineLimit + 1] = {};
    wchar_t m_szReplyTarget[kReplyLimit + 1] = {};
    bool m_bEditActive = false;
    std::array<uint8_t, FILTER_COUNT> m_kFilters{1, 1, 1, 1, 1, 1};
    int m_nHistoryIndex = -1;
    std::array<std::array<wchar_t, kLineLimit + 1>, kHistorySize> m_kHistory{};

    std::unique_ptr<AdaptFriendShoutOut> m_pFriends;
    std::unique_ptr<AdaptPartySystem> m_pParty;
};
