// The element attach window's rules: the equipment and element checks, the sockets, the three requests
// and their answers, the costs and the buttons.
#include "client/windows/commerce/cElementItem_Attach.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cText.h"
#include "client/windows/commerce/ElementItemRules.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/playerdata/ItemUseFields.h"

#include "client/shell/IMessageBoxes.h"

#include <algorithm>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kPlaceSound = 8;
constexpr int kSocketSize = 32;
constexpr int kSocketTop = 165;
constexpr int kLeft = 43;
constexpr int kMiddle = 111;
constexpr int kRight = 180;
constexpr const char* kAttachSound = "System\\System_quest_01.wav";
constexpr const char* kAttachEffect = "System\\Tactics_success.nif";

// Type 26 is not accepted although it lies between two accepted types, so the range test and the
// single value must stay separate.
bool IsEquipment(int nType)
{
    return (nType >= 21 && nType <= 25) || nType == 27;
}

bool IsAttachable(int nType)
{
    return nType == 120 || (nType >= 122 && nType <= 125) || nType == 127;
}

// Which equipment an element fits: 122-125 the type 100 below, 127 helmets (21, 27), 120 any.
bool Fits(int nElement, int nEquipment)
{
    // The subtraction pairs each element type with one equipment type: 122 fits 22 and 125 fits
    // 25, while 122 against 21 is false.
    if (nElement >= 122 && nElement <= 125)
        return nEquipment == nElement - 100;
    if (nElement == 127)
        return nEquipment == 21 || nEquipment == 27;
    return nElement == 120;
}

const CsItemMng::sINFO* SlotRecord(int nIndex)
{
    return g_pDataMng != nullptr ? g_pDataMng->GetInven().GetItemTable(nIndex) : nullptr;
}

// A slot without a record gives 0. Neither IsEquipment nor IsAttachable holds for 0, so such a
// slot ends in the refusal branches of the checks.
int SlotType(int nIndex)
{
    const CsItemMng::sINFO* pRecord = SlotRecord(nIndex);
    return pRecord != nullptr ? ItemUse::Type(*pRecord) : 0;
}

// With no NPC the packets carry 0 as its id, so the requests below can still be built.
uint32_t NpcID(CNpc* pNpc)
{
    return pNpc != nullptr ? static_cast<uint32_t>(pNpc->GetID()) : 0;
}

// The colour is set in both cases, so a cost that was red turns grey again once the player can pay
// it.
void ShowCost(cMoneyIF* pWidget, uint64_t nCost, bool bShort)
{
    if (pWidget == nullptr)
        return;
    if (bShort)
        pWidget->ChangeColor(1.0f, 0.0f, 0.0f);
    else
        pWidget->ChangeColor(kGrey, kGrey, kGrey);
    sMONEY kMoney;
    kMoney.Set(nCost);
    pWidget->SetMoney(kMoney);
}

} // namespace

// A refusal leaves the whole state as it was and is not reported to the caller, so code that goes
// on afterwards has to look at m_nPending itself, as SetEquip does.
void cElementItem_Attach::Reset(bool bUnlock)
{
    if (m_nPending != 0) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    // The unlocking must come before the fields are cleared, since they are what tells which
    // positions this window locked. Only sources of 0 or more are inventory positions: with {kOwn,
    // 14, kNone} just 14 is unlocked.
    if (bUnlock && g_pDataMng != nullptr) {
        if (HasEquip())
            g_pDataMng->UnlockPos(m_nEquipIndex);
        for (const int32_t nSource : m_anSource) {
            if (nSource >= 0)
                g_pDataMng->UnlockPos(nSource);
        }
    }
    m_nSelected = kNone;
    m_nSocketCount = 0;
    m_kEquip = cItemData{};
    m_apRecord.fill(nullptr);
    m_nEquipIndex = kNone;
    m_anSource.fill(kNone);
    m_kEquipRect.nState = 0;
    for (sSLOT_RECT& kRect : m_akSocketRect)
        kRect.nState = 0;
}

