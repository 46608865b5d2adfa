// NiSkinPartition::MakePartitions: cutting a skinned triangle mesh into partitions of at most B bones
// with at most V weights per vertex.
//
//   1. influences   every vertex's (bone, weight) list, weights scaled to sum 1
//   2. per triangle while a triangle touches more than B bones, its weakest bone is taken off its
//                   vertices (and off the vertices at the same positions with the same bones, so
//                   split seams stay together); then every vertex keeps its V strongest weights
//   3. bone sets    one sorted set per triangle; sets inside other sets are dropped
//   4. merging      the pair of sets with the largest overlap whose union fits in B is merged, until
//                   no pair fits
//   5. assignment   each triangle goes to the first set in use that holds its bones, else the first
//                   unused one; unused sets go
//   6. partitions   one per set: palette, vertex map, local triangle list, weights and palette indices
//
// The order of everything above is visible in the result (which bone is cut, which sets merge, the
// order of partitions and of their vertices), so each step keeps the documented order.
#include "engine/main/geometry/NiSkinPartition.h"

#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiTriBasedGeomData.h"
#include "engine/system/NiTMapBase.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

struct Influence {
    uint32_t m_uiBone = 0;
    float m_fWeight = 0.0f;
};

using InfluenceList = std::vector<Influence>;
using BoneSet = std::vector<uint16_t>;  // sorted ascending
using Triangle = std::array<uint16_t, 3>;
using Partition = NiSkinPartition::Partition;

// The largest weight each bone has on a triangle's vertices. 37 buckets: the order in which ties for
// the weakest bone are broken follows the buckets.
using BoneWeightMap = NiTPointerMap<unsigned int, float>;
constexpr unsigned int BONE_MAP_BUCKETS = 37;

// Scales the weights to sum 1. A list whose weights sum to 0 has nothing to scale by and is left
// as it is (its vertex then stays where no bone moves it).
void Rescale(InfluenceList& list)
{
    float sum = 0.0f;
    for (const Influence& influence : list) {
        sum += influence.m_fWeight;
    }
    if (sum == 0.0f) {
        return;
    }
    for (Influence& influence : list) {
        influence.m_fWeight /= sum;
    }
}

bool SameBones(const InfluenceList& a, const InfluenceList& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].m_uiBone != b[i].m_uiBone) {
            return false;
        }
    }
    return true;
}

bool Contains(const BoneSet& outer, const BoneSet& inner)
{
    return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
}

BoneSet Union(const BoneSet& a, const BoneSet& b)
{
    BoneSet result;
    result.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(result));
    return result;
}

template <class T> T* AllocateArray(size_t count)
{
    auto* array = static_cast<T*>(NiMemAlloc(sizeof(T) * std::max<size_t>(count, 1)));
    if (!array) {
        throw NiBadAlloc();
    }
    return array;
}

class PartitionBuilder {
public:
    PartitionBuilder(const NiTriBasedGeomData& data, const NiSkinData& skin, uint8_t maxBonesPerPartition,
                     uint8_t maxBonesPerVertex, bool bonePalette)
        : m_kData(data), m_kSkin(skin), m_uiMaxBones(maxBonesPerPartition), m_uiMaxPerVertex(maxBonesPerVertex),
          m_bBonePalette(bonePalette), m_uiVertices(data.GetVertexCount())
    {
    }
    ~PartitionBuilder()
    {
        NiMemFree(m_pusOrder);
        NiMemFree(m_pusRank);
    }
    PartitionBuilder(const PartitionBuilder&) = delete;
    PartitionBuilder& operator=(const PartitionBuilder&) = delete;

