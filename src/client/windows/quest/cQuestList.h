#pragma once
// The quest list (window type 61, "QuestList"): the quests of the player's twenty active slots, main
// quests in the upper section and every other kind in the lower one, grouped under collapsible group
// headers named by the quest's group text. An entry shows the level, the helper check box (whether the
// quest helper panel tracks it), the ready icon and the title in the level-difference colour; clicking
// it selects it and opens the quest description (window type 62) beside the list.
//
// Created on the first open and then only hidden and shown again: the lines, the groups' expanded
// states and the selection survive hiding. The player data keep it current through the world hooks
// (AddQuestEntry on an accepted quest, RefreshList on every other change).
//
// Files: cQuestList.cpp (building, lines, selection, drawing), cQuestList_mouse.cpp (the mouse).

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cImage.h"
#include "client/ui/cStringList.h"
#include "client/windows/common/LineBars.h"
#include "engine/system/NiTStringMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cButton;
class cCheckBox;
class cScrollBar;
class cText;

class cQuestList : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_QUEST_LIST;
    static constexpr const char* kWindowName = "QuestList";
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 481;
    static constexpr int kDesignX = 386;
    static constexpr int kDesignY = 100;
    static constexpr int kRowGap = 4;

    enum eSECTION : int { SECTION_MAIN = 0, SECTION_SUB = 1, SECTION_COUNT = 2 };
    // Line kinds (tag 0), with the quest id (tag 1) and the slot (tag 2) of an entry.
    enum eLINE : int { LINE_COLLAPSED = 1, LINE_EXPANDED = 2, LINE_ENTRY = 3 };
    enum eTAG : int { TAG_KIND = 0, TAG_QUEST = 1, TAG_SLOT = 2 };

    cQuestList() = default;
    ~cQuestList() override;

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    bool Close(bool bSound = true) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    CsPoint UpdateMoveWindow() override;
    void OnSetFocus() override;
    bool OnEscape() override;

    // Both sections built again from the progress; with bKeepDescription the description keeps showing
    // the selected quest (scroll kept) and the selection is restored, else the description closes.
    void RefreshList(bool bKeepDescription);
    // One entry under its group header (the header made when missing), directly below the header.
    void AddQuestEntry(int nSlot, uint32_t nQuestID, bool bNoRefresh);
    // Selects the quest's entry (its group expanded) and shows it in the description; nothing for 0 or
    // an unknown quest.
    void SelectQuest(uint32_t nQuestID);
    // The quest id of the first entry of the main section, else of the sub section, else 0.
    uint32_t GetFirstQuestID() const;

    // The selected entry's quest id (0 without one); the description's close button clears it.
    uint32_t GetSelectedQuestID() const;
    void ClearSelection() { m_pSelected = nullptr; }

    // --- for the owner's tests ---
    const cStringList& GetList(int nSection) const { return m_akList[nSection]; }
    const cString* GetSelected() const { return m_pSelected; }
    bool IsExpanded(int nSection, const wchar_t* szGroup) const;
    cScrollBar* GetScrollBar(int nSection) const { return m_apScroll[nSection]; }
    cCheckBox* GetHelperCheck() const { return m_pHelperCheck; }
    cButton* GetCloseButton() const { return m_pClose; }
    cText* GetCountText() const { return m_pCount; }
    cSprite* GetSelectionBar() const { return m_kBars.GetSelection(); }
    // The screen point of the top of row nRow (visible rows counted from the scroll position) of a
    // section, as the mouse walks them; (0, 0) when fewer rows are shown.
    CsPoint GetRowPoint(int nSection, int nRow) const;
    static int SectionOf(int32_t nQuestKind) { return nQuestKind == 1 ? SECTION_MAIN : SECTION_SUB; }

private:
    // The code-page-949 key of a group text (the whole text).
    static std::string GroupKey(const wchar_t* szGroup);
    int AddGroupHeader(const wchar_t* szGroup, int nSection);
    cString* NewEntryLine(int nSlot, uint32_t nQuestID) const;
    void SetHeaderState(cString& kHeader, int nSection, bool bExpanded);
    // A drawn row: its line, its top and its bottom (the next row's top).
    struct sROW
    {
        cString* pLine;
        int nTop;
        int nBottom;
    };
    // The section's visible lines from the scroll position, at most a page, none below the screen's
    // bottom, the first at nTop; entries of a collapsed group are not visible.
    std::vector<sROW> VisibleRows(int nSection, int nTop) const;
    void UpdateScroll(int nSection, const cString* pTarget);
    void UpdateCount();
    void RenderList(int nSection, int x, int y);
    bool ClickList();
    void ToggleGroup(cString& kHeader, int nSection, bool bExpand);
    void ClickEntry(cString& kEntry, int nSection);
    bool ClickHelperCheck(int nSection);
    // Opens the description and shows the quest there.
    void ShowDescription(uint32_t nQuestID, bool bKeepScroll);
    int SectionOfLine(const cString* pLine) const;

    cStringList m_akList[SECTION_COUNT];
    NiTStringPointerMap<int> m_akExpanded[SECTION_COUNT];
    cString* m_pSelected = nullptr;
    cString* m_pHover = nullptr;
    cButton* m_pClose = nullptr;          // the script's controls own these
    cCheckBox* m_pHelperCheck = nullptr;
    cText* m_pCount = nullptr;
    cScrollBar* m_apScroll[SECTION_COUNT] = {};
    std::unique_ptr<cImage> m_pReadyIcon; // owned, shared by every entry line
    std::unique_ptr<cImage> m_pGroupIcon; // owned, shared by every header line
    cLineBars m_kBars;
};
