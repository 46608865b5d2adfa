/*
 * Draws the collected alpha geometry from back to front. Render has Sort give each entry a depth
 * along the camera's view direction and order the entries by it, then draws from the highest depth
 * down and empties the collecting list. Keys and entries sit in two parallel arrays, so a swap in
 * one must be repeated in the other.
 */
#include "client/map/CsGBSortList.h"

#include "client/map/CGeometry.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/geometry/NiGeometry.h"

#include <utility>

void CsGBSortList::Render(const NiCamera* pCamera)
{
    Sort(pCamera);
    for (int32_t i = m_nSortedCount - 1; i >= 0; --i) {
        CGeometry* pEntry = m_kSorted[static_cast<size_t>(i)];
        if (pEntry != nullptr && pEntry->GetNiGeometry() != nullptr)
            pEntry->Render();
    }
    m_kAlphaList.clear();
}

void CsGBSortList::Sort(const NiCamera* pCamera)
{
    m_nSortedCount = static_cast<int32_t>(m_kAlphaList.size());
    if (m_nSortedCount == 0)
        return;
    // The arrays only grow, so slots past m_nSortedCount may hold entries of an earlier, longer
    // list: loops must stop at the count, not at the array size.
    if (m_nKeyCapacity < m_nSortedCount) {
        m_kKeys.assign(static_cast<size_t>(m_nSortedCount), 0.0f);
        m_kSorted.assign(static_cast<size_t>(m_nSortedCount), nullptr);
        m_nKeyCapacity = m_nSortedCount;
    }
    // The camera position is left out because it would shift every key equally and not change the
    // order. Without a camera all keys are 0.
    const NiPoint3 kView = pCamera != nullptr ? pCamera->GetWorldDirection() : NiPoint3(0.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < m_nSortedCount; ++i) {
        CGeometry* pEntry = m_kAlphaList[static_cast<size_t>(i)];
        m_kSorted[static_cast<size_t>(i)] = pEntry;
        const NiGeometry* pGeometry = pEntry->GetNiGeometry();
        m_kKeys[static_cast<size_t>(i)] = pGeometry != nullptr ? kView.Dot(pGeometry->GetWorldBound().GetCenter()) : 0.0f;
    }
    QuickSort(0, m_nSortedCount - 1);
}

// Ascending by key, entries moving with their keys: median-of-three pivot, both-ends partition, recursion
// into the left part and iteration over the right one.
void CsGBSortList::QuickSort(int32_t nFirst, int32_t nLast)
{
    while (nFirst < nLast) {
        const float fA = m_kKeys[static_cast<size_t>(nFirst)];
        const float fB = m_kKeys[static_cast<size_t>((nFirst + nLast) / 2)];
        const float fC = m_kKeys[static_cast<size_t>(nLast)];
        // Keys 5, 1, 3 give pivot 3; the partition then leaves 3, 1 on the left and 5 on the
        // right.
        const float fPivot = fA < fB ? (fB < fC ? fB : (fA < fC ? fC : fA)) : (fA < fC ? fA : (fB < fC ? fC : fB));
        int32_t i = nFirst;
        int32_t j = nLast;
        while (i <= j) {
            // The pivot is one of the range's own keys and the tests are strict, so both scans
            // stop without a bounds check.
            while (m_kKeys[static_cast<size_t>(i)] < fPivot)
                ++i;
            while (m_kKeys[static_cast<size_t>(j)] > fPivot)
                --j;
            if (i <= j) {
                std::swap(m_kKeys[static_cast<size_t>(i)], m_kKeys[static_cast<size_t>(j)]);
                std::swap(m_kSorted[static_cast<size_t>(i)], m_kSorted[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        }
        if (nFirst < j)
            QuickSort(nFirst, j);
        nFirst = i;
    }
}
