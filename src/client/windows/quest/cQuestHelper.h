#pragma once
// The quest helper panel (window type 63, "QuestHelper"), at the right edge of the screen: the tracked
// quests in progress (those whose helper flag is set) grouped by kind in the order main, sub, event,
// daily, repeat, tutorial, fusion evolution; in each block the ready quests first. A quest shows its
// title behind a button that opens the quest list at it and the ready icon, then one line per condition
// (way-finding links where the target can be found).
//
// One of the window manager's fixed windows: made with the game screen and kept; its content is built
// again on every quest change. The quest list's helper check box shows or hides it (the shown flag).

#include "client/network/port/WindowTypes.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cImage.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"

#include <cstdint>
#include <memory>

class cPopUp;
class cScrollBar;

class cQuestHelper : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_QUEST_HELPER;
    static constexpr const char* kWindowName = "QuestHelper";
    static constexpr int kWidth = 220;
    static constexpr int kMaxHeight = 340;
    static constexpr int kLineGap = 4;
    static constexpr int kListX = 7;
    static constexpr int kListY = 5;
    static constexpr int kButtonElement = 7;  // the element type of a button (cString::BUTTON)

    // The user data of a title button: the quest it opens the list at.
    class QuestHelperButtonInfo : public CUSTOMDATA
    {
    public:
        explicit QuestHelperButtonInfo(uint32_t nQuest) : nQuestID(nQuest) {}
        uint32_t nQuestID;
    };

    cQuestHelper() = default;
    ~cQuestHelper() override;

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    bool IsShowWindow() const override;
    bool IsInWindow(CsPoint kPoint) const override;
    void Create(int nValue) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // The whole panel built again from the progress (nothing without the character settings).
    void ResetHelperList();
    // The block of one quest kind.
    void _ResetHelperString(int32_t nKind);
    void AddKindHeader(int32_t nKind);
    // A title button's click: the list closes when it shows this quest selected, else selects it; a
    // hidden list opens at the quest.
    void OnHelperButtonClick(UI::UIEventMng* pSender, void* pArgument);

    // The shown flag the quest list's helper check box writes: while 0 the panel neither draws nor
    // takes the mouse.
    bool IsPanelShown() const { return m_bPanelShown; }
    void SetPanelShown(bool bShown) { m_bPanelShown = bShown; }

    // --- for the owner's tests ---
    const cStringList& GetList() const { return m_kList; }
    int GetPanelHeight() const { return m_nHeight; }
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }

private:
    void AddTitleLines(cStringList& kParse, cStringList& kDestination, uint32_t nQuestID, bool bReady);

    bool m_bPanelShown = true;
    int m_nHeight = kMaxHeight;
    cStringList m_kList;
    cPopUp* m_pFrame = nullptr;         // the script's controls own these two
    cScrollBar* m_pScrollBar = nullptr;
    std::unique_ptr<cImage> m_pReadyIcon; // owned, shared by the title lines
    std::unique_ptr<cSprite> m_pRuleLeft; // owned, shared by the headers
    std::unique_ptr<cSprite> m_pRuleRight;
};
