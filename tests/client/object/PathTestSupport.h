#pragma once
// A scriptable path finder on straight point lists and a world with a 10 x 10 walkability grid of
// 100-unit cells, a door and a line-of-sight switch, for the path and attack tests. Installed while the
// world lives.

#include "ObjectTestSupport.h"

#include "client/object/CsC_PathFinder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct CsPathAgent {
    float fX = 0.0f, fY = 0.0f;
};

struct CsPathRoute {
    std::vector<NiPoint3> kPoints; // the agent's position first, then the points ahead
};

namespace object_test {

class FakePathFinder : public CsC_PathFinder {
public:
    CsPathAgent* PlaceAgent(CsPath& kRecord, float fX, float fY) override;
    bool IsMovablePosition(CsPath&, float fX, float fY) override { return fnMovable(fX, fY); }
    bool CanMoveTo(CsPath&, float, float) override { return bCanMoveStraight; }
    bool FirstCollision(CsPath& kRecord, float fX, float fY, int32_t& nOutX, int32_t& nOutY) override;
    bool FindPath(CsPath& kRecord, float fX, float fY) override;
    CsPathRoute* FindPathRaw(CsPath& kRecord, float fX, float fY) override;
    bool AdvanceAlongPath(CsPath& kRecord, float fSpeed, float& fDX, float& fDY, float& fX, float& fY, float fTime,
                          bool bForce) override;
    int32_t GetPointCount(const CsPathRoute* pPath) override;
    bool GetPoint(const CsPathRoute* pPath, int32_t nIndex, int32_t& nX, int32_t& nY) override;
    float GetRemainingLength(const CsPathRoute* pPath) override;
    void DestroyPath(CsPathRoute* pPath) override;
    void DestroyAgent(CsPathAgent* pAgent) override;

    // Routes go straight from the agent through these points to the destination.
    std::vector<NiPoint3> kWaypoints;
    bool bFindPath = true;
    bool bCanMoveStraight = true;
    std::optional<NiPoint3> kCollision;
    std::function<bool(float, float)> fnMovable = [](float, float) { return true; };
    int32_t nLiveAgents = 0;
    int32_t nLivePaths = 0;

private:
    CsPathRoute* MakeRoute(const CsPath& kRecord, float fX, float fY);
};

class PathWorld : public FakeWorld {
public:
    static constexpr int32_t kCells = 10;
    static constexpr float kCellSize = 100.0f;

    PathWorld() : kCells_(static_cast<size_t>(kCells * kCells), 0) {}
    CsC_PathFinder& GetPathFinder() override { return bNoPathFinder ? FakeWorld::GetPathFinder() : kFinder; }
    bool GetWalkGrid(sWALK_GRID& kGrid) override;
    bool PickDoor(const NiPoint3& kFrom, const NiPoint3& kTo, NiPoint3& kHit) override;
    bool IsLineFree(int32_t, int32_t, int32_t, int32_t) override { return bLineFree; }
    void Block(int32_t nColumn, int32_t nRow) { kCells_[static_cast<size_t>(nRow * kCells + nColumn)] = 1; }

    FakePathFinder kFinder;
    bool bNoPathFinder = false;
    bool bLineFree = true;
    std::optional<NiPoint3> kDoor; // hit by every door pick

private:
    std::vector<uint8_t> kCells_;
};

} // namespace object_test
