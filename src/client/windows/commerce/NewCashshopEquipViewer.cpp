// The avatar preview's life, layout, part slots, notifications and mouse.
#include "client/windows/commerce/NewCashshopEquipViewer.h"

#include "client/network/port/WindowTypes.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cRenderTex.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/commerce/NewCashshopCells.h"

#include <span>

namespace {

// Lays out the preview panel, fills its two columns with one cell per equipment slot and turns
// mouse input into requests. Clicks on a cell or a captioned button change nothing here: they go
// to the model, whose notification comes back through Notify and SetPart to the avatar and the
// icon. The map m_kParts links a slot to its cell and icon with raw pointers, so it must be filled
// before parts are applied and emptied before the controls are destroyed.
constexpr CsPoint kPanelAt{707, 137};
constexpr char kGlow[] = "Cash\\NewCashShop\\Store_win_glow.tga";
constexpr char kRotateLeftTexture[] = "Cash\\NewCashShop\\Store_btn_Rotate_L.tga";
constexpr char kRotateRightTexture[] = "Cash\\NewCashShop\\Store_btn_Rotate_R.tga";
constexpr char kCaptionedTexture[] = "Cash\\NewCashShop\\Store_btn_G1.tga";
constexpr CsPoint kLeftColumnAt{27, 44};
constexpr CsPoint kRightColumnAt{242, 44};
// The right column is the longer one: seven cells of 32 and six gaps of 12 make 296, which fits
// into 310.
constexpr CsPoint kColumnSize{32, 310};
constexpr int kLeftLayoutWidth = 30;
constexpr int kColumnGap = 12;
constexpr CsPoint kRotateLeftAt{70, 200};
constexpr CsPoint kRotateRightAt{200, 200};
constexpr CsPoint kRotateSize{30, 34};
constexpr CsPoint kResetAt{50, 360};
constexpr CsPoint kTakeOffAllAt{150, 360};
constexpr CsPoint kCaptionedSize{92, 38};
constexpr int kCaptionPoints = 11;
constexpr int kItemIconKind = 1;
constexpr int kTooltipWidth = 360;
// An event id for AddEvent, whereas kButtonHeld is compared with the value a button's
// Update_ForMouse returns.
constexpr int kButtonClicked = 1;
constexpr int kButtonHeld = 3;

using Info = NewCashshopEquipViewer::EquipItemInfo;

// Null for a null cell, for a cell without user data and for user data of another type, so callers
// need a single test. A non-null result also proves that the cell exists.
Info* InfoOf(const cGridListBoxItem* pCell)
{
    return pCell != nullptr ? dynamic_cast<Info*>(pCell->GetUserData()) : nullptr;
}

} // namespace

NewCashshopEquipViewer::NewCashshopEquipViewer() : ItemViewer({NewCashshopContents::NOTIFY_PREVIEW_PART}) {}

// Inside a destructor the call resolves to this class's own DeleteScript, while the members it
// releases are still alive.
NewCashshopEquipViewer::~NewCashshopEquipViewer()
{
    DeleteScript();
}

// The order matters. The observer goes first, so no notification can reach a half-dismantled
// panel; Clear then empties the part map and gives up the avatar before the base class destroys
// the cells the map points to.
void NewCashshopEquipViewer::DeleteScript()
{
    m_pRenderTex.reset();
    m_kModel.RemoveObserver();
    Clear();
    cScriptUI::DeleteScript();
    // These pointers do not own their controls. Nulling them lets the null tests in
    // Update_ForMouse work after the controls are gone.
    m_pLeft = m_pRight = nullptr;
    m_pReset = m_pTakeOffAll = m_pRotateLeft = m_pRotateRight = nullptr;
}

