// Casts the same rays at a grid mesh of 20,000 triangles twice: through the mesh's oriented-box tree
// (NiBoxTree::PickRay, which tests only the triangles whose boxes the ray passes) and through the
// ray-triangle test over every triangle, and reports the tree's rate as a ratio to the plain walk.
// Before timing, both must find the same hits for every ray.
#include "support/Bench.h"

#include "engine/collision/NiBoxTree.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/system/EngineStartup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kCells = 100; // 100 x 100 quads, two triangles each
// A row of 100 quads needs 101 vertices, 10,201 for the grid, so indices fit in 16 bits. The
// triangle count is also cast to uint16_t, which limits kCells to 181 (65,522 triangles).
constexpr int kSide = kCells + 1;
constexpr int kRays = 2000;

struct Ray
{
    NiPoint3 origin;
    NiPoint3 direction;
};

// A rolling grid of quads in the xy plane, heights from a few sine waves.
NiTriShapePtr MakeGrid()
{
    // This array and the index list below come from NiMemAlloc and are handed to the NiTriShape
    // constructor; nothing here frees them.
    auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * kSide * kSide));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float height = 2.0f * std::sin(0.21f * x) + 1.5f * std::cos(0.17f * y);
            vertices[y * kSide + x] = NiPoint3(static_cast<float>(x), static_cast<float>(y), height);
        }
    }
    const int triangles = 2 * kCells * kCells;
    auto* list = static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * 3 * triangles));
    uint16_t* out = list;
    for (int y = 0; y < kCells; ++y) {
        for (int x = 0; x < kCells; ++x) {
            // Rows are stored one after another as in the vertex loop, so corner(2, 3) is 3 * 101
            // + 2 = 305. The two triangles of a quad share the diagonal from (x + 1, y) to (x, y +
            // 1) and wind the same way, counter-clockwise seen from above, where the rays start.
            const auto corner = [](int cx, int cy) { return static_cast<uint16_t>(cy * kSide + cx); };
            *out++ = corner(x, y);
            *out++ = corner(x + 1, y);
            *out++ = corner(x, y + 1);
            *out++ = corner(x + 1, y);
            *out++ = corner(x + 1, y + 1);
            *out++ = corner(x, y + 1);
        }
    }
    NiTriShapePtr shape = new NiTriShape(kSide * kSide, vertices, nullptr, nullptr, nullptr, 0, 0,
                                         static_cast<uint16_t>(triangles), list);
    // The shape is given no transform of its own, which lets PlainHits test the rays against the
    // raw vertices and still be comparable with the tree.
    shape->Update(0.0f);
    return shape;
}

// Rays from above the grid, slanted a little, at random places.
std::vector<Ray> MakeRays()
{
    // A fixed seed gives the same rays on each run of the program, so results can be compared
    // between runs.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, static_cast<float>(kCells));
    std::uniform_real_distribution<float> slant(-0.3f, 0.3f);
    std::vector<Ray> rays(kRays);
    for (Ray& ray : rays) {
        // The grid's heights stay within 3.5 of zero, so a start at 20 is above all of it. A ray
        // drops at most 23.5 units and drifts up to about 7 on each axis, so one that starts near
        // the edge can miss the mesh.
        ray.origin = NiPoint3(place(random), place(random), 20.0f);
        ray.direction = NiPoint3(slant(random), slant(random), -1.0f);
    }
    return rays;
}

// The hit distances of one ray through every triangle, in ascending order.
std::vector<float> PlainHits(const NiTriShapeData& data, const Ray& ray)
{
    std::vector<float> hits;
    const NiPoint3* v = data.GetVertices();
    const uint16_t* list = data.GetTriList();
    for (uint32_t t = 0; t < data.GetTriangleCount(); ++t) {
        NiPicker::RayHit hit;
        if (NiPicker::RayTriangleIntersect(ray.origin, ray.direction, v[list[3 * t]], v[list[3 * t + 1]],
                                           v[list[3 * t + 2]], true, hit)) {
            hits.push_back(hit.t);
        }
    }
    std::sort(hits.begin(), hits.end());
    return hits;
}

