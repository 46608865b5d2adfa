// CCursor: holding, drawing, dropping and releasing icons.
#include "client/ui/CCursor.h"

#include "client/network/port/IGameWindows.h"
#include "client/table/cItemData.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"

#include "client/shell/IMessageBoxes.h"

namespace {

// Keeps a picture on the mouse from SetIcon until ReleaseIcon, with the system cursor hidden in
// between. SetIcon encodes the source in the held id and stores no item, so later calls look the
// item up again and RenderIcon lets go once its slot is empty. DropOutsideWindows handles a
// release over the world by kind: it finishes at once, asks first, or keeps the icon held. After a
// question, DiscardHeldItem does the drop while the held fields still stand.
constexpr int kEquipmentSpecialSlot = 5000;
constexpr int kPictureOffset = 1;          // a partner picture is drawn one pixel right and down

// The item table's name and grade of an item slot's item; false when there is no such item.
bool DescribeItem(const cItemData* pItem, const wchar_t*& pcName, int& nGrade)
{
    pcName = L"";
    nGrade = 0;
    // The outputs already hold an empty name and grade 0, so a caller may ignore a false result
    // and still use both.
    if (pItem == nullptr || !UI::GetCursorHost().DescribeItem(pItem->GetId(), pcName, nGrade))
        return false;
    if (pcName == nullptr)
        pcName = L"";
    return true;
}

// The icon of an item table id (no slot: no flag byte) as the cursor's picture.
void RenderItemIdCursor(int nItemId, int x, int y)
{
    if (g_pIcon == nullptr)
        return;
    cItemData kItem{};
    // Only the packed type is filled in; the other fields keep their initial values.
    kItem.m_nType = cItemData::PackType(static_cast<uint32_t>(nItemId), 0);
    g_pIcon->RenderItemCursor(&kItem, x, y);
}

} // namespace

// The id gets an offset by kind: slot 5 becomes 2005 in the warehouse, 9005 in the shared
// warehouse, 1005 in equipment and 4005 in a device. Kinds drawn from the sub fields also need
// SetIconSubInfo, because neither this nor ReleaseIcon resets those fields.
void CCursor::SetIcon(int nKind, int nId, int nCount, sSLOT_RECT* pSlot)
{
    // Must run before the fields are overwritten: it sets the former slot back to NORMAL, which
    // would otherwise stay HELD, and clears the old slot pointer in case pSlot is null.
    if (m_nIconKind != ICON_NONE)
        ReleaseIcon();

    m_nIconKind = nKind;
    switch (nKind) {
    case ICON_WAREHOUSE:
        m_nIconId = nId + 2000;
        break;
    case ICON_SHARED_WAREHOUSE:
        m_nIconId = nId + 9000;
        break;
    case ICON_EQUIPMENT:
        // The special slot keeps its id, 5000, instead of becoming 6000.
        m_nIconId = nId == kEquipmentSpecialSlot ? nId : nId + 1000;
        break;
    case ICON_DEVICE:
        m_nIconId = nId + 4000;
        break;
    default:
        m_nIconId = nId;
        break;
    }
    m_nIconCount = nCount;

    if (pSlot != nullptr) {
        // The record is not owned and is written again on release, so it has to outlive the hold.
        m_pIconSlot = pSlot;
        pSlot->nState = sSLOT_RECT::HELD;
    }
    HideSystemCursor();
}

void CCursor::SetIconSubInfo(int nSubOwner, int nSubKind, int nSubId)
{
    m_nSubOwner = nSubOwner;
    m_nSubKind = nSubKind;
    m_nSubId = nSubId;
}

// May be called with nothing held. The id, count and sub fields keep their old values, so they
// mean something only while the kind is not ICON_NONE.
void CCursor::ReleaseIcon()
{
    if (m_pIconSlot != nullptr) {
        // A warehouse slot record belongs to the warehouse window: touched only while it is shown.
        const bool bWarehouseShown = cGameInterface::IsAnyWindowShown(WT_WAREHOUSE);
        if (m_nIconKind != ICON_WAREHOUSE || bWarehouseShown)
            m_pIconSlot->nState = sSLOT_RECT::NORMAL;
    }
    m_nIconKind = ICON_NONE;
    m_bPressOutside = false;
    m_pIconSlot = nullptr;
    ShowSystemCursor();
}

void CCursor::ReleaseIconAndResetShape()
{
    ReleaseIcon();
    // A release that ends hiding already brings back the default shape; this covers a cursor that
    // was visible with another shape.
    if (m_bShowSystemCursor && m_nShape != SHAPE_DEFAULT)
        SetShape(SHAPE_DEFAULT);
}

bool CCursor::CancelIconBySecondary()
{
    if (m_nIconKind == ICON_NONE)
        return false;
    // An open message box may still need the held item for its answer, so the icon stays. The
    // press is used up all the same, and OnSecondaryDown then leaves the button state alone.
    if (!HasMessageBox())
        ReleaseIcon();
    return true;
}

