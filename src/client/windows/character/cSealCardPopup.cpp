// The frame the unsealing and resealing popups share: controls, slots, their drawing and hover tooltips,
// labels, the placeholder item and the inventory locks.
#include "client/windows/character/cSealCardPopup.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"

#include "base/StringFormat.h"

#include <algorithm>

namespace {

// Gives the two popups their window and two item slots, and leaves to the derived class what OK
// does and which items are shown. CreateFrame resets the slots, after which the derived class
// fills them through the label, placeholder and lock helpers. Each mouse pass marks the hovered
// slot and the next render draws its mask and clears the mark. ReleaseAndClear undoes the recorded
// locks and empties the slots; Destroy runs it after removing the controls, and the destructor
// calls Destroy if the window still exists.
constexpr int kButtonClicked = 4;
constexpr int kClickSound = 23;
constexpr int kTitleSize = 11;
constexpr int kTitleY = 4;
constexpr int kLabelSize = 9;
constexpr int kSlotSize = 32;
constexpr int kTooltipMinWidth = 310;
constexpr int kHoverMask = 2;
constexpr int kDragBand = 30;
constexpr size_t kTitleLength = 127;  // a title holds at most 128 characters with its end
constexpr uint8_t kPlaceholderRate = 100;
constexpr uint8_t kPlaceholderFlag = 1;

struct sSLOT_PLACE
{
    CsRect kRect;
    CsPoint kIcon;
    CsPoint kLabel;
};
// Window-local places. Each area is kSlotSize wide and high (117 - 85 = 32) and its icon sits in
// the top left corner, so the mask drawn at the icon covers exactly the hover area.
constexpr sSLOT_PLACE kSlotPlaces[cSealCardPopup::SLOT_COUNT] = {
    {{85, 104, 117, 136}, {85, 104}, {99, 145}},
    {{201, 104, 233, 136}, {201, 104}, {215, 145}},
};

const CsItemMng::sINFO* ItemRecord(uint32_t nItemID)
{
    // Id 0 stands for an empty slot and is not looked up; callers must expect null.
    return g_pItemMng != nullptr && nItemID != 0 ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
}

} // namespace

cSealCardPopup::~cSealCardPopup()
{
    // The derived part is already gone here, so the call names this class's Destroy outright.
    // IsCreated keeps a popup that was already destroyed from being torn down twice.
    if (IsCreated())
        cSealCardPopup::Destroy();
}

int32_t cSealCardPopup::NeededItems(int32_t nCards)
{
    // Rounds up: 50 cards need (50 + 49) / 50 = 1 item, 51 need 2. Zero or negative counts need
    // none.
    return nCards > 0 ? (nCards + kCardsPerItem - 1) / kCardsPerItem : 0;
}

// --- building ---

void cSealCardPopup::CreateFrame()
{
    InitScript("Accessory\\Enchant\\Enchant_BG.tga", g_nScreenWidth / 2, g_nScreenHeight / 2 - 123, kWidth, kHeight,
               true, ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL);
    m_pClose = AddButton(290, 12, 16, 16, 0, 16, "System\\Ch_Close.tga", kClickSound);
    m_pOk = AddButtonType(197, 190, 76, 26, 0, TranslateKorToEng(L"확인"), kClickSound);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        sItemSlot& kSlot = m_akSlot[i];
        // A full reset also drops an old label and turns a red label colour back to white.
        kSlot = sItemSlot{};
        kSlot.kRect = kSlotPlaces[i].kRect;
        kSlot.kIconPos = kSlotPlaces[i].kIcon;
        kSlot.kLabelPos = kSlotPlaces[i].kLabel;
    }
    // Forgets the recorded kinds without unlocking them, so LockKind may only be called after
    // CreateFrame.
    m_kLockedKinds.clear();
}

void cSealCardPopup::SetTitleWithName(const wchar_t* szFormat, uint32_t nItemID)
{
    const std::wstring strName = ItemName(nItemID);
    std::wstring strTitle;
    FormatW(strTitle, TranslateKorToEng(szFormat), strName.c_str());
    // Cut after formatting, because the translated text and the item name both add to the length.
    if (strTitle.size() > kTitleLength)
        strTitle.resize(kTitleLength);
    AddTitle(strTitle.c_str(), 0, kTitleY, kTitleSize, kWhite, kWhite, kWhite);
}