    // The partitions (NiNewArray'd, null for none) and their count; false when the mesh cannot be cut.
    bool Build(Partition*& partitions, uint32_t& count)
    {
        partitions = nullptr;
        count = 0;
        if (!GatherInfluences() || !CollectTriangles() || !LimitTriangleBones()) {
            return false;
        }
        LimitVertexBones();
        MakeBoneSets();
        MergeBoneSets();
        if (!AssignTriangles()) {
            return false;
        }
        if (m_kSets.empty()) {
            return true;
        }
        count = static_cast<uint32_t>(m_kSets.size());
        partitions = NiNewArray<Partition>(count);
        for (uint32_t i = 0; i < count; ++i) {
            FillPartition(i, partitions[i]);
        }
        return true;
    }

private:
    // Step 1. False when a bone names a vertex the mesh does not have.
    bool GatherInfluences()
    {
        m_kInfluences.assign(m_uiVertices, InfluenceList());
        const NiSkinData::BoneData* bones = m_kSkin.GetBoneData();
        for (uint32_t b = 0; b < m_kSkin.GetBoneCount(); ++b) {
            for (uint16_t k = 0; bones[b].m_pkBoneVertData && k < bones[b].m_usVerts; ++k) {
                const NiSkinData::BoneVertData& entry = bones[b].m_pkBoneVertData[k];
                if (entry.m_usVert >= m_uiVertices) {
                    return false;
                }
                m_kInfluences[entry.m_usVert].push_back({b, entry.m_fWeight});
            }
        }
        for (InfluenceList& list : m_kInfluences) {
            if (!list.empty()) {
                Rescale(list);
            }
        }
        return true;
    }

    // The non-degenerate triangles in order. False when one names a vertex past the count.
    bool CollectTriangles()
    {
        const uint16_t triangles = m_kData.GetTriangleCount();
        m_kTriangles.reserve(triangles);
        for (uint16_t t = 0; t < triangles; ++t) {
            Triangle triangle{};
            m_kData.GetTriangleIndices(t, triangle[0], triangle[1], triangle[2]);
            if (triangle[0] >= m_uiVertices || triangle[1] >= m_uiVertices || triangle[2] >= m_uiVertices) {
                return false;
            }
            if (triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[0] == triangle[2]) {
                continue;  // degenerate: belongs to no partition
            }
            m_kTriangles.push_back(triangle);
        }
        return true;
    }

    void FillMap(const Triangle& triangle, BoneWeightMap& map) const
    {
        map.RemoveAll();
        for (uint16_t v : triangle) {
            for (const Influence& influence : m_kInfluences[v]) {
                float weight = 0.0f;
                if (!map.Lookup(influence.m_uiBone, weight) || influence.m_fWeight > weight) {
                    map.SetAt(influence.m_uiBone, influence.m_fWeight);
                }
            }
        }
    }

    static unsigned int WeakestBone(const BoneWeightMap& map)
    {
        unsigned int weakest = 0;
        float smallest = 0.0f;
        bool found = false;
        for (NiTMapIterator pos = map.GetFirstPos(); pos;) {
            unsigned int bone = 0;
            float weight = 0.0f;
            map.GetNext(pos, bone, weight);
            if (!found || weight < smallest) {
                weakest = bone;
                smallest = weight;
                found = true;
            }
        }
        return weakest;
    }

    // `vertex` and the vertices at its position (by the position order) with the same bones in the
    // same order.
    std::vector<uint16_t> SamePlaceVertices(uint16_t vertex) const
    {
        std::vector<uint16_t> group{vertex};
        const InfluenceList& bones = m_kInfluences[vertex];
        const uint32_t rank = m_pusRank[vertex];
        for (uint32_t k = rank; k > 0; --k) {
            const uint16_t other = m_pusOrder[k - 1];
            if (m_kData.CompareVertices(other, vertex, 1) != 0) {
                break;
            }
            if (SameBones(m_kInfluences[other], bones)) {
                group.push_back(other);
            }
        }
        for (uint32_t k = rank + 1; k < m_uiVertices; ++k) {
            const uint16_t other = m_pusOrder[k];
            if (m_kData.CompareVertices(other, vertex, 1) != 0) {
                break;
            }
            if (SameBones(m_kInfluences[other], bones)) {
                group.push_back(other);
            }
        }
        return group;
    }

