// The inventory's money, open slots, pages and whole-slot operations.
#include "client/world/playerdata/cData_Inven.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include <algorithm>
#include <iterator>

namespace {

// Keeps the money as three parts that carry at 1000 and gives bounds-checked access to the slot
// array. A plain total is first split into parts, the arithmetic then runs from bit up to tera,
// and AfterMoneyChange reports the result. The slot and clear operations fire no event and refresh
// nothing elsewhere.
constexpr uint32_t kAchieveMoney = 105;
constexpr int32_t kUnit = 1000;

// One step of the money arithmetic: the part changes by n and carries (or borrows) once into the next.
void Carry(int32_t& nPart, int32_t& nNext)
{
    // One step is enough while both operands hold 0 to 999: the largest sum with a carry is 999 +
    // 999 + 1 = 1999, which leaves 999 and carries 1; the lowest difference with a borrow is 0 -
    // 999 - 1 = -1000, which leaves 0.
    if (nPart >= kUnit) {
        nPart -= kUnit;
        nNext += 1;
    } else if (nPart < 0) {
        nPart += kUnit;
        nNext -= 1;
    }
}

sMONEY Parts(uint64_t nTotal)
{
    sMONEY kAmount;
    kAmount.Set(nTotal);
    return kAmount;
}

} // namespace

// ---------------------------------------------------------------- money

void cData_Inven::AfterMoneyChange(bool bAchieve)
{
    if (bAchieve) {
        uint32_t aAchieve[3] = {kAchieveMoney, 0, 0};
        FireGameEvent(GE_ACHIEVE_CHECK, aAchieve);
    }
    FireGameEvent(kEventMoneyChanged, nullptr);
}

void cData_Inven::SetMoney(uint64_t nTotal, bool bAchieve)
{
    m_kMoney.SetParts(nTotal);
    AfterMoneyChange(bAchieve);
}

sMONEY cData_Inven::AddMoney(uint64_t nTotal, bool bAchieve) { return AddMoney(Parts(nTotal), bAchieve); }

sMONEY cData_Inven::AddMoney(const sMONEY& kAmount, bool bAchieve)
{
    m_kMoney.nBit += kAmount.nBit;
    Carry(m_kMoney.nBit, m_kMoney.nMega);
    // Settles the carry out of bit before the amount's mega is added: with 999 mega and 999 bit,
    // adding 1 bit brings mega to 1000, which becomes 0 and raises tera by 1.
    Carry(m_kMoney.nMega, m_kMoney.nTera);
    m_kMoney.nMega += kAmount.nMega;
    Carry(m_kMoney.nMega, m_kMoney.nTera);
    m_kMoney.nTera += kAmount.nTera;
    AfterMoneyChange(bAchieve);
    return m_kMoney;
}

sMONEY cData_Inven::SubMoney(uint64_t nTotal) { return SubMoney(Parts(nTotal)); }

sMONEY cData_Inven::SubMoney(const sMONEY& kAmount)
{
    m_kMoney.nBit -= kAmount.nBit;
    Carry(m_kMoney.nBit, m_kMoney.nMega);
    m_kMoney.nMega -= kAmount.nMega;
    Carry(m_kMoney.nMega, m_kMoney.nTera);
    m_kMoney.nTera -= kAmount.nTera;
    AfterMoneyChange(false);
    return m_kMoney;
}

// ---------------------------------------------------------------- open slots and pages

void cData_Inven::SetOpenSlotCount(uint32_t nCount)
{
    m_nOpenSlots = std::min<uint32_t>(nCount, kSlotCount);
    UpdatePageCount();
}

// Rounds up: 21 open slots give 41 / 21 = 1 page, 22 give 42 / 21 = 2, and 0 give 20 / 21 = 0.
void cData_Inven::UpdatePageCount() { m_nPageCount = (m_nOpenSlots + kSlotsPerPage - 1) / kSlotsPerPage; }

// ---------------------------------------------------------------- slots

cItemData* cData_Inven::GetSlot(int32_t nIndex)
{
    // The bound is the full array, not the open count, so closed slots can be reached too.
    return nIndex >= 0 && nIndex < kSlotCount ? &m_aSlot[nIndex] : nullptr;
}

const cItemData* cData_Inven::GetSlot(int32_t nIndex) const
{
    return nIndex >= 0 && nIndex < kSlotCount ? &m_aSlot[nIndex] : nullptr;
}

void cData_Inven::SetSlot(int32_t nIndex, const cItemData& kItem)
{
    cItemData* pSlot = GetSlot(nIndex);
    if (pSlot == nullptr)
        return;
    *pSlot = kItem.m_nType > cItemData::ID_MASK ? kItem : cItemData{};
}

void cData_Inven::SaveSlots() { std::copy(std::begin(m_aSlot), std::end(m_aSlot), std::begin(m_aBackup)); }

// Without an earlier SaveSlots this empties the slots, since the backup starts zeroed.
void cData_Inven::RestoreSlots() { std::copy(std::begin(m_aBackup), std::end(m_aBackup), std::begin(m_aSlot)); }

void cData_Inven::Clear()
{
    m_kMoney.nTera = 0;
    m_kMoney.nMega = 0;
    m_kMoney.nBit = 0;
    std::fill(std::begin(m_aSlot), std::end(m_aSlot), cItemData{});
    m_kLockedIds.clear();
    m_kLockedTypes.clear();
}