// Changes nothing in the window, but prints the reason for a refusal. The socket found by
// CheckElement is dropped here; TakeItem looks it up again.
bool cElementItem_Attach::CanAcceptItem(int nIndex)
{
    const int nType = SlotType(nIndex);
    if (IsEquipment(nType) || nType == 31)
        return CheckEquip(nIndex);
    if (IsAttachable(nType)) {
        int nSocket = -1;
        return CheckElement(nIndex, nSocket);
    }
    PrintMessageByCode(kMsgRefused);
    return false;
}

// The equipment branch does not run CheckEquip, so callers ask CanAcceptItem first. The element
// branch does run its check, because that is where the socket number comes from.
void cElementItem_Attach::TakeItem(int nIndex)
{
    const int nType = SlotType(nIndex);
    if (IsEquipment(nType) || nType == 31) {
        SetEquip(nIndex);
    } else if (IsAttachable(nType)) {
        int nSocket = -1;
        if (CheckElement(nIndex, nSocket))
            PlaceElement(nIndex, nSocket);
    }
}

// Only the type is judged. Equipment whose record gives no sockets passes too; SetEquip then sets
// a count of 0 and CheckElement answers every element with kMsgNoSocket.
bool cElementItem_Attach::CheckEquip(int nIndex) const
{
    if (m_nPending != 0) {
        PrintMessageByCode(kMsgBusy);
        return false;
    }
    if (IsEquipment(SlotType(nIndex)))
        return true;
    PrintMessageByCode(kMsgRefused);
    return false;
}

// The tests go from the window's state to the item, the socket and the fit, and the first failure
// prints its message. nSocket may already be written when the fit test fails, so it is meaningful
// only after true.
bool cElementItem_Attach::CheckElement(int nIndex, int& nSocket) const
{
    if (m_nPending != 0) {
        PrintMessageByCode(kMsgBusy);
        return false;
    }
    if (!HasEquip()) {
        PrintMessageByCode(kMsgNoEquipment);
        return false;
    }
    const int nType = SlotType(nIndex);
    if (!IsAttachable(nType)) {
        PrintMessageByCode(kMsgRefused);
        return false;
    }
    // g_pDataMng needs no test here: an attachable type can only come from a record, and
    // SlotRecord finds none without the data manager. A rate of 0 marks an element that has not
    // been analysed.
    const cItemData* pSlot = g_pDataMng->GetInven().GetSlot(nIndex);
    if (pSlot == nullptr || pSlot->m_nRate == 0) {
        PrintMessageByCode(kMsgNotAnalysed);
        return false;
    }
    if (nSocket == -1) {
        // The second half of the condition stops at the first hit. With three sockets and only the
        // first one filled, nSocket becomes 1 and socket 2 is not looked at.
        for (int s = 0; s < m_nSocketCount && nSocket == -1; ++s) {
            if (m_apRecord[static_cast<size_t>(s)] == nullptr)
                nSocket = s;
        }
        if (nSocket == -1) {
            PrintMessageByCode(kMsgNoSocket);
            return false;
        }
    } else if (nSocket < 0 || nSocket >= m_nSocketCount || m_anSource[static_cast<size_t>(nSocket)] == kOwn) {
        // A named socket fails when it is out of range or holds the equipment's own element. One
        // with a merely placed element passes, because PlaceElement can swap that.
        PrintMessageByCode(kMsgNoSocket);
        return false;
    }
    const CsItemMng::sINFO* pEquip = cData_Inven::FindItemInfo(m_kEquip.GetId());
    if (pEquip == nullptr || !Fits(nType, ItemUse::Type(*pEquip))) {
        PrintMessageByCode(kMsgMisfit);
        return false;
    }
    return true;
}

