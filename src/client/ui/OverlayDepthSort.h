#pragma once
// The far-to-near order of the overlays over characters (HP bars, talk balloons): a selection sort over
// this frame's visible records, each of which has a depth (0 near, 1 far) and a sorted mark. Repeatedly the
// unmarked record of greatest depth (the earliest on ties) is marked and appended, so records of equal depth
// keep their list order and near ones are drawn over far ones.

#include <cstddef>
#include <vector>

template <class T> void SortFarToNear(const std::vector<T*>& kVisible, std::vector<T*>& kSorted)
{
    for (size_t nPlaced = 0; nPlaced < kVisible.size(); ++nPlaced) {
        T* pFarthest = nullptr;
        for (T* pRecord : kVisible) {
            if (!pRecord->bSorted && (pFarthest == nullptr || pRecord->fDepth > pFarthest->fDepth))
                pFarthest = pRecord;
        }
        pFarthest->bSorted = true;
        kSorted.push_back(pFarthest);
    }
}

// Whether a rectangle at (x, y) of that size reaches onto the screen (edges count).
bool IsOnScreen(int x, int y, int nWidth, int nHeight);
