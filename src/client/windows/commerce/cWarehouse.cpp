// The warehouse window's building, life, frame and drawing.
#include "client/windows/commerce/cWarehouse.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/cItemData.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/commerce/WareHouseContents.h"
#include "client/windows/common/ServiceRange.h"
#include "client/windows/system/cSeparate.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

namespace {

// Builds, updates and draws a window with two item grids, one scrolled and one fixed. Create makes
// the controls and the slot rectangles, Update closes the window when it is out of reach and sets
// the sort buttons, and Render asks m_kContents for the items anew each time. The slots keep only
// a rectangle and a mouse state, which the mouse code sets and Render shows as a mask.
// WarehouseIndexOf, ItemAt and Position turn a visible slot into a store index, an item and the
// position number that locks and moves use.
constexpr float kGrey = 0.98f;
constexpr int kTextSize = 11;
constexpr int kCoolRadius = 16;
constexpr int kSortCoolRadius = 10;
constexpr int kMaskWaiting = 0;
constexpr CsPoint kCloseAt{272, 7};
constexpr CsPoint kScrollAt{266, 37};
constexpr int kScrollWidth = 16;
constexpr int kScrollHeight = 359;
constexpr int kScrollButton = 16;
constexpr int kScrollButtonHeight = 15;
constexpr CsPoint kShareLabelAt{147, 414};
constexpr char kBlockTexture[] = "Inventory\\Block.tga";
constexpr char kSortTexture[] = "inventory\\Invensort.tga";

// The base settings' warehouse maximum (0 without the table).
int WarehouseMaximum() { return g_pBaseMng != nullptr ? g_pBaseMng->GetLimit().nWarehouseSlots : 0; }

} // namespace

bool cWarehouse::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// ---------------------------------------------------------------- building

