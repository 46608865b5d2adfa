// The bag window's building, life and drawing.
#include "client/windows/commerce/cInventory.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/cItemData.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cSprite.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/commerce/ItemSlotPass.h"
#include "client/windows/common/PartnerBattle.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/windows/system/cSeparate.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/ItemUseFields.h"

#include <algorithm>
#include <iterator>

namespace {

// Builds, keeps and draws one bag window over the player's inventory. Create works out the bag's
// slot range and place once, then rebuilds the controls at every opening; Close tears them down
// through Destroy but leaves the range, the slot rectangles and the window itself for the next
// opening. Items, money, locks and the open slot count are not stored here: Update and Render read
// them from g_pDataMng each frame, and ItemIn and IsClosedSlot turn a slot of the bag into an
// inventory slot by adding m_nFirstSlot. Dialogs are found by purpose and bag number, so one bag's
// dialogs stay apart from another's.
constexpr float kGrey = 0.98f;
constexpr int kTitleSize = 11;
constexpr int kMoneySize = 9;
constexpr int kOpenSound = 0;
constexpr int kCloseSound = 1;
constexpr int kCoolRadius = 16;
constexpr int kSortCoolRadius = 10;
constexpr int kMaskWaiting = 0;
constexpr int kMaskBattle = 4;
constexpr char kBlockTexture[] = "Inventory\\Block.tga";

bool IsUncounted(uint16_t nType)
{
    return std::find(std::begin(cInventory::kUncountedTypes), std::end(cInventory::kUncountedTypes), nType) !=
           std::end(cInventory::kUncountedTypes);
}

bool IsHoldingWindowShown()
{
    for (int nType : cInventory::kHoldingWindows) {
        if (cGameInterface::IsShowWindowSafe(nType))
            return true;
    }
    return false;
}

} // namespace

cInventory::cInventory() = default;

// --- building ---

