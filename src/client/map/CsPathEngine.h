#pragma once
// The world engine's path finding: a wrapper of the path-finding library "pathengine.dll", loaded by
// its full path from the program's own folder (never through the DLL search order). It keeps the
// library's root, the ground mesh of the current map, the one octagon shape of every moving agent and a
// collision context holding the map's obstacles, and answers the object layer's queries
// (CsC_PathFinder). Without the library or a ground every query answers false or null. Main thread only.
//
// Positions reach the library truncated toward zero, with cell 0.

#include "client/object/CsC_PathFinder.h"
#include "engine/system/NiMemObject.h"
#include "platform/pathfinding/PathFinding.h"

#include <cstdint>

// The library's error reports: a message box each, the description as text and the type as caption.
class CsErrorHandler : public iErrorHandler
{
public:
    int Handle(const char* errorType, const char* description, const char* const* attributes) override;
};
extern CsErrorHandler g_PathEngineErrorHandler;

// An integer point of the path finder's plane.
struct sPATH_POINT
{
    int32_t x = 0;
    int32_t y = 0;
};

// Where segments p1-p2 and p3-p4 cross, truncated to integers; false when they are parallel or do not
// meet (collinear overlaps included).
bool IntersectSegments(const sPATH_POINT& p1, const sPATH_POINT& p2, const sPATH_POINT& p3, const sPATH_POINT& p4,
                       sPATH_POINT& out);

class CsPathEngine : public NiMemObject, public CsC_PathFinder
{
public:
    CsPathEngine() = default;
    // Destroys the context, the agent shape and the mesh, then every object the library still holds.
    ~CsPathEngine() override;
    CsPathEngine(const CsPathEngine&) = delete;
    CsPathEngine& operator=(const CsPathEngine&) = delete;

    // Loads the ground mesh (archive 0 first, then disk; the dummy ground with a box when neither has
    // it), makes its collision context and prepares it for the agent shape. False without a mesh.
    virtual bool LoadGround(const char* szPath);
    // Destroys the context (and so forgets its obstacles) and the mesh.
    virtual void ReleaseGround();
    // An obstacle of a convex outline (vertexCount (x, y) pairs around (x, y)); false when the shape
    // cannot be made or placed.
    virtual bool AddObstacle(float fX, float fY, int32_t nVertexCount, const int32_t* pCoordinates);

    // Loads the library and makes the octagon agent shape; false (with the boxes) without the library.
    bool Init();
    // Loads "<program folder>\<fileName>" and calls its export of ordinal 1 with the handler: the root,
    // or null after two boxes (the full path, then the error code).
    iPathFinder* LoadEntry(const wchar_t* szFileName, iErrorHandler* pHandler);

    // A box obstacle of the given half sizes at (x, y); the placed agent, or null.
    CsPathAgent* AddBoxObstacle(float fX, float fY, int32_t nHalfWidth, int32_t nHalfHeight);
    // Takes an obstacle out of the context (nothing for null).
    void RemoveObstacle(CsPathAgent* pAgent);

    // True once a ground is loaded (the object layer uses the path finder only then).
    bool HasGround() const { return m_pMesh != nullptr && m_pContext != nullptr; }

    // --- CsC_PathFinder ---
    CsPathAgent* PlaceAgent(CsPath& kRecord, float fX, float fY) override;
    bool IsMovablePosition(CsPath& kRecord, float fX, float fY) override;
    bool CanMoveTo(CsPath& kRecord, float fX, float fY) override;
    bool FirstCollision(CsPath& kRecord, float fX, float fY, int32_t& nOutX, int32_t& nOutY) override;
    bool FindPath(CsPath& kRecord, float fX, float fY) override;
    CsPathRoute* FindPathRaw(CsPath& kRecord, float fX, float fY) override;
    bool AdvanceAlongPath(CsPath& kRecord, float fSpeed, float& fDX, float& fDY, float& fX, float& fY, float fTime,
                          bool bForce) override;
    int32_t GetPointCount(const CsPathRoute* pPath) override;
    bool GetPoint(const CsPathRoute* pPath, int32_t nIndex, int32_t& nX, int32_t& nY) override;
    float GetRemainingLength(const CsPathRoute* pPath) override;
    void DestroyPath(CsPathRoute* pPath) override;
    void DestroyAgent(CsPathAgent* pAgent) override;

private:
    // A world position as the library takes it: truncated toward zero, cell 0.
    static sPathPosition At(float fX, float fY);
    // Places an obstacle of the shape at (x, y) in the obstacle context; null when it cannot be made.
    iPathAgent* PlaceObstacle(float fX, float fY, int32_t nVertexCount, const int32_t* pCoordinates);

    iPathFinder* m_pRoot = nullptr;
    iPathMesh* m_pMesh = nullptr;
    iPathShape* m_pAgentShape = nullptr;
    iPathContext* m_pContext = nullptr;
    void* m_hModule = nullptr; // the loaded library (an HMODULE)
};

// The one path finder of the world engine; made by the world engine's start-up.
extern CsPathEngine* g_pPathEngine;