// Each step relies on earlier ones: the columns need the root made by InitScriptWithParent,
// ApplyWornParts needs both the avatar and the cells because SetPartIcon ignores a slot without a
// cell, and AimCamera reads the avatar's position and direction.
void NewCashshopEquipViewer::Create(cWindow* pParent)
{
    InitScriptWithParent(pParent, nullptr, kPanelAt.x, kPanelAt.y, kWidth, kHeight, false);
    CreateRenderTex();
    CreateAvatar();
    m_pLeft = AddColumn(kLeftColumnAt, kLeftLayoutWidth);
    m_pRight = AddColumn(kRightColumnAt, kIconSize);
    // The rotate buttons get no event handler; Update_ForMouse polls them, because turning depends
    // on the button being held, not clicked.
    m_pRotateLeft = AddButton(kRotateLeftAt.x, kRotateLeftAt.y, kRotateSize.x, kRotateSize.y, 0, kRotateSize.y,
                              kRotateLeftTexture, UI_SOUND_NONE);
    m_pRotateRight = AddButton(kRotateRightAt.x, kRotateRightAt.y, kRotateSize.x, kRotateSize.y, 0, kRotateSize.y,
                               kRotateRightTexture, UI_SOUND_NONE);
    m_pReset = AddCaptionedButton(kResetAt, "CASHSHOP_WINDOW_EQUIPVIEWER_REST");
    m_pReset->AddEvent(kButtonClicked, this, &NewCashshopEquipViewer::OnReset);
    m_pTakeOffAll = AddCaptionedButton(kTakeOffAllAt, "CASHSHOP_WINDOW_EQUIPVIEWER_TAKEOFFALL");
    m_pTakeOffAll->AddEvent(kButtonClicked, this, &NewCashshopEquipViewer::OnTakeOffAll);
    BuildPartGrids();
    ApplyWornParts();
    AimCamera();
}

// Builds a column one cell wide. Its cells are added later by BuildPartGrids.
cGridListBox* NewCashshopEquipViewer::AddColumn(CsPoint kAt, int nLayoutWidth)
{
    auto* pColumn = new cGridListBox;
    pColumn->Init(GetRoot(), kAt.x, kAt.y, kColumnSize.x, kColumnSize.y, 0, kColumnGap, nLayoutWidth, kIconSize, 0,
                  cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 1);
    pColumn->SetUseMouseOver(true);
    pColumn->SetMouseOverImg(kGlow);
    pColumn->SetSelectImg(kGlow);
    pColumn->SetHighlightBehind(false);
    // The event's argument is the cell that was clicked, which OnTakeOff casts back.
    pColumn->AddEvent(cGridListBox::EVENT_SECONDARY_UP, this, &NewCashshopEquipViewer::OnTakeOff);
    AddChildControl(pColumn);
    return pColumn;
}

cButton* NewCashshopEquipViewer::AddCaptionedButton(CsPoint kAt, const char* szTextKey)
{
    cButton* pButton = AddButton(kAt.x, kAt.y, kCaptionedSize.x, kCaptionedSize.y, 0, kCaptionedSize.y,
                                 kCaptionedTexture, UI_SOUND_NONE);
    cText::sTEXTINFO kCaption;
    kCaption.InitDefaultFont(kCaptionPoints, 0.98f, 0.98f, 0.98f);
    kCaption.uAlign = cText::ALIGN_CENTER;
    kCaption.SetText(GetUIText(szTextKey));
    pButton->SetTextInfo(&kCaption);
    return pButton;
}

// Cell ids count up from 0 in display order and restart in each column, while the map is keyed by
// equipment slot. In the left column cell 2 stands for slot 3, and in the right one cell 0 stands
// for slot 8.
void NewCashshopEquipViewer::BuildPartGrids()
{
    // Emptied before the columns drop their cells, so that no entry outlives the cell it points
    // to.
    m_kParts.clear();
    const auto Fill = [this](cGridListBox& kColumn, std::span<const int> kSlots) {
        kColumn.RemoveAllItem();
        int nCellID = 0;
        for (const int nSlot : kSlots) {
            auto* pLine = new cString;
            sPartSlot kPart;
            kPart.nSlot = nSlot;
            kPart.pIcon = CashshopCells::Placed(pLine->AddIcon(kIconSize, kIconSize, kItemIconKind, 0, 1));
            // Hidden until SetPartIcon receives an item other than 0.
            kPart.pIcon->SetVisible(false);
            kPart.pCell = new cGridListBoxItem(nCellID++, kIconSize, kIconSize);
            kPart.pCell->SetItem(pLine);
            kPart.pCell->SetUserData(new Info(0, nSlot));
            kColumn.AddItem(kPart.pCell);
            m_kParts[nSlot] = kPart;
        }
    };
    Fill(*m_pLeft, kLeftSlots);
    Fill(*m_pRight, kRightSlots);
}

// A result of 0 means either an empty cell or a slot that has no cell.
int NewCashshopEquipViewer::GetPartItem(int nSlot) const
{
    const auto it = m_kParts.find(nSlot);
    const Info* pInfo = it != m_kParts.end() ? InfoOf(it->second.pCell) : nullptr;
    return pInfo != nullptr ? pInfo->nItemID : 0;
}