void cSealCardPopup::SetCardCountLabel(int32_t nCount)
{
    std::wstring strText;
    FormatW(strText, TranslateKorToEng(L"%d개"), static_cast<int>(nCount));
    SetSlotLabel(SLOT_CARDS, strText);
}

void cSealCardPopup::SetNeededLabel(int32_t nNeeded)
{
    std::wstring strText;
    FormatW(strText, TranslateKorToEng(L"필요 개수 %d개"), static_cast<int>(nNeeded));
    SetSlotLabel(SLOT_ITEM, strText);
}

void cSealCardPopup::PlayPlaceSound()
{
    PlayInterfaceSoundFile("System\\interface_person_01.wav");
}

void cSealCardPopup::SetSlotLabel(int nSlot, const std::wstring& strText)
{
    sItemSlot& kSlot = m_akSlot[nSlot];
    // Assigning the owning pointer deletes the previous label. The colour comes from the slot, so
    // a colour set earlier also holds for the new text. The slot index is not checked and must be
    // 0 or 1.
    kSlot.pLabel = MakeOwnedText(GetRoot(), kSlot.kLabelPos.x, kSlot.kLabelPos.y, strText.c_str(), kLabelSize,
                                 kSlot.afLabelColour[0], kSlot.afLabelColour[1], kSlot.afLabelColour[2],
                                 cText::ALIGN_CENTER);
}

void cSealCardPopup::SetSlotLabelColour(int nSlot, const float (&afColour)[3])
{
    sItemSlot& kSlot = m_akSlot[nSlot];
    // Stored for labels made later as well as applied to the present one, so the order of text and
    // colour calls does not matter.
    std::copy(std::begin(afColour), std::end(afColour), kSlot.afLabelColour);
    if (kSlot.pLabel != nullptr)
        kSlot.pLabel->SetColor(afColour[0], afColour[1], afColour[2]);
}

std::wstring cSealCardPopup::GetLabelText(int nSlot) const
{
    const cText* pLabel = m_akSlot[nSlot].pLabel.get();
    return pLabel != nullptr ? std::wstring(pLabel->GetInfo().GetText()) : std::wstring();
}

void cSealCardPopup::ShowPlaceholder(int32_t nType, int32_t nSubType)
{
    sItemSlot& kSlot = m_akSlot[SLOT_ITEM];
    // Emptied first, so when the table has no item of the kind the slot shows no icon, though its
    // label still turns red.
    kSlot.kItem = cItemData{};
    const CsItemMng::sINFO* pFirst = g_pItemMng != nullptr ? g_pItemMng->FindFirstOfType(nType, nSubType) : nullptr;
    if (pFirst != nullptr) {
        kSlot.kItem.m_nType = cItemData::PackType(static_cast<uint32_t>(pFirst->nID), 1);
        kSlot.kItem.m_nRate = kPlaceholderRate;
        kSlot.kItem.m_nRenewal = kPlaceholderFlag;
    }
    SetSlotLabelColour(SLOT_ITEM, kRed);
}

void cSealCardPopup::LockKind(int32_t nType, int32_t nSubType)
{
    if (g_pDataMng == nullptr)
        return;
    g_pDataMng->GetInven().LockItemByType(nType, nSubType);
    // One number holds both parts, so the subtype must stay within 0 to 99: type 190, subtype 0
    // gives 19000, which ReleaseAndClear splits back by / 100 and % 100. A kind locked twice is
    // recorded once and so released once.
    const int32_t nKey = nType * 100 + nSubType;
    if (std::find(m_kLockedKinds.begin(), m_kLockedKinds.end(), nKey) == m_kLockedKinds.end())
        m_kLockedKinds.push_back(nKey);
}

void cSealCardPopup::Destroy()
{
    DeleteScript();
    // The buttons go with the script, so these pointers must not outlive DeleteScript.
    m_pClose = m_pOk = nullptr;
    ReleaseAndClear();
    m_bHasItem = 0;
}

void cSealCardPopup::ReleaseAndClear()
{
    // Only the kinds this popup locked: the positions other windows hold stay locked.
    if (g_pDataMng != nullptr)
        for (const int32_t nKey : m_kLockedKinds)
            g_pDataMng->GetInven().UnlockItemByType(nKey / 100, nKey % 100);
    m_kLockedKinds.clear();
    for (sItemSlot& kSlot : m_akSlot) {
        // A state of 1 is kept; a hover mark is cleared. Places and label colour also stay, so the
        // slots can be filled again without CreateFrame.
        if (kSlot.nState != 1)
            kSlot.nState = 0;
        kSlot.kItem = cItemData{};
        kSlot.pLabel.reset();
    }
    m_nNeeded = 0;
    m_nOwned = 0;
}

