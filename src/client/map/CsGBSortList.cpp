/*
 * Queues the world's geometry so that instances of one model are drawn together and alpha-blended
 * entries wait for a depth sort. Init comes first, then RegisterIndex for the map's model indices,
 * then AllocBuckets, which sizes the bucket table from that range. While a frame is drawn,
 * AddNodeObj fills buckets and the flushes pass their entries to Submit, which draws opaque ones
 * and keeps alpha ones for Render. Alpha entries from a flush therefore appear only after Render
 * runs.
 */
#include "client/map/CsGBSortList.h"

#include "client/map/CGeometry.h"
#include "client/map/CsNodeObj.h"
#include "client/map/MapGlobals.h"

#include "base/CsLogFile.h"

#include <algorithm>

CsGBSortList g_SortList;

namespace {

constexpr int32_t REBUILD_BUCKETS = 100000;
constexpr size_t FIRST_PARTS = 10;

} // namespace

void CsGBSortList::Init()
{
    Clear();
    m_kAlphaList.reserve(20);
    m_kPassList1.reserve(10);
    m_kPassList2.reserve(10);
    m_kKeys.assign(100, 0.0f);
    m_kSorted.assign(100, nullptr);
    m_nKeyCapacity = 100;
    m_nMaxIndex = 0;
    // The starting range is inverted, so the first registered index becomes the minimum whatever
    // its value.
    m_nMinIndex = INT_MAX;
    m_bReportedBadIndex = false;
}

void CsGBSortList::Clear()
{
    m_kKeys = {};
    m_kSorted = {};
    m_nKeyCapacity = 0;
    m_nSortedCount = 0;
    m_kAlphaList = {};
    for (sBUCKET* pBucket : m_kBuckets)
        delete pBucket;
    m_kBuckets = {};
    m_kPassList1 = {};
    m_kPassList2 = {};
}

void CsGBSortList::RegisterIndex(int32_t nIndex)
{
    m_nMinIndex = std::min(m_nMinIndex, nIndex);
    m_nMaxIndex = std::max(m_nMaxIndex, nIndex);
}

void CsGBSortList::AllocBuckets()
{
    int64_t nSlots = 0;
    if (g_nLoadMode == LOAD_MODE_GAME) {
        // Indices 7, 12 and 40 give 34 slots, and index 12 uses slot 5. With nothing registered
        // the difference is negative and the table stays empty.
        nSlots = std::max<int64_t>(0, int64_t{m_nMaxIndex} - m_nMinIndex + 1);
    } else {
        nSlots = REBUILD_BUCKETS;
        // A minimum still at INT_MAX would put every ordinary index below the table; with 0 an
        // index is its own slot number.
        if (m_nMaxIndex == 0) {
            m_nMinIndex = 0;
            m_nMaxIndex = 0;
        }
    }
    for (sBUCKET* pBucket : m_kBuckets)
        delete pBucket;
    m_kBuckets.assign(static_cast<size_t>(nSlots), nullptr);
    // The pass lists hold slot numbers that FlushPass uses unchecked, so they must not outlive the
    // table they were made for.
    m_kPassList1.clear();
    m_kPassList2.clear();
}

int32_t CsGBSortList::GetPassListSize(int32_t nPass) const
{
    return nPass == 1 ? static_cast<int32_t>(m_kPassList1.size())
           : nPass == 2 ? static_cast<int32_t>(m_kPassList2.size())
                        : 0;
}

std::vector<int32_t>* CsGBSortList::PassList(int32_t nPass)
{
    return nPass == 1 ? &m_kPassList1 : nPass == 2 ? &m_kPassList2 : nullptr;
}

void CsGBSortList::Submit(CGeometry* pEntry)
{
    if (pEntry == nullptr)
        return;
    // Only blended entries depend on draw order, so the rest need no queue.
    if ((pEntry->GetFlags() & CGeometry::FLAG_ALPHA) != 0)
        m_kAlphaList.push_back(pEntry);
    else
        pEntry->Render();
}