// Also serves as the refresh after an answer. nIndex is a copy, so SetEquip(m_nEquipIndex) still
// knows the position after Reset has set that field to kNone. Placed elements are dropped and
// unlocked; callers that want to keep them take PlacedSources first and call PlaceAgain
// afterwards.
void cElementItem_Attach::SetEquip(int nIndex)
{
    Reset(true);
    PlayInterfaceSound(kPlaceSound);
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
    const CsItemMng::sINFO* pRecord = SlotRecord(nIndex);
    // With answers pending, Reset has refused and the old equipment must stay. With a missing slot
    // or record, Reset has already run and the window is left empty.
    if (pSlot == nullptr || pRecord == nullptr || m_nPending != 0)
        return;
    g_pDataMng->LockPos(nIndex);
    m_nEquipIndex = nIndex;
    // This is a copy: changes to m_kEquip reach the inventory only through SetSlot.
    m_kEquip = *pSlot;
    // A record may name more sockets than the equipment data hold (three): held to 0-3.
    m_nSocketCount = std::clamp(HudRecords::SocketCount(*pRecord), 0, kSockets);
    // The row is the socket count less one: one socket sits at x 111, two at 43 and 180, three at
    // 43, 111 and 180. With no sockets the loops do not run, so row -1 is not read.
    static constexpr int kLayouts[kSockets][kSockets] = {{kMiddle}, {kLeft, kRight}, {kLeft, kMiddle, kRight}};
    for (int s = 0; s < m_nSocketCount; ++s)
        m_akSocketRect[static_cast<size_t>(s)].SetPosSize(kLayouts[m_nSocketCount - 1][s], kSocketTop, kSocketSize,
                                                          kSocketSize);
    if (m_pName != nullptr)
        m_pName->SetText(pRecord->szName);
    for (int s = 0; s < m_nSocketCount; ++s) {
        const uint16_t nElement = m_kEquip.m_nSocket[s];
        if (nElement == 0)
            continue;
        m_apRecord[static_cast<size_t>(s)] = cData_Inven::FindItemInfo(nElement);
        // kOwn is below 0, which keeps these elements out of the attach cost, the packets and the
        // unlocking, as those look for sources of 0 or more.
        m_anSource[static_cast<size_t>(s)] = kOwn;
    }
}

// Checks only the socket range; type, rate and fit are CheckElement's work and must have been
// settled before.
void cElementItem_Attach::PlaceElement(int nIndex, int nSocket)
{
    if (nSocket < 0 || nSocket >= m_nSocketCount || g_pDataMng == nullptr)
        return;
    PlayInterfaceSound(kPlaceSound);
    int32_t& nSource = m_anSource[static_cast<size_t>(nSocket)];
    // An element placed here earlier is released first. Once nSource is overwritten nothing
    // remembers its position, and it would stay locked.
    if (nSource >= 0)
        g_pDataMng->UnlockPos(nSource);
    g_pDataMng->LockPos(nIndex);
    nSource = nIndex;
    m_apRecord[static_cast<size_t>(nSocket)] = SlotRecord(nIndex);
}

bool cElementItem_Attach::PlacedAny() const
{
    return std::any_of(m_anSource.begin(), m_anSource.end(), [](int32_t n) { return n >= 0; });
}

// Own elements come back as kNone, since SetEquip reads them anew from the equipment: {kOwn, 7,
// kNone} gives {kNone, 7, kNone}.
std::array<int32_t, cElementItem_Attach::kSockets> cElementItem_Attach::PlacedSources() const
{
    std::array<int32_t, kSockets> anPlaced{kNone, kNone, kNone};
    for (size_t s = 0; s < anPlaced.size(); ++s) {
        if (m_anSource[s] >= 0)
            anPlaced[s] = m_anSource[s];
    }
    return anPlaced;
}

// Each element returns to the socket it had, and PlaceElement locks its position again after Reset
// released it.
void cElementItem_Attach::PlaceAgain(const std::array<int32_t, kSockets>& anSources)
{
    for (int s = 0; s < kSockets; ++s) {
        if (anSources[static_cast<size_t>(s)] >= 0)
            PlaceElement(anSources[static_cast<size_t>(s)], s);
    }
}

