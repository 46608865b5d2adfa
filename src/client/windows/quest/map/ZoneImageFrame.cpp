/*
 * Converts between a map's world coordinates and the pixels of its square zone image. Set or
 * SetExtents must fill the frame first; WorldToImage and ImageToWorld then read its axis, side,
 * offset and scale without changing them. World y grows upwards and image y downwards, so both
 * directions subtract y from the side.
 */
#include "client/windows/quest/map/ZoneImageFrame.h"

#include "client/table/CsMapListMng.h"

#include <algorithm>

bool GetMapListExtents(uint32_t nMapID, int32_t& nWidth, int32_t& nHeight)
{
    nWidth = 0;
    nHeight = 0;
    const CsMapListMng::sMAP* pMap = g_pMapListMng != nullptr ? g_pMapListMng->FindMap(static_cast<int32_t>(nMapID)) : nullptr;
    if (pMap == nullptr)
        return false;
    // The map list keeps the map's world extents in its first two values.
    nWidth = pMap->nCol3;
    nHeight = pMap->nCol4;
    return true;
}

void sZoneImageFrame::SetExtents(uint32_t nMap, int32_t nWidth, int32_t nHeight, float fPixels)
{
    nMapID = nMap;
    bHeightAxis = nHeight >= nWidth;
    // A 1024 x 2048 map on 512 pixels gets side 2048, offset 512 and scale 0.25; world point (512,
    // 1024) then lands on pixel (256, 256), the image's middle.
    fSide = static_cast<float>(std::max(nWidth, nHeight));
    fOffset = (fSide - static_cast<float>(std::min(nWidth, nHeight))) / 2.0f;
    const float fScaleSide = nMap == kCutMap ? kCutSide : fSide;
    fScale = fScaleSide > 0.0f ? fPixels / fScaleSide : 0.0f;
}

void sZoneImageFrame::Set(uint32_t nMap, float fPixels)
{
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    GetMapListExtents(nMap, nWidth, nHeight);
    SetExtents(nMap, nWidth, nHeight, fPixels);
}

CsPoint sZoneImageFrame::WorldToImage(float x, float y, int nWidth, int nHeight) const
{
    int ix = 0;
    int iy = 0;
    if (bHeightAxis && nMapID == kCutMap) {
        ix = static_cast<int>(fScale * (x - kCutOffsetX));
        iy = static_cast<int>(fScale * (fSide - kCutOffsetY - y));
    } else if (bHeightAxis) {
        ix = static_cast<int>(fScale * (x + fOffset));
        iy = static_cast<int>(fScale * (fSide - y));
    } else {
        ix = static_cast<int>(fScale * x);
        iy = static_cast<int>(fScale * (fSide - y - fOffset));
    }
    // Half the marker's size moves the point to its top-left corner: a 22 x 16 marker centred on
    // (256, 256) starts at (245, 248).
    return {ix - nWidth / 2, iy - nHeight / 2};
}

CsPoint sZoneImageFrame::ImageToWorld(float px, float py) const
{
    // A frame without extents has scale 0, which must not reach the divisions below.
    if (fScale <= 0.0f)
        return {0, 0};
    const float fx = px / fScale;
    const float fy = py / fScale;
    if (bHeightAxis && nMapID == kCutMap)
        return {static_cast<int>(fx + kCutOffsetX), static_cast<int>(fSide - fy - kCutOffsetY)};
    if (bHeightAxis)
        return {static_cast<int>(fx - fOffset), static_cast<int>(fSide - fy)};
    return {static_cast<int>(fx), static_cast<int>(fSide - fy - fOffset)};
}
