#pragma once
// Cell objects (owned by the terrain root): small models repeated many times over a map. The map's
// "CellObjectInfo" block names a handful of model kinds and, for every square cell of a regular grid
// over the map, the world transforms of each kind's instances in that cell. Each frame the cells within
// the map's cell range of the camera are culled as whole spheres; visible cells run their animated
// instances (each at its own speed, changed at random intervals) and draw each kind's mesh once per
// instance: the first through the normal path, which sets up the shader and states, the rest as direct
// draws of the same buffers at other transforms. Main thread.
//
// Files: CsGBCellObjMng.cpp (block, kinds, grid, release), CsGBCellObjMng_frame.cpp (culling,
// animation, drawing).

#include "client/map/CsNodeObj.h"
#include "client/ui/cPtrArray.h"

#include "engine/main/math/NiTransform.h"
#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class NiGeometry;
class NiGeometryData;
class NiNode;
class NiTimeController;

// The cell objects are updated and drawn (the graphics option).
extern bool g_bCellObject;

class CsGBCellObjMng : public NiMemObject
{
public:
    static constexpr size_t KIND_RECORD_SIZE = 176;
    static constexpr size_t PATH_SIZE = 160;
    static constexpr size_t INSTANCE_RECORD_SIZE = 104;

    // One model kind.
    struct sKIND : public NiMemObject
    {
        char szPath[PATH_SIZE] = {};
        float fTimeMin = 2.0f; // seconds until an instance's speed changes
        float fTimeMax = 5.0f;
        float fSpeedMin = 0.2f; // an instance's animation speed
        float fSpeedMax = 1.2f;
        CsNodeObj m_NodeObj;
        NiGeometry* m_pGeometry = nullptr; // of the first entry; the model holds it
        NiGeometryData* m_pData = nullptr;
        NiTimeController* m_pAniCtrl = nullptr; // null: not animated
    };

    struct sINSTANCE : public NiMemObject
    {
        NiTransform trStatic;
        NiTransform trBase;
        float fAniTime = 0.0f;
        float fSpeed = 0.0f;
        float fTimer = 0.0f;
    };
    using InstanceList = UI::cGrowArray<sINSTANCE*>;

    struct sCELL
    {
        // Draws the cell's instances of the kind; the first draw of a frame goes through the normal
        // path (clearing the flag). The number of instances (k when the cell has none of the kind, 0 for
        // a kind without a model).
        int32_t Draw(CsGBCellObjMng& kMng, int32_t nKind, bool& bFirstDraw);
        // Animated instances run their time and, when their timer runs out, draw a new speed and timer.
        void Animate(const CsGBCellObjMng& kMng, float fDeltaTime);
        // The list of the kind, appended up to it when missing.
        InstanceList& ListOf(int32_t nKind);
        void Free();

        float fX = 0.0f;
        float fY = 0.0f;
        float fZ = 0.0f;
        float fRadius = 0.0f;
        UI::cGrowArray<InstanceList*> m_Lists{UI::cGrowArray<InstanceList*>::GROW_ADD, 16};
    };
    using CellList = UI::cGrowArray<sCELL*>;
    using KindList = UI::cGrowArray<sKIND*>;

    CsGBCellObjMng() = default;
    ~CsGBCellObjMng() { Release(); }
    CsGBCellObjMng(const CsGBCellObjMng&) = delete;
    CsGBCellObjMng& operator=(const CsGBCellObjMng&) = delete;

    // Kinds, grid and placement from the map root's "CellObjectInfo" block (an empty grid without it).
    // Counts that do not fit in the block's bytes end the placement there (one log line). False (one log
    // line, nothing built) for a grid finer than the terrain's own grid: its cells would outnumber the
    // heights the map holds, and a damaged header (a huge grid cell size) would ask for more cells than
    // memory has, or wrap their count on a 32-bit build.
    bool Load(NiNode* pMapRoot);
    // Culls the cells within the map's cell range of the camera; the visible ones animate.
    void Update(float fDeltaTime);
    // Each kind in turn: every visible cell's instances of it; then no cell is visible.
    void Render();
    void Release();

    int32_t GetCols() const { return m_nCols; }
    int32_t GetRows() const { return m_nRows; }
    int32_t GetKindCount() const { return m_nKinds; }
    sCELL* GetCell(int32_t nRow, int32_t nCol) const;
    sKIND* GetKind(int32_t nKind) const;
    const CellList& GetVisible() const { return *m_pVisible; }
    // Columns and rows the update considers for a camera at (x, y): [first, end).
    void GetRange(float fX, float fY, int32_t& nColBegin, int32_t& nColEnd, int32_t& nRowBegin,
                  int32_t& nRowEnd) const;
    // A random value in [lo, hi) in steps of 0.01; the lower bound for a range below 0.01.
    static float RandomStep(float fLow, float fHigh);

private:
    // The grid the terrain root's header asks for (0 x 0 without a root or a cell); false (one log line)
    // for a grid finer than the terrain's own.
    static bool PlanGrid(int32_t& nCols, int32_t& nRows);
    // Columns x rows cells of the cell-object size (none for 0 x 0) and an empty visible list.
    void BuildGrid(int32_t nCols, int32_t nRows);
    sKIND* LoadKind(const uint8_t* pRecord);
    void ReadPlacement(const uint8_t* pData, size_t nSize);

    int32_t m_nCols = 0;
    int32_t m_nRows = 0;
    std::unique_ptr<sCELL[]> m_pCells; // rows after rows from the map's (0, 0) corner
    std::unique_ptr<CellList> m_pVisible = std::make_unique<CellList>();
    int32_t m_nKinds = 0;
    std::unique_ptr<KindList> m_pKinds = std::make_unique<KindList>();
    std::vector<NiTransform> m_kDrawTransforms; // reused by every draw
};