// Everything is worked out anew from the sockets and the selection, so the answer handlers call
// this right before Pay to charge the current amounts.
void cElementItem_Attach::UpdateCosts()
{
    m_nAttachCost = 0;
    for (size_t s = 0; s < m_anSource.size(); ++s) {
        if (m_anSource[s] >= 0 && m_apRecord[s] != nullptr)
            m_nAttachCost += ElementItem::CheckCost(*m_apRecord[s]);
    }
    m_nDetachCost = 0;
    // Without a selected socket, or when its element has no record, the cost stays 0.
    if (m_nSelected >= 0 && m_nSelected < kSockets && m_apRecord[static_cast<size_t>(m_nSelected)] != nullptr)
        m_nDetachCost = ElementItem::DetachCost(*m_apRecord[static_cast<size_t>(m_nSelected)]);
    const bool bAttachShort = ElementItem::IsShort(m_nAttachCost);
    const bool bDetachShort = ElementItem::IsShort(m_nDetachCost);
    ShowCost(m_pAttachCost.get(), m_nAttachCost, bAttachShort);
    ShowCost(m_pDetachCost.get(), m_nDetachCost, bDetachShort);
    bool bAttach = false;
    bool bDetach = false;
    if (HasEquip()) {
        bDetach = m_nSelected != kNone && !bDetachShort;
        bAttach = !bAttachShort && PlacedAny();
    }
    if (m_pAttach != nullptr)
        m_pAttach->SetEnable(bAttach);
    if (m_pDetach != nullptr)
        m_pDetach->SetEnable(bDetach);
}

void cElementItem_Attach::Pay(uint64_t nCost)
{
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().SubMoney(nCost);
}

// ---------------------------------------------------------------- requests

void cElementItem_Attach::Attach()
{
    if (m_nPending != 0) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    // Without a game connection nothing is sent and nothing changes: the server makes the attach.
    if (net::g_pGame == nullptr || !HasEquip())
        return;
    // The count is complete before the first packet goes out. Sources {12, kOwn, 15} give 2, so
    // the second answer is the one that acts; with nothing placed it stays 0 and nothing is sent.
    for (int s = 0; s < kSockets; ++s) {
        if (m_anSource[static_cast<size_t>(s)] >= 0)
            ++m_nPending;
    }
    for (int s = 0; s < kSockets; ++s) {
        const int32_t nSource = m_anSource[static_cast<size_t>(s)];
        if (nSource >= 0)
            net::g_pGame->SendElementItem_3926(static_cast<uint32_t>(m_nOpenValue), NpcID(m_pNpc),
                                               static_cast<int16_t>(nSource), static_cast<int16_t>(m_nEquipIndex),
                                               static_cast<uint8_t>(s));
    }
}

// Three placed elements count 3, 2, 1, 0, and the work for all sockets is done once, at 0.
void cElementItem_Attach::OnAttachResult()
{
    if (m_nPending <= 0)
        return;  // an answer nothing asked for changes nothing
    if (--m_nPending != 0 || !HasEquip() || g_pDataMng == nullptr)
        return;
    ElementItem::Celebrate(kAttachSound, kAttachEffect);
    // The cost must be taken while the sources are still set; the loop below clears them, and the
    // sum would then be 0.
    UpdateCosts();
    Pay(m_nAttachCost);
    cData_Inven& kInven = g_pDataMng->GetInven();
    for (int s = 0; s < kSockets; ++s) {
        const int32_t nSource = m_anSource[static_cast<size_t>(s)];
        cItemData* pElement = nSource >= 0 ? kInven.GetSlot(nSource) : nullptr;
        if (pElement == nullptr)
            continue;
        // The id, the low 16 bits of the type, and the rate are read before DecreaseCount, which
        // can empty the inventory entry.
        m_kEquip.m_nSocket[s] = static_cast<uint16_t>(pElement->m_nType & 0xFFFF);
        m_kEquip.m_aBytes14[s] = pElement->m_nRate;
        pElement->DecreaseCount(1);
        g_pDataMng->UnlockPos(nSource);
        // With the source cleared, the Reset inside SetEquip does not unlock this position a
        // second time.
        m_anSource[static_cast<size_t>(s)] = kNone;
    }
    const CsItemMng::sINFO* pRecord = cData_Inven::FindItemInfo(m_kEquip.GetId());
    if (m_kEquip.m_nBound == 0 && pRecord != nullptr && HudRecords::BindKind(*pRecord) != 0)
        m_kEquip.m_nBound = 1;
    // The changed copy is stored first because SetEquip reads the slot again; the other way round
    // the new elements would be lost from the window's copy.
    kInven.SetSlot(m_nEquipIndex, m_kEquip);
    SetEquip(m_nEquipIndex);
}

