// The egg scan window: building, which items it takes, the start test, the scan request and the server's
// answer.
#include "client/windows/character/cOvrel_Scan.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kCaptionSize = 8;
constexpr float kWhite = 0.98f;
constexpr CsPoint kCaptionAt{92, 120};
constexpr const char* kScanSound = "System\\System_return_01.wav";

// The values follow the field order of sLOOK. The three button names are start, cancel, exit;
// swapping them would still compile. The constant has static storage, as the base class keeps a
// reference to it.
const cOvrelWindow::sLOOK kLook{
    "OvrelTrade\\Ovrel_ScanWin.tga", cOvrel_Scan::kHeight, "ITEM_SCAN_OUTPUT_TEXT", {85, 85}, 8, cText::ALIGN_LEFT,
    "ItemScanStartBtn", "ItemScanCancelBtn", "ItemScanExitBtn", cOvrel_Scan::kPortableSubType,
};

const CsItemMng::sINFO* ItemRecord(uint32_t nItemID)
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
}

} // namespace

cOvrel_Scan::cOvrel_Scan() : cOvrelWindow(kLook)
{
}

// An item qualifies when it has an item record, a scan entry and a kind listed in kScanKinds;
// failing one of them is enough to refuse it.
bool cOvrel_Scan::IsScannable(uint32_t nItemID)
{
    const CsItemMng::sINFO* pItem = ItemRecord(nItemID);
    if (pItem == nullptr || CharacterRecords::ScanEntry(nItemID) == nullptr)
        return false;
    const int nKind = CharacterRecords::ItemKind(*pItem);
    return std::find(kScanKinds.begin(), kScanKinds.end(), nKind) != kScanKinds.end();
}

// --- life ---

void cOvrel_Scan::Create(int nValue)
{
    BuildWindow(nValue);
}

void cOvrel_Scan::CreateExtras()
{
    cText::sTEXTINFO kCaption;
    kCaption.InitDefaultFont(kCaptionSize, kWhite, kWhite, kWhite);
    kCaption.uAlign = cText::ALIGN_RIGHT;
    kCaption.SetText(TranslateKorToEng(L"개별 스캔비용"));
    AddText(&kCaption, kCaptionAt.x, kCaptionAt.y);
    m_pClose->SetName("ItemScanClose");
    // The arrow's state is reset on each build, so a window opened again starts with the arrow at
    // the top, hidden and at rest.
    m_bArrowAnimating = 0;
    m_nArrowDirection = 1;
    m_fArrowY = kArrowTop;
    m_pArrow = AddSprite(static_cast<int>(kArrowX), static_cast<int>(kArrowTop), kArrowSize, kArrowSize,
                         "OvrelTrade\\Ovrel_HelpBtn.tga");
    m_pArrow->SetVisible(false);
}

void cOvrel_Scan::Destroy()
{
    if (m_kContents != nullptr)
        m_kContents->ClearResults();
    // The sprite belongs to the script, which the base Destroy deletes, so the pointer is dropped
    // and not freed.
    m_pArrow = nullptr;
    m_bArrowAnimating = 0;
    cOvrelWindow::Destroy();
}

void cOvrel_Scan::LockSlot(int32_t nIndex)
{
    m_kContents->LockScanSlot(nIndex);
}

void cOvrel_Scan::UnlockSlot()
{
    // Tested here because SendRequest's failure path and closing can get this far without a model;
    // LockSlot relies on the test in Register.
    if (m_kContents != nullptr)
        m_kContents->UnlockScanSlot();
}

// --- registering ---

void cOvrel_Scan::ShowRegistered()
{
    const CsItemMng::sINFO* pItem = ItemRecord(m_kContents->GetRegisteredItem());
    const int64_t nFee = pItem != nullptr ? HudRecords::ScanCost(*pItem) : 0;
    sMONEY kFee;
    // A negative fee is shown as 0; cast to unsigned as it is, -1 would become a huge amount. The
    // model receives the unclamped value.
    kFee.Set(static_cast<uint64_t>(std::max<int64_t>(nFee, 0)));
    if (m_pDisplay != nullptr)
        m_pDisplay->SetMoney(kFee);
    m_kContents->SetScanFee(nFee);
}

