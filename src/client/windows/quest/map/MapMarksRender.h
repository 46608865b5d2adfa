#pragma once
// What the map windows draw alike: the party members on the shown map (their small portraits, and the
// member tooltip while the cursor is over one) and the region markers of a map with their names. Each
// window passes its own conversion from a world point to the screen: the top-left corner of a w x h
// marker centred on the point, or false when the marker would leave the window's view.

#include "client/ui/UITypes.h"

#include <cstdint>
#include <functional>

class CMapContents;
class cSprite;
class cText;

using MapPointConvert = std::function<bool(float x, float y, int nWidth, int nHeight, CsPoint& kOut)>;

// How the party marks of a window are placed.
struct sPARTY_MARKS
{
    uint32_t nMapID = 0;        // the map drawn: members elsewhere are left out
    int nSize = 22;             // the marker's side in pixels (already scaled)
    bool bLiveObjects = false;  // a member whose tamer object is loaded stands at the object's position
    MapPointConvert kConvert;
};

// The portraits of the members on the map; nothing outside a party.
void RenderPartyMarks(const CMapContents* pModel, const sPARTY_MARKS& kMarks);
// The member tooltip for the first member whose marker holds the cursor; true when one was shown.
bool HoverPartyMarks(const CMapContents* pModel, const sPARTY_MARKS& kMarks);

// The map's region markers (10 x 10, the window's marker sprite), then, when the model shows names,
// each region's name in the window's text 12 pixels above its marker; a region marker under the cursor
// shows its name as a tooltip. Nothing for a map outside the map list or without regions.
void RenderRegionLabels(const CMapContents* pModel, uint32_t nMapID, cSprite* pMarker, cText* pName,
                        const MapPointConvert& kConvert);
