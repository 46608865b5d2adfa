// The quest list's mouse pass: the helper check box, the close button, the scroll bars, then the rows of
// both sections (a row is hit by its height alone), then the drag strip.
#include "client/windows/quest/cQuestList.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/quest/cQuestHelper.h"
#include "client/world/quest/cData_Quest.h"

namespace {

// Turns the cursor's place and button state into at most one action on the quest list per pass.
// The controls are asked in a fixed order and the pass ends at the first one that takes the mouse,
// so the rows are tried after them and the window move comes last. Rows are found by walking
// VisibleRows from a section's first row top in screen coordinates, and the tags on the found line
// decide between folding a group and picking a quest. Folding changes the section's expanded set,
// the header and the scroll range together.
struct sAREA
{
    CsRect rcArea;  // window-relative
    int nFirstTop;  // the top of the first row, window-relative
};
// The two areas share their x range and leave a gap in y (205 to 235), so a point lies in one of
// them at most. With the window at y 50, the first row of section 0 starts at 50 + 93 = 143 on the
// screen.
constexpr sAREA kAreas[cQuestList::SECTION_COUNT] = { { { 14, 84, 305, 205 }, 93 }, { { 14, 235, 305, 446 }, 242 } };
constexpr int kEntryX = 22;
constexpr CsRect kDragStrip{ 0, 0, 305, 27 };

bool IsClick()
{
    return g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_UP;
}

} // namespace

int cQuestList::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    if (m_pHelperCheck != nullptr) {
        const int nCheck = m_pHelperCheck->Update_ForMouse();
        // A 2 uses up the mouse without touching the helper, a 4 applies the box's state to it,
        // and other values let the pass go on to the close button.
        if (nCheck == 2)
            return nResult;
        if (nCheck == 4) {
            if (cQuestHelper* pHelper = cGameInterface::GetWindowSafe<cQuestHelper>())
                pHelper->SetPanelShown(m_pHelperCheck->IsCheck());
            return nResult;
        }
    }
    if (m_pClose != nullptr) {
        const int nClose = m_pClose->Update_ForMouse();
        if (nClose == 4) {
            Close(true);
            return nResult;
        }
        if (nClose != 0)
            return nResult;
    }
    // A bar that reacts ends the pass, so dragging it does not also pick the row or move the
    // window.
    for (cScrollBar* pBar : m_apScroll)
        if (pBar != nullptr && pBar->Update_ForMouse() != 0)
            return nResult;
    if (ClickList())
        return nResult;
    if (g_pCursor != nullptr) {
        const CsPoint kRoot = GetRootClient();
        const CsRect kStrip{ kRoot.x + kDragStrip.left, kRoot.y + kDragStrip.top, kRoot.x + kDragStrip.right,
                             kRoot.y + kDragStrip.bottom };
        if (g_pCursor->CheckClickBox(kStrip) != CCursor::OUTSIDE)
            BeginMoveWindow();
    }
    return nResult;
}

// Returns true for a cursor anywhere inside a section, even between or below the rows, which keeps
// the caller from trying the window move there.
bool cQuestList::ClickList()
{
    if (g_pCursor == nullptr)
        return false;
    const CsPoint kRoot = GetRootClient();
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kLocal{ kCursor.x - kRoot.x, kCursor.y - kRoot.y };
    int nSection = -1;
    for (int n = 0; n < SECTION_COUNT; ++n)
        if (kAreas[n].rcArea.PtInRect(kLocal))
            nSection = n;
    if (nSection < 0)
        return false;
    cString* pHit = nullptr;
    for (const sROW& kRow : VisibleRows(nSection, kRoot.y + kAreas[nSection].nFirstTop)) {
        // The top is excluded and the bottom included, so a y shared by two neighbours belongs to
        // the upper row: with rows 143-160 and 160-177, y 160 hits the first.
        if (kCursor.y > kRow.nTop && kCursor.y <= kRow.nBottom) {
            pHit = kRow.pLine;
            break;
        }
    }
    if (pHit == nullptr)
        return true;
    switch (pHit->m_anTag[TAG_KIND]) {
    case LINE_COLLAPSED: ToggleGroup(*pHit, nSection, true); break;
    case LINE_EXPANDED: ToggleGroup(*pHit, nSection, false); break;
    default: ClickEntry(*pHit, nSection); break;
    }
    return true;
}

void cQuestList::ToggleGroup(cString& kHeader, int nSection, bool bExpand)
{
    // The hover is set before the click test, so merely pointing at a header marks it.
    m_pHover = &kHeader;
    if (!IsClick())
        return;
    // The expanded set is keyed by the group's caption (element 1), not by its row, and each
    // section has its own set, so the same caption in the other section folds separately.
    const cString::sELEMENT* pText = kHeader.GetElement(1);
    const std::string szKey =
        GroupKey(pText != nullptr && pText->GetType() == cString::TEXT
                     ? static_cast<const cString::sTEXT*>(pText)->m_kText.GetInfo().GetText()
                     : L"");
    if (bExpand)
        m_akExpanded[nSection].Insert(szKey.c_str(), 1);
    else
        m_akExpanded[nSection].Remove(szKey.c_str());
    SetHeaderState(kHeader, nSection, bExpand);
    UpdateScroll(nSection, nullptr);
}

void cQuestList::ClickEntry(cString& kEntry, int nSection)
{
    m_pHover = &kEntry;
    // The check boxes are asked before the click test, so they get the mouse on passes without a
    // click too, and a click taken by a box does not also select the quest.
    if (ClickHelperCheck(nSection) || !IsClick())
        return;
    m_pSelected = &kEntry;
    ShowDescription(static_cast<uint32_t>(kEntry.m_anTag[TAG_QUEST]), false);
}

bool cQuestList::ClickHelperCheck(int nSection)
{
    const CsPoint kRoot = GetRootClient();
    for (const sROW& kRow : VisibleRows(nSection, kRoot.y + kAreas[nSection].nFirstTop)) {
        cString& kLine = *kRow.pLine;
        if (kLine.m_anTag[TAG_KIND] != LINE_ENTRY)
            continue;
        cString::sELEMENT* pClicked = kLine.Update_ForMouse(kRoot.x + kEntryX, kRow.nTop, nullptr);
        if (pClicked == nullptr || pClicked->GetType() != cString::CHECKBOX)
            continue;
        const auto* pBox = static_cast<cString::sCHECKBOX*>(pClicked);
        const int nSlot = kLine.m_anTag[TAG_SLOT];
        // Tracking is stored before the helper's list is reset, so the reset finds the new state.
        // The slot tag, not the quest id, names the entry to change.
        if (pBox->m_pCheckBox != nullptr)
            cData_Quest::SetTracking(nSlot, pBox->m_pCheckBox->IsCheck() ? 1 : 0);
        if (cQuestHelper* pHelper = cGameInterface::GetWindowSafe<cQuestHelper>())
            pHelper->ResetHelperList();
        return true;
    }
    return false;
}
