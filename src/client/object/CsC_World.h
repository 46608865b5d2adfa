#pragma once
// What the object layer needs of the world engine, which stands above it: the terrain, picking, the
// scene-graph walks over loaded models, the engine's switches, the map's fog and lights, the node holder
// of each object and the frame clocks (the camera and view, and a node's materials and controllers, are
// UI::ICameraView). Start-up installs the world engine's implementation (CsC_SetWorld); tests install
// fakes. Every operation has a default that answers as if no world existed: height 0, no map (id 0), no
// picks, no grid, no path finder, no fog or lights, switches off, a holder that keeps the root and draws
// nothing, game time 0 and the network's server time. Main thread unless an operation says otherwise.

#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <memory>
#include <vector>

class CsC_NodeHolder;
class CsC_PathFinder;
class NiAVObject;
class NiGeometry;
class NiLight;
class NiNode;
class NiProperty;

class CsC_World
{
public:
    // The terrain's walkability grid: one byte per cell, 0 free, row after row.
    struct sWALK_GRID
    {
        float fCellSize = 0.0f;
        int32_t nColumns = 0;
        int32_t nRows = 0;
        const uint8_t* pCells = nullptr;
    };

    virtual ~CsC_World() = default;

    // --- terrain ---
    virtual float GetHeight(float fX, float fY);
    // False when no terrain (and so no grid) is loaded.
    virtual bool GetWalkGrid(sWALK_GRID& kGrid);
    // The nearest "door" map object hit by a ray from kFrom toward kTo (at the object's height + 50):
    // true with the hit point. False when none is hit.
    virtual bool PickDoor(const NiPoint3& kFrom, const NiPoint3& kTo, NiPoint3& kHit);
    // The portal whose volume a sphere touches, or null (none without a map): it points at the portal's
    // id (an int), which callers compare and hand on with the portal event.
    virtual const void* PickPortal(const NiPoint3& /*kCenter*/, float /*fRadius*/) { return nullptr; }
    // The "door" map object nearest to (x, y): true with its position; false without one or a map.
    virtual bool FindDoorNear(float /*fX*/, float /*fY*/, NiPoint3& /*kPos*/) { return false; }
    // Opens or closes one door of the loaded map by its map object id, or every door the map-object
    // table lists for the map; nothing without a map.
    virtual void SetDoorState(int32_t /*nObjectID*/, bool /*bOpen*/) {}
    virtual void SetAllDoors(bool /*bOpen*/) {}
    // A map object of the loaded map: its place (x, y) and its size value (the placement's scale, as
    // applied); false without the map or the object. Its actor aims at a sequence (nothing without them).
    virtual bool GetMapObjectPlacement(int32_t /*nObjectID*/, float& /*fX*/, float& /*fY*/, float& /*fSize*/)
    {
        return false;
    }
    virtual void SetMapObjectAnimation(int32_t /*nObjectID*/, int32_t /*nSequence*/) {}
    // The map region at a point, reported when it changed since the last query: its index in the map's
    // region list (-1 outside every region); -2 when it did not change, or without a map. The records
    // are the world engine's (callers only compare them); the music is the region's, else the map's
    // (null for none) and lives as long as the tables.
    struct sMAP_REGION
    {
        const void* pMap = nullptr;
        const void* pRegion = nullptr; // null outside every region
        const char* szMusic = nullptr;
    };
    virtual int32_t GetMapRegion(float /*fX*/, float /*fY*/, sMAP_REGION& /*kOut*/) { return -2; }
    // Shows weather effect nEffect (0 the snow-like one, 1 rain) at an intensity; a negative nEffect
    // switches the weather off. Absent: nothing.
    virtual void SetWeatherEffect(int32_t /*nEffect*/, int32_t /*nIntensity*/) {}
    // Whether (x, y) lies inside one of the map's no-battle rectangles; false without a map.
    virtual bool IsNoBattleArea(float /*fX*/, float /*fY*/) { return false; }
    // The map object a bounding sphere stands in (the terrain pick of the map objects), or null (none
    // without a map). Callers only compare it.
    virtual const void* PickFloorObject(const NiPoint3& /*kCenter*/, float /*fRadius*/) { return nullptr; }
    // Whether every grid cell on the line between two points is free; true without a grid.
    virtual bool IsLineFree(int32_t nX0, int32_t nY0, int32_t nX1, int32_t nY1);
    // The id of the loaded map; 0 without one.
    virtual uint32_t GetMapID();
    // Whether the nine grid cells around the cell of (x, y) exist and are free; false without a grid.
    virtual bool IsWalkableArea(uint32_t nX, uint32_t nY);
    // Hands (x, y) to the map as its view centre and moves the view-following map objects; nothing
    // without a map.
    virtual void SetViewCenter(const NiPoint3& kCenter);
    // The ground point under a screen point (the camera's ray, then the terrain; nothing when one of the
    // map root's own objects covers the ground there). False without a hit or a map.
    virtual bool PickGroundFromScreen(int32_t nScreenX, int32_t nScreenY, NiPoint3& kHit);
    // The ground extent of the loaded terrain (bounds inclusive); false when no terrain is loaded.
    struct sTERRAIN_BOUNDS
    {
        float fMinX = 0.0f;
        float fMinY = 0.0f;
        float fMaxX = 0.0f;
        float fMaxY = 0.0f;
    };
    virtual bool GetTerrainBounds(sTERRAIN_BOUNDS& /*kBounds*/) { return false; }

