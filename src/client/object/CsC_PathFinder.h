#pragma once
// The world engine's path finder as the object layer sees it: placing an agent, testing positions,
// shortest paths as point lists, advancing an agent along its path and the first collision of a
// straight move. The world engine's wrapper of the path-finding library implements it and the world
// seam hands it out (CsC_World::GetPathFinder); this base is the answer when there is none: nothing is
// placed, every test and search fails and nothing moves. Main thread only.
//
// Positions are truncated toward zero before they reach the library. Agents, paths and shapes are the
// implementation's own objects, known here only by handle, and are destroyed through it.

#include <cstdint>

struct CsPathAgent; // a placed agent
struct CsPathRoute; // a path of points
struct CsPathShape; // an agent's outline

// The agent record of a moving character: the shape it was placed with, the agent, its current path
// (or null) and that path's point count when it was last looked at. The destructor destroys the path
// and the agent through the installed path finder.
struct CsPath
{
    CsPath() = default;
    ~CsPath();
    CsPath(const CsPath&) = delete;
    CsPath& operator=(const CsPath&) = delete;

    // Destroys the path (the agent stays).
    void DestroyPath();
    // Destroys the path and the agent.
    void DestroyAll();

    CsPathShape* pShape = nullptr;
    CsPathAgent* pAgent = nullptr;
    CsPathRoute* pPath = nullptr;
    int32_t nPointCount = 0;
};

class CsC_PathFinder
{
public:
    virtual ~CsC_PathFinder() = default;

    // Places a new agent of the standard shape at (x, y) and stores it and the shape in the record
    // (null when it cannot be placed); returns the agent.
    virtual CsPathAgent* PlaceAgent(CsPath& kRecord, float fX, float fY);
    // Whether the record's shape placed at (x, y) collides with nothing.
    virtual bool IsMovablePosition(CsPath& kRecord, float fX, float fY);
    // Whether the agent may move straight to (x, y): the position is valid and the move hits nothing.
    virtual bool CanMoveTo(CsPath& kRecord, float fX, float fY);
    // The first collision of the agent's straight move to (x, y): true with the crossing of the move
    // and the blocking edge.
    virtual bool FirstCollision(CsPath& kRecord, float fX, float fY, int32_t& nOutX, int32_t& nOutY);
    // Replaces the record's path with the shortest path to (x, y) and stores its point count + 1; false
    // (record unchanged) when there is none.
    virtual bool FindPath(CsPath& kRecord, float fX, float fY);
    // A new shortest path for the record's agent, not stored (the caller destroys it); null when none.
    virtual CsPathRoute* FindPathRaw(CsPath& kRecord, float fX, float fY);
    // Advances the agent by speed x time along its path and writes its new position to (x, y). True,
    // with the vector to the next point in (dx, dy), when the path's point count changed since the last
    // look (or bForce) and more than one point is left.
    virtual bool AdvanceAlongPath(CsPath& kRecord, float fSpeed, float& fDX, float& fDY, float& fX, float& fY,
                                  float fTime, bool bForce);
    virtual int32_t GetPointCount(const CsPathRoute* pPath);
    // Point nIndex of a path; false for an index outside it.
    virtual bool GetPoint(const CsPathRoute* pPath, int32_t nIndex, int32_t& nX, int32_t& nY);
    // The length of what is left of a path (0 for none).
    virtual float GetRemainingLength(const CsPathRoute* pPath);
    virtual void DestroyPath(CsPathRoute* pPath);
    virtual void DestroyAgent(CsPathAgent* pAgent);
};
