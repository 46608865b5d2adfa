#pragma once
// The loaded map (g_pTerrainRoot): the terrain quadtree, the map NIF's root node, the header read from
// "RootInfo", the height grid, the objects of "NoPickObj", the named (actor) objects, the fog property,
// the map lights, the sky box, the cell objects and the movement grid. The world engine (CsGBTerrainMng) makes, resets and loads one
// per map and unloads it before the next. Main thread.
//
// Files: CsGBTerrainRoot_load.cpp (reset, load, unload, scales and fog), CsGBTerrainRoot_height.cpp
// (ground heights), CsGBTerrainRoot_objects.cpp (own and named objects, removals by key, regions),
// CsGBTerrainRoot_frame.cpp (per-frame update and draw), CsGBTerrainRoot_pick.cpp (rays), CsGBTerrainRoot_path.cpp, _streams.cpp,
// _grid.cpp, _names.cpp (side files), CsGBTerrainRoot_migrate.cpp (old maps, with MapMigration.h).

#include "client/map/CsGBCellObjMng.h"
#include "client/map/CsGBLightMng.h"
#include "client/map/CsGBSkyBox.h"
#include "client/map/CsGBTerrainNode.h"

#include "engine/main/object/NiPointer.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CsGBObj_Portal;
class NiBoundingVolume;
class NiAVObject;
class NiCamera;
class NiPickRecord;

class CsGBTerrainRoot : public NiMemObject
{
public:
    // The map header ("RootInfo", 700 bytes, little-endian).
    struct sINFO
    {
        uint32_t dwVersion;
        int32_t nGridX;
        int32_t nLeafVertexX;
        int32_t nGridY;
        int32_t nLeafVertexY;
        float fUnused;
        int32_t nCellSize;
        int32_t nTreeDepth;
        int32_t nLeavesPerSide;
        int32_t nLeafCount;
        uint16_t szToolText[260];
        int32_t aToolValues[2];
        float fTexCoordStep;
        int32_t aToolValues2[4];
        uint8_t aToolBytes[2];
        uint8_t aPad[2];
        int32_t nToolValue;
        uint32_t dwMaxObjectID;
        float afFogColor[3];
        float fFogStart;
        float fFogEndTerrain;
        float fFogEnd;
        float fObjectViewDistance;
        float fTerrainViewDistance;
        uint32_t dwMapID;
        uint8_t aUnused[12];
        float afBackground[3];
        int32_t nCellObjectRange;
        int32_t nCellObjectSize;
        uint8_t aUnused2[32];
    };

    // A moving object at (X, Y) asking for the portal it touches: its collision volume is tested against
    // each portal's over the time, both standing still.
    struct sPORTAL_TEST
    {
        float fTime;
        float fX;
        float fY;
        NiAVObject* pObject;
    };

    CsGBTerrainRoot();  // becomes g_pTerrainRoot
    ~CsGBTerrainRoot(); // clears g_pTerrainRoot
    CsGBTerrainRoot(const CsGBTerrainRoot&) = delete;
    CsGBTerrainRoot& operator=(const CsGBTerrainRoot&) = delete;

    // The header version this client reads; older maps need a migration, newer ones are refused.
    static constexpr uint32_t CURRENT_VERSION = 65555;
    static constexpr uint32_t OLDEST_VERSION = 1026;