    // The path finder of the loaded ground; the do-nothing one (every query fails, no agent is placed)
    // when there is none.
    virtual CsC_PathFinder& GetPathFinder();

    // --- picking ---
    // Casts a ray at a pick node: true when it hits, with the nearest hit's distance.
    virtual bool PickNode(NiAVObject* pPickRoot, const NiPoint3& kOrigin, const NiPoint3& kDir, float& fDistance);

    // --- scene-graph walks over a loaded model ---
    virtual uint32_t GetModelOptionFlags(NiAVObject* pRoot);
    virtual void SetNodeFlagRecursive(NiAVObject* pRoot, uint16_t wFlag, bool bSet);
    virtual void SetCharMaterialColor(NiAVObject* pRoot);
    virtual float GetLongestEndTime(NiAVObject* pRoot);
    virtual void SetControllersLoop(NiAVObject* pRoot);
    virtual void CollectSkinnedGeometry(NiAVObject* pRoot, std::vector<NiGeometry*>& kOut);
    // A hidden-ready drawing of the root's collision volume in blue at scale 1 (a new node, reference
    // count 0), or null when the root has no collision data. Any thread (the loader calls it). The
    // default draws the volume through the shader layer's wire-frame builder.
    virtual NiNode* BuildCollisionWireFrame(NiAVObject* pRoot);

    // --- switches, fog and lights ---
    virtual bool GetCharShaderOn(); // g_bCharShaderOn
    virtual bool GetOutLine();      // g_bOutLine
    virtual bool GetGlobalRenderFlag(); // the engine's global render flag (fog on character models)
    virtual NiProperty* GetMapFog();
    virtual void GetMapLights(std::vector<NiLight*>& kOut);

    // --- node holders ---
    virtual std::unique_ptr<CsC_NodeHolder> CreateNodeHolder();

    // --- frame clocks (filled by the top once per frame) ---
    virtual double GetGameTime();         // g_dGameTime, seconds
    virtual int32_t GetFrameServerTime(); // g_nFrameServerTime, seconds
    // The server time (seconds) that animated map objects count from, stored on a map change; absent:
    // nothing.
    virtual void SetMapClock(int32_t /*nServerTime*/) {}

    // --- the NPC close-up (its slot camera: ICameraView) ---
    // Resets the per-geometry blend counters of the holder's entries whose flags have neither bit 0 nor
    // bit 2 set, so a second draw of the model in one frame blends afresh; absent: nothing.
    virtual void ResetBlendCounters(CsC_NodeHolder& /*kHolder*/) {}
    // The loaded map shows and hides its quest objects for a quest the player just completed.
    virtual void OnQuestCompleted(uint32_t /*nQuestID*/) {}

    // --- the enchant card scene's room (its camera: ICameraView; absent: no hit) ---
    // Casts the ray through a screen point of the camera in use at a node (front faces, nearest hit):
    // true on a hit.
    virtual bool PickRay(NiAVObject* /*pNode*/, int32_t /*nScreenX*/, int32_t /*nScreenY*/) { return false; }
};

// The installed world, or the do-nothing one when none is installed.
CsC_World& CsC_GetWorld();
// Installs a world (null restores the do-nothing one) and returns the previous installed one (or null).
// The world must outlive its installation.
CsC_World* CsC_SetWorld(CsC_World* pWorld);
