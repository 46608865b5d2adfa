#pragma once
// The teleport list (window type 85, "JumpBuster"): the worlds on the left and, for the chosen world,
// its areas (maps) on the right. Only maps the player has opened and that the jump-booster table allows
// under the window's key are listed; a world without such a map is left out. The move button asks with
// a message box (30055, or 30544 for the teleport tamer skill) whose answer sends the move.
//
// Two callers open it through the window manager with sub id 0 and the open sound: using an item of
// item type 157 (open value = the item's id; then SetItemPos with the item's inventory position, which
// stays locked until the window closes) and the teleport tamer skill (open value kSkillKey, no
// position). Closing sends the tamer skill kept under kind 2 of the tamer's keyed skills (packet 1329)
// and forgets it.
//
// Files: cJumpBuster.cpp (building, the lists, the frame, drawing, closing), cJumpBuster_mouse.cpp (the
// mouse and the move request).

#include "client/network/port/WindowTypes.h"
#include "client/table/CsWorldMapMng.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"
#include "client/windows/common/LineBars.h"
#include "client/world/skills/KeyedTamerSkill.h"

#include <cstdint>

class cButton;
class cScrollBar;
class cSprite;

class cJumpBuster : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_JUMP_BUSTER;
    static constexpr const char* kWindowName = "JumpBuster";
    static constexpr int kSkillKey = 9801;  // the teleport tamer skill's key
    static constexpr int32_t kSkillKind = kKeyedSkillTeleport;  // the tamer's keyed skill the closing sends
    static constexpr int kItemBox = 30055;
    static constexpr int kSkillBox = 30544;
    static constexpr int kItemHereMessage = 30056;
    static constexpr int kSkillHereMessage = 30545;
    static constexpr int kLineGap = 18;
    static constexpr int kHitWidth = 190;
    static constexpr int kHitHeight = 25;
    static constexpr int kListTop = 59;    // the lists are drawn from this height
    static constexpr int kHitTop = 56;     // and hit-tested from this one
    static constexpr int kDragHeight = 28;  // the top strip that moves the window

    // The two lists: where they are drawn and hit-tested, from the window's left.
    enum eLIST : int { LIST_WORLD = 0, LIST_AREA = 1, LIST_COUNT = 2 };
    static constexpr int kListX[LIST_COUNT] = {14, 248};
    static constexpr int kHitX[LIST_COUNT] = {9, 243};
    // The tag slots of a line: the value (0 for a world, the map id for an area) and the index.
    enum eTAG : int { TAG_VALUE = 0, TAG_INDEX = 1 };

    cJumpBuster() = default;
    ~cJumpBuster() override;

    // The item's inventory position: kept for the move box and locked until the window closes.
    void SetItemPos(int nPos);
    // Whether a map is listed under the key: opened by the player and allowed by the jump-booster table.
    static bool IsListed(int nKey, uint16_t nMapId);

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    // The window reset, then the tamer skill kept under kind 2 goes to the game server and is forgotten.
    void CloseInternal() override;
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { CloseNoSound(); }
    void OnExtraClose() override { CloseNoSound(); }
    bool OnEscape() override;
    void ResetChildPosition() override;

    // The move to the map of the selected area: a plain message for the map the player is on, otherwise
    // the confirmation box with V1 the item position and V2 the map id. Nothing without a selected area.
    void RequestMove();

    // --- state, for the owner's tests ---
    int GetKey() const { return m_nKey; }
    int GetItemPos() const { return m_nItemPos; }
    const cStringList& GetList(int nList) const { return m_akList[nList].kLines; }
    int GetHoverIndex(int nList) const { return m_akList[nList].nHover; }
    int GetSelectedIndex(int nList) const { return m_akList[nList].nSelected; }
    bool IsHoverShown(int nList) const { return m_akList[nList].bHoverShown; }
    bool IsSelectionShown(int nList) const { return m_akList[nList].bSelectionShown; }
    cScrollBar* GetScrollBar(int nList) const { return m_akList[nList].pScrollBar; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetMoveButton() const { return m_pMove; }
    cSprite* GetHoverBar() const { return m_kBars.GetHover(); }
    cSprite* GetSelectionBar() const { return m_kBars.GetSelection(); }

private:
    struct sLIST
    {
        cStringList kLines;
        cScrollBar* pScrollBar = nullptr;  // in the controls, which own it
        int nHover = -1;
        int nSelected = -1;
        bool bHoverShown = false;
        bool bSelectionShown = false;

        void Clear();  // lines deleted, flags cleared, indices -1
    };

    void BuildWorldList();
    void BuildAreaList(const CsWorldMapMng::sWORLD& kWorld);
    static cString* NewLine(const wchar_t* szName, int nValue, int nIndex, const void* pData);
    // The mouse over one list: its hover and selection; answers the line released over, or -1.
    int HitTest(int nList);

    int m_nKey = 0;
    int m_nItemPos = -1;
    cButton* m_pClose = nullptr;  // in the controls
    cButton* m_pMove = nullptr;   // in the controls
    cLineBars m_kBars;  // one hover and one selection bar serve both lists
    sLIST m_akList[LIST_COUNT];
};
