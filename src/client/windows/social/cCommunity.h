#pragma once
// The guild window (type 79, "Community"): the guild's header (name, master, guild and fame levels, the
// player's contribution rank, the notice and the guild mark) over one of three tabs: the member list in
// three views, the guild history and the management buttons. It observes the guild model (content 33)
// and drives it; the master writes the notice in place, in an edit box that is never drawn (the notice
// list shows what is typed). Closing resets the window, so every opening builds it from the model's
// current state; the rank windows (80, 81) close with it.
//
// Files: cCommunity.cpp (binding, building, header, notifications, drawing, keys),
// cCommunity_tabs.cpp (the three tabs and the member rows), cCommunity_input.cpp (the frame, the mouse,
// the notice editor, the management actions and the member menu).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"
#include "client/windows/common/LineBars.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cButton;
class cCheckBox;
class cComboBox;
class cCommunityContent;
class cEditBox;
class cRadioButton;
class cScrollBar;
class cSprite;
class cText;

class cCommunity : public cBaseWindow, public IUIContentObserver<cCommunityContent>
{
public:
    static constexpr int kWindowType = WT_GUILD;
    static constexpr const char* kWindowName = "Community";
    static constexpr int kWidth = 413;
    static constexpr int kHeight = 502;
    static constexpr int kDragBand = 67;
    static constexpr int kRowsX = 27;      // the row list is drawn here
    static constexpr int kRowsHitX = 19;   // and hit-tested from here
    static constexpr int kRowsY = 300;
    static constexpr int kRowGap = 5;
    static constexpr int kRowHitWidth = 376;
    static constexpr int kRowHitHeight = 23;
    static constexpr int kHistoryRows = 30;
    static constexpr int kHistoryWrap = 350;
    static constexpr int kNoticeX = 27;
    static constexpr int kNoticeY = 143;
    static constexpr int kNoticeWrap = 372;
    static constexpr int kNoticeLimit = 120;
    static constexpr uint32_t kHistoryInterval = 60000; // milliseconds between two history requests
    static constexpr int kMarkX = 14;
    static constexpr int kMarkY = 47;
    static constexpr int kMarkSize = 54;
    static constexpr int kMenuOffsetX = 15;
    static constexpr int kMenuWidth = 130;
    static constexpr int kTabSound = 9;
    static constexpr CsPoint kViewAt{278, 248}; // the view combo, on the member tab

    enum eTAB : int { TAB_MEMBERS = 0, TAB_HISTORY = 1, TAB_MANAGE = 2 };
    enum eVIEW : int { VIEW_PLAYER = 0, VIEW_ACTIVITY = 1, VIEW_RANK = 2 };
    // The management buttons in their order on the tab.
    enum eMANAGE : int { MANAGE_INVITE, MANAGE_LEAVE, MANAGE_DISBAND, MANAGE_RIGHTS, MANAGE_RANKS, MANAGE_INFO,
                         MANAGE_COUNT };

    // Messages.
    static constexpr int kMsgGuildFull = 30130;
    static constexpr int kMsgDisbandBox = 30135;
    static constexpr int kMsgLeaveBox = 30136;
    static constexpr int kMsgRankTooLow = 30158;
    static constexpr int kMsgBadNotice = 30203;

    cCommunity();
    ~cCommunity() override;

    // --- cBaseWindow ---
    bool BindContents() override; // notifications 0-5 of content 33
    int GetWindowType() const override { return kWindowType; }
    // Closes the rank windows, then resets the window.
    void CloseInternal() override;
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    bool OnRButtonUp(CsPoint kPos) override { return IsInWindow(kPos); }
    // Closes the rank windows and this window.
    bool OnEscape() override;
    // Commits the notice while it is being written.
    bool OnEnterKey() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- what other windows and the hot key ask ---
    int GetTab() const { return m_nTab; }
    // The tab built anew and selected (the radio follows).
    void SelectTab(int nTab);
    // The member whose menu was opened last (-1: none).
    int GetPopupTarget() const { return m_nPopupTarget; }

