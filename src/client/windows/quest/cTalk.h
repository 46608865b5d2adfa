#pragma once
// The conversation with an NPC (window type 54, "Talk"): the NPC's name and talk text, a row for every
// quest the NPC takes back or gives, and a row for every service of the NPC's type (stores, warehouse,
// hatching, portals, capsule machine, training, event games, ...). A click on a row opens the service's
// window, fires the game event of the model that owns it, sends a request or moves the player through a
// portal. The window closes itself when the player's tamer walks 500 units away from a map NPC.
//
// Each row is a line of the row list whose first element is the row's icon; a row carries four values
// (INT_MAX when unset): its action, its parameter (quest id, portal entry, store kind or event kind),
// and for portal rows the map portal's id and the entry's kind.
//
// Files: cTalk.cpp (the frame, drawing, range, closing, the tutorial's menu functions), cTalk_rows.cpp
// (SetTarget, the talk text and the quest rows), cTalk_services.cpp (the service rows of the NPC types
// and the portal rows), cTalk_actions.cpp (the mouse over the rows and what a row does).

#include "client/network/port/WindowTypes.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"

#include <cstdint>
#include <memory>
#include <optional>

class CNpc;
class CsC_AvObject;
class cButton;
class cScrollBar;
class cSprite;
class cString;
class cText;

class cTalk : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_TALK;
    static constexpr const char* kWindowName = "Talk";
    static constexpr int kDesignX = 272;
    static constexpr int kDesignY = 11;
    static constexpr int kWidth = 558;
    static constexpr int kHeight = 236;
    static constexpr int kRowsX = 16;
    static constexpr int kRowsY = 58;       // where the mouse finds the rows; they are drawn one lower
    static constexpr int kRowGap = 5;
    static constexpr int kRowBoxWidth = 500;
    static constexpr int kRowBoxHeight = 22;
    static constexpr int kPortalRecords = 10;
    static constexpr float kLeaveRange = 500.0f;
    static constexpr float kFocusGrey = 0.741f;

    // What a row does (the row's first value).
    enum eACTION : int {
        ACT_STORE = 55,
        ACT_OVREL_SELL = 57,
        ACT_OVREL_SCAN = 58,
        ACT_QUEST_ACCEPT = 59,
        ACT_QUEST_COMPLETE = 60,
        ACT_MAKE_TACTICS = 64,
        ACT_KEST_CENTER = 66,
        ACT_ELEMENT_CHECK = 73,
        ACT_ELEMENT_ATTACH = 74,
        ACT_WAREHOUSE = 75,
        ACT_TACTICS_HOUSE = 83,
        ACT_SKILL = 103,
        ACT_PORTAL = 112,
        ACT_PORTAL_REFUSED = 113,
        ACT_GUILD_FOUNDING = 117,
        ACT_CAPSULE = 124,
        ACT_CARD_GAME = 127,
        ACT_GOTCHA = 132,
        ACT_TEAM_MATCH = 134,
        ACT_EXTRA_EVOLUTION = 146,
        ACT_CARD_VOTE = 148,
        ACT_PRODUCTION = 149,
        ACT_DATA_TRADE = 154,
        ACT_BATTLE = 161,
        ACT_INFINITE_WAR_START = 167,
        ACT_INFINITE_WAR_GIVEUP = 168,
        ACT_INFINITE_WAR_BOARD = 169,
    };
    // The row's values (cString::m_anTag).
    enum eROW_VALUE : int { ROW_ACTION = 0, ROW_PARAMETER = 1, ROW_PORTAL_ID = 2, ROW_PORTAL_KIND = 3 };

    // Why a portal entry is closed: the message code (0 = passable) with its value and name.
    struct sPORTAL_FAILURE
    {
        wchar_t szName[64] = {};
        int nValue = 0;
        int nCode = 0;
    };

    cTalk() = default;
    ~cTalk() override;

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    void CloseInternal() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override;
    void OnFlowChange() override { Close(false); }

    // The NPC becomes the conversation partner and every row is built again. With a text, the text
    // replaces the talk text and no quest or service rows are built. With bNotify the NPC manager's
    // target becomes the NPC and the achievement check fires.
    void SetTarget(CsC_AvObject* pNpc, bool bNotify, const wchar_t* szText = nullptr);
    // Appends the NPC's quest rows (those it takes back, then those it gives) to the list.
    void AddQuestRows(cStringList& kRows) const;
    // The rows under the cursor: a click runs the row's action. True while the cursor is over a row.
    bool UpdateMenuMouse();
    // For the tutorial: rows of the action become the only clickable ones (others with an action are
    // greyed). Nothing for an empty list or, with bCheckNpc, for another NPC.
    void SetMenuFocus(int nNpcID, int nAction, bool bCheckNpc);
    // For the tutorial's pointer: where the icon of the first row with the action (and the parameter,
    // when not 0) was last drawn, in screen pixels; none when no such row exists.
    std::optional<CsRect> GetMenuRect(int nAction, int nParameter = 0) const;

    // The NPC talked to (null before SetTarget), and its NPC table id (0 without one).
    CsC_AvObject* GetTarget() const { return m_pTarget; }
    uint32_t GetTargetNpcID() const;

    // --- for the owner's tests ---
    const cStringList& GetRows() const { return m_kRows; }
    // The screen top-left where the mouse finds the row (the scroll position counted).
    CsPoint GetRowPoint(int nRow) const;
    const sPORTAL_FAILURE& GetPortalFailure(int n) const { return m_aPortalFailure[n]; }
    bool IsRangeChecked() const { return m_bRangeCheck; }

private:
    // cTalk_rows.cpp
    void AddTalkText(const wchar_t* szText);
    // cTalk_services.cpp
    void AddServiceRows(cStringList& kRows);
    void AddPortalRows(cStringList& kRows, CNpc& kNpc);
    // cTalk_actions.cpp: the row's action; true when the window stays open.
    bool RunAction(int nAction, int nParameter, int nPortalID, int nPortalKind);
    bool AcceptQuest(uint32_t nQuestID);
    void CompleteQuest(uint32_t nQuestID);
    bool MovePortal(int nEntry, int nPortalID, int nPortalKind);
    void ShowPortalFailure(int nEntry) const;
    void FoundGuild();
    bool UseCapsuleMachine();
    void UseGotchaMachine(int nParameter);
    void JoinTeamMatch();
    void VoteCards(int nParameter);
    // Opens every bag, then the service window; docks it beside bag 0 when asked. The window, or null.
    cBaseWindow* OpenService(int nType, bool bDock);
    void PlayCloseAni();

    CsC_AvObject* m_pTarget = nullptr;
    int m_nNpcType = 0;
    cStringList m_kRows;
    cText* m_pTitle = nullptr;          // the script's controls own these
    cButton* m_pClose = nullptr;
    cScrollBar* m_pScrollBar = nullptr;
    std::unique_ptr<cSprite> m_pSelect; // owned
    CsPoint m_ptHover;
    bool m_bHover = false;
    bool m_bPressed = false;
    bool m_bRangeCheck = true;
    sPORTAL_FAILURE m_aPortalFailure[kPortalRecords];
};

// Whether the NPC still has quest business for the player: a quest to hand in that is done, or a quest
// to give (for the device's event NPC: a device quest on offer, or a device quest done).
bool HasNpcQuestOffer(CsC_AvObject* pNpc);
