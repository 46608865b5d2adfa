#pragma once
// The world engine as the object layer sees it (CsC_World): the scene walks over loaded models, ray picks
// through the shared picker, the outline and character-shader switches, node holders over node objects
// and the game clock (the game camera is CameraViewMap's). Operations the world engine does not
// answer yet keep the base's "no world" answer. The map's install file installs one (InstallMap).

#include "client/object/CsC_World.h"

class CsGBWorld : public CsC_World
{
public:
    // --- terrain (the loaded map; the base's answers without one) ---
    float GetHeight(float fX, float fY) override;
    bool GetWalkGrid(sWALK_GRID& kGrid) override;
    NiProperty* GetMapFog() override;
    // The loaded terrain's ground from (0, 0) to its map width and height.
    bool GetTerrainBounds(sTERRAIN_BOUNDS& kBounds) override;
    // The closed "door" objects of the loaded map.
    bool PickDoor(const NiPoint3& kFrom, const NiPoint3& kTo, NiPoint3& kHit) override;
    // The loaded map's character lights.
    void GetMapLights(std::vector<NiLight*>& kOut) override;
    // The loaded terrain's map id; 0 without a loaded terrain.
    bool IsLineFree(int32_t nX0, int32_t nY0, int32_t nX1, int32_t nY1) override;
    uint32_t GetMapID() override;
    void OnQuestCompleted(uint32_t nQuestID) override; // the terrain tree's quest objects
    // The server time the world flows stored for this frame (g_nFrameServerTime).
    int32_t GetFrameServerTime() override;
    bool IsWalkableArea(uint32_t nX, uint32_t nY) override;
    // The map's view centre (UpdateDistance).
    void SetViewCenter(const NiPoint3& kCenter) override;
    // The game camera's engine camera through the screen point, then the loaded map's ground pick.
    bool PickGroundFromScreen(int32_t nScreenX, int32_t nScreenY, NiPoint3& kHit) override;
    // The nearest "door" object of the loaded map, and the door control (MapDoors).
    bool FindDoorNear(float fX, float fY, NiPoint3& kPos) override;
    void SetDoorState(int32_t nObjectID, bool bOpen) override;
    void SetAllDoors(bool bOpen) override;
    bool GetMapObjectPlacement(int32_t nObjectID, float& fX, float& fY, float& fSize) override;
    void SetMapObjectAnimation(int32_t nObjectID, int32_t nSequence) override;
    // The loaded map's open portal that a sphere touches (CsGBWorld_places.cpp).
    const void* PickPortal(const NiPoint3& kCenter, float fRadius) override;
    // The loaded map's fading object that a sphere stands in (CsGBWorld_places.cpp).
    const void* PickFloorObject(const NiPoint3& kCenter, float fRadius) override;
    // The loaded map's region changes, with the map-list and region records and their music.
    int32_t GetMapRegion(float fX, float fY, sMAP_REGION& kOut) override;
    // The world engine's weather: the kind (0 snow, 1 rain) stepping toward the intensity; negative:
    // the weather fades out.
    void SetWeatherEffect(int32_t nEffect, int32_t nIntensity) override;

    // --- the NPC close-up ---
    // The blur rings of the holder's entries restart, except particle meshes and entries that write
    // no depth.
    void ResetBlendCounters(CsC_NodeHolder& kHolder) override;

    // --- picking ---
    // The enchant card scene's pick through a screen point of the camera in use (CsGBWorld_room.cpp).
    bool PickRay(NiAVObject* pNode, int32_t nScreenX, int32_t nScreenY) override;
    bool PickNode(NiAVObject* pPickRoot, const NiPoint3& kOrigin, const NiPoint3& kDir, float& fDistance) override;

    // --- scene-graph walks ---
    uint32_t GetModelOptionFlags(NiAVObject* pRoot) override;
    void SetNodeFlagRecursive(NiAVObject* pRoot, uint16_t wFlag, bool bSet) override;
    void SetCharMaterialColor(NiAVObject* pRoot) override;
    float GetLongestEndTime(NiAVObject* pRoot) override;
    void SetControllersLoop(NiAVObject* pRoot) override;
    void CollectSkinnedGeometry(NiAVObject* pRoot, std::vector<NiGeometry*>& kOut) override;

    // --- switches ---
    bool GetCharShaderOn() override;
    bool GetOutLine() override;

    // --- path finding ---
    // The world engine's path finder once it has a ground; the base's "none" before.
    CsC_PathFinder& GetPathFinder() override;

    // --- node holders and clocks ---
    std::unique_ptr<CsC_NodeHolder> CreateNodeHolder() override;
    double GetGameTime() override;
};