// --- the scan ---

bool cOvrel_Scan::CanStartScan()
{
    if (!IsPlaced() || m_kContents->GetRegisteredCount() == 0)
        return false;
    const CsItemMng::sRANK* pEntry = CharacterRecords::ScanEntry(m_kContents->GetRegisteredItem());
    if (pEntry == nullptr) {
        PrintMessageByCode(kMsgNotScannable);
        return false;
    }
    if (g_pDataMng == nullptr)
        return false;
    const cData_Inven& kInven = g_pDataMng->GetInven();
    // The last item of the stack leaves its slot only after the scan: it needs one slot more.
    const int32_t nRoom = kInven.CountEmptySlots() - (m_kContents->GetRegisteredCount() == 1 ? 1 : 0);
    // With 3 empty slots and one item left nRoom is 2, so an entry that needs 3 is refused; with
    // two items left it is 3 and passes.
    if (nRoom < CharacterRecords::ScanRoom(*pEntry)) {
        PrintMessageByCode(kMsgBagFull);
        return false;
    }
    // The fee is read back from the display, where ShowRegistered put it. Money equal to the fee
    // is enough.
    const int64_t nFee = m_pDisplay != nullptr ? m_pDisplay->GetMoney().GetTotal() : 0;
    if (kInven.GetMoney().GetTotal() < nFee) {
        PrintMessageByCode(kMsgNoMoney);
        return false;
    }
    return true;
}

void cOvrel_Scan::OnStartButton()
{
    if (!CanStartScan())
        return;
    const CsItemMng::sINFO* pItem = ItemRecord(m_kContents->GetRegisteredItem());
    // This kind is refused only at the button. ContinueScan repeats CanStartScan but not this
    // test.
    if (pItem != nullptr && CharacterRecords::ItemKind(*pItem) == kRefusedKind) {
        std::wstring strName = pItem->szName;
        PrintMessageByCode(kMsgRefused, strName.data());
        return;
    }
    StartScan();
}

void cOvrel_Scan::StartScan()
{
    BeginRun(kScanSound);
}

void cOvrel_Scan::OnIdle(bool)
{
    // The argument is ignored: every return to idle enables the bags, including the one at the end
    // of building.
    OvrelContents::SetInventoryEnabled(true);
}

bool cOvrel_Scan::CanRun()
{
    // Asked on each frame of the run, as the bag can fill after the start test. One empty slot is
    // enough here, while CanStartScan asks for the entry's full room. Idle drops the stack, and
    // the false keeps Update from advancing the bar.
    if (g_pDataMng != nullptr && g_pDataMng->GetInven().HasEmptySlot())
        return true;
    PrintMessageByCode(kMsgBagFull);
    Idle();
    return false;
}

bool cOvrel_Scan::SendRequest()
{
    cCliGame* pGame = net::g_pGame;
    // A false makes Send undo the wait and end the run as a cancel.
    if (pGame == nullptr || m_kContents == nullptr)
        return false;
    pGame->SendPartner_3922(static_cast<uint32_t>(m_nOpenValue), GetNpcID(),
                            static_cast<uint32_t>(m_kContents->GetScanLock()));
    return true;
}

void cOvrel_Scan::OnScanResult()
{
    // Undoes what Send set for the wait. m_fProgress is still past 1.5 s, so ContinueScan or Idle
    // has to follow before the next Update, which would otherwise send another request.
    SetEnableWindow(true);
    m_bRunning = 1;
    if (m_kContents != nullptr)
        m_kContents->DecreaseRegistered(1);
}

void cOvrel_Scan::ContinueScan()
{
    // Once the last item is used up the test fails without a message. m_bRunning is 1 after
    // OnScanResult, so Idle then takes its cancel path and clears what is still placed.
    if (!CanStartScan()) {
        Idle();
        return;
    }
    PlayInterfaceSoundFile(kScanSound);
    // Only the bar starts over; the running state, the cancel label and the disabled bags still
    // stand from BeginRun. A stack of 5 thus goes on with 4 after the first answer.
    m_fProgress = 0.0f;
}
