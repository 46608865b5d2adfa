/*
 * Gathers geometry in a linked list during the frame and draws it in one go at the end.
 * EndAccumulation calls SortByDepth, which copies the list into two parallel arrays and sorts them
 * by ascending depth, then walks them backwards. Derived classes change the order by overriding
 * ItemDepth. BeginAccumulation must have set the camera by then for its direction to be used.
 */
#include "engine/main/render/NiBackToFrontAccumulator.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/system/NiMemObject.h"

#include <utility>

NI_IMPLEMENT_RTTI(NiBackToFrontAccumulator, NiAccumulator);

NiBackToFrontAccumulator::~NiBackToFrontAccumulator()
{
    NiMemFree(m_ppkSortItems);
    NiMemFree(m_pfSortDepths);
}

void NiBackToFrontAccumulator::AddVisibleArray(NiVisibleArray& visible)
{
    for (unsigned int i = 0; i < visible.GetSize(); ++i) {
        m_kItems.AddHead(visible.GetAt(i));
    }
}

float NiBackToFrontAccumulator::ItemDepth(const NiGeometry& item, const NiPoint3& viewDirection) const
{
    return viewDirection.Dot(item.GetWorldBound().GetCenter());
}

void NiBackToFrontAccumulator::SortByDepth()
{
    const int count = static_cast<int>(m_kItems.GetSize());
    m_iSortCount = count;
    if (count == 0) {
        return;
    }
    // The old contents are not needed, since both arrays are refilled below, so they are freed and
    // allocated anew.
    if (m_iSortCapacity < count) {
        NiMemFree(m_ppkSortItems);
        NiMemFree(m_pfSortDepths);
        m_ppkSortItems = static_cast<NiGeometry**>(NiMemAlloc(sizeof(NiGeometry*) * count));
        m_pfSortDepths = static_cast<float*>(NiMemAlloc(sizeof(float) * count));
        m_iSortCapacity = count;
    }
    // Without a camera the depth is measured along the x axis. The camera's position is left out
    // of depths, as it would shift all of them equally and not alter the order.
    const NiPoint3 view = m_pkCamera ? m_pkCamera->GetWorldDirection() : NiPoint3(1.0f, 0.0f, 0.0f);
    int i = 0;
    for (NiTListIterator pos = m_kItems.GetHeadPos(); pos; pos = m_kItems.GetNextPos(pos), ++i) {
        NiGeometry* item = m_kItems.Get(pos);
        m_ppkSortItems[i] = item;
        m_pfSortDepths[i] = item ? ItemDepth(*item, view) : 0.0f;
    }
    SortRange(0, count - 1);
}

void NiBackToFrontAccumulator::SortRange(int first, int last)
{
    while (first < last) {
        // Median of three as the pivot value, then a two-ended exchange.
        const int middle = (first + last) / 2;
        float a = m_pfSortDepths[first];
        float b = m_pfSortDepths[middle];
        float c = m_pfSortDepths[last];
        // Three compare-and-swap steps order the samples: 5, 1, 3 becomes 1, 3, 5 and the pivot is
        // 3. Only the local copies move, not the arrays.
        if (a > b) std::swap(a, b);
        if (b > c) std::swap(b, c);
        if (a > b) std::swap(a, b);
        const float pivot = b;
        int i = first;
        int j = last;
        while (i <= j) {
            while (m_pfSortDepths[i] < pivot) ++i;
            while (m_pfSortDepths[j] > pivot) --j;
            // Depth and item are exchanged together, so an index keeps meaning the same geometry
            // in both arrays. Values equal to the pivot are exchanged too, and both indices always
            // step on, which guarantees progress.
            if (i <= j) {
                std::swap(m_pfSortDepths[i], m_pfSortDepths[j]);
                std::swap(m_ppkSortItems[i], m_ppkSortItems[j]);
                ++i;
                --j;
            }
        }
        // The smaller side recursively, the larger one in the loop: the stack stays shallow.
        if (j - first < last - i) {
            SortRange(first, j);
            first = i;
        } else {
            SortRange(i, last);
            last = j;
        }
    }
}

void NiBackToFrontAccumulator::EndAccumulation()
{
    NiRenderer* renderer = NiRenderer::GetCurrent();
    if (!renderer) {
        return;
    }
    SortByDepth();
    // Ascending order read from the back gives farthest first: depths 2, 5, 9 are drawn as 9, 5,
    // 2.
    for (m_iDrawIndex = m_iSortCount - 1; m_iDrawIndex >= 0; --m_iDrawIndex) {
        NiGeometry* item = m_ppkSortItems[m_iDrawIndex];
        if (!item) {
            break;
        }
        item->RenderImmediate(renderer);
    }
    m_kItems.RemoveAll();
    // Clears the camera, so it has to follow SortByDepth, which reads the viewing direction.
    NiAccumulator::EndAccumulation();
}

NiObject* NiBackToFrontAccumulator::CreateClone(NiCloneContext& /*context*/)
{
    return new NiBackToFrontAccumulator();
}
