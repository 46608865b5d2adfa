#pragma once
// Keeps every geometry it is given and draws it at EndAccumulation, sorted by the depth of its
// bound centre along the camera's viewing direction, farthest first.
//
// The list holds plain pointers: every geometry handed over must stay alive until EndAccumulation.
// Without a current renderer EndAccumulation does nothing, and the items wait for the next finish.
// The sort arrays are kept from frame to frame and grow only when more items arrive than before.

#include "engine/main/render/NiAccumulator.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/system/NiTLinkedList.h"

class NiGeometry;

class NiBackToFrontAccumulator : public NiAccumulator {
    NI_DECLARE_STREAMABLE(NiBackToFrontAccumulator)

public:
    NiBackToFrontAccumulator() = default;
    ~NiBackToFrontAccumulator() override;

    void EndAccumulation() override;
    void AddVisibleArray(NiVisibleArray& visible) override;  // each at the head; nothing drawn
    // --- added after NiAccumulator's ---
    virtual void SortByDepth();  // the list into the two arrays, ascending depth

    unsigned int GetItemCount() const { return m_kItems.GetSize(); }
    int GetSortCount() const { return m_iSortCount; }
    int GetSortCapacity() const { return m_iSortCapacity; }
    NiGeometry* GetSortedItem(int index) const { return m_ppkSortItems[index]; }  // below GetSortCount
    float GetSortedDepth(int index) const { return m_pfSortDepths[index]; }

    NiObject* CreateClone(NiCloneContext& context) override;  // the NiObject part only

protected:
    // Depth of one item along the camera's viewing direction.
    virtual float ItemDepth(const NiGeometry& item, const NiPoint3& viewDirection) const;
    void SortRange(int first, int last);

    NiTLinkedList<NiGeometry*> m_kItems;
    int m_iSortCount = 0;
    int m_iSortCapacity = 0;
    NiGeometry** m_ppkSortItems = nullptr;
    float* m_pfSortDepths = nullptr;
    int m_iDrawIndex = 0;
};

using NiBackToFrontAccumulatorPtr = NiPointer<NiBackToFrontAccumulator>;