    // --- loading (CsGBTerrainRoot_load.cpp) ---
    // The empty state: no map path, the header's reset values, region unknown (-2).
    void Reset();
    // Loads the map NIF and everything beside it; false (nothing built) when the file cannot be read or
    // its blocks refuse it.
    bool LoadMap(const char* szPath, int32_t nLoadMode);
    // The map-wide blocks of the map root: the header, the height grid, the own objects, the path
    // obstacles' sizes. False when a block is missing, refused or shorter than its counts.
    bool ReadRootInfo(NiNode* pMapRoot, const char* szPath);
    // A refused map: unloads what it built and resets the header; false.
    bool Refuse();
    // An old map (CsGBTerrainRoot_migrate.cpp): the step of the version rewrites the map root's blocks
    // (and side files beside the map path) after one box, then ReadRootInfo again. False for a version
    // outside the chain and when a step finds a block missing or short.
    bool MigrateMap(NiNode* pMapRoot, const char* szPath, uint32_t dwVersion);
    // The leaf keys in index order from a tree rebuilt (reading nothing) for the map root's header; the
    // root is unloaded and reset afterwards and the load mode restored.
    std::vector<std::string> RebuildLeafKeys(NiNode* pMapRoot);
    // Load mode, lights, fog, the map root and the quadtree, then the scales and the cell objects.
    // False when the header does not describe a tree.
    bool Init(NiNode* pMapRoot, int32_t nLoadMode);
    void CreateFog();
    void UpdateScales();
    // The fog values from the header and the camera's near and far; the graphics options call it
    // after changing the view range.
    void UpdateFog();
    void ApplyViewRange() { UpdateFog(); }
    // Map-wide texture coordinates of every leaf with content.
    void ApplyTexCoords();
    // Releases everything a load built.
    void Unload();

    // --- frame (CsGBTerrainRoot_frame.cpp) ---
    void Update(float fTime);
    void Render(bool bPass);
    // View-range culling and leaf detail around the player.
    void UpdateDistance(float fX, float fY, float fZ);
    void SetViewCenter(float fX, float fY, float fZ) { UpdateDistance(fX, fY, fZ); }
    void MarkObjectsUnvisited();
    void BeginRender() { MarkObjectsUnvisited(); }
    void RefreshObjectTextures();
    void ApplyTextureDetail() { RefreshObjectTextures(); }
    void RefreshShaders();
    void ApplyShadow() { RefreshShaders(); }

    // --- ground (CsGBTerrainRoot_height.cpp) ---
    // The ground height at (X, Y): the height grid, raised by a pickable object standing higher. Points
    // outside the map give the height at the nearest edge.
    float GetHeight(float fX, float fY);
    // The leaf over (X, Y) (clamped into the map); null without a tree.
    CsGBTerrainLeaf* GetLeafAt(float fX, float fY) const;

    // --- objects and regions (CsGBTerrainRoot_objects.cpp) ---
    // An own object first, then the quadtree's.
    CsGBObject* FindObject(int32_t nID) const;
    void RemoveObject(int32_t nID);
    const std::map<int32_t, CsGBObject*>& GetOwnObjects() const { return m_OwnObjects; }
    // Region changes at (X, Y): the new region's index (with its name and text), -1 once when leaving
    // every region (the map's name and text), -2 when nothing changed or the map list lacks the map.
    int32_t GetRegion(float fX, float fY, std::wstring& strName, std::wstring& strText);
    void ResetRegion() { m_nRegionIndex = REGION_UNKNOWN; }
    int32_t GetRegionIndex() const { return m_nRegionIndex; }
    // Named objects (actor names, ASCII case ignored).
    void SetNamedObjectAnimation(int32_t nAnimationID, const char* szName);
    CsGBObject* FindNearestNamedObject(const char* szName, float fX, float fY) const;
    // The object's actor property carries the name (ASCII letters compared without case).
    static bool IsNamed(const CsGBObject& kObject, const char* szName);
    // Removes the first leaf object (then own object) whose user data of the kind holds the text's key,
    // and searches again; a non-zero flag removes nothing.
    void RemoveObjectsWithKey(int32_t nFlag, const char* szKey);
    // The same over the leaves' path user data, taking the object's obstacle from the path finder.
    void RemoveObstaclesWithKey(int32_t nFlag, const char* szKey);
    // The first portal of the leaf under the point whose volume the moving object touches and which is
    // open (no actor, or its actor plays animation 3); null when none.
    const CsGBObj_Portal* FindPortalAt(const sPORTAL_TEST& kTest) const;
    // The same for a world-space volume at (x, y) (a character's bounding sphere); null without one.
    const CsGBObj_Portal* FindPortalTouching(float fX, float fY, NiBoundingVolume* pMover, float fTime) const;
    // The map object a character stands in: the first fading ("ca") object of the leaf under the point
    // whose collision volume the character's world-space volume touches; null when none.
    CsGBObject* FindFloorObject(float fX, float fY, NiBoundingVolume* pMover) const;

