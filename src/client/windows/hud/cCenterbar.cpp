// The centre bar's pads: layout, mouse, use, drag and drop, drawing.
#include "client/windows/hud/cCenterbar.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/cIcon.h"
#include "client/ui/WindowUtilities.h"
#include "client/ui/cSprite.h"
#include "client/windows/character/SlotMouseState.h"
#include "client/windows/common/PartnerBattle.h"
#include "client/windows/hud/cQuickSlot.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/playerdata/QuickSlot.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kPadX[cCenterbar::PAD_COUNT] = {317, 612};
constexpr int kPadY = 395;
// Follows from the slots: the last one starts at 74, so its frame runs from 70 to 70 + 29 = 99.
// The lower row gives the height in the same way, 33 - 4 + 29 = 58.
constexpr int kPadWidth = 99;
constexpr int kPadHeight = 58;
constexpr int kSlotSize = 21;
constexpr int kFrameSize = 29;
// The 21 pixel slot with 4 on each side makes the 29 pixel frame, which equals the slot pitch, so
// neighbouring frames touch without overlapping.
constexpr int kFrameInset = 4;
constexpr float kPieRadius = 11.0f;
// Slot positions; the bottom row of the left pad and the top row of the right pad are set in.
constexpr CsPoint kSlotAt[cCenterbar::PAD_COUNT][cCenterbar::kPadSlots] = {
    {{4, 4}, {33, 4}, {62, 4}, {16, 33}, {45, 33}, {74, 33}},
    {{16, 4}, {45, 4}, {74, 4}, {4, 33}, {33, 33}, {62, 33}},
};

// The array size must match the number of values: a larger size would fill up with zeros and so
// admit type 0.
constexpr std::array<int32_t, 26> kAllowedTypes = {32,  51,  61,  63,  64,  65,  67,  68,  69,  71,  72,  76,  78,
                                                   85,  151, 152, 153, 155, 156, 157, 159, 160, 170, 180, 181, 186};

// Both pads work on this one array in g_pResist. It is null until that object exists, so callers
// that index it must check.
sQUICKSLOT::sENTRY* Entries()
{
    return g_pResist != nullptr ? g_pResist->m_CenterBar.aSlot : nullptr;
}

bool IsHeld()
{
    return g_pCursor != nullptr && g_pCursor->GetIconKind() != CCursor::ICON_NONE;
}

uint32_t CountedValue(uint32_t nItemID)
{
    // The count is capped before it is packed beside the id, so a larger stock is stored as
    // MAX_COUNT.
    return cItemData::PackType(nItemID, std::min(QuickSlot::CountShown(nItemID), cItemData::MAX_COUNT));
}

} // namespace

cCenterbar::~cCenterbar()
{
    Destroy();
}

bool cCenterbar::IsOn()
{
    return cQuickSlot::IsCenterBarShown();
}

bool cCenterbar::IsAllowedItemType(int32_t nType)
{
    return std::find(kAllowedTypes.begin(), kAllowedTypes.end(), nType) != kAllowedTypes.end();
}

void cCenterbar::RefreshCounts()
{
    // Works on the entries of both pads at once, not just those of one window.
    QuickSlot::RefreshItemEntries(Entries(), sCENTER_BAR::kSlotCount);
}

float cCenterbar::FrameAlpha()
{
    // While the cursor carries an icon, the frames use a fixed alpha in place of the stored
    // setting.
    if (IsHeld())
        return kHeldIconAlpha;
    return g_pResist != nullptr ? g_pResist->m_CenterBar.fAlpha : 0.0f;
}

sQUICKSLOT::sENTRY* cCenterbar::GetEntry(int nSlot) const
{
    sQUICKSLOT::sENTRY* pEntries = Entries();
    if (pEntries == nullptr || nSlot < 0 || nSlot >= kPadSlots)
        return nullptr;
    // The pads lie one after the other in the array: with six slots each, slot 2 of pad 1 is entry
    // 8. The pointer leads to the shared entry itself, so writing through it changes the bar.
    return &pEntries[m_nPad * kPadSlots + nSlot];
}

bool cCenterbar::IsFilled(int nSlot) const
{
    const sQUICKSLOT::sENTRY* pEntry = GetEntry(nSlot);
    return pEntry != nullptr && pEntry->nKind == QuickSlot::KIND_ITEM;
}