void cElementItem_Attach::Detach()
{
    if (m_nPending != 0) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    if (g_pDataMng == nullptr || !HasEquip() || m_nSelected < 0)
        return;
    const int32_t nTarget = g_pDataMng->GetInven().FindEmptySlot(-1);
    if (nTarget < 0 || nTarget == cData_Inven::kNotFound) {
        PrintMessageByCode(kMsgBagFull);
        return;
    }
    if (net::g_pGame == nullptr)
        return;
    ++m_nPending;
    // The target stays locked until the answer, which puts the element into exactly this slot.
    g_pDataMng->LockPos(nTarget);
    m_nDetachTarget = nTarget;
    net::g_pGame->SendElementItem_3927(static_cast<uint32_t>(m_nOpenValue), NpcID(m_pNpc),
                                       static_cast<int16_t>(m_nEquipIndex), static_cast<int16_t>(nTarget),
                                       static_cast<uint8_t>(m_nSelected));
}

// Updates the held copy and the inventory but not the socket's record or source, so callers follow
// with SetEquip to rebuild them.
void cElementItem_Attach::ClearSocket(int nSocket)
{
    m_kEquip.m_nSocket[nSocket] = 0;
    m_kEquip.m_aBytes14[nSocket] = 0;
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().SetSlot(m_nEquipIndex, m_kEquip);
}

void cElementItem_Attach::OnDetachResult()
{
    if (m_nPending <= 0)
        return;  // an answer nothing asked for changes nothing
    if (--m_nPending != 0 || !HasEquip() || g_pDataMng == nullptr || m_nSelected < 0 || m_nSelected >= kSockets)
        return;
    UpdateCosts();
    Pay(m_nDetachCost);
    // Elements placed but not yet attached are saved here, because SetEquip clears m_anSource;
    // PlaceAgain restores them at the end.
    const auto anPlaced = PlacedSources();
    const uint16_t nElement = m_kEquip.m_nSocket[m_nSelected];
    // The inventory item is rebuilt from the socket's id and rate with a count of 1, which has to
    // happen before ClearSocket sets both to 0.
    cItemData kTaken{};
    kTaken.m_nType = cItemData::PackType(nElement, 1);
    kTaken.m_nRate = m_kEquip.m_aBytes14[m_nSelected];
    const CsItemMng::sINFO* pRecord = cData_Inven::FindItemInfo(nElement);
    kTaken.m_nBound = pRecord != nullptr && HudRecords::BindKind(*pRecord) != 0 ? 1 : 0;
    cData_Inven& kInven = g_pDataMng->GetInven();
    if (nElement != 0 && kInven.GetSlot(m_nDetachTarget) != nullptr)
        kInven.SetSlot(m_nDetachTarget, kTaken);
    g_pDataMng->UnlockPos(m_nDetachTarget);
    m_nDetachTarget = kNone;
    ClearSocket(m_nSelected);
    SetEquip(m_nEquipIndex);
    PlaceAgain(anPlaced);
}

void cElementItem_Attach::RequestRemove(int)
{
    if (m_nPending != 0) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    if (net::g_pGame == nullptr || !HasEquip() || m_nSelected < 0)
        return;
    // The count is known to be 0 here, so one answer is awaited. No inventory slot is reserved, as
    // the element is not returned.
    m_nPending = 1;
    net::g_pGame->SendElementItem_3928(NpcID(m_pNpc), static_cast<uint16_t>(m_nEquipIndex),
                                       static_cast<uint8_t>(m_nSelected));
}

// Works like the detach answer, but nothing is paid and no item is created; the placed elements
// survive the refresh in the same way.
void cElementItem_Attach::OnRemoveResult()
{
    if (m_nPending <= 0)
        return;  // an answer nothing asked for changes nothing
    if (--m_nPending != 0 || !HasEquip() || m_nSelected < 0 || m_nSelected >= kSockets)
        return;
    const auto anPlaced = PlacedSources();
    ClearSocket(m_nSelected);
    SetEquip(m_nEquipIndex);
    PlaceAgain(anPlaced);
}
