#pragma once
// How a map's zone image covers the map: the image is a square of P pixels standing for a square of
// the map's larger extent ("side") in world units, the smaller extent centred in it, world +y upwards.
// The small map (P = 256 x its scale) and the zone map (P = 512) keep one frame for the map they show.
// Map 105 has an image of its own cut: a side of 55919 for the scale and fixed offsets.

#include "client/ui/UITypes.h"

#include <cstdint>

struct sZoneImageFrame
{
    static constexpr uint32_t kCutMap = 105;
    static constexpr float kCutSide = 55919.0f;
    static constexpr float kCutOffsetX = 1264.0f;
    static constexpr float kCutOffsetY = 22048.0f;

    uint32_t nMapID = 0;
    bool bHeightAxis = false; // the map's height is not smaller than its width
    float fSide = 0.0f;       // the larger extent
    float fOffset = 0.0f;     // half the difference of the extents
    float fScale = 0.0f;      // image pixels per world unit

    // The frame of a map of extents W x H for an image of P pixels.
    void SetExtents(uint32_t nMap, int32_t nWidth, int32_t nHeight, float fPixels);
    // The frame of the map list's record of the map (extents 0 x 0 without one).
    void Set(uint32_t nMap, float fPixels);
    // The top-left corner of a w x h marker centred on the world point, relative to the image's top-left.
    CsPoint WorldToImage(float x, float y, int nWidth, int nHeight) const;
    // The world point of an image pixel (the inverse of WorldToImage for a 0 x 0 marker), truncated.
    CsPoint ImageToWorld(float px, float py) const;
};

// The world extents of a map from its map list record; false (both 0) without one.
bool GetMapListExtents(uint32_t nMapID, int32_t& nWidth, int32_t& nHeight);