void cCenterbar::Destroy()
{
    DeleteScript();
    // The frame is a raw pointer allocated in Create and owned by this window.
    SafeDeletePtr(m_pFrame);
    for (sSLOT_RECT& kSlot : m_aSlot)
        kSlot.nState = SLOT_NORMAL;
}

void cCenterbar::Create(int nValue)
{
    // The range is tested first, so a bad pad number neither begins creation nor reaches the
    // position tables it would index.
    if (nValue < PAD_LEFT || nValue >= PAD_COUNT || !BeginCreate())
        return;
    m_nPad = nValue;
    InitScript(nullptr, kPadX[m_nPad], kPadY, kPadWidth, kPadHeight, false, ANCHOR_CENTER, ANCHOR_CENTER);
    for (int i = 0; i < kPadSlots; ++i) {
        const CsPoint kAt = kSlotAt[m_nPad][i];
        m_aSlot[static_cast<size_t>(i)].SetPosSize(kAt.x, kAt.y, kSlotSize, kSlotSize);
        m_aSlot[static_cast<size_t>(i)].nState = SLOT_NORMAL;
    }
    m_pFrame = new cSprite;
    m_pFrame->Init(GetRoot(), 0, 0, kFrameSize, kFrameSize, "QuickSlot\\Evol.tga", false, 1.0f, 1.0f, 1.0f);
}

void cCenterbar::ResetDevice()
{
    ResetDeviceScript();
    if (m_pFrame != nullptr)
        m_pFrame->ResetDevice();
}

bool cCenterbar::IsInWindow(CsPoint kPoint) const
{
    // A bar that is switched off claims no mouse position, even though its window still exists.
    return IsOn() && cBaseWindow::IsInWindow(kPoint);
}

CsPoint cCenterbar::WindowPoint() const
{
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
    const CsPoint kRoot = GetRootClient();
    return {kCursor.x - kRoot.x, kCursor.y - kRoot.y};
}

int cCenterbar::SlotAt(CsPoint kWindowPoint) const
{
    for (int i = 0; i < kPadSlots; ++i)
        if (m_aSlot[static_cast<size_t>(i)].PtInRect(kWindowPoint))
            return i;
    // The gaps between slots belong to none: in the left pad's top row, slot 0 ends near x = 25
    // and slot 1 begins at 33.
    return -1;
}

// --- mouse ---

int cCenterbar::Update_ForMouse()
{
    if (!IsOn() || g_pCursor == nullptr)
        return 0;
    const int nResult = cBaseWindow::Update_ForMouse();
    const int nCursor = g_pCursor->GetButtonState();
    // Must come before the loop below, which would return a pressed slot to normal once the
    // pointer has left it, and the drag would be lost.
    if (nCursor == CCursor::PRIMARY_HELD)
        CheckDragOut();
    const CsPoint kPoint = WindowPoint();
    // Read after the drag check, so a drag begun in this very call counts. While something is
    // held, empty slots react too, as places to drop it.
    const bool bAll = IsHeld();
    sSLOT_RULE kRule;
    kRule.bReleaseIsIdle = true;
    bool bHit = false;
    bool bFirstHover = false;
    for (int i = 0; i < kPadSlots; ++i) {
        sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        const bool bInside = (bAll || IsFilled(i)) && kSlot.PtInRect(kPoint);
        bHit = bHit || bInside;
        // The status windows' slot rule for the slots hit; the others return to 0 (a disabled one stays).
        if (bInside)
            kSlot.nState = SlotMouseState::Next(nCursor, true, kSlot.nState, bFirstHover, kRule);
        else if (kSlot.nState != SLOT_DISABLED)
            kSlot.nState = SLOT_NORMAL;
    }
    // The empty parts of a pad let the mouse through to the world.
    return bHit ? nResult : 0;
}

