// Ground heights: the height grid's triangles, raised by the pickable objects standing at the point.
// Positions come from characters, effects and the server, so they are clamped into the map first.
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBTerrainLeaf.h"

#include <algorithm>

CsGBTerrainLeaf* CsGBTerrainRoot::GetLeafAt(float fX, float fY) const
{
    const int32_t nSide = m_Info.nLeavesPerSide;
    if (nSide < 1 || m_RootNode.GetHalfSpan() < 1)
        return nullptr;
    const float fClampedX = std::clamp(fX, 0.0f, m_fMapWidth);
    const float fClampedY = std::clamp(fY, 0.0f, m_fMapHeight);
    const int32_t nColumn = std::min(static_cast<int32_t>(fClampedX * m_fInvLeafWidth), nSide - 1);
    const int32_t nRow = std::min(static_cast<int32_t>(fClampedY * m_fInvLeafHeight), nSide - 1);
    return m_RootNode.GetLeaf(nColumn, nRow);
}

float CsGBTerrainRoot::GetGridHeight(float fX, float fY) const
{
    const int32_t nW = m_Info.nGridX;
    const int32_t nH = m_Info.nGridY;
    if (nW < 2 || nH < 2 || m_aHeights.size() < static_cast<size_t>(nW) * static_cast<size_t>(nH))
        return 0.0f;
    const float fCellX = std::clamp(fX, 0.0f, m_fMapWidth) * m_fInvCellSize;
    const float fCellY = std::clamp(fY, 0.0f, m_fMapHeight) * m_fInvCellSize;
    // On the far edges the last cell is used with a fraction of 1.
    const int32_t ix = std::min(static_cast<int32_t>(fCellX), nW - 2);
    const int32_t iy = std::min(static_cast<int32_t>(fCellY), nH - 2);
    const float fx = fCellX - static_cast<float>(ix);
    const float fy = fCellY - static_cast<float>(iy);
    const size_t k = static_cast<size_t>(ix) + static_cast<size_t>(iy) * static_cast<size_t>(nW);
    const float h00 = m_aHeights[k];
    const float h10 = m_aHeights[k + 1];
    const float h01 = m_aHeights[k + nW];
    const float h11 = m_aHeights[k + nW + 1];

    if (fx == 0.0f && fy == 0.0f)
        return h00;
    if (fx == 0.0f)
        return h00 * (1.0f - fy) + fy * h01;
    if (fy == 0.0f)
        return h00 * (1.0f - fx) + fx * h10;
    // The cell is split along its diagonal from (0, 0) to (1, 1).
    if (fy > fx)
        return h00 + fy * (h01 - h00) + fx * (h11 - h01);
    return h00 + fx * (h10 - h00) + fy * (h11 - h10);
}

float CsGBTerrainRoot::GetHeight(float fX, float fY)
{
    const float fTerrain = GetGridHeight(fX, fY);
    CsGBTerrainLeaf* pLeaf = GetLeafAt(fX, fY);
    if (!pLeaf)
        return fTerrain;
    pLeaf->ClearPickableMarks();
    float fObject = 0.0f;
    if (pLeaf->PickObjectHeight(fX, fY, fObject) && fObject > fTerrain)
        return fObject;
    return fTerrain;
}
