// The incubator view's life, its mouse pass and the events of its rows.
#include "client/windows/character/CPelkoIncubatorViewer.h"

#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/character/PelkoArchiveCell.h"

#include "client/shell/IMessageBoxes.h"

#include "base/StringReplace.h"

namespace {

// Builds the scrolling list of incubator rows and turns mouse events on it into calls on the
// archive content held in m_kContents. CreateView sets up the grid and its texts, and
// UpdateView_ForMouse hands the cursor position to the grid, whose events arrive at the OnRow
// handlers. A handler finds the part that was hit through the BT_INFO on the row's controls, then
// passes the row number on to the content. Selections and the drag state live in the content, so a
// pick-up in one call can be finished by a drop in another. The grid pointer is null before
// CreateView and after DeleteScript, and the methods that use it test for that.
constexpr CsPoint kViewAt{44, 122};
constexpr CsPoint kViewSize{300, 450};
constexpr CsPoint kGridAt{0, 113};
constexpr CsPoint kGridSize{324, 400};
constexpr int kScrollWidth = 16;
constexpr int kScrollHeight = 390;
constexpr int kScrollStyle = 0;
constexpr int kTitlePointSize = 13;
constexpr CsPoint kGuideAt{0, 25};
constexpr int kGuidePointSize = 10;
constexpr float kGuideColor[3] = {0.3359f, 0.6484f, 0.8867f};
constexpr int kGuideWidth = 330;
constexpr float kRefreshSeconds = 1.0f;

using BT_INFO = CPelkoIncubatorViewer::BT_INFO;

// The element type decides which struct holds the control pointer, so it has to be checked before
// the static_cast. The result is null for other element types, for hidden controls and for
// controls whose user data is missing or is not a BT_INFO.
const BT_INFO* PartInfo(const cString::sELEMENT* pElement)
{
    if (pElement == nullptr || (pElement->GetType() != cString::SPRITE && pElement->GetType() != cString::BUTTON))
        return nullptr;
    const cWindow* pControl = pElement->GetType() == cString::SPRITE
                                  ? static_cast<const cWindow*>(static_cast<const cString::sSPRITE*>(pElement)->m_pControl)
                                  : static_cast<const cWindow*>(static_cast<const cString::sBUTTON*>(pElement)->m_pButton);
    if (pControl == nullptr || !pControl->IsVisible())
        return nullptr;
    // The dynamic_cast filters out pictures without a BT_INFO, so purely decorative parts of a row
    // never count as a hit.
    return dynamic_cast<const BT_INFO*>(pControl->GetUserData());
}

} // namespace

CPelkoIncubatorViewer::CPelkoIncubatorViewer() { BindContents(); }

CPelkoIncubatorViewer::~CPelkoIncubatorViewer() = default;

bool CPelkoIncubatorViewer::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// The grid and the texts get no delete of their own here, the base class call deals with the
// controls. Nulling the pointers afterwards makes later calls stop at their null tests instead of
// using dead controls.
void CPelkoIncubatorViewer::DeleteScript()
{
    // A confirmation left open would act on a window that is gone.
    for (const int nCode : kBoxes) {
        // The false closes the box without running its action, so closing the window does not
        // confirm a start, stop or take-out.
        if (IsMessageBoxOpen(nCode))
            CloseMessageBoxByCode(nCode, false);
    }
    cScriptUI::DeleteScript();
    m_pGrid = nullptr;
    m_pTitleText = m_pGuideText = nullptr;
}