    // --- rays (CsGBTerrainRoot_pick.cpp); the records belong to the shared picker ---
    // The nearest hit of the terrain, pickables and camera caps of the near leaves; null when none.
    NiPickRecord* PickTerrain(const NiPoint3& kOrigin, const NiPoint3& kDir);
    // The nearest hit on the first closed (animation 1) named object of that name; only it is tried.
    NiPickRecord* PickNamedObject(const char* szName, const NiPoint3& kOrigin, const NiPoint3& kDir);
    // The map object owning the nearest hit of the ground pick (shown leaves with content), or null when
    // the ray meets nothing or only the terrain.
    CsGBObject* PickObject(const NiPoint3& kOrigin, const NiPoint3& kDir);
    // The same, null when the hit lies farther than the distance.
    NiPickRecord* PickNamedObjectWithin(const char* szName, const NiPoint3& kOrigin, const NiPoint3& kDir,
                                        float fMaxDistance);
    // Where a walk from one point to another stops before a closed named object: 80 units short of the
    // first one the walk meets (X and Y whole), the ray run 50 units above the object. False when none.
    bool GetNamedObjectApproach(NiPoint3& kOut, const char* szName, const NiPoint3& kFrom, const NiPoint3& kTo);
    // The nearest hit point of the closed named objects of that name along the same rays (no length
    // limit); false when none is hit.
    bool PickMapObjectByName(const char* szName, const NiPoint3& kFrom, const NiPoint3& kTo, NiPoint3& kHit);
    // The cursor's ray against the closed named objects of that name among the listed object ids, each
    // picked alone: a hit nearer than fNearest lowers it. True when one did.
    bool PickClosedNamedObjects(const std::vector<uint32_t>& kIDs, const char* szName, const NiPoint3& kOrigin,
                                const NiPoint3& kDir, float& fNearest);

    // False when one of the map root's own objects (those outside the leaves) lies on the ray.
    bool IsRayClearOfObjects(const NiPoint3& kOrigin, const NiPoint3& kDir);
    // Each own object (marked picked for the pass) is picked along the ray; a hit nearer than fNearest
    // lowers it. True when any was hit.
    bool PickOwnObjects(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest);
    // The nearest hit of the ground pick, or null when nothing is hit or a root object covers the ground.
    NiPickRecord* PickGround(const NiPoint3& kOrigin, const NiPoint3& kDir);
    // PickGround along the camera's ray through the screen point; null when the point gives no ray.
    NiPickRecord* PickGroundFromScreen(const NiCamera& kCamera, uint32_t nScreenX, uint32_t nScreenY);

    // --- derived values ---
    float GetMapWidth() const { return m_fMapWidth; }
    float GetMapHeight() const { return m_fMapHeight; }
    float GetMiniMapScale() const { return m_fMiniMapScale; }
    float GetSceneFog() const { return m_fSceneFog; }
    float GetTerrainFog() const { return m_fTerrainFog; }
    float GetLoadedObjectViewDistance() const { return m_fLoadedObjectView; }
    float GetLoadedFogStart() const { return m_fLoadedFogStart; }
    float GetLoadedSceneFogEnd() const { return m_fLoadedSceneFogEnd; }
    const std::vector<float>& GetHeightGrid() const { return m_aHeights; }

    sINFO& GetInfo() { return m_Info; }
    int32_t GetMapID() const { return static_cast<int32_t>(m_Info.dwMapID); }
    NiFogProperty* GetFogProperty() const { return m_spFogProperty; }
    void SetFogProperty(NiFogProperty* pFog) { m_spFogProperty = pFog; }
    CsGBLightMng& GetLightMng() { return m_LightMng; }
    CsGBSkyBox& GetSkyBox() { return m_SkyBox; }
    // The cell objects of the loaded map; null before Init and after Unload.
    CsGBCellObjMng* GetCellObjMng() const { return m_pCellObjMng.get(); }