// Gathers the distances from the picker's records. The picker is shared by all rays, so it is
// cleared first, and the result is sorted because the tree need not meet triangles in list order.
std::vector<float> TreeHits(NiBoxTree& tree, NiTriShape* shape, NiPicker& picker, const Ray& ray)
{
    picker.Clear();
    bool hit = false;
    tree.PickRay(ray.origin, ray.direction, picker, hit, shape, 0);
    std::vector<float> hits;
    for (unsigned int i = 0; i < picker.GetRecordCount(); ++i) {
        hits.push_back(picker.GetRecord(i)->m_fDistance);
    }
    std::sort(hits.begin(), hits.end());
    return hits;
}

int Run()
{
    NiTriShapePtr shape = MakeGrid();
    NiPointer<NiCollisionData> collision = new NiCollisionData(shape);
    // The tree has to be created before GetOBBTree is asked for it. The raw pointer is used until
    // the end of Run, so collision must stay alive that long.
    collision->CreateOBB(1);
    NiBoxTree* tree = collision->GetOBBTree();
    if (!tree) {
        std::printf("no tree was built\n");
        return 1;
    }
    const NiTriShapeData& data = *shape->GetShapeData();
    const std::vector<Ray> rays = MakeRays();
    NiPickerPtr picker = new NiPicker(0, 8);

    size_t hits = 0;
    for (const Ray& ray : rays) {
        const std::vector<float> plain = PlainHits(data, ray);
        // Compares the number of hits and each distance exactly, without tolerance, so both paths
        // must compute bit-equal values. A ray that misses both ways gives two empty lists and
        // passes.
        if (TreeHits(*tree, shape, *picker, ray) != plain) {
            std::printf("the tree and the plain walk disagree on a ray from (%g, %g)\n", ray.origin.x, ray.origin.y);
            return 1;
        }
        hits += plain.size();
    }

    // Writing the counts to a volatile keeps the optimiser from dropping loops whose results are
    // otherwise unused.
    volatile size_t sink = 0;
    // Counts records straight from the picker instead of calling TreeHits, so that building and
    // sorting vectors stays out of the timing. Clear() is part of the measured cost, since each
    // ray needs it.
    const bench::sTIMING treeTiming = bench::Measure([&] {
        size_t found = 0;
        for (const Ray& ray : rays) {
            picker->Clear();
            bool hit = false;
            tree->PickRay(ray.origin, ray.direction, *picker, hit, shape, 0);
            found += picker->GetRecordCount();
        }
        sink = sink + found;
    });
    // Walks the triangles inline for the same reason. A round makes 2,000 x 20,000 = 40 million
    // triangle tests.
    const bench::sTIMING plainTiming = bench::Measure([&] {
        size_t found = 0;
        const NiPoint3* v = data.GetVertices();
        const uint16_t* list = data.GetTriList();
        for (const Ray& ray : rays) {
            for (uint32_t t = 0; t < data.GetTriangleCount(); ++t) {
                NiPicker::RayHit hit;
                found += NiPicker::RayTriangleIntersect(ray.origin, ray.direction, v[list[3 * t]], v[list[3 * t + 1]],
                                                        v[list[3 * t + 2]], true, hit)
                             ? 1
                             : 0;
            }
        }
        sink = sink + found;
    });
    std::printf("%d rays at %u triangles, %zu hits, the same through the tree and through every triangle\n", kRays,
                static_cast<unsigned int>(data.GetTriangleCount()), hits);
    bench::Report("tree PickRay", kRays, "rays", treeTiming, plainTiming, "every triangle");
    return 0;
}

} // namespace

int main()
{
    NiCoreLibraryInstall();
    NiCollisionLibraryInstall();
    EngineStartup(nullptr);
    // Shape, collision data and picker are locals of Run, so their references are dropped before
    // the engine shuts down.
    const int result = Run();
    EngineShutdown();
    return result;
}