const cItemData* CCursor::GetSourceItem() const
{
    const cItemData* pItem = nullptr;
    if (m_nIconKind == ICON_WAREHOUSE) {
        // The view takes the bare slot number, 2005 % 1000 = 5, while the host below gets the
        // whole encoded id.
        pItem = m_pWarehouse != nullptr ? m_pWarehouse->GetItem(m_nIconId % 1000) : nullptr;
    } else {
        pItem = UI::GetCursorHost().GetSlotItem(m_nIconKind, m_nIconId);
    }
    // A record with type 0 counts as an empty slot.
    return pItem != nullptr && pItem->m_nType != 0 ? pItem : nullptr;
}

void CCursor::RenderIcon()
{
    UI::ICursorHost& kHooks = UI::GetCursorHost();
    const int x = m_ptPos.x;
    const int y = m_ptPos.y;
    switch (m_nIconKind) {
    case ICON_INVENTORY:
    case ICON_WAREHOUSE:
    case ICON_SHARED_WAREHOUSE:
    case ICON_EQUIPMENT:
    case ICON_DEVICE: {
        // The source slot became empty: the icon goes.
        const cItemData* pItem = GetSourceItem();
        if (pItem == nullptr)
            ReleaseIcon();
        else if (g_pIcon != nullptr)
            g_pIcon->RenderItemCursor(pItem, x, y);
        break;
    }
    case ICON_TAMER_SKILL:
    case ICON_PARTNER_SKILL: {
        // Owner -1 stands for the tamer; a partner skill takes its owner from the sub fields.
        const int nOwner = m_nIconKind == ICON_TAMER_SKILL ? -1 : m_nSubOwner;
        if (!kHooks.DrawSkillIcon(nOwner, m_nIconId, false, x, y))
            ReleaseIcon();
        break;
    }
    case ICON_QUICK_SLOT:
        // Sub kind 1 is an item table id and 2 a skill; with another value nothing is drawn and
        // the icon stays held.
        if (m_nSubKind == 1) {
            RenderItemIdCursor(m_nSubId, x, y);
        } else if (m_nSubKind == 2) {
            // A skill that is missing draws nothing and keeps the icon.
            const int nOwner = m_nSubOwner == 1 ? 0 : -1;
            kHooks.DrawSkillIcon(nOwner, m_nSubId, true, x, y);
        }
        break;
    case ICON_CENTER_BAR:
        if (m_nSubKind == 1)
            RenderItemIdCursor(m_nSubId, x, y);
        break;
    case ICON_PARTNER:
        kHooks.DrawPicture(m_nSubOwner, x + kPictureOffset, y + kPictureOffset);
        break;
    default:
        break;
    }
}

// Acts only if MarkPressOutside was called during this hold, since ReleaseIcon clears that flag.
// True means the release is used up, not that the icon is gone: inventory and both warehouse kinds
// stay held.
bool CCursor::DropOutsideWindows()
{
    // Nothing held: there is nothing to drop, and the release is not used up.
    if (m_nIconKind == ICON_NONE || !m_bPressOutside)
        return false;

    UI::ICursorHost& kHooks = UI::GetCursorHost();
    switch (m_nIconKind) {
    case ICON_INVENTORY: {
        // Asks first; the message box's answer discards or releases.
        const wchar_t* pcName = L"";
        int nGrade = 0;
        DescribeItem(GetSourceItem(), pcName, nGrade);
        PrintMessageByCode(MESSAGE_DROP_ITEM, const_cast<wchar_t*>(pcName));
        // Grade 2 and above adds a spoken warning to the question; an item that could not be
        // described has grade 0 and gets none.
        if (nGrade >= 2)
            net::GetGameWindows().ShowPelkoTalk(TALK_DROP_ITEM, nullptr);
        return true;
    }
    case ICON_WAREHOUSE:
    case ICON_SHARED_WAREHOUSE:
        return true;
    case ICON_EQUIPMENT:
    case ICON_DEVICE:
        // The move follows only when UseItem returns true; the icon is released either way.
        if (kHooks.UseItem(m_nIconId))
            kHooks.MoveToEmptySlot(m_nIconId);
        ReleaseIcon();
        return true;
    default:
        ReleaseIcon();
        return true;
    }
}

void CCursor::DiscardHeldItem()
{
    // Kind, id and count are read before the release, which resets the kind. Other kinds are just
    // released.
    if (m_nIconKind == ICON_INVENTORY)
        UI::GetCursorHost().DropInventoryItem(m_nIconId, m_nIconCount);
    ReleaseIcon();
}

bool CCursor::IsHeldInventoryItem(uint32_t uItemId) const
{
    if (m_nIconKind != ICON_INVENTORY)
        return false;
    const cItemData* pItem = UI::GetCursorHost().GetSlotItem(ICON_INVENTORY, m_nIconId % 1000);
    if (pItem == nullptr || pItem->m_nType == 0)
        return false;
    const wchar_t* pcName = nullptr;
    int nGrade = 0;
    // A matching id is not enough: the item table must know the item too.
    return DescribeItem(pItem, pcName, nGrade) && pItem->GetId() == uItemId;
}
