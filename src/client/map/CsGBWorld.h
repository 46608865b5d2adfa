#pragma once
// The world engine as the object layer sees it (CsC_World): the scene walks over loaded models, ray picks
// through the shared picker, the outline and character-shader switches, node holders over node objects,
// the game camera's visibility, eye and heading, and the game clock. Operations the world engine does not
// answer yet keep the base's "no world" answer. The map's install file installs one (InstallMap).

#include "client/object/CsC_World.h"

class CsGBWorld : public CsC_World
{
public:
    // --- terrain (the loaded map; the base's answers without one) ---
    float GetHeight(float fX, float fY) override;
    bool GetWalkGrid(sWALK_GRID& kGrid) override;
    NiProperty* GetMapFog() override;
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

    // --- camera (the game camera; the base's answers without one) ---
    bool IsVisible(NiAVObject* pRoot) override;
    NiPoint3 GetCameraPos() override; // the engine camera's world position
    float GetCameraHeading() override; // the yaw
    NiMat3 GetCameraRotation() override; // the engine camera's world rotation
    NiPoint3 GetCameraTarget() override; // the orbit's target point (without its height offset)
    void SetCameraTarget(const NiPoint3& kTarget) override;
    void StartTurn(float fTargetYaw, float fSpeed) override; // the auto-rotation without a delay
    void TurnCameraAlong(const NiPoint3& kDirection) override;
    // The game camera's slot cameras (false and null when the camera or the slot is missing).
    bool TurnSlotCamera(int32_t nSlot, float fYaw, float fPitch, NiPoint3& kDir) override;
    NiCamera* PlaceSlotCamera(int32_t nSlot, float fDistance, const NiPoint3& kTarget) override;
    // The blur rings of the holder's entries restart, except particle meshes and entries that write
    // no depth.
    void ResetBlendCounters(CsC_NodeHolder& kHolder) override;
    // The scenes' camera operations (nothing without the camera or the slot).
    void SetSlotCameraHeightOffset(int32_t nSlot, float fOffset) override;
    void SetSlotCameraDistanceLimit(int32_t nSlot, bool bOn) override;
    void SetCameraDistanceLevel(int32_t nLevel) override;
    void SetCameraZoomSpeed(float fSpeed) override;
    void ZoomCamera(float fDelta) override;
    void SetCameraHeightOffset(float fOffset) override;
    void SetCameraRotation(float fYaw, float fPitch) override;
    void SetCameraCurrentDistance(float fDistance) override;
    void UpdateCameraNode() override;
    // The enchant card scene's camera, picks, colours and sorted list (CsGBWorld_room.cpp).
    void ResetCamera(const sCAMERA_RESET& kReset) override;
    bool GetCameraDistanceRange(float& fMin, float& fMax) override;
    void SetCameraDistanceRange(float fMin, float fMax) override;
    void SetCameraDistance(float fDistance) override;
    float GetCameraDistance() override;
    float GetCameraPitch() override;
    void SetCameraPitchLimit(float fMin, float fMax) override;
    void SetCameraSpeeds(float fTurnSpeed, float fZoomFactor) override;
    bool PickRay(NiAVObject* pNode, int32_t nScreenX, int32_t nScreenY) override;
    void SetMaterialColor(NiAVObject* pRoot, float fR, float fG, float fB) override;
    void RenderSortList() override;

    // --- picking ---
    bool PickNode(NiAVObject* pPickRoot, const NiPoint3& kOrigin, const NiPoint3& kDir, float& fDistance) override;

    // --- scene-graph walks ---
    uint32_t GetModelOptionFlags(NiAVObject* pRoot) override;
    // The flag is the application-init timing (set: controllers inactive).
    void SetTimeControllers(NiAVObject* pRoot, bool bAppInit, int32_t nCycleType) override;
    void SetNodeFlagRecursive(NiAVObject* pRoot, uint16_t wFlag, bool bSet) override;
    void SetCharMaterialColor(NiAVObject* pRoot) override;
    float GetLongestEndTime(NiAVObject* pRoot) override;
    void SetControllersLoop(NiAVObject* pRoot) override;
    void SetMaterialAlpha(NiAVObject* pRoot, float fAlpha) override;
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