void NewCashshopEquipViewer::SetPartIcon(int nSlot, int nItemID)
{
    const auto it = m_kParts.find(nSlot);
    if (it == m_kParts.end())
        return;
    // The cell's data changes together with the icon, because the tooltip and GetPartItem read the
    // item from there.
    if (Info* pInfo = InfoOf(it->second.pCell))
        pInfo->nItemID = nItemID;
    it->second.pIcon->SetIcon(kItemIconKind, nItemID, 1, 0);
    it->second.pIcon->SetVisible(nItemID != 0);
}

void NewCashshopEquipViewer::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != NewCashshopContents::NOTIFY_PREVIEW_PART)
        return;
    // -1 names no slot, so SetPart would change neither avatar nor icon with it. The slot is read
    // before the item, in the order the stream carries them.
    int32_t nSlot = -1;
    int32_t nItemID = 0;
    kStream.ReadInt(nSlot);
    kStream.ReadInt(nItemID);
    SetPart(nSlot, nItemID);
}

// ---------------------------------------------------------------- mouse

int NewCashshopEquipViewer::Update_ForMouse()
{
    if (!IsVisible())
        return 0;
    // The first control that takes the mouse ends the pass, so the later ones are not updated in
    // that frame.
    if (ColumnTakesMouse(m_pLeft) || ColumnTakesMouse(m_pRight))
        return 1;
    for (cButton* pButton : {m_pReset, m_pTakeOffAll}) {
        if (pButton != nullptr && pButton->Update_ForMouse() != 0)
            return 1;
    }
    // Each frame a rotate button is held turns the view one step: the speed follows the frame rate.
    const bool bLeft = m_pRotateLeft != nullptr && m_pRotateLeft->Update_ForMouse() == kButtonHeld;
    const bool bRight = m_pRotateRight != nullptr && m_pRotateRight->Update_ForMouse() == kButtonHeld;
    if (!bLeft && !bRight)
        return 0;
    // Left wins when both report held. Ten held frames move the angle by 2.0.
    Turn(bLeft ? -kTurnStep : kTurnStep);
    return 1;
}

// The tooltip is an extra: the column takes the mouse even over an empty cell or without a tooltip
// manager.
bool NewCashshopEquipViewer::ColumnTakesMouse(cGridListBox* pColumn)
{
    if (pColumn == nullptr || g_pCursor == nullptr)
        return false;
    const CsPoint kCursor = g_pCursor->GetPos();
    if (pColumn->Update_ForMouse(kCursor.x, kCursor.y) == 0)
        return false;
    // HitTest works in the column's own coordinates, so the screen position is converted first.
    const cGridListBoxItem* pCell = pColumn->HitTest(pColumn->ScreenToLocal(kCursor.x, kCursor.y));
    const Info* pInfo = InfoOf(pCell);
    cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
    if (pInfo != nullptr && pInfo->nItemID > 0 && pTooltip != nullptr) {
        // The tooltip is anchored to the cell's drawn rectangle, not to the cursor, so it stays
        // put while the mouse moves within the cell.
        const CsPoint kAt = pCell->GetDrawnPos();
        pTooltip->SetTooltip(kAt.x, kAt.y, kIconSize, kIconSize, kTooltipWidth, cTooltip::KIND_ITEM, pInfo->nItemID,
                             WT_CASHSHOP);
    }
    return true;
}

// The slot comes from the cell's user data, since the cell id is only a position in the column. A
// disabled cell is ignored.
void NewCashshopEquipViewer::OnTakeOff(UI::UIEventMng*, void* pArgument)
{
    const auto* pCell = static_cast<const cGridListBoxItem*>(pArgument);
    const Info* pInfo = InfoOf(pCell);
    if (pInfo != nullptr && pCell->IsEnable() && m_kModel != nullptr)
        m_kModel->TakeOffPreviewPart(pInfo->nSlot);
}

// Leaves cells and avatar alone; they follow when the model's notifications arrive.
void NewCashshopEquipViewer::OnReset(UI::UIEventMng*, void*)
{
    if (m_kModel != nullptr)
        m_kModel->ResetPreview();
}

// As with OnReset, the icons disappear through SetPart, not here.
void NewCashshopEquipViewer::OnTakeOffAll(UI::UIEventMng*, void*)
{
    if (m_kModel != nullptr)
        m_kModel->TakeOffAllPreview();
}