    // Takes `bone` off the vertex (when it has it) and rescales the rest. False when that was the
    // vertex's last influence.
    bool RemoveBone(uint16_t vertex, unsigned int bone)
    {
        InfluenceList& list = m_kInfluences[vertex];
        auto found = std::find_if(list.begin(), list.end(),
                                  [bone](const Influence& influence) { return influence.m_uiBone == bone; });
        if (found != list.end()) {
            list.erase(found);
            if (list.empty()) {
                return false;
            }
        }
        Rescale(list);
        return true;
    }

    // Step 2a-b.
    bool LimitTriangleBones()
    {
        if (m_kTriangles.empty()) {
            return true;
        }
        m_kData.ComputeVertexOrder(1, m_pusOrder, m_pusRank);
        BoneWeightMap map(BONE_MAP_BUCKETS);
        for (const Triangle& triangle : m_kTriangles) {
            FillMap(triangle, map);
            while (map.GetCount() > m_uiMaxBones) {
                const unsigned int bone = WeakestBone(map);
                for (uint16_t v : triangle) {
                    for (uint16_t member : SamePlaceVertices(v)) {
                        if (!RemoveBone(member, bone)) {
                            return false;
                        }
                    }
                }
                FillMap(triangle, map);
            }
        }
        return true;
    }

    // Step 2c.
    void LimitVertexBones()
    {
        for (InfluenceList& list : m_kInfluences) {
            if (list.size() <= m_uiMaxPerVertex) {
                continue;
            }
            std::stable_sort(list.begin(), list.end(),
                             [](const Influence& a, const Influence& b) { return a.m_fWeight > b.m_fWeight; });
            list.resize(m_uiMaxPerVertex);
            Rescale(list);
        }
    }

    BoneSet TriangleBones(const Triangle& triangle) const
    {
        BoneSet bones;
        for (uint16_t v : triangle) {
            for (const Influence& influence : m_kInfluences[v]) {
                bones.push_back(static_cast<uint16_t>(influence.m_uiBone));
            }
        }
        std::sort(bones.begin(), bones.end());
        bones.erase(std::unique(bones.begin(), bones.end()), bones.end());
        return bones;
    }

    // Removes set `index`; the last set takes its place.
    void RemoveSet(size_t index)
    {
        const size_t last = m_kSets.size() - 1;
        if (index != last) {
            m_kSets[index] = std::move(m_kSets[last]);
        }
        m_kSets.pop_back();
    }

    // Step 3.
    void MakeBoneSets()
    {
        m_kTriangleBones.reserve(m_kTriangles.size());
        for (const Triangle& triangle : m_kTriangles) {
            m_kTriangleBones.push_back(TriangleBones(triangle));
            const BoneSet& bones = m_kTriangleBones.back();
            if (std::any_of(m_kSets.begin(), m_kSets.end(),
                            [&bones](const BoneSet& set) { return Contains(set, bones); })) {
                continue;
            }
            for (size_t i = 0; i < m_kSets.size();) {
                if (Contains(bones, m_kSets[i])) {
                    RemoveSet(i);  // look at the set that moved in
                } else {
                    ++i;
                }
            }
            m_kSets.push_back(bones);
        }
    }

    // Step 4.
    void MergeBoneSets()
    {
        for (;;) {
            size_t bestI = 0;
            size_t bestJ = 0;
            size_t bestOverlap = 0;
            bool found = false;
            for (size_t i = 0; i < m_kSets.size(); ++i) {
                for (size_t j = i + 1; j < m_kSets.size(); ++j) {
                    const size_t united = Union(m_kSets[i], m_kSets[j]).size();
                    if (united > m_uiMaxBones) {
                        continue;
                    }
                    const size_t overlap = m_kSets[i].size() + m_kSets[j].size() - united;
                    if (!found || overlap > bestOverlap) {
                        bestI = i;
                        bestJ = j;
                        bestOverlap = overlap;
                        found = true;
                    }
                }
            }
            if (!found) {
                return;
            }
            m_kSets[bestI] = Union(m_kSets[bestI], m_kSets[bestJ]);
            RemoveSet(bestJ);  // the last set is never bestI (bestI < bestJ)
            size_t merged = bestI;
            for (size_t k = 0; k < m_kSets.size();) {
                if (k == merged || !Contains(m_kSets[merged], m_kSets[k])) {
                    ++k;
                    continue;
                }
                if (merged == m_kSets.size() - 1) {
                    merged = k;  // the merged set is the one that moves into place k
                }
                RemoveSet(k);
            }
        }
    }