void cWarehouse::Create(int)
{
    // When BeginCreate refuses, nothing below runs: no control is added and m_pNpc keeps its
    // value.
    if (!BeginCreate())
        return;
    InitScript("Warehouse\\new_Win.tga", kPlace.x, kPlace.y, kWidth, kHeight, true, 0, 0, true);
    AddTitle(TranslateKorToEng(L"창고"), 0, 0, kTextSize, kGrey, kGrey, kGrey);
    m_pClose = AddButton(kCloseAt.x, kCloseAt.y, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pScroll = AddScrollBar(0, kScrollAt.x, kScrollAt.y, kScrollWidth, kScrollHeight, kScrollButton,
                             kScrollButtonHeight, 0, 0, kWidth, kHeight, kRows);
    // The range counts rows of the table's maximum, not of the current size, so rows beyond the
    // size can be scrolled to. A maximum of 315 would give 315 / 7 = 45; a remainder is dropped,
    // and without the table the range is 0.
    if (m_pScroll != nullptr)
        m_pScroll->SetRange(0, WarehouseMaximum() / kColumns);
    m_pSort = AddButton(kSortAt.x, kSortAt.y, kSortSize, kSortSize, 0, kSortSize, kSortTexture, UI_SOUND_NONE);
    m_pShareSort =
        AddButton(kShareSortAt.x, kShareSortAt.y, kSortSize, kSortSize, 0, kSortSize, kSortTexture, UI_SOUND_NONE);
    cText::sTEXTINFO kLabel;
    kLabel.InitDefaultFont(kTextSize, kGrey, kGrey, kGrey);
    kLabel.uAlign = cText::ALIGN_CENTER;
    kLabel.SetText(TranslateKorToEng(L"계정공유 창고"));
    AddText(&kLabel, kShareLabelAt.x, kShareLabelAt.y);

    // Slots run left to right, then down, relative to the root client. Slot 9 is column 2, row 1,
    // so it stands at x = 9 + 36 * 2 = 81 and y = 39 + 36 = 75; the step of 36 leaves 4 pixels
    // between slots of 32.
    for (int i = 0; i < kVisibleSlots; ++i) {
        sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        kSlot.SetPosSize(kFirstSlot.x + kSlotStep * (i % kColumns), kFirstSlot.y + kSlotStep * (i / kColumns),
                         kSlotSize, kSlotSize);
        kSlot.nState = sSLOT_RECT::NORMAL;
    }
    // The same layout from its own origin: the last slot, 13, is column 6, row 1, at x = 225 and y
    // = 482.
    for (int j = 0; j < kShareSlots; ++j) {
        sSLOT_RECT& kSlot = m_aShareSlot[static_cast<size_t>(j)];
        kSlot.SetPosSize(kFirstShareSlot.x + kSlotStep * (j % kColumns),
                         kFirstShareSlot.y + kSlotStep * (j / kColumns), kSlotSize, kSlotSize);
        kSlot.nState = sSLOT_RECT::NORMAL;
    }
    // One sprite serves all blocked slots, so it is made at 0, 0 and gets its place with each
    // RenderAt.
    m_pBlock = MakeOwnedSprite(nullptr, 0, 0, kSlotSize, kSlotSize, kBlockTexture);
    // The veil uses the same texture but needs a sprite of its own, because its alpha must not
    // change the block.
    m_pVeil = MakeOwnedSprite(nullptr, 0, 0, kSlotSize, kSlotSize, kBlockTexture);
    m_pVeil->SetAlpha(kVeilAlpha);
    // Building clears the NPC, so SetNpc has to come after Create or its value is lost.
    m_pNpc = nullptr;
}

void cWarehouse::Destroy()
{
    // The pickers go first: PickUp hands them a pointer to one of this window's slots.
    cSeparate::DeleteInstanceOf(kWindowType, kWarehousePicker);
    cSeparate::DeleteInstanceOf(kWindowType, kSharePicker);
    DeleteScript();
    // DeleteScript ends the controls, so the pointers are cleared for the null checks in the frame
    // and mouse code. The two sprites are owned apart from the script and are released on their
    // own.
    m_pClose = m_pSort = m_pShareSort = nullptr;
    m_pScroll = nullptr;
    m_pBlock.reset();
    m_pVeil.reset();
}

void cWarehouse::CloseInternal()
{
    cBaseWindow::CloseInternal();
    // This runs on every close, also when no NPC was set because an item opened the window.
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(CNpcMng::kNoWindow);
}

void cWarehouse::ResetDevice()
{
    ResetDeviceScript();
    // The block and veil are held outside the script's controls, so each is reset here; both are
    // null before Create and after Destroy.
    if (m_pBlock != nullptr)
        m_pBlock->ResetDevice();
    if (m_pVeil != nullptr)
        m_pVeil->ResetDevice();
}

bool cWarehouse::OnEscape()
{
    Close(true);
    return true;
}

// ---------------------------------------------------------------- every frame

void cWarehouse::Update(float*)
{
    cSeparate::UpdateInstance(kWindowType, kWarehousePicker);
    cSeparate::UpdateInstance(kWindowType, kSharePicker);
    // A closed window has been reset, so the rest of the frame must not go on with its controls.
    if (CheckDistance())
        return;
    UpdateSortButtons();
    UpdateMoveWindow();
}

bool cWarehouse::CheckDistance()
{
    if (ServiceRange::IsInReach(kWindowType, m_pNpc, m_fOpenX, m_fOpenY))
        return false;
    // The player did not ask for this close, yet it passes true as Escape does, unlike the closes
    // on death or a flow change.
    Close(true);
    return true;
}

void cWarehouse::UpdateSortButtons()
{
    if (m_kContents == nullptr || m_pSort == nullptr || m_pShareSort == nullptr)
        return;
    // Both buttons share one condition, so a sort still running in either store, or a single
    // locked position, disables both. Without g_pDataMng no position counts as locked.
    const bool bEnable = m_kContents->GetWarehouseSortTiming().IsReady(g_dGameTime) &&
                         m_kContents->GetShareWarehouseSortTiming().IsReady(g_dGameTime) &&
                         m_kContents->GetShareWarehouseSortQueue().empty() &&
                         (g_pDataMng == nullptr || g_pDataMng->GetLockList().GetSize() == 0) &&
                         m_kContents->GetWarehouseSortQueue().empty();
    m_pSort->SetEnable(bEnable);
    m_pShareSort->SetEnable(bEnable);
}

// ---------------------------------------------------------------- slots

sSLOT_RECT* cWarehouse::GetSlot(int nSlot)
{
    return nSlot >= 0 && nSlot < kVisibleSlots ? &m_aSlot[static_cast<size_t>(nSlot)] : nullptr;
}

sSLOT_RECT* cWarehouse::GetShareSlot(int nSlot)
{
    return nSlot >= 0 && nSlot < kShareSlots ? &m_aShareSlot[static_cast<size_t>(nSlot)] : nullptr;
}

int cWarehouse::WarehouseIndexOf(int nSlot) const
{
    // The scroll position counts rows: at position 3, visible slot 9 shows index 3 * 7 + 9 = 30.
    // The result is not checked against the size; LookOf does that. Shared slots do not scroll and
    // use their number as the index.
    const int nRow = m_pScroll != nullptr ? m_pScroll->GetCurPos() : 0;
    return nRow * kColumns + nSlot;
}

int32_t cWarehouse::Position(int nStore, int nIndex)
{
    // Every store other than STORE_WAREHOUSE counts as the shared one. The drop code finds the
    // container again by cutting off the last three digits, so an index has to stay below 1000.
    return (nStore == WareHouseContents::STORE_WAREHOUSE ? WareHouseContents::kWarehouseBase
                                                         : WareHouseContents::kShareBase) +
           nIndex;
}

const cItemData* cWarehouse::ItemAt(int nStore, int nIndex) const
{
    if (m_kContents == nullptr)
        return nullptr;
    const cItemData* pItem = nStore == WareHouseContents::STORE_WAREHOUSE ? m_kContents->GetWarehouseItem(nIndex)
                                                                          : m_kContents->GetShareWarehouseItem(nIndex);
    // Type 0 marks an empty slot. It is returned as null, so callers need one test for an empty
    // slot, a missing item and unbound contents.
    return pItem != nullptr && pItem->m_nType != 0 ? pItem : nullptr;
}

cWarehouse::eSLOT_LOOK cWarehouse::LookOf(int nSlot) const
{
    // With a size of 70 and a maximum of 140, index 69 is open even when empty, index 70 is veiled
    // if it holds an item and blocked if not, and index 140 is blocked. Without contents the size
    // is 0 and no item is found, so every slot is blocked.
    const int nIndex = WarehouseIndexOf(nSlot);
    const int nSize = m_kContents != nullptr ? m_kContents->GetWarehouseSize() : 0;
    if (nIndex < nSize)
        return LOOK_OPEN;
    if (nIndex < WarehouseMaximum() && ItemAt(WareHouseContents::STORE_WAREHOUSE, nIndex) != nullptr)
        return LOOK_VEILED;
    return LOOK_BLOCKED;
}

// ---------------------------------------------------------------- drawing

void cWarehouse::Render()
{
    // The script is drawn first so that the slots lie over the window's background.
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    // One slot's icon, cooldown, waiting mask and (beyond the size) veil, then its state mask.
    auto RenderSlot = [&](sSLOT_RECT& kSlot, int nStore, int nIndex, bool bVeiled) {
        const int x = kRoot.x + kSlot.left;
        const int y = kRoot.y + kSlot.top;
        const cItemData* pItem = ItemAt(nStore, nIndex);
        if (pItem != nullptr && g_pIcon != nullptr) {
            g_pIcon->RenderItem(pItem, x, y, true);
            g_pIcon->RenderCoolTimeObj(x, y, static_cast<float>(kCoolRadius), cData_Inven::FindItemInfo(pItem->GetId()));
            if (g_pDataMng != nullptr && g_pDataMng->IsLockedPos(Position(nStore, nIndex)))
                g_pIcon->RenderMaskIndex(kMaskWaiting, x, y, kSlotSize, kSlotSize);
            if (bVeiled && m_pVeil != nullptr)
                m_pVeil->RenderAt(x, y);
        }
        // The state mask does not depend on an item, so an empty slot can show it too.
        if (kSlot.nState != sSLOT_RECT::NORMAL && g_pIcon != nullptr)
            g_pIcon->RenderMask(kSlot.nState, x, y, kSlotSize, kSlotSize);
        // The hover is found again every frame.
        if (kSlot.nState == sSLOT_RECT::OVER)
            kSlot.nState = sSLOT_RECT::NORMAL;
    };
    for (int i = 0; i < kVisibleSlots; ++i) {
        sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        const eSLOT_LOOK eLook = LookOf(i);
        // A blocked slot shows the block sprite alone, without icon or state mask.
        if (eLook == LOOK_BLOCKED) {
            if (m_pBlock != nullptr)
                m_pBlock->RenderAt(kRoot.x + kSlot.left, kRoot.y + kSlot.top);
            continue;
        }
        RenderSlot(kSlot, WareHouseContents::STORE_WAREHOUSE, WarehouseIndexOf(i), eLook == LOOK_VEILED);
    }
    for (int j = 0; j < kShareSlots; ++j)
        RenderSlot(m_aShareSlot[static_cast<size_t>(j)], WareHouseContents::STORE_SHARE, j, false);
    if (m_kContents != nullptr && g_pIcon != nullptr) {
        // RenderCoolTime takes a pointer, so each timing is copied into this local, which then
        // serves the second button as well.
        CsItemMng::sCOOLDOWN kTiming = m_kContents->GetWarehouseSortTiming();
        g_pIcon->RenderCoolTime(kRoot.x + kSortAt.x, kRoot.y + kSortAt.y, static_cast<float>(kSortCoolRadius), &kTiming);
        kTiming = m_kContents->GetShareWarehouseSortTiming();
        g_pIcon->RenderCoolTime(kRoot.x + kShareSortAt.x, kRoot.y + kShareSortAt.y,
                                static_cast<float>(kSortCoolRadius), &kTiming);
    }
    // The overlay of a disabled window covers the slots but comes before the pickers, which
    // therefore stay visible above it.
    if (!IsEnableWindow() && GetDisableOverlay() != nullptr)
        GetDisableOverlay()->Render();
    cSeparate::RenderInstance(kWindowType, kWarehousePicker);
    cSeparate::RenderInstance(kWindowType, kSharePicker);
}
