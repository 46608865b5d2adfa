#pragma once
// Doubles of the click-to-move control's tests: a world with a 20 x 20 walkability grid of 100-unit
// cells, a scripted path finder and ground pick, and the camera's look along a direction; a character seam that records what the control
// asks of the player's tamer and partner and hands out their controls; and the player's own tamer
// (class id 13) as the control sees it.

#include "client/object/CsC_PathFinder.h"
#include "client/world/CMoveControl.h"
#include "client/world/cCharacterSeam.h"

#include "TamerTestSupport.h"
#include "support/client/FakeCameraView.h"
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

// Installed while it lives: answers the controls of the tamer and partner it is given and records, one
// line each, what the control asks of them ("TamerMoveTo 150 250 range 200 ground 0 keep 0").
class MoveSeam : public cCharacterSeam {
public:
    MoveSeam();
    ~MoveSeam() override;
    MoveSeam(const MoveSeam&) = delete;
    MoveSeam& operator=(const MoveSeam&) = delete;

    CMoveControl* GetMoveControl(CsC_AvObject* pObject) override;
    bool IsRiding(CsC_AvObject* pObject) override { return bRiding && pObject == pTamer; }
    bool TamerMoveTo(CsC_AvObject* pTamer, const NiPoint3& kTo, float fRange, bool bOnGround,
                     bool bKeepAction) override;
    int32_t GetPendingAction(CsC_AvObject*) override { return nPendingAction; }
    void SetPendingAction(CsC_AvObject* pTamer, int32_t nAction) override;
    void SetActionTarget(CsC_AvObject* pTamer, CsC_AvObject* pTarget) override;
    void CommandPartnerAttack(CsC_AvObject* pTamer, CsC_AvObject* pTarget) override;
    void PelkoMoveTo(CsC_AvObject* pPartner, const NiPoint3& kTo, float fRange, int32_t nMark) override;
    int32_t GetBehaviourState(CsC_AvObject*) override { return nBehaviour; }
    void SetBehaviourByMode(CsC_AvObject* pPartner, int32_t nState, CsC_AvObject* pTarget) override;
    void StandStep(CsC_AvObject*) override { kCalls.emplace_back("StandStep"); }

    // The lines that begin with the prefix.
    std::vector<std::string> Calls(const std::string& kPrefix) const;

    CsC_AvObject* pTamer = nullptr;
    CsC_AvObject* pPartner = nullptr;
    CMoveControl kTamerControl;
    CMoveControl kPartnerControl;
    bool bRiding = false;
    int32_t nPendingAction = 0;
    int32_t nBehaviour = 0;
    CsC_AvObject* pActionTarget = nullptr;
    std::vector<std::string> kCalls;

private:
    cCharacterSeam* m_pReplaced;
};

} // namespace move_test