void CPelkoIncubatorViewer::CreateView(cWindow* pParent, int)
{
    InitScriptWithParent(pParent, nullptr, kViewAt.x, kViewAt.y, kViewSize.x, kViewSize.y, false);
    m_pGrid = new cGridListBox;
    m_pGrid->Init(GetRoot(), kGridAt.x, kGridAt.y, kGridSize.x, kGridSize.y, 0, 0, kRowWidth, kRowHeight, 0,
                  cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 1);
    m_pGrid->SetHighlightBehind(false);
    // The grid is 324 wide and a row 300, so a bar of 16 starts at 324 - 16 = 308 and stays clear
    // of the rows.
    auto* pBar = new cScrollBar;
    pBar->Init(kScrollStyle, m_pGrid, kGridSize.x - kScrollWidth, 0, kScrollWidth, kScrollHeight, kScrollWidth,
               kScrollWidth, 0, 0, kGridSize.x, kGridSize.y, 1, false);
    m_pGrid->AddScrollBar(pBar);
    m_pGrid->AddEvent(cGridListBox::EVENT_PRESS, this, &CPelkoIncubatorViewer::OnRowPress);
    m_pGrid->AddEvent(cGridListBox::EVENT_RELEASE, this, &CPelkoIncubatorViewer::OnRowRelease);
    m_pGrid->AddEvent(cGridListBox::EVENT_SECONDARY_UP, this, &CPelkoIncubatorViewer::OnRowRightClick);
    m_pGrid->AddEvent(cGridListBox::EVENT_MOUSE_OVER, this, &CPelkoIncubatorViewer::OnRowHover);
    // This event passes the button's string element as its argument, while the four above pass the
    // row. OnRowButton therefore casts to a different type than the other handlers.
    m_pGrid->AddEvent(cGridListBox::EVENT_BUTTON, this, &CPelkoIncubatorViewer::OnRowButton);
    AddChildControl(m_pGrid);

    cText::sTEXTINFO kTitle;
    kTitle.InitDefaultFont(kTitlePointSize, 0.98f, 0.98f, 0.98f);
    kTitle.SetText(GetUIText("Pelko_Storage_Incubating_Title"));
    m_pTitleText = AddText(&kTitle, 0, 0);
    // Title and guide stay hidden until BuildRows shows them.
    m_pTitleText->SetVisible(false);

    std::wstring strGuide = GetUIText("Pelko_Storage_Incubating_Title1");
    // Both placeholders are filled from further dictionary entries before the text is handed to
    // the control.
    ReplaceAllW(strGuide, L"#GainExpPenEntire#", GetUIText("Pelko_Storage_GainExpPerEntire"));
    ReplaceAllW(strGuide, L"#GainPerHour#", GetUIText("Pelko_Storage_GainPerHour"));
    cText::sTEXTINFO kGuide;
    kGuide.InitDefaultFont(kGuidePointSize, kGuideColor[0], kGuideColor[1], kGuideColor[2]);
    m_pGuideText = AddText(&kGuide, kGuideAt.x, kGuideAt.y);
    m_pGuideText->SetText(strGuide.c_str(), kGuideWidth);
    m_pGuideText->SetVisible(false);
    m_fTimeAcc = 0.0f;
}

// Collects frame time and refreshes the countdowns once the sum exceeds one second. With frames of
// 0.3 s the sums are 0.3, 0.6, 0.9 and 1.2, so the fourth frame refreshes. The surplus 0.2 is
// dropped, which does not make the shown times drift, because they are computed from the server
// time and not from this sum.
void CPelkoIncubatorViewer::UpdateView(float fFrameTime)
{
    UpdateScript(fFrameTime);
    if (m_pGrid != nullptr)
        m_pGrid->Update(&fFrameTime);
    m_fTimeAcc += fFrameTime;
    if (m_fTimeAcc > kRefreshSeconds) {
        RefreshCountdowns();
        m_fTimeAcc = 0.0f;
    }
}

// Returns 1 when the grid used the mouse and 0 otherwise, also while there is no grid or no
// cursor.
int CPelkoIncubatorViewer::UpdateView_ForMouse()
{
    if (m_pGrid == nullptr || g_pCursor == nullptr)
        return 0;
    const CsPoint kCursor = g_pCursor->GetPos();
    return m_pGrid->Update_ForMouse(kCursor.x, kCursor.y) != 0 ? 1 : 0;
}

void CPelkoIncubatorViewer::DeselectAll()
{
    if (m_pGrid != nullptr)
        m_pGrid->ReleaseSelect();
}

// ---------------------------------------------------------------- row events

const CPelkoIncubatorViewer::BT_INFO* CPelkoIncubatorViewer::FindPartUnderCursor(const cGridListBoxItem* pRow) const
{
    // The result is the control's own user data and not a copy, so use it before the rows are
    // rebuilt.
    if (pRow == nullptr || pRow->GetItem() == nullptr || g_pCursor == nullptr)
        return nullptr;
    const CsPoint kCursor = g_pCursor->GetPos();
    // The topmost part: the controls come later in the row than the pictures they lie on.
    const BT_INFO* pFound = nullptr;
    // The loop does not stop at the first hit, because a later match has to replace an earlier
    // one.
    for (const cString::sELEMENT* pElement : pRow->GetItem()->GetElements()) {
        const BT_INFO* pInfo = PartInfo(pElement);
        if (pInfo != nullptr && pElement->GetRect().PtInRect(kCursor))
            pFound = pInfo;
    }
    return pFound;
}

