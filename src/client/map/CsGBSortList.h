#pragma once
// The world engine's render queue (one static instance, g_SortList). It defers alpha-blended entries
// and draws them back to front along the camera's view direction, and it batches map objects by model
// index: each drawn object adds its entries to its model's bucket, part by part, and a flush draws all
// instances of one model part one after another. Entries are borrowed from their node objects and must
// live until they are drawn in the same frame. Main thread.
//
// Files: CsGBSortList.cpp (set-up, buckets, flushes), CsGBSortList_sort.cpp (the alpha sort).

#include <climits>
#include <cstdint>
#include <vector>

class CGeometry;
class CsNodeObj;
class NiCamera;

class CsGBSortList
{
public:
    CsGBSortList() = default;
    ~CsGBSortList() { Clear(); }
    CsGBSortList(const CsGBSortList&) = delete;
    CsGBSortList& operator=(const CsGBSortList&) = delete;

    // Clear, then the empty lists and key arrays for 100 entries; the index range (INT_MAX, 0).
    void Init();
    // Widens the model-index range to the index.
    void RegisterIndex(int32_t nIndex);
    // One bucket slot per registered index in load mode 3, else 100000 (g_nLoadMode).
    void AllocBuckets();
    // An alpha-blended entry is deferred; any other is drawn at once.
    void Submit(CGeometry* pEntry);
    // Adds the object's entries to the bucket of the model index; returns the bucket's position in the
    // pass list (pass 1 or 2), 0 for pass 0. An index outside the allocated buckets is not batched: its
    // entries are submitted one by one and -1 is returned.
    int32_t AddNodeObj(CsNodeObj* pObject, int32_t nIndex, int32_t nPass);
    // Draws the buckets recorded in pass 1 or 2 (another pass draws nothing); with bClear they are emptied.
    void FlushPass(int32_t nPass, bool bClear);
    // Draws every bucket first used in pass 0, in bucket order.
    void FlushAll(bool bClear);
    // Sorts the deferred entries along the camera's view direction and draws them far to near.
    void Render(const NiCamera* pCamera);
    // Frees the key arrays, the alpha list, every bucket and both pass lists.
    void Clear();

    // --- what tests and the loader read ---
    int32_t GetMinIndex() const { return m_nMinIndex; }
    int32_t GetMaxIndex() const { return m_nMaxIndex; }
    int32_t GetBucketCount() const { return static_cast<int32_t>(m_kBuckets.size()); }
    int32_t GetKeyCapacity() const { return m_nKeyCapacity; }
    int32_t GetSortedCount() const { return m_nSortedCount; }
    int32_t GetAlphaCount() const { return static_cast<int32_t>(m_kAlphaList.size()); }
    int32_t GetPassListSize(int32_t nPass) const;

private:
    struct sBUCKET
    {
        int32_t nPass = 0;
        int32_t nPartCount = 0;
        std::vector<std::vector<CGeometry*>> kParts; // part j: the j-th entry of every object added
    };

    void Sort(const NiCamera* pCamera);
    void QuickSort(int32_t nFirst, int32_t nLast);
    void FlushBucket(sBUCKET& kBucket, bool bClear);
    std::vector<int32_t>* PassList(int32_t nPass);

    int32_t m_nSortedCount = 0;
    int32_t m_nKeyCapacity = 0;
    std::vector<float> m_kKeys;
    std::vector<CGeometry*> m_kSorted;
    std::vector<CGeometry*> m_kAlphaList;
    std::vector<sBUCKET*> m_kBuckets;
    std::vector<int32_t> m_kPassList1;
    std::vector<int32_t> m_kPassList2;
    int32_t m_nMinIndex = INT_MAX;
    int32_t m_nMaxIndex = 0;
    bool m_bReportedBadIndex = false; // one log line per map load
};

extern CsGBSortList g_SortList;
