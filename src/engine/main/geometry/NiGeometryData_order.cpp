// NiGeometryData vertex ordering: a comparison of two vertices under a mask of what to compare, and a
// sort of all vertices by it (used to find vertices that share a position).
#include "engine/main/geometry/NiGeometryData.h"

#include <cassert>
#include <utility>

namespace {

// Orders vertices by sorting their indices, leaving the vertex arrays untouched. CompareFloats
// decides on the first differing component, CompareVertices chains it over the arrays the mask
// selects, and the quicksort uses that result to arrange the index array that ComputeVertexOrder
// then inverts. Vertices equal under the mask end up next to each other, in no particular order
// among themselves.
int CompareFloats(const float* a, const float* b, int count)
{
    for (int k = 0; k < count; ++k) {
        if (a[k] < b[k]) {
            return -1;
        }
        if (a[k] > b[k]) {
            return 1;
        }
    }
    return 0;
}

} // namespace

// Earlier kinds outrank later ones: normals count only when the positions tie, and so on. A
// selected array that is absent is skipped, so it makes no difference between vertices. For
// normals only the first vector block is read, not the binormals or tangents behind it.
int NiGeometryData::CompareVertices(uint16_t i, uint16_t j, uint32_t mask) const
{
    assert(i < m_usVertices && j < m_usVertices);
    if ((mask & VERTEX_MASK) && m_pkVertex) {
        if (int result = CompareFloats(&m_pkVertex[i].x, &m_pkVertex[j].x, 3)) {
            return result;
        }
    }
    if ((mask & NORMAL_MASK) && m_pkNormal) {
        if (int result = CompareFloats(&m_pkNormal[i].x, &m_pkNormal[j].x, 3)) {
            return result;
        }
    }
    if ((mask & COLOR_MASK) && m_pkColor) {
        if (int result = CompareFloats(&m_pkColor[i].r, &m_pkColor[j].r, 4)) {
            return result;
        }
    }
    if ((mask & TEXTURE_MASK) && m_pkTexture) {
        for (unsigned int set = 0; set < GetTextureSets(); ++set) {
            const NiPoint2* coordinates = GetTextureSet(set);
            if (int result = CompareFloats(&coordinates[i].x, &coordinates[j].x, 2)) {
                return result;
            }
        }
    }
    return 0;
}

void NiGeometryData::ComputeVertexOrder(uint32_t mask, uint16_t*& order, uint16_t*& inverse) const
{
    order = nullptr;
    inverse = nullptr;
    if (m_usVertices == 0) {
        return;
    }
    order = static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * m_usVertices));
    inverse = static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * m_usVertices));
    if (!order || !inverse) {
        NiMemFree(order);
        NiMemFree(inverse);
        order = nullptr;
        inverse = nullptr;
        return;
    }
    for (uint16_t k = 0; k < m_usVertices; ++k) {
        order[k] = k;
    }
    QuickSortVertices(order, 0, m_usVertices - 1, mask);
    // An order of 2, 0, 1 gives an inverse of 1, 2, 0: vertex 0 stands at place 1.
    for (uint16_t k = 0; k < m_usVertices; ++k) {
        inverse[order[k]] = k;
    }
}

// Quicksort over order[low..high] with the median of the first, middle and last entries as pivot.
// Recurses into the smaller part and loops over the larger, so the depth stays logarithmic.
void NiGeometryData::QuickSortVertices(uint16_t* order, int low, int high, uint32_t mask) const
{
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CompareVertices(order[middle], order[low], mask) < 0) {
            std::swap(order[middle], order[low]);
        }
        if (CompareVertices(order[high], order[low], mask) < 0) {
            std::swap(order[high], order[low]);
        }
        if (CompareVertices(order[high], order[middle], mask) < 0) {
            std::swap(order[high], order[middle]);
        }
        // The pivot is held as a vertex index, not a place in the array, because the swaps below
        // may move the middle entry.
        const uint16_t pivot = order[middle];

        int left = low;
        int right = high;
        while (left <= right) {
            // Both scans stop at entries equal to the pivot and swap them, which keeps the parts
            // balanced when many vertices are duplicates.
            while (CompareVertices(order[left], pivot, mask) < 0) {
                ++left;
            }
            while (CompareVertices(order[right], pivot, mask) > 0) {
                --right;
            }
            if (left <= right) {
                std::swap(order[left], order[right]);
                ++left;
                --right;
            }
        }
        // The scans have crossed here, and an entry left between them is already in place. With
        // low 0, right 2, left 4 and high 9, the call sorts 0 to 2, the loop goes on with 4 to 9,
        // and entry 3 equals the pivot.
        if (right - low < high - left) {
            QuickSortVertices(order, low, right, mask);
            low = left;
        } else {
            QuickSortVertices(order, left, high, mask);
            high = right;
        }
    }
}