    // The map NIF's root node: its blocks describe the terrain and its first child is the template
    // mesh every leaf copies.
    NiNode* GetMapRoot() const { return m_spMapRoot; }
    void SetMapRoot(NiNode* pRoot) { m_spMapRoot = pRoot; }
    // The quadtree's root node, embedded; built with CreateTree and released with ReleaseTree.
    CsGBTerrainNode& GetRootNode() { return m_RootNode; }
    // Builds the quadtree of the header's depth from the map root; false (nothing built) when the
    // header does not describe a tree of 1..7 levels.
    bool CreateTree();
    void ReleaseTree()
    {
        m_RootNode.Release();
        m_NamedObjects.clear();
    }
    // The leaf objects with an actor (user flag 4), in load order; found by their actor's name.
    void AddNamedObject(CsGBObject* pObject) { m_NamedObjects.push_back(pObject); }
    const std::vector<CsGBObject*>& GetNamedObjects() const { return m_NamedObjects; }

    // The stored map path (relative to the working folder) that the side-file names are made from.
    const std::string& GetMapPath() const { return m_strMapPath; }
    void SetMapPath(const char* szPath) { m_strMapPath = szPath ? szPath : ""; }

    // Path-finding ground (CsGBTerrainRoot_path.cpp): the ground file beside the map, then the obstacles
    // of the map root's "PathExtra" block.
    void LoadPathMesh(const char* szMapPath);
    // Adds the obstacles in order; the index of the last one whose add failed, or -1. A block too short
    // for its counts adds nothing; an obstacle whose coordinates would run past the block's ends the walk.
    int32_t AddPathObstacles();

    // Texture streams (CsGBTerrainRoot_streams.cpp): one image per leaf with content, in leaf order; a
    // stream that cannot be loaded is skipped, one with fewer images stops at its end.
    void LoadBaseMaps(const char* szMapPath);
    void LoadShadowMaps(const char* szMapPath);
    void LoadAlphaMaps(const char* szMapPath);
    // The shadow map's texture becomes shader map 6 of every leaf with a texturing property; nothing
    // without a shadow map texture.
    void ApplyShadowMapTexture();

    // Movement grid (CsGBTerrainRoot_grid.cpp): the ".emr" file beside the map, from archive 0 or disk.
    void LoadMoveGrid(const char* szMapPath);
    // Reads a grid from the bytes of a ".emr" file; false (and no grid) when they do not hold one.
    bool ReadMoveGrid(const uint8_t* pData, size_t nSize, const char* szName);
    void FreeMoveGrid();
    // The movement grid row after row (cell (x, y) at y x columns + x; 0 free), made once per load.
    const std::vector<uint8_t>& GetWalkCells();
    bool HasMoveGrid() const { return m_nGridColumns != 0; }
    uint32_t GetGridColumns() const { return m_nGridColumns; }
    uint32_t GetGridRows() const { return m_nGridRows; }
    uint32_t GetGridCellSize() const { return m_nGridCellSize; }
    // Straight-line movement from (X0, Y0) to (X1, Y1): every cell the line crosses is passable.
    bool IsLineMovable(uint32_t nX0, uint32_t nY0, uint32_t nX1, uint32_t nY1) const;
    // A cell inside the grid that is passable.
    bool IsFreeCell(uint32_t nColumn, uint32_t nRow) const;
    bool IsMovableCell(uint32_t nColumn, uint32_t nRow) const { return IsFreeCell(nColumn, nRow); }
    // The cell of a point and its eight neighbours all exist and are passable.
    bool IsWalkableArea(uint32_t nX, uint32_t nY) const;
    bool IsMovable(uint32_t nX, uint32_t nY) const { return IsWalkableArea(nX, nY); }
    bool IsFreePoint(uint32_t nX, uint32_t nY) const { return IsWalkableArea(nX, nY); }

    // Side-file pictures (CsGBTerrainRoot_names.cpp): the text, or empty when it does not fit.
    char* GetMiniMapName(char* szOut, size_t nSize) const;
    char* GetZoneMapName(uint32_t dwMapID, char* szOut, size_t nSize) const;

private:
    static constexpr int32_t REGION_UNKNOWN = -2;
    static constexpr int32_t REGION_OUTSIDE = -1;

