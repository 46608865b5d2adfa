#pragma once
// The root of the loaded map's terrain (g_pTerrainRoot). So far only what map objects read of the
// loaded map: its header record, the fog property objects take and the map lights.

#include "client/map/CsGBLightMng.h"
#include "client/map/CsGBTerrainNode.h"

#include "engine/main/object/NiPointer.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

    CsGBTerrainRoot();  // becomes g_pTerrainRoot
    ~CsGBTerrainRoot(); // clears g_pTerrainRoot
    CsGBTerrainRoot(const CsGBTerrainRoot&) = delete;
    CsGBTerrainRoot& operator=(const CsGBTerrainRoot&) = delete;

    sINFO& GetInfo() { return m_Info; }
    int32_t GetMapID() const { return static_cast<int32_t>(m_Info.dwMapID); }
    NiFogProperty* GetFogProperty() const { return m_spFogProperty; }
    void SetFogProperty(NiFogProperty* pFog) { m_spFogProperty = pFog; }
    CsGBLightMng& GetLightMng() { return m_LightMng; }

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

    // Movement grid (CsGBTerrainRoot_grid.cpp): the ".emr" file beside the map, from archive 0 or disk.
    void LoadMoveGrid(const char* szMapPath);
    // Reads a grid from the bytes of a ".emr" file; false (and no grid) when they do not hold one.
    bool ReadMoveGrid(const uint8_t* pData, size_t nSize, const char* szName);
    void FreeMoveGrid();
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
    sINFO m_Info{};
    NiPointer<NiFogProperty> m_spFogProperty;
    CsGBLightMng m_LightMng;
    NiPointer<NiNode> m_spMapRoot;
    CsGBTerrainNode m_RootNode;
    std::vector<CsGBObject*> m_NamedObjects; // not owned: the leaves hold them
    std::string m_strMapPath;
    // The movement grid: column x holds bytes [x * rows, (x + 1) * rows); 1 blocked, 0 passable.
    uint32_t m_nGridColumns = 0;
    uint32_t m_nGridRows = 0;
    uint32_t m_nGridCellSize = 0;
    std::vector<uint8_t> m_aGridCells;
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