    // Step 5. False when no set holds a triangle's bones (cannot happen with the steps above).
    bool AssignTriangles()
    {
        std::vector<bool> used(m_kSets.size(), false);
        m_kSetTriangles.assign(m_kSets.size(), std::vector<uint32_t>());
        for (uint32_t t = 0; t < m_kTriangles.size(); ++t) {
            const BoneSet& bones = m_kTriangleBones[t];
            size_t chosen = m_kSets.size();
            for (size_t s = 0; s < m_kSets.size() && chosen == m_kSets.size(); ++s) {
                if (used[s] && Contains(m_kSets[s], bones)) {
                    chosen = s;
                }
            }
            for (size_t s = 0; s < m_kSets.size() && chosen == m_kSets.size(); ++s) {
                if (!used[s] && Contains(m_kSets[s], bones)) {
                    chosen = s;
                }
            }
            if (chosen == m_kSets.size()) {
                return false;
            }
            used[chosen] = true;
            m_kSetTriangles[chosen].push_back(t);
        }
        for (size_t s = 0; s < m_kSets.size();) {
            if (used[s]) {
                ++s;
                continue;
            }
            const size_t last = m_kSets.size() - 1;
            if (s != last) {
                m_kSets[s] = std::move(m_kSets[last]);
                used[s] = used[last];
                m_kSetTriangles[s] = std::move(m_kSetTriangles[last]);
            }
            m_kSets.pop_back();
            used.pop_back();
            m_kSetTriangles.pop_back();
        }
        return true;
    }