// --- the mouse ---

int cSealCardPopup::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    // The first button clicked ends the chain, so one pass never both closes and confirms. Only
    // the local result is read after Close or OnOk.
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == kButtonClicked)
        Close(true);
    else if (m_pOk != nullptr && m_pOk->Update_ForMouse() == kButtonClicked)
        OnOk();
    else
        HoverOrMove();
    return nResult;
}

void cSealCardPopup::HoverOrMove()
{
    if (g_pCursor == nullptr)
        return;
    const CsPoint kRoot = GetRootClient();
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kLocal{kCursor.x - kRoot.x, kCursor.y - kRoot.y};
    bool bHovered = false;
    for (sItemSlot& kSlot : m_akSlot) {
        const CsRect& r = kSlot.kRect;
        // The right and bottom edges are outside, and an empty slot never counts as hovered.
        const bool bInside = kSlot.HasItem() && kLocal.x >= r.left && kLocal.x < r.right && kLocal.y >= r.top &&
                             kLocal.y < r.bottom;
        if (!bInside) {
            kSlot.nState = 0;
            continue;
        }
        bHovered = true;
        kSlot.nState = 2;
        if (g_pTooltipMng != nullptr)
            g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + r.left, kRoot.y + r.top, kSlotSize, kSlotSize,
                                                    kTooltipMinWidth, cTooltip::KIND_ITEM,
                                                    static_cast<int>(kSlot.kItem.GetId()), 0, GetWindowType(), 0, 1,
                                                    0, 0, 0, &kSlot.kItem);
    }
    // Both the cursor and the band are window-local, so a drag starts only on rows 0 to 29 within
    // the window's width.
    if (!bHovered && g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN && kLocal.x >= 0 &&
        kLocal.x < GetRootSize().x && kLocal.y >= 0 && kLocal.y < kDragBand)
        BeginMoveWindow();
}

std::wstring cSealCardPopup::ItemName(uint32_t nItemID)
{
    const CsItemMng::sINFO* pItem = ItemRecord(nItemID);
    return pItem != nullptr ? HudRecords::FieldText(pItem->szName) : std::wstring();
}

void cSealCardPopup::PrintShortage() const
{
    // A local copy, as the message call is handed a writable buffer. The name comes from what slot
    // 1 shows, so a placeholder supplies it even when the player owns none.
    std::wstring strName = SlotItemName(SLOT_ITEM);
    PrintMessageByCode(kMsgShortage, strName.data());
}

// --- frame ---

void cSealCardPopup::Update(float*)
{
    UpdateMoveWindow();
}

void cSealCardPopup::Render()
{
    RenderScript();
    for (sItemSlot& kSlot : m_akSlot)
        RenderSlot(kSlot);
}

void cSealCardPopup::RenderSlot(sItemSlot& kSlot)
{
    const CsPoint kRoot = GetRootClient();
    if (kSlot.HasItem() && g_pIcon != nullptr) {
        const int x = kRoot.x + kSlot.kIconPos.x;
        const int y = kRoot.y + kSlot.kIconPos.y;
        g_pIcon->RenderItem(&kSlot.kItem, x, y, true);
        if (kSlot.nState == 2) {
            g_pIcon->RenderMask(kHoverMask, x, y, kSlotSize, kSlotSize);
            // Cleared after one drawing, so the mask disappears unless the next mouse pass marks
            // the slot again.
            kSlot.nState = 0;
        }
    }
    // Outside the item test: a label is drawn even under an empty slot.
    if (kSlot.pLabel != nullptr)
        kSlot.pLabel->Render();
}

void cSealCardPopup::ResetDevice()
{
    ResetDeviceScript();
    if (m_pClose != nullptr)
        m_pClose->ResetDevice();
    if (m_pOk != nullptr)
        m_pOk->ResetDevice();
    // The slots own their labels, so each is reset here one by one.
    for (sItemSlot& kSlot : m_akSlot)
        if (kSlot.pLabel != nullptr)
            kSlot.pLabel->ResetDevice();
}

void cSealCardPopup::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    ResetDevice();
}