void CPelkoIncubatorViewer::OnRowPress(UI::UIEventMng*, void* pArgument)
{
    if (m_kContents == nullptr)
        return;
    // The selection is cleared before the part is looked up, so a press on an empty area of a row
    // also discards what was selected before. Only the partner place then starts a pick-up, an
    // item cannot be dragged out of a row.
    m_kContents->ClearSelection();
    const BT_INFO* pPart = FindPartUnderCursor(static_cast<const cGridListBoxItem*>(pArgument));
    if (pPart != nullptr && pPart->nKind == KIND_PELKO)
        PickRowPelko(pPart->nRow);
}

// Treats the release as a drop on the part under the cursor. The drop operations take no arguments
// and read the selections, so the target row, and for an item its source, must be set before the
// call. A release on the button does nothing here.
void CPelkoIncubatorViewer::OnRowRelease(UI::UIEventMng*, void* pArgument)
{
    const BT_INFO* pPart = FindPartUnderCursor(static_cast<const cGridListBoxItem*>(pArgument));
    if (pPart == nullptr || m_kContents == nullptr)
        return;
    if (pPart->nKind == KIND_PELKO) {
        m_kContents->SetSelection(CPelkoArchiveContents::SELECT_DST_INCUBATOR, pPart->nRow);
        m_kContents->DropStoragePelkoOnIncubator();
    } else if (pPart->nKind == KIND_ITEM) {
        // The item's source position comes from the icon being dropped, since the drag did not
        // start in this view.
        m_kContents->SetSelection(CPelkoArchiveContents::SELECT_ITEM_POS, m_kContents->GetDropIconId());
        m_kContents->SetSelection(CPelkoArchiveContents::SELECT_DST_INCUBATOR, pPart->nRow);
        m_kContents->DropItemOnIncubator();
    }
}

void CPelkoIncubatorViewer::OnRowRightClick(UI::UIEventMng*, void* pArgument)
{
    const BT_INFO* pPart = FindPartUnderCursor(static_cast<const cGridListBoxItem*>(pArgument));
    if (pPart == nullptr || m_kContents == nullptr)
        return;
    if (pPart->nKind == KIND_PELKO)
        m_kContents->RequestRemoveIncubatorPelko(pPart->nRow);
    else if (pPart->nKind == KIND_ITEM)
        m_kContents->RequestRemoveIncubatorItem(pPart->nRow);
}

void CPelkoIncubatorViewer::OnRowHover(UI::UIEventMng*, void* pArgument)
{
    const BT_INFO* pPart = FindPartUnderCursor(static_cast<const cGridListBoxItem*>(pArgument));
    if (pPart == nullptr || m_kContents == nullptr)
        return;
    // The first argument tells the content what the number after it refers to: 3 for the partner
    // of an incubator row, 4 for its item.
    if (pPart->nKind == KIND_PELKO)
        m_kContents->ShowPelkoTooltip(3, pPart->nRow);
    else if (pPart->nKind == KIND_ITEM)
        m_kContents->ShowPelkoTooltip(4, pPart->nRow);
}

void CPelkoIncubatorViewer::OnRowButton(UI::UIEventMng*, void* pArgument)
{
    // The argument is already the clicked element, so no search under the cursor is needed.
    // Starting and stopping share one request, and the content tells them apart by the slot.
    const BT_INFO* pPart = PartInfo(static_cast<const cString::sELEMENT*>(pArgument));
    if (pPart != nullptr && pPart->nKind == KIND_BUTTON && m_kContents != nullptr)
        m_kContents->RequestIncubatorToggle(pPart->nRow);
}

void CPelkoIncubatorViewer::PickRowPelko(int nRow)
{
    // ArmArchiveDrag returns true when this press was used to arm the drag, and the pick-up then
    // waits for a later press.
    if (m_kContents == nullptr || ArmArchiveDrag(*m_kContents))
        return;
    const sCHAR_INFO* pInfo = m_kContents->FindIncubatorPelkoInfo(nRow);
    const CsPelkoMng::sINFO* pCreature = pInfo != nullptr && g_pPelkoMng != nullptr
                                             ? FindRecord(g_pPelkoMng->GetPelkoMap(), pInfo->nBaseEvoUnit)
                                             : nullptr;
    // The row number goes in twice, once as the id of the held icon and once as the value stored
    // under SELECT_SRC_INCUBATOR. The party grid differs, there the two numbers are one apart.
    if (pCreature != nullptr)
        HoldArchivePelko(*m_kContents, pCreature->nModelId, nRow, CPelkoArchiveContents::SELECT_SRC_INCUBATOR, nRow);
}
