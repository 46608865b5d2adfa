/*
 * Scripts the path finder, walk grid, ground pick and camera that the click-to-move tests run
 * against. A test sets the public fields or blocks cells, and the overrides answer from them
 * without any real path search.
 */
#include "MoveControlTestSupport.h"

#include <cmath>

namespace move_test {

// ---------------------------------------------------------------- path finder

CsPathAgent* MoveFinder::PlaceAgent(CsPath& kRecord, float, float)
{
    kRecord.pAgent = &m_kAgent;
    return &m_kAgent;
}

bool MoveFinder::FirstCollision(CsPath&, float, float, int32_t& nOutX, int32_t& nOutY)
{
    // With no scripted collision the outputs stay untouched.
    if (!kCollision)
        return false;
    nOutX = kCollision->first;
    nOutY = kCollision->second;
    return true;
}

int32_t MoveFinder::GetPointCount(const CsPathRoute* pPath)
{
    return pPath != nullptr ? static_cast<int32_t>(pPath->kPoints.size()) : 0;
}

bool MoveFinder::GetPoint(const CsPathRoute* pPath, int32_t nIndex, int32_t& nX, int32_t& nY)
{
    if (pPath == nullptr || nIndex < 0 || nIndex >= GetPointCount(pPath))
        return false;
    nX = pPath->kPoints[static_cast<size_t>(nIndex)].first;
    nY = pPath->kPoints[static_cast<size_t>(nIndex)].second;
    return true;
}

// ---------------------------------------------------------------- world

bool MoveWorld::GetWalkGrid(sWALK_GRID& kGrid)
{
    kGrid.fCellSize = kCellSize;
    kGrid.nColumns = kCells;
    kGrid.nRows = kCells;
    // The grid points at the live cells, so a later Block shows through it.
    kGrid.pCells = m_kCells.data();
    return true;
}

bool MoveWorld::IsWalkableArea(uint32_t nX, uint32_t nY)
{
    const int64_t nColumn = static_cast<int64_t>(nX / static_cast<uint32_t>(kCellSize));
    const int64_t nRow = static_cast<int64_t>(nY / static_cast<uint32_t>(kCellSize));
    // The point's cell and its eight neighbours must all be free and inside the grid. Point (250,
    // 950) is column 2, row 9, so columns 1 to 3 and rows 8 to 10 are checked; a point in a border
    // cell fails. Signed indices let column 0 reach -1 without wrapping.
    for (int64_t j = nRow - 1; j <= nRow + 1; ++j) {
        for (int64_t i = nColumn - 1; i <= nColumn + 1; ++i) {
            if (i < 0 || j < 0 || i >= kCells || j >= kCells || m_kCells[static_cast<size_t>(j * kCells + i)] != 0)
                return false;
        }
    }
    return true;
}

bool MoveWorld::PickGroundFromScreen(int32_t, int32_t, NiPoint3& kHit)
{
    if (!kGroundHit)
        return false;
    kHit = *kGroundHit;
    return true;
}

void LookAlong(test::FakeCameraView& kCamera, float fX, float fY)
{
    NiPoint3 kDir(fX, fY, 0.0f);
    kDir.Normalize();
    // Looking along +Y, (0, 1), gives the right-hand side (1, 0, 0).
    const NiPoint3 kRight(kDir.y, -kDir.x, 0.0f);
    kCamera.kCameraRotation.SetCol(0, kDir);
    kCamera.kCameraRotation.SetCol(1, NiPoint3(0.0f, 0.0f, 1.0f));
    kCamera.kCameraRotation.SetCol(2, kRight);
}

} // namespace move_test