void cInventory::Create(int nBag)
{
    // The bag number, slot range and place are set on the first call alone; a later call ignores
    // nBag. A negative nBag counts as the main bag.
    if (!IsCreated()) {
        m_nBag = std::max(nBag, 0);
        m_nFirstSlot = m_nBag * kSlotCount;
        // The bags stack without a gap: bag 1 starts at height - 642 + 148 = height - 494, which
        // is the main bag's top (height - 668) plus its height of 174.
        const int nY = m_nBag == 0 ? g_nScreenHeight - kMainBottomOffset
                                   : g_nScreenHeight - kSubBottomOffset + kSubStep * m_nBag;
        SetRootClientDirect(g_nScreenWidth - kRightOffset, nY);
        for (int i = 0; i < kSlotCount; ++i) {
            sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
            // Slots run row by row: slot 9 is column 2, row 1, so its corner is (9 + 72, 33 + 36)
            // = (81, 69) in the window.
            kSlot.SetPosSize(kFirstSlot.x + kSlotStep * (i % kColumns), kFirstSlot.y + kSlotStep * (i / kColumns),
                             kSlotSize, kSlotSize);
            kSlot.nState = sSLOT_RECT::NORMAL;
        }
    } else if (GetRoot() != nullptr) {
        Destroy();  // shown already: built once, not twice
    }
    BeginCreate();

    // The place is kept as it is (screen pixels), not laid out from the design screen again.
    const CsPoint kAt = GetRootClient();
    InitScript(IsMainBag() ? "Inventory\\MainBag.tga" : "Inventory\\Sub_Bag.tga", kAt.x, kAt.y, kWidth,
               IsMainBag() ? kMainHeight : kSubHeight, true, ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL, false);
    AddTitle(TranslateKorToEng(IsMainBag() ? L"가방" : L"보조가방"), 0, 0, kTitleSize, kGrey, kGrey, kGrey);
    if (IsMainBag()) {
        m_pMoney = std::make_unique<cMoneyIF>();
        const sMONEY kMoney = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetMoney() : sMONEY{};
        m_pMoney->Init(cMoneyIF::DISPLAY_BREAKDOWN, kMoney, false, kGrey, kGrey, kGrey, cMoneyIF::kAlignRight,
                       kMoneySize);
        m_pSort = AddButton(kSortAt.x, kSortAt.y, kSortSize, kSortSize, 0, kSortSize, "inventory\\Invensort.tga",
                            UI_SOUND_NONE);
    }
    m_pClose = AddButton(kCloseAt.x, kCloseAt.y, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    // Both sprites use the same texture; the veil is made translucent so that an item left in a
    // closed slot still shows through.
    m_pBlock = MakeOwnedSprite(nullptr, 0, 0, kSlotSize, kSlotSize, kBlockTexture);
    m_pVeil = MakeOwnedSprite(nullptr, 0, 0, kSlotSize, kSlotSize, kBlockTexture);
    m_pVeil->SetAlpha(kVeilAlpha);

    // A bag opened while a holding window is already up has to start disabled too.
    if (IsHoldingWindowShown())
        SetEnableWindow(false);
}

void cInventory::Destroy()
{
    DeleteDialogs();
    DeleteScript();
    // The buttons belong to the control list, so they are just forgotten here, while the money
    // widget and the sprites are owned and freed. Render and ResetDevice test these members for
    // null, so they must be cleared together with the script.
    m_pClose = nullptr;
    m_pSort = nullptr;
    m_pMoney.reset();
    m_pBlock.reset();
    m_pVeil.reset();
}

bool cInventory::Close(bool bSound)
{
    // The windows that hold the bags let the player close them while they are open.
    if (!IsEnableWindow() && IsHoldingWindowShown())
        SetEnableWindow(true);
    // Still disabled means that something other than a holding window disabled the bag: the close
    // is refused without sound and nothing is destroyed.
    if (!IsEnableWindow())
        return false;
    if (bSound)
        PlayCloseSound();
    // The window stays with the manager (still created): it reopens where it was left.
    if (GetRoot() != nullptr)
        Destroy();
    SetShowWindow(false);
    return true;
}

void cInventory::PlayOpenSound() { PlayInterfaceSound(kOpenSound); }

void cInventory::PlayCloseSound() { PlayInterfaceSound(kCloseSound); }

void cInventory::ResetDevice()
{
    ResetDeviceScript();
    if (m_pMoney != nullptr)
        m_pMoney->ResetDevice();
    if (m_pBlock != nullptr)
        m_pBlock->ResetDevice();
    if (m_pVeil != nullptr)
        m_pVeil->ResetDevice();
}

void cInventory::OnFlowChange() { DeleteDialogs(); }

bool cInventory::OnEscape()
{
    // The key counts as handled even when Close refuses.
    Close(true);
    return true;
}

// --- the dialogs the bag owns ---

void cInventory::DeleteNamingDialogs()
{
    cCreateName::DeleteInstanceOf(kPartnerNaming, m_nBag);
    cCreateName::DeleteInstanceOf(kTamerNaming, m_nBag);
}

void cInventory::DeleteDialogs()
{
    DeleteNamingDialogs();
    cSeparate::DeleteInstanceOf(kWindowType, m_nBag);
}

void cInventory::OpenNameDialog(int nPurpose, int nOther, int nIndex)
{
    // The split picker and the other naming dialog go first, so that they do not stay open beside
    // the new one. SetTarget then hands over the rename item's index.
    cSeparate::DeleteInstanceOf(kWindowType, m_nBag);
    cCreateName::DeleteInstanceOf(nOther, m_nBag);
    if (cCreateName* pDialog = cCreateName::NewInstance(nPurpose, m_nBag, -1, -1))
        pDialog->SetTarget(nIndex);
}

void cInventory::OpenTamerNameDialog(int nIndex) { OpenNameDialog(kTamerNaming, kPartnerNaming, nIndex); }

void cInventory::OpenPelkoNameDialog(int nIndex) { OpenNameDialog(kPartnerNaming, kTamerNaming, nIndex); }

// --- every frame ---

void cInventory::Update(float* pfElapsed)
{
    (void)pfElapsed;
    cCreateName::UpdateInstance(kPartnerNaming, m_nBag);
    cCreateName::UpdateInstance(kTamerNaming, m_nBag);
    cSeparate::UpdateInstance(kWindowType, m_nBag);
    if (IsMainBag()) {
        if (m_pMoney != nullptr && g_pDataMng != nullptr)
            m_pMoney->SetMoney(g_pDataMng->GetInven().GetMoney());
        UpdateSortButton();
    }
    UpdateMoveWindow();
}

void cInventory::Render()
{
    // Drawing order matters: controls, money and slots first, then the disabled overlay above
    // them, and the bag's dialogs last so that they stay on top and are not dimmed.
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (m_pMoney != nullptr)
        m_pMoney->Render(kRoot.x + kMoneyAt.x, kRoot.y + kMoneyAt.y);
    for (int i = 0; i < kSlotCount; ++i) {
        sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        const int x = kRoot.x + kSlot.left;
        const int y = kRoot.y + kSlot.top;
        const cItemData* pItem = ItemIn(i);
        const bool bClosed = IsClosedSlot(i);
        // An empty closed slot gets the block picture alone; the continue also skips its state
        // mask and the hover reset below.
        if (pItem == nullptr && bClosed) {
            if (m_pBlock != nullptr)
                m_pBlock->RenderAt(x, y);
            continue;
        }
        if (pItem != nullptr && g_pIcon != nullptr) {
            const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(pItem->GetId());
            // An item the table lacks is drawn with its count.
            const bool bCount = pInfo == nullptr || !IsUncounted(ItemUse::Type(*pInfo));
            g_pIcon->RenderItem(pItem, x, y, bCount);
            g_pIcon->RenderCoolTimeObj(x, y, static_cast<float>(kCoolRadius), pInfo);
            // A non-null pItem already means g_pDataMng is set, since ItemIn returns null without
            // it. The waiting mask wins over the battle mask, and a closed slot gets no battle
            // mask because the veil covers it.
            if (g_pDataMng->IsLockedPos(CDataMng::kPosInven + m_nFirstSlot + i))
                g_pIcon->RenderMaskIndex(kMaskWaiting, x, y, kSlotSize, kSlotSize);
            else if (!bClosed && IsItemBlockedInBattle(pItem->GetId()))
                g_pIcon->RenderMaskIndex(kMaskBattle, x, y, kSlotSize, kSlotSize);
            if (bClosed && m_pVeil != nullptr)
                m_pVeil->RenderAt(x, y);
        }
        if (kSlot.nState != sSLOT_RECT::NORMAL && g_pIcon != nullptr)
            g_pIcon->RenderMask(kSlot.nState, x, y, kSlotSize, kSlotSize);
        // The hover is found again every frame.
        if (kSlot.nState == sSLOT_RECT::OVER)
            kSlot.nState = sSLOT_RECT::NORMAL;
    }
    if (m_pSort != nullptr && g_pIcon != nullptr && g_pDataMng != nullptr) {
        CsItemMng::sCOOLDOWN kSortCooldown = g_pDataMng->GetSortCooldown();
        g_pIcon->RenderCoolTime(kRoot.x + kSortAt.x, kRoot.y + kSortAt.y, static_cast<float>(kSortCoolRadius),
                                &kSortCooldown);
    }
    if (!IsEnableWindow() && GetDisableOverlay() != nullptr)
        GetDisableOverlay()->Render();
    cSeparate::RenderInstance(kWindowType, m_nBag);
    cCreateName::RenderInstance(kPartnerNaming, m_nBag);
    cCreateName::RenderInstance(kTamerNaming, m_nBag);
}

// --- slots ---

sSLOT_RECT* cInventory::GetSlot(int nSlot)
{
    return nSlot >= 0 && nSlot < kSlotCount ? &m_aSlot[static_cast<size_t>(nSlot)] : nullptr;
}

bool cInventory::IsClosedSlot(int nSlot) const
{
    // Without player data the open count is 0, so every slot shows closed. With 30 open slots, bag
    // 1 (first slot 21) has its slots 0-8 open, and slot 9 is closed because 21 + 9 = 30.
    const uint32_t nOpen = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetOpenSlotCount() : 0;
    return static_cast<uint32_t>(m_nFirstSlot + nSlot) >= nOpen;
}

cItemData* cInventory::ItemIn(int nSlot) const
{
    if (g_pDataMng == nullptr || nSlot < 0 || nSlot >= kSlotCount)
        return nullptr;
    // Item type 0 marks an empty slot, so callers need to test for null alone. Closed slots are
    // not filtered out: an item in one is still returned.
    cItemData* pItem = g_pDataMng->GetInven().GetSlot(m_nFirstSlot + nSlot);
    return pItem != nullptr && pItem->m_nType != 0 ? pItem : nullptr;
}

CsPoint cInventory::GetSlotScreenPos(int nSlot) const
{
    if (nSlot < 0 || nSlot >= kSlotCount)
        return {};
    const CsPoint kRoot = GetRootClient();
    const sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(nSlot)];
    return {kRoot.x + kSlot.left, kRoot.y + kSlot.top};
}

int cInventory::SlotAt(CsPoint kWindowPoint) const
{
    // Slots are 32 wide at a step of 36, so a point in the gap between two of them gives -1;
    // OnDropIcon then leaves the icon held.
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_aSlot[static_cast<size_t>(i)].PtInRect(kWindowPoint.x, kWindowPoint.y))
            return i;
    }
    return -1;
}

// The index is not checked here, so callers must pass 0-20 and rule out the -1 of SlotAt first.
void cInventory::ResetSlot(int nSlot) { ItemSlotPass::Reset(m_aSlot[static_cast<size_t>(nSlot)]); }
