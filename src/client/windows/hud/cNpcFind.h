#pragma once
// The NPC finder (window type 78, "NpcFind"): the NPCs of the current map that the NPC table lists for
// the finder, each line with the NPC's portrait, name and the mark of what it offers. NPCs too far from
// the player's tamer are grey and cannot be chosen. Choosing a line (the find button, or a second click
// on the chosen line) asks with box 30026 whether to go there; the box's answer does the move.
//
// The mini map's button opens it through the window manager (sub id 0, value 0, with sound). The list is
// built when the window opens; while it is shown only colours and enabled flags change. It closes itself
// without sound when the partner starts fighting or a listed NPC leaves the map.
//
// Files: cNpcFind.cpp (building, the frame, drawing), cNpcFind_mouse.cpp (the mouse and the request).

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"
#include "client/windows/common/LineBars.h"

#include <cstdint>

class cButton;
class cScrollBar;
class cSprite;
class CNpc;
class NiPoint3;

class cNpcFind : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_NPC_FIND;
    static constexpr const char* kWindowName = "NpcFind";
    static constexpr float kRange = 11000.0f;  // below it an NPC can be chosen
    static constexpr int kMarkIconKind = 31;
    static constexpr int kNoMark = -1;
    static constexpr int kRequestCode = 30026;
    // The list, drawn from (20, 50) and hit-tested from (15, 50) of the window.
    static constexpr int kListX = 20;
    static constexpr int kListY = 50;
    static constexpr int kHitX = 15;
    static constexpr int kLineGap = 12;
    static constexpr int kHitWidth = 175;
    static constexpr int kHitHeight = 29;
    static constexpr int kDragHeight = 28;  // the top strip that moves the window

    // The tag slots of a line: the NPC's id, its index, 1 when it can be chosen.
    enum eTAG : int { TAG_NPC = 0, TAG_INDEX = 1, TAG_ENABLED = 2 };

    cNpcFind() = default;
    ~cNpcFind() override;

    // The mark index of an NPC for a tamer of a level: quest marks only below level 2, then the kind's
    // mark; kNoMark when none applies.
    static int MarkIndex(const CNpc& kNpc, int32_t nTamerLevel);
    static int MarkIndexOfType(int32_t nType);
    static int MarkIndexOfQuestState(uint32_t nState);  // kNoMark for a state without a mark

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    bool OnEscape() override;

    // Box 30026 with the NPC's name; the box keeps the NPC's id as V1. Nothing for a line that is not
    // listed or not enabled.
    void RequestGoTo(int nLine);

    // --- state, for the owner's tests ---
    const cStringList& GetLines() const { return m_kLines; }
    int GetHoverIndex() const { return m_nHover; }
    int GetSelectedIndex() const { return m_nSelected; }
    bool IsHoverShown() const { return m_bHoverShown; }
    bool IsSelectionShown() const { return m_bSelectionShown; }
    bool IsLineEnabled(int nLine) const;
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetFindButton() const { return m_pFind; }
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }
    cSprite* GetHoverBar() const { return m_kBars.GetHover(); }
    cSprite* GetSelectionBar() const { return m_kBars.GetSelection(); }

private:
    void BuildLines();
    void AddLine(CNpc& kNpc, const NiPoint3& kFrom, int32_t nTamerLevel);
    // Colour and enabled flag by the distance from the tamer.
    static void SetLineRange(cString& kLine, bool bInRange);

    cButton* m_pClose = nullptr;       // in the controls, which own it
    cButton* m_pFind = nullptr;        // in the controls
    cScrollBar* m_pScrollBar = nullptr;  // in the controls
    cLineBars m_kBars;
    cStringList m_kLines;
    int m_nHover = -1;
    int m_nSelected = -1;
    bool m_bHoverShown = false;
    bool m_bSelectionShown = false;
    bool m_bPressed = false;
};