    bool ReadHeightGrid(NiNode* pMapRoot);
    void ReadOwnObjects(NiNode* pMapRoot);
    // Removes the first object whose user data of the kind holds the key; false when none matched.
    bool RemoveFirstWithKey(uint32_t dwKey, int32_t nUddKind, bool bObstacle);
    // The named objects of that name with a node whose actor plays animation 1 (closed), in load order.
    std::vector<CsGBObject*> ClosedNamedObjects(const char* szName) const;
    // The first object of one of the leaf's object maps (under the point) with a collision volume that the
    // volume touches and that the test accepts; null when none.
    template <class tAccept>
    CsGBObject* FirstTouching(float fX, float fY, int nMap, NiBoundingVolume* pMover, float fTime,
                              tAccept fnAccept) const;
    // The nearest hit of the quadtree's ground pick (shown leaves with content), or null.
    NiPickRecord* PickLeavesForGround(const NiPoint3& kOrigin, const NiPoint3& kDir);
    // The terrain height of the grid at (X, Y), clamped into the map.
    float GetGridHeight(float fX, float fY) const;

    sINFO m_Info{};
    std::map<int32_t, CsGBObject*> m_OwnObjects; // a holder each (m_nRefCount)
    int32_t m_nRegionIndex = REGION_UNKNOWN;
    std::vector<float> m_aHeights; // grid X x grid Y, row after row
    float m_fInvCellSize = 0.0f;
    float m_fInvLeafWidth = 0.0f;
    float m_fInvLeafHeight = 0.0f;
    float m_fMapWidth = 0.0f;
    float m_fMapHeight = 0.0f;
    float m_fMiniMapScale = 0.0f;
    float m_fSceneFog = 0.0f;
    float m_fTerrainFog = 0.0f;
    float m_fLoadedObjectView = 0.0f;
    float m_fLoadedFogStart = 0.0f;
    float m_fLoadedSceneFogEnd = 0.0f;
    NiPointer<NiFogProperty> m_spFogProperty;
    CsGBLightMng m_LightMng;
    CsGBSkyBox m_SkyBox;
    std::unique_ptr<CsGBCellObjMng> m_pCellObjMng;
    NiPointer<NiNode> m_spMapRoot;
    CsGBTerrainNode m_RootNode;
    std::vector<CsGBObject*> m_NamedObjects; // not owned: the leaves hold them
    std::string m_strMapPath;
    // The movement grid: column x holds bytes [x * rows, (x + 1) * rows); 1 blocked, 0 passable.
    uint32_t m_nGridColumns = 0;
    uint32_t m_nGridRows = 0;
    uint32_t m_nGridCellSize = 0;
    std::vector<uint8_t> m_aGridCells;
    std::vector<uint8_t> m_aWalkCells; // row-major copy, made on the first request
};

static_assert(sizeof(CsGBTerrainRoot::sINFO) == 700);
static_assert(offsetof(CsGBTerrainRoot::sINFO, nLeafCount) == 36);
static_assert(offsetof(CsGBTerrainRoot::sINFO, szToolText) == 40);
static_assert(offsetof(CsGBTerrainRoot::sINFO, aToolValues) == 560);
static_assert(offsetof(CsGBTerrainRoot::sINFO, fTexCoordStep) == 568);
static_assert(offsetof(CsGBTerrainRoot::sINFO, aToolValues2) == 572);
static_assert(offsetof(CsGBTerrainRoot::sINFO, aToolBytes) == 588);
static_assert(offsetof(CsGBTerrainRoot::sINFO, nToolValue) == 592);
static_assert(offsetof(CsGBTerrainRoot::sINFO, dwMaxObjectID) == 596);
static_assert(offsetof(CsGBTerrainRoot::sINFO, afFogColor) == 600);
static_assert(offsetof(CsGBTerrainRoot::sINFO, fFogStart) == 612);
static_assert(offsetof(CsGBTerrainRoot::sINFO, fTerrainViewDistance) == 628);
static_assert(offsetof(CsGBTerrainRoot::sINFO, dwMapID) == 632);
static_assert(offsetof(CsGBTerrainRoot::sINFO, afBackground) == 648);
static_assert(offsetof(CsGBTerrainRoot::sINFO, nCellObjectRange) == 660);
static_assert(offsetof(CsGBTerrainRoot::sINFO, nCellObjectSize) == 664);
static_assert(offsetof(CsGBTerrainRoot::sINFO, aUnused2) == 668);

extern CsGBTerrainRoot* g_pTerrainRoot;