    // --- parts (tests read them) ---
    void RefreshHeader();
    void BuildMemberTab();
    void BuildHistoryTab();
    void BuildManageTab();
    const cStringList& GetRows() const { return m_kRows; }
    const cStringList& GetNoticeList() const { return m_kNotice; }
    const std::vector<cText*>& GetHeaderTexts() const { return m_kHeaderTexts; }
    const std::vector<cButton*>& GetTabButtons() const { return m_kTabButtons; }
    cButton* GetManageButton(int nButton) const;
    cButton* GetNoticeButton() const { return m_pNoticeButton; }
    cButton* GetCloseButton() const { return m_pClose; }
    cCheckBox* GetOfflineBox() const { return m_pOffline; }
    cComboBox* GetViewCombo() const { return m_pView.get(); }
    cRadioButton* GetTabRadio() const { return m_pTabs; }
    cText* GetCountText() const { return m_pCount; }
    cSprite* GetMark() const { return m_pMark.get(); }
    cEditBox* GetNoticeEditor() const { return m_pEditor.get(); }
    bool IsEditing() const { return m_pEditor != nullptr; }
    const std::wstring& GetNoticePreview() const { return m_strPreview; }
    uint8_t GetSortToggle() const { return m_nSortToggle; }

    // --- actions (the mouse reaches them; tests call them too) ---
    // Starts the notice editor, or commits it while it is open.
    void OnNoticeButton();
    // The management button's action, after any naming dialog and the rank windows are gone.
    void OnManageButton(int nButton);
    // A column header of the member tab: flips the sort toggle, sorts by it and rebuilds the tab.
    void OnColumnHeader(int nColumn);
    // The member menu for the member of that list position at the point.
    void OpenMemberPopup(int nMember, CsPoint kAt);

private:
    // --- the header (cCommunity.cpp) ---
    void MakeMark();
    void ShowNotice(const std::wstring& strNotice);
    void CloseRankWindows();

    // --- the tabs (cCommunity_tabs.cpp) ---
    void ClearTab();
    void SetMemberRow(int nIndex);
    void SetCount();
    void UpdateScrollRange();

    // --- the notice editor (cCommunity_input.cpp) ---
    void BeginNotice();
    // False (the editor stays) when the text fails the check.
    bool CommitNotice();
    void DiscardNotice();
    void UpdateNoticeEditor();
    void UpdateTooltips();
    int UpdateTabMouse();
    void UpdateRowMouse();

    ContentsBinding<cCommunityContent> m_kContents; // the registry's
    int m_nTab = TAB_MEMBERS;
    cButton* m_pClose = nullptr;
    cButton* m_pNoticeButton = nullptr;
    cCheckBox* m_pOffline = nullptr;
    cRadioButton* m_pTabs = nullptr;
    cScrollBar* m_pScroll = nullptr;
    cText* m_pCount = nullptr;
    std::unique_ptr<cComboBox> m_pView;      // drawn and fed by the window, only on the member tab
    std::unique_ptr<cSprite> m_pMark;
    std::unique_ptr<cSprite> m_pNoticeBar;   // behind the notice while it is written
    std::unique_ptr<cEditBox> m_pEditor;     // while the notice is written
    std::vector<cText*> m_kHeaderTexts;      // the script's
    std::vector<cButton*> m_kTabButtons;     // the script's: the tab's headers or management buttons
    cStringList m_kRows;
    cStringList m_kNotice;
    cLineBars m_kBars;
    std::wstring m_strPreview;
    uint8_t m_nSortToggle = 0;
    int m_nHover = -1;
    bool m_bHoverShown = false;
    int m_nPopupTarget = -1;
    bool m_bHistoryRequested = false;        // a history request was sent since the program started
    uint32_t m_nHistoryTick = 0;
};

// The hot key's tab rule of the guild window (type 79): shown on another page it returns to the page
// (true); shown on that page, hidden, or another type: false (the hot key then closes or opens it).
bool ShowGuildWindowTab(int nType, int nTab);
