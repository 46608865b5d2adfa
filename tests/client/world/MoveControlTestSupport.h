#pragma once
// Doubles of the click-to-move control's tests: a world with a 20 x 20 walkability grid of 100-unit
// cells, a scripted path finder and ground pick, and the camera's look along a direction; and the player's
// own tamer (class id 13) as the control sees it. (What the control asks of the player's characters goes to
// the character seam's fake.)

#include "client/object/CsC_PathFinder.h"
#include "client/world/characters/CMoveControl.h"

#include "TamerTestSupport.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorld.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CsPathRoute {
    std::vector<std::pair<int32_t, int32_t>> kPoints; // the character's position first
};

struct CsPathAgent {
    int32_t nUnused = 0;
};

namespace move_test {

class MoveFinder : public CsC_PathFinder {
public:
    CsPathAgent* PlaceAgent(CsPath& kRecord, float, float) override;
    bool CanMoveTo(CsPath&, float, float) override { return bCanMoveStraight; }
    bool FirstCollision(CsPath&, float, float, int32_t& nOutX, int32_t& nOutY) override;
    int32_t GetPointCount(const CsPathRoute* pPath) override;
    bool GetPoint(const CsPathRoute* pPath, int32_t nIndex, int32_t& nX, int32_t& nY) override;
    void DestroyPath(CsPathRoute*) override {}  // routes belong to the test
    void DestroyAgent(CsPathAgent*) override {} // the one agent belongs to the finder

    bool bCanMoveStraight = true;
    std::optional<std::pair<int32_t, int32_t>> kCollision;

private:
    CsPathAgent m_kAgent;
};

class MoveWorld : public test::FakeWorld {
public:
    static constexpr int32_t kCells = 20;
    static constexpr float kCellSize = 100.0f;

    MoveWorld() : m_kCells(static_cast<size_t>(kCells * kCells), 0) {}

    float GetHeight(float, float) override { return fGround; }
    bool GetWalkGrid(sWALK_GRID& kGrid) override;
    bool IsWalkableArea(uint32_t nX, uint32_t nY) override;
    CsC_PathFinder& GetPathFinder() override { return kFinder; }
    void SetViewCenter(const NiPoint3& kCenter) override { kViewCenters.push_back(kCenter); }
    bool PickGroundFromScreen(int32_t, int32_t, NiPoint3& kHit) override;

    // Marks the cell blocked.
    void Block(int32_t nColumn, int32_t nRow) { m_kCells[static_cast<size_t>(nRow * kCells + nColumn)] = 1; }

    MoveFinder kFinder;
    float fGround = 7.0f;
    std::vector<NiPoint3> kViewCenters;
    std::optional<NiPoint3> kGroundHit; // what every ground pick finds

private:
    std::vector<uint8_t> m_kCells;
};

// The camera looks along the direction (flattened by the control), its right-hand side to the right.
void LookAlong(test::FakeCameraView& kCamera, float fX, float fY);

// The player's own tamer as the control sees it.
class OwnTamer : public tamer_test::TestTamer {
public:
    using tamer_test::TestTamer::TestTamer;
    int32_t GetClassID() const override { return 13; }
    void DeletePath() override
    {
        ++nPathsDropped;
        tamer_test::TestTamer::DeletePath();
    }
    int32_t nPathsDropped = 0;
};

} // namespace move_test
