#pragma once
// The main chat panel (type 151, "ChatMainWindow"), a fixed window of the game screen: the chat lines of
// the chat model (at most 100 rows, newest at the bottom, hidden rows of switched-off filters left out),
// the chat-kind selector, the filter box that opens the filter pop-up (12), the emotion button that opens
// the emotion menu, the battle-log box that opens the battle log (153), five megaphone looks and the
// native input line placed under the rows while the line is active, framed by the edit bar (150) this
// panel opens and closes. Ctrl-click on another player's line starts a whisper to that player.
//
// Files: ChatMainWindow.cpp (building, notifications, mouse, keys), ChatMainWindow_rows.cpp (the rows
// and the whisper click), ChatMainWindow_input.cpp (the input line, the edit bar, the emotion word).

#include "client/network/port/WindowTypes.h"
#include "client/shell/option/COptionMng.h"
#include "client/windows/social/ChatBase.h"

#include <array>
#include <memory>
#include <string>

class cButton;
class cCheckBox;
class cRadioButton;
class cSprite;
class ChatEditWindow;

class ChatMainWindow : public ChatBase
{
public:
    static constexpr int kWindowType = WT_CHAT_MAIN;
    static constexpr const char* kWindowName = "ChatMainWindow";
    static constexpr int kRowLimit = 100;
    static constexpr int kMegaphoneStyles = 5;
    static constexpr int kMegaphoneIconX = -366;
    static constexpr int kItemIconKind = 35;
    static constexpr int kEmotionMenuKind = 8;
    static constexpr int kEditTextX = 10;   // the input line after the prefix
    static constexpr int kEditTextY = 7;
    static constexpr int kEditWidth = 345;  // less the prefix
    static constexpr int kEditLineHeight = 11;

    ChatMainWindow();
    ~ChatMainWindow() override; // writes record 0 back

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    int Update_ForMouse() override;
    void OnFlowChange() override;
    void OnExtraClose() override; // the flow reset: the line closes
    bool OnLButtonUp(CsPoint kPos) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    bool OnEscape() override;
    bool OnEnterKey() override;
    bool OnHistoryPrev() override;
    bool OnHistoryNext() override;

    // --- ChatBase ---
    void OnRowsAdded(int nCount) override;
    void NextSize() override;
    void Relayout() override;
    void BeginMove() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    cRadioButton* GetKindGroup() const { return m_pKinds; }
    cCheckBox* GetOptionBox() const { return m_pOptionBox; }
    cButton* GetEmotionButton() const { return m_pEmotion; }
    cCheckBox* GetBattleLogBox() const { return m_pBattleLog; }
    ChatEditWindow* GetEditBar() const { return m_pEditBar; }
    cSprite* GetMegaphoneIcon(int nStyle) const { return m_akMegaphone[static_cast<size_t>(nStyle)].pIcon.get(); }
    cSprite* GetMegaphoneBack(int nStyle) const { return m_akMegaphone[static_cast<size_t>(nStyle)].pBack.get(); }

private:
    struct sMEGAPHONE
    {
        std::unique_ptr<cSprite> pIcon;
        std::unique_ptr<cSprite> pBack;
    };

    // --- the rows (ChatMainWindow_rows.cpp) ---
    void AddLine(ContentsStream& kStream);
    void RecountRows();
    bool IsRowShown(const cString& kRow) const override;
    int PageRows() const override { return 3 * m_nLevel + 3; }
    void WhisperAt(CsPoint kPos);

    // --- the input line (ChatMainWindow_input.cpp) ---
    void ShowInputLine();
    void PlaceEditControl();
    void PutEmotionWord(int32_t nEmotionID);
    void SetPrefix(ContentsStream& kStream);
    void ToggleOptionWindow(bool bOpen);
    void ToggleBattleLog(bool bOpen);
    void OpenEmotionMenu();
    // The control row's controls at the level's row.
    void PlaceControlRow();

    cRadioButton* m_pKinds = nullptr;
    cCheckBox* m_pOptionBox = nullptr;
    cButton* m_pEmotion = nullptr;
    cCheckBox* m_pBattleLog = nullptr;
    std::array<sMEGAPHONE, kMegaphoneStyles> m_akMegaphone;
    ChatEditWindow* m_pEditBar = nullptr; // the manager's
};
