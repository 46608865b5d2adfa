#pragma once
// The resizable chat panel the three chat panels share (the main chat 151, the system messages 152 and
// the battle log 153): a nine-part frame over a list of text rows, a scroll bar and three small buttons
// (to the newest row, move, next size), eight height steps of 51 pixels (388 x 85 up to 388 x 442) and a
// position and size kept in the option file under the panel's record (0 "MAIN", 1 "SYSTEM",
// 2 "BATTLE_LOG"), loaded when the panel is first built and written back when it goes. Each panel binds
// the chat (content 11) for its own notifications. Main thread only.
//
// Files: ChatBase.cpp (building, mouse, drawing), ChatBase_layout.cpp (the record, the clamp, sizes).

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/option/COptionUIChat.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"
#include "client/windows/social/ChatContents.h"

#include <functional>
#include <vector>

class cButton;
class cPopUp;
class cScrollBar;

class ChatBase : public cBaseWindow, public IUIContentObserver<ChatContents>
{
public:
    static constexpr int kWidth = 388;
    static constexpr int kBaseHeight = 85;
    static constexpr int kLevelStep = 51;
    static constexpr int kMaxLevel = 7;
    static constexpr int kSideX = 369;    // the scroll bar and the three buttons
    static constexpr int kRowWidth = 346; // a row's click rectangle
    static constexpr int kRowHeight = 17;
    static constexpr int kEditHeight = 27; // the edit bar under the main panel

    // A row as drawn: the row and its screen position.
    struct sDRAWN_ROW
    {
        cString* pRow;
        CsPoint ptPos;
    };

    ChatBase(int nOptionID, std::vector<int> kNotifyIDs);
    ~ChatBase() override;

    // --- cBaseWindow ---
    bool BindContents() override;
    void CloseInternal() override;
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- what the panels add ---
    virtual void RenderRows();
    virtual void SetPanelAlpha(float fAlpha);
    virtual void OnRowsAdded(int nCount) { (void)nCount; }
    virtual void NextSize();
    virtual void Relayout();
    virtual void BeginMove();

    // The panel's height at a size level.
    static int PanelHeight(int nLevel) { return kBaseHeight + kLevelStep * nLevel; }
    // A saved position kept on a W x H screen, the bottom of a panel of the level included.
    static CsPoint ClampPosition(CsPoint ptPos, int nLevel, int nScreenWidth, int nScreenHeight);

    int GetSizeLevel() const { return m_nLevel; }
    const cStringList& GetRows() const { return m_kRows; }
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }
    cButton* GetSizeButton() const { return m_pSizeButton; }
    cButton* GetNewestButton() const { return m_pNewestButton; }
    cButton* GetMoveButton() const { return m_pMoveButton; }
    cPopUp* GetFrame() const { return m_pFrame; }
    bool GetSecondView() const { return m_bSecondView; }
    ChatContents* GetChat() const { return m_kContents.Get(); }
    // The rows drawing would show, newest first (the main panel leaves out filtered rows).
    std::vector<sDRAWN_ROW> DrawnRows() const;

protected:
    // Copies the option record unless the panel is built; the level kept to 0..7, the position clamped.
    void LoadLayout();
    // Writes position, level and second-view flag back under the panel's record.
    void SaveLayout();
    // The bar's newest position (its maximum; 0 while it does not scroll).
    int NewestPos() const;
    void ScrollToNewest();
    // New rows at the newest end of a list that runs from the newest row: the oldest past nLimit go,
    // the range grows by one a row up to nLimit, and a bar that showed the newest row shows it again
    // (as does a bar that did not scroll yet, with bFollowIdle, once there are rows).
    void TakeNewRows(int nCount, int nLimit, bool bFollowIdle);
    // Whether drawing shows the row (the main panel's filters).
    virtual bool IsRowShown(const cString& kRow) const { (void)kRow; return true; }
    // Rows that fit on a page.
    virtual int PageRows() const { return 3 * m_nLevel + 4; }
    // The top-left of the newest row: the panel's bottom less the text offset.
    CsPoint FirstRowPos() const;

    ContentsBinding<ChatContents> m_kContents;
    int m_nOptionID;
    int m_nLevel = 0;
    cStringList m_kRows; // from the newest row, except the battle log's (oldest first)
    cScrollBar* m_pScrollBar = nullptr;
    cPopUp* m_pFrame = nullptr;
    cButton* m_pNewestButton = nullptr;
    cButton* m_pMoveButton = nullptr;
    cButton* m_pSizeButton = nullptr;
    int m_nScrollPos = 0;
    int m_nRowStep = -31;
    int m_nTextX = 8;
    int m_nTextY = -22;
    bool m_bSecondView = false;
    COptionUIChat::sDATA m_kLayout;
};