    // Step 6.
    void FillPartition(uint32_t index, Partition& partition) const
    {
        const BoneSet& set = m_kSets[index];
        const std::vector<uint32_t>& triangles = m_kSetTriangles[index];

        // Palette: the set, padded with bone 0 to V entries.
        partition.m_usBones = static_cast<uint16_t>(std::max<size_t>(set.size(), m_uiMaxPerVertex));
        partition.m_pusBones = AllocateArray<uint16_t>(partition.m_usBones);
        std::fill(partition.m_pusBones, partition.m_pusBones + partition.m_usBones, uint16_t{0});
        std::copy(set.begin(), set.end(), partition.m_pusBones);

        // Local vertices in order of first use; the triangles renumbered.
        std::vector<int32_t> local(m_uiVertices, -1);
        std::vector<uint16_t> vertexMap;
        partition.m_usTriangles = static_cast<uint16_t>(triangles.size());
        partition.m_pusTriList = AllocateArray<uint16_t>(3 * triangles.size());
        uint16_t* index3 = partition.m_pusTriList;
        for (uint32_t t : triangles) {
            for (uint16_t v : m_kTriangles[t]) {
                if (local[v] < 0) {
                    local[v] = static_cast<int32_t>(vertexMap.size());
                    vertexMap.push_back(v);
                }
                *index3++ = static_cast<uint16_t>(local[v]);
            }
        }
        partition.m_usVertices = static_cast<uint16_t>(vertexMap.size());
        partition.m_pusVertexMap = AllocateArray<uint16_t>(vertexMap.size());
        std::copy(vertexMap.begin(), vertexMap.end(), partition.m_pusVertexMap);
        partition.m_usStrips = 0;

        auto paletteIndex = [&set](uint32_t bone) {
            return static_cast<uint8_t>(std::lower_bound(set.begin(), set.end(), bone) - set.begin());
        };

        if (m_uiMaxBones != m_uiMaxPerVertex) {
            // V weights per vertex, strongest first, each with its palette index.
            const uint32_t perVertex = m_uiMaxPerVertex;
            partition.m_usBonesPerVertex = static_cast<uint16_t>(perVertex);
            partition.m_pfWeights = AllocateArray<float>(size_t{perVertex} * vertexMap.size());
            partition.m_pucBonePalette = AllocateArray<uint8_t>(size_t{perVertex} * vertexMap.size());
            std::vector<std::pair<float, uint8_t>> entries;
            for (size_t i = 0; i < vertexMap.size(); ++i) {
                entries.clear();
                for (const Influence& influence : m_kInfluences[vertexMap[i]]) {
                    entries.emplace_back(influence.m_fWeight, paletteIndex(influence.m_uiBone));
                }
                entries.resize(std::max<size_t>(entries.size(), perVertex), {0.0f, uint8_t{0}});
                std::stable_sort(entries.begin(), entries.end(),
                                 [](const auto& a, const auto& b) { return a.first > b.first; });
                for (uint32_t k = 0; k < perVertex; ++k) {
                    partition.m_pfWeights[i * perVertex + k] = entries[k].first;
                    partition.m_pucBonePalette[i * perVertex + k] = entries[k].second;
                }
            }
            return;
        }

        // One weight per palette entry (0 where the vertex has none and for padding).
        const uint32_t perVertex = partition.m_usBones;
        partition.m_usBonesPerVertex = static_cast<uint16_t>(perVertex);
        partition.m_pfWeights = AllocateArray<float>(size_t{perVertex} * vertexMap.size());
        std::fill(partition.m_pfWeights, partition.m_pfWeights + size_t{perVertex} * vertexMap.size(), 0.0f);
        for (size_t i = 0; i < vertexMap.size(); ++i) {
            for (const Influence& influence : m_kInfluences[vertexMap[i]]) {
                partition.m_pfWeights[i * perVertex + paletteIndex(influence.m_uiBone)] = influence.m_fWeight;
            }
        }
        if (m_bBonePalette) {
            partition.m_pucBonePalette = AllocateArray<uint8_t>(size_t{perVertex} * vertexMap.size());
            for (size_t i = 0; i < vertexMap.size(); ++i) {
                for (uint32_t k = 0; k < perVertex; ++k) {
                    partition.m_pucBonePalette[i * perVertex + k] = static_cast<uint8_t>(k);
                }
            }
        }
    }

    const NiTriBasedGeomData& m_kData;
    const NiSkinData& m_kSkin;
    const uint32_t m_uiMaxBones;
    const uint32_t m_uiMaxPerVertex;
    const bool m_bBonePalette;
    const uint32_t m_uiVertices;

    std::vector<InfluenceList> m_kInfluences;  // per mesh vertex
    std::vector<Triangle> m_kTriangles;        // the non-degenerate triangles, in order
    std::vector<BoneSet> m_kTriangleBones;     // per entry of m_kTriangles
    std::vector<BoneSet> m_kSets;
    std::vector<std::vector<uint32_t>> m_kSetTriangles;  // per set: entries of m_kTriangles
    uint16_t* m_pusOrder = nullptr;                      // vertices by position
    uint16_t* m_pusRank = nullptr;                       // each vertex's place in m_pusOrder
};

} // namespace

bool NiSkinPartition::MakePartitions(const NiTriBasedGeomData* data, const NiSkinData* skin,
                                     uint8_t maxBonesPerPartition, uint8_t maxBonesPerVertex, bool bonePalette)
{
    FreePartitions();
    // The palette holds 16-bit bone numbers.
    if (!data || !skin || maxBonesPerPartition == 0 || maxBonesPerVertex == 0 || skin->GetBoneCount() > 0x10000u) {
        return false;
    }
    PartitionBuilder builder(*data, *skin, maxBonesPerPartition, maxBonesPerVertex, bonePalette);
    Partition* partitions = nullptr;
    uint32_t count = 0;
    if (!builder.Build(partitions, count)) {
        return false;
    }
    TakePartitions(partitions, count);
    return true;
}
