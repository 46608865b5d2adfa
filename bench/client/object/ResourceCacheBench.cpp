// 200 model requests through the resource cache for one path (one file read, then clones) against 200
// requests for 200 distinct paths (a file read each), each round on a fresh cache; prints both and their
// ratio. The model is the animation tests' model, written 200 times to a temporary folder.
#include "support/Bench.h"
#include "support/TempDir.h"
#include "support/animation/AnimatedModel.h"

#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_ResourceCache.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/system/EngineStartup.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRequests = 200;

// Requests every path in turn on a fresh cache; the owners' part (taking the reference and letting go)
// is done at once.
void Request(const std::vector<std::string>& kPaths)
{
    CsC_ResourceCache kCache;
    kCache.CreateMaps();
    for (const std::string& kPath : kPaths) {
        sLOAD_NIF* pResult = sLOAD_NIF::FreeList().Take();
        kCache.LoadNif(pResult, kPath.c_str(), CsC_ResourceCache::sCREATE{});
        if (pResult->pRefBlock != nullptr)
            pResult->pRefBlock->Release(0);
        CsC_ReleaseLoadResult(pResult);
    }
    kCache.Clear();
}

} // namespace

int main()
{
    NiCoreLibraryInstall();
    NiAnimationLibraryInstall();
    EngineStartup(nullptr);
    int nResult = 0;
    {
        test::TempDir kFolder;
        std::vector<std::string> kSame;
        std::vector<std::string> kDistinct;
        test::AnimatedModel kModel = test::BuildAnimatedModel();
        for (int i = 0; i < kRequests; ++i) {
            const std::string kPath = (kFolder / ("model" + std::to_string(i) + ".nif")).string();
            if (!test::WriteNifFile(kPath, { kModel.root })) {
                std::printf("cannot write %s\n", kPath.c_str());
                nResult = 1;
                break;
            }
            kDistinct.push_back(kPath);
        }
        kSame.assign(kRequests, kDistinct.empty() ? std::string() : kDistinct.front());
        if (nResult == 0) {
            const bench::sTIMING kDistinctTime = bench::Measure([&] { Request(kDistinct); });
            const bench::sTIMING kSameTime = bench::Measure([&] { Request(kSame); });
            std::printf("%d requests a round\n", kRequests);
            bench::Report("LoadNif, distinct paths", kRequests, "requests/s", kDistinctTime, kDistinctTime, "distinct");
            bench::Report("LoadNif, one path", kRequests, "requests/s", kSameTime, kDistinctTime, "distinct");
        }
        sLOAD_NIF::FreeList().Destroy();
    }
    EngineShutdown();
    return nResult;
}
