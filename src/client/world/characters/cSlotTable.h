#pragma once
// A fixed array of object slots indexed by the server's table index, whose used entries are also
// chained head -> ... -> tail in ascending index order, so per-frame walks touch only the used ones
// while a look-up by index stays one array access. The two sentinels count as used.
//
// The slot record is a parameter (it carries pObject, pPrev, pNext, nIDX and bUsed, and whatever else
// its table keeps per entry), and so is the rule that tells a used entry when a new one looks for its
// predecessor. Adding tests neither the bounds nor whether the entry is taken: callers check first
// (IsValid, IsUsed). Main thread only.

#include <cstdint>
#include <memory>

class CsC_AvObject;

// The default used-entry rule: the entry's used byte.
struct sSLOT_USED_BYTE
{
    template <class SLOT> bool operator()(const SLOT& kSlot) const { return kSlot.bUsed != 0; }
};

template <class SLOT, class USED = sSLOT_USED_BYTE>
class cSlotTable
{
public:
    cSlotTable() { ResetLinks(); }
    cSlotTable(const cSlotTable&) = delete;
    cSlotTable& operator=(const cSlotTable&) = delete;

    // Allocates nCapacity fresh entries (an earlier array is freed); the chain is empty.
    void Init(int32_t nCapacity)
    {
        m_pEntries = std::make_unique<SLOT[]>(static_cast<size_t>(nCapacity));
        m_nCapacity = nCapacity;
        ResetLinks();
    }
    // Frees the entries: capacity and count 0.
    void Free()
    {
        m_pEntries.reset();
        m_nCapacity = 0;
        ResetLinks();
    }
    // Empties the chain (head -> tail, count 0); the entries are left as they are.
    void ResetLinks()
    {
        m_kHead = SLOT{};
        m_kTail = SLOT{};
        m_kHead.bUsed = 1;
        m_kTail.bUsed = 1;
        m_kHead.pNext = &m_kTail;
        m_kTail.pPrev = &m_kHead;
        m_nCount = 0;
    }

    int32_t GetCapacity() const { return m_nCapacity; }
    int32_t GetCount() const { return m_nCount; }
    bool IsValid(uint32_t uIDX) const { return uIDX < static_cast<uint32_t>(m_nCapacity); }
    // False beyond the table.
    bool IsUsed(uint32_t uIDX) const { return IsValid(uIDX) && USED()(m_pEntries[uIDX]); }
    SLOT& Entry(uint32_t uIDX) { return m_pEntries[uIDX]; }
    // The object of a used entry, else null (also beyond the table).
    CsC_AvObject* ObjectAt(uint32_t uIDX) const { return IsUsed(uIDX) ? m_pEntries[uIDX].pObject : nullptr; }

    // Takes entry uIDX for the object and links it after the nearest used entry below it (or after the
    // head). Answers the entry so that the caller may fill its other fields.
    SLOT& Add(uint32_t uIDX, CsC_AvObject* pObject)
    {
        SLOT& kSlot = m_pEntries[uIDX];
        kSlot.pObject = pObject;
        kSlot.nIDX = static_cast<uint16_t>(uIDX);
        kSlot.bUsed = 1;
        SLOT* pPrev = &m_kHead;
        for (uint32_t j = uIDX; j-- > 0;)
            if (USED()(m_pEntries[j])) {
                pPrev = &m_pEntries[j];
                break;
            }
        kSlot.pPrev = pPrev;
        kSlot.pNext = pPrev->pNext;
        pPrev->pNext->pPrev = &kSlot;
        pPrev->pNext = &kSlot;
        ++m_nCount;
        return kSlot;
    }
    // Unlinks entry uIDX and clears its links, index and used byte (the object pointer stays).
    void Remove(uint32_t uIDX)
    {
        SLOT& kSlot = m_pEntries[uIDX];
        kSlot.pPrev->pNext = kSlot.pNext;
        kSlot.pNext->pPrev = kSlot.pPrev;
        kSlot.pPrev = nullptr;
        kSlot.pNext = nullptr;
        kSlot.nIDX = 0;
        kSlot.bUsed = 0;
        --m_nCount;
    }

    // The chain: from First() while not End().
    SLOT* First() { return m_kHead.pNext; }
    const SLOT* End() const { return &m_kTail; }
    const SLOT& Head() const { return m_kHead; }
    const SLOT& Tail() const { return m_kTail; }

    // Calls fn(object) for every used entry in index order. The function must not add or remove entries.
    template <class FN> void ForEachObject(FN&& fn)
    {
        for (SLOT* pSlot = m_kHead.pNext; pSlot != &m_kTail; pSlot = pSlot->pNext)
            fn(pSlot->pObject);
    }

private:
    int32_t m_nCapacity = 0;
    int32_t m_nCount = 0;
    std::unique_ptr<SLOT[]> m_pEntries;
    SLOT m_kHead;
    SLOT m_kTail;
};

// An entry of a character table.
struct sCHAR_SLOT
{
    CsC_AvObject* pObject = nullptr;
    sCHAR_SLOT* pPrev = nullptr;
    sCHAR_SLOT* pNext = nullptr;
    uint16_t nIDX = 0;
    uint8_t bUsed = 0;
};

// An entry of the dummy table: the object may carry a time to live.
struct sDUMMY_SLOT
{
    CsC_AvObject* pObject = nullptr;
    uint8_t bTimed = 0;
    float fTimeToLive = 0.0f;
    sDUMMY_SLOT* pPrev = nullptr;
    sDUMMY_SLOT* pNext = nullptr;
    uint16_t nIDX = 0;
    uint8_t bUsed = 0;
};

using cCharSlotTable = cSlotTable<sCHAR_SLOT>;
using cDummySlotTable = cSlotTable<sDUMMY_SLOT>;