bool cCenterbar::OnLButtonUp(CsPoint kPos)
{
    if (!IsOn() || g_pDataMng == nullptr)
        return false;
    const CsPoint kRoot = GetRootClient();
    const CsPoint kPoint{kPos.x - kRoot.x, kPos.y - kRoot.y};
    bool bUsed = false;
    for (int i = 0; i < kPadSlots; ++i) {
        const sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        const sQUICKSLOT::sENTRY* pEntry = GetEntry(i);
        // A use needs the press and the release on the same slot: the state remembers the press
        // and the rectangle tests the release.
        if ((kSlot.nState != SLOT_LEFT && kSlot.nState != SLOT_RIGHT) || !kSlot.PtInRect(kPoint) || pEntry == nullptr ||
            pEntry->nKind != QuickSlot::KIND_ITEM)
            continue;
        // An item that left the inventory before the next count refresh is used nowhere.
        const int32_t nIndex = g_pDataMng->GetInven().FindItem(pEntry->nID & QuickSlot::kIdMask);
        if (nIndex == cData_Inven::kNotFound)
            continue;
        // The inventory index is turned into an overall item position by adding the base
        // kPosInven.
        GetQuickSlotUse().UseItemByPos(CDataMng::kPosInven + nIndex);
        bUsed = true;
    }
    // Every press ends here, used or not. It has to follow the loop above, which still reads the
    // pressed states.
    for (sSLOT_RECT& kSlot : m_aSlot)
        if (kSlot.nState != SLOT_DISABLED)
            kSlot.nState = SLOT_NORMAL;
    return bUsed;
}

bool cCenterbar::OnRButtonUp(CsPoint kPos)
{
    // The shared code accepts slots pressed with either button, so a right click uses the item as
    // well.
    return OnLButtonUp(kPos);
}

// --- drag and drop ---

void cCenterbar::Hold(int nSlot, uint32_t nType, uint32_t nId)
{
    // Needs a cursor, which both callers have checked. The entry's kind and item id travel as sub
    // info because the slot no longer keeps them, and OnDropIcon reads them back from there.
    g_pCursor->SetIcon(CCursor::ICON_CENTER_BAR, nSlot, 1, &m_aSlot[static_cast<size_t>(nSlot)]);
    g_pCursor->SetIconSubInfo(CCursor::ICON_CENTER_BAR, static_cast<int>(nType), static_cast<int>(nId));
}

void cCenterbar::OnMouseOutWindow()
{
    cBaseWindow::OnMouseOutWindow();
    // Lets a drag start even when the pointer leaves the whole pad in one quick move.
    if (IsOn())
        CheckDragOut();
}

void cCenterbar::CheckDragOut()
{
    if (g_pCursor == nullptr)
        return;
    // Without the button held there is no drag, so pressed slots are released and cannot start one
    // later.
    if (g_pCursor->GetButtonState() != CCursor::PRIMARY_HELD) {
        for (sSLOT_RECT& kSlot : m_aSlot)
            if (kSlot.nState != SLOT_DISABLED)
                kSlot.nState = SLOT_NORMAL;
        return;
    }
    // The cursor carries one icon at a time, so nothing further is picked up.
    if (IsHeld())
        return;
    const CsPoint kPoint = WindowPoint();
    for (int i = 0; i < kPadSlots; ++i) {
        sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        if (kSlot.nState != SLOT_LEFT || kSlot.PtInRect(kPoint))
            continue;
        sQUICKSLOT::sENTRY* pEntry = GetEntry(i);
        if (pEntry != nullptr && pEntry->nKind == QuickSlot::KIND_ITEM) {
            // The id goes to the cursor before the entry is emptied in the next step; the other
            // order would hand over the empty id.
            Hold(i, pEntry->nKind, pEntry->nID & QuickSlot::kIdMask);
            *pEntry = {QuickSlot::KIND_EMPTY, sQUICKSLOT::kEmptyID};
        }
        kSlot.nState = SLOT_NORMAL;
    }
}

