#pragma once
// The path finder's interfaces: what a program that loads "pathengine.dll" (or links the library
// directly) calls. A two-dimensional navigation mesh with integer coordinates: shapes (convex outlines),
// meshes (the walkable ground), agents (a shape standing at a position of a mesh), collision contexts
// (sets of agents that act as obstacles), routes (shortest paths as point lists) and collisions (the
// edge that stops a straight move).
//
// Every object is made by the library and ended by its Destroy (never by delete): the DLL owns its heap.
// Positions are {x, y, cell}; the cell is accepted for compatibility and ignored (the library finds the
// ground under x and y itself); positions the library hands out carry cell 0.
// An agent stands where its shape, moved to its position, lies inside the mesh and overlaps no obstacle
// of the context asked; touching is not overlapping.

#include <cstdint>

struct sPathPosition
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t cell = 0;
};

// Reports of the library (one call per fault, the description is one line). Supplied by the caller.
class iErrorHandler
{
public:
    virtual ~iErrorHandler() = default;
    // `attributes` is null or a null-terminated list of name, value pairs. The result is ignored.
    virtual int Handle(const char* errorType, const char* description, const char* const* attributes) = 0;
};

class iPathShape
{
public:
    virtual void Destroy() = 0;

protected:
    ~iPathShape() = default;
};

class iPathRoute
{
public:
    virtual int32_t GetPointCount() const = 0;
    // Point `index` (point 0 is where the agent stands); false, `out` unchanged, outside the route.
    virtual bool GetPoint(int32_t index, sPathPosition& out) const = 0;
    virtual void Destroy() = 0;

protected:
    ~iPathRoute() = default;
};

class iPathCollision
{
public:
    // The end points of the blocking edge: the edge of the obstacle (or of the ground's border) grown by
    // the moving shape, so it is the line the agent's position cannot cross.
    virtual void GetBlockingEdge(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const = 0;
    virtual void Destroy() = 0;

protected:
    ~iPathCollision() = default;
};

class iPathMesh;
class iPathContext;

class iPathAgent
{
public:
    virtual iPathMesh* GetMesh() const = 0;
    virtual sPathPosition GetPosition() const = 0;
    // True when the straight move to `target` meets an obstacle of `context` (null: none) or leaves the mesh.
    virtual bool TestCollisionTo(const iPathContext* context, const sPathPosition& target) const = 0;
    // The first obstacle edge a straight move to (x, y) crosses; null when the move is free.
    virtual iPathCollision* FirstCollisionTo(const iPathContext* context, int32_t x, int32_t y) const = 0;
    // The shortest path from the agent's position to `target`; null when there is none.
    virtual iPathRoute* FindShortestPathTo(const iPathContext* context, const sPathPosition& target) const = 0;
    // Moves the agent `distance` units along `route` (its first point becomes the agent's new position;
    // passed points are dropped). Nothing for a null route.
    virtual void AdvanceAlongPath(iPathRoute* route, double distance, const iPathContext* context) = 0;
    // Takes the agent out of every context first.
    virtual void Destroy() = 0;

protected:
    ~iPathAgent() = default;
};

class iPathContext
{
public:
    // False for null, an agent of another mesh, or one already held.
    virtual bool AddAgent(iPathAgent* agent) = 0;
    // False when the agent is not held.
    virtual bool RemoveAgent(iPathAgent* agent) = 0;
    virtual int32_t GetAgentCount() const = 0;
    virtual void Destroy() = 0;

protected:
    ~iPathContext() = default;
};

class iPathMesh
{
public:
    virtual iPathContext* NewContext() = 0;
    // Prepare the mesh for queries with `shape`; queries with a shape not prepared prepare it then.
    virtual void GenerateCollisionPreprocess(const iPathShape* shape) = 0;
    virtual void GeneratePathfindPreprocess(const iPathShape* shape) = 0;
    // An agent of `shape` at `position`; null when it cannot stand there (the mesh alone is asked).
    virtual iPathAgent* PlaceAgent(const iPathShape* shape, const sPathPosition& position) = 0;
    // True when `shape` at `position` cannot stand there: off the mesh or overlapping an obstacle.
    virtual bool TestPointCollision(const iPathShape* shape, const iPathContext* context,
                                    const sPathPosition& position) const = 0;
    // True when the point lies on the mesh.
    virtual bool PositionIsValid(const sPathPosition& position) const = 0;
    // The mesh lives on until its last agent and context are destroyed.
    virtual void Destroy() = 0;

protected:
    ~iPathMesh() = default;
};

// The root: one per loaded library.
class iPathFinder
{
public:
    // A convex outline of 3 to 64 (x, y) pairs in either turning order; null otherwise.
    virtual iPathShape* NewShape(int32_t vertexCount, const int32_t* coordinates) = 0;
    // A mesh from a ground text of format `format` ("xml", see GroundFormat.h); null, with one report to
    // the error handler, when the text is not a sound ground. `options` is unused (null).
    virtual iPathMesh* LoadMeshFromBuffer(const char* format, const char* data, uint32_t size,
                                          const char* const* options) = 0;
    // Destroys every object the library made and still holds.
    virtual void DeleteAllObjects() = 0;

protected:
    ~iPathFinder() = default;
};

// Seen by tests of the callers: the positions the queries were asked about and the live agents.
class iPathTestHooks
{
public:
    virtual void SetRecording(bool on) = 0; // also forgets the positions recorded so far
    virtual int32_t GetAskedCount() const = 0;
    virtual bool GetAsked(int32_t index, sPathPosition& out) const = 0;
    virtual int32_t GetLiveAgentCount() const = 0;

protected:
    ~iPathTestHooks() = default;
};

// The DLL's exports: the entry point by ordinal 1 (the handler may be null), the test hooks by ordinal 2.
constexpr const wchar_t* kPathFinderDllName = L"pathengine.dll";
constexpr int kPathFinderEntryOrdinal = 1;
constexpr int kPathFinderTestHooksOrdinal = 2;
using tPathFinderEntry = iPathFinder* (*)(iErrorHandler* handler);
using tPathFinderTestHooks = iPathTestHooks* (*)();

// The same objects for a program that links the library directly.
iPathFinder* GetPathFinder(iErrorHandler* handler);
iPathTestHooks* GetPathFinderTestHooks();