int32_t CsGBSortList::AddNodeObj(CsNodeObj* pObject, int32_t nIndex, int32_t nPass)
{
    if (pObject == nullptr)
        return -1;
    // Taken in 64 bits, since a negative index minus INT_MAX would overflow 32.
    const int64_t nBucket = int64_t{nIndex} - m_nMinIndex;
    if (nBucket < 0 || nBucket >= static_cast<int64_t>(m_kBuckets.size())) {
        // A model index outside the map's registered range (map data): drawn, just not batched.
        if (!m_bReportedBadIndex) {
            WriteTextLog(g_pCriticalLog, L"Sort list: model index %d outside %d-%d is drawn unbatched", nIndex,
                         m_nMinIndex, m_nMaxIndex);
            m_bReportedBadIndex = true;
        }
        for (int32_t i = 0; i < pObject->GetEntryCount(); ++i)
            Submit(pObject->GetEntry(i));
        return -1;
    }

    // A reference to the slot, so the new bucket is stored in the table. Its pass is set only here
    // and stays, even after the bucket is emptied.
    sBUCKET*& pBucket = m_kBuckets[static_cast<size_t>(nBucket)];
    if (pBucket == nullptr) {
        pBucket = new sBUCKET;
        pBucket->nPass = nPass;
        pBucket->kParts.resize(FIRST_PARTS);
    }
    const int32_t nCount = pObject->GetEntryCount();
    // From 10 part lists, an object with 12 entries grows the bucket to 20 and one with 25 grows
    // it to 25.
    if (static_cast<size_t>(nCount) > pBucket->kParts.size())
        pBucket->kParts.resize(std::max(static_cast<size_t>(nCount), pBucket->kParts.size() * 2));
    for (int32_t i = 0; i < nCount; ++i)
        pBucket->kParts[static_cast<size_t>(i)].push_back(pObject->GetEntry(i));
    pBucket->nPartCount = nCount;

    std::vector<int32_t>* pList = PassList(nPass);
    if (pList == nullptr)
        return 0;
    const int32_t nNumber = static_cast<int32_t>(nBucket);
    // A bucket is listed once per pass however many objects join it; a second number would make a
    // flush without clearing draw it twice.
    const auto it = std::find(pList->begin(), pList->end(), nNumber);
    if (it != pList->end())
        return static_cast<int32_t>(it - pList->begin());
    pList->push_back(nNumber);
    return static_cast<int32_t>(pList->size()) - 1;
}

void CsGBSortList::FlushBucket(sBUCKET& kBucket, bool bClear)
{
    const int32_t nParts = std::min(kBucket.nPartCount, static_cast<int32_t>(kBucket.kParts.size()));
    for (int32_t j = 0; j < nParts; ++j) {
        std::vector<CGeometry*>& kPart = kBucket.kParts[static_cast<size_t>(j)];
        for (CGeometry* pEntry : kPart)
            Submit(pEntry);
        // Only the entries go; the part lists stay for the next objects of this model. Without
        // bClear the same entries can be flushed again.
        if (bClear)
            kPart.clear();
    }
    if (bClear)
        kBucket.nPartCount = 0;
}

void CsGBSortList::FlushPass(int32_t nPass, bool bClear)
{
    std::vector<int32_t>* pList = PassList(nPass);
    if (pList == nullptr)
        return;
    // Buckets are drawn in the order they were first added to the pass, not by model index.
    for (int32_t nBucket : *pList)
        if (sBUCKET* pBucket = m_kBuckets[static_cast<size_t>(nBucket)])
            FlushBucket(*pBucket, bClear);
    if (bClear)
        pList->clear();
}

void CsGBSortList::FlushAll(bool bClear)
{
    // Pass 0 keeps no list, so the whole table is scanned, all 100000 slots outside the game's
    // load mode.
    for (sBUCKET* pBucket : m_kBuckets)
        if (pBucket != nullptr && pBucket->nPass == 0)
            FlushBucket(*pBucket, bClear);
}