bool cCenterbar::OnDropIcon(int nKind, int nId, int /*nCount*/)
{
    if (!IsOn() || g_pCursor == nullptr || g_pDataMng == nullptr)
        return false;
    const int nSlot = SlotAt(WindowPoint());
    sQUICKSLOT::sENTRY* pEntry = GetEntry(nSlot);
    // SlotAt gives -1 between slots and GetEntry turns that into null, so such a drop is reported
    // as not handled.
    if (pEntry == nullptr)
        return false;
    uint32_t nItemID = 0;
    switch (nKind) {
    case CCursor::ICON_INVENTORY: {
        const cData_Inven& kInven = g_pDataMng->GetInven();
        const cItemData* pItem = kInven.GetSlot(nId);
        const CsItemMng::sINFO* pInfo = kInven.GetItemTable(nId);
        // The type list applies to items from the inventory. An icon dragged off the bar is
        // checked only for being an item entry.
        if (pItem == nullptr || pInfo == nullptr || !IsAllowedItemType(ItemUse::Type(*pInfo))) {
            PrintMessageByCode(QuickSlot::kMsgNotAllowed);
            // A refused drop still counts as handled, and the cursor keeps its icon.
            return true;
        }
        nItemID = pItem->GetId();
        break;
    }
    case CCursor::ICON_CENTER_BAR:
        if (static_cast<uint32_t>(g_pCursor->GetSubKind()) != QuickSlot::KIND_ITEM) {
            PrintMessageByCode(QuickSlot::kMsgNotAllowed);
            return true;
        }
        nItemID = static_cast<uint32_t>(g_pCursor->GetSubId()) & QuickSlot::kIdMask;
        break;
    default:
        PrintMessageByCode(QuickSlot::kMsgNotAllowed);
        return true;
    }
    // A copy, because pEntry points at the slot that is about to be overwritten.
    const sQUICKSLOT::sENTRY kOld = *pEntry;
    *pEntry = {QuickSlot::KIND_ITEM, CountedValue(nItemID)};
    // Releasing comes before the new Hold, or it would drop the item just picked up. Dropping item
    // A on a slot with item B leaves A in the slot and B on the cursor.
    g_pCursor->ReleaseIcon();
    if (kOld.nKind == QuickSlot::KIND_ITEM)
        Hold(nSlot, kOld.nKind, kOld.nID & QuickSlot::kIdMask);
    m_aSlot[static_cast<size_t>(nSlot)].nState = SLOT_NORMAL;
    return true;
}

// --- drawing ---

void cCenterbar::RenderSlot(int nSlot)
{
    sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(nSlot)];
    const CsPoint kRoot = GetRootClient();
    // The icon calls take screen coordinates, while the frame above the window's root is placed
    // relative to its corner.
    const CsPoint kAt{kRoot.x + kSlot.left, kRoot.y + kSlot.top};
    if (m_pFrame != nullptr) {
        m_pFrame->SetAlpha(FrameAlpha());
        m_pFrame->RenderAt(kSlot.left - kFrameInset, kSlot.top - kFrameInset);  // from the window's corner
    }
    const sQUICKSLOT::sENTRY* pEntry = GetEntry(nSlot);
    if (g_pIcon != nullptr && pEntry != nullptr && pEntry->nKind == QuickSlot::KIND_ITEM) {
        const uint32_t nItemID = pEntry->nID & QuickSlot::kIdMask;
        cItemData kItem{};
        kItem.m_nType = pEntry->nID;  // the entry packs the id and the count as an item does
        g_pIcon->RenderItemSize(&kItem, kAt.x, kAt.y, kSlotSize, kSlotSize, true);
        // The lookup needs the bare id, without the packed count.
        const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(nItemID);
        g_pIcon->RenderCoolTimeObj(kAt.x, kAt.y, kPieRadius, pInfo);
        if (IsItemBlockedInBattle(nItemID))
            g_pIcon->RenderMask(kMaskUnusable, kAt.x, kAt.y, kSlotSize, kSlotSize);
    }
    // The slot state doubles as the mask index, so the values of these three states must agree
    // with the icon masks.
    if (g_pIcon != nullptr && (kSlot.nState == SLOT_OVER || kSlot.nState == SLOT_LEFT || kSlot.nState == SLOT_RIGHT))
        g_pIcon->RenderMask(kSlot.nState, kAt.x, kAt.y, kSlotSize, kSlotSize);
    // Hover lasts for one drawing and has to be set again by the next mouse update. Pressed states
    // stay, since the release and the drag check depend on them.
    if (kSlot.nState == SLOT_OVER)
        kSlot.nState = SLOT_NORMAL;
}

void cCenterbar::Render()
{
    if (!IsOn())
        return;
    RenderScript();
    for (int i = 0; i < kPadSlots; ++i)
        RenderSlot(i);
}
