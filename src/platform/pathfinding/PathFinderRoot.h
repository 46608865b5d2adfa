#pragma once
// The root: makes shapes and meshes, reports damaged grounds to the caller's error handler, and ends
// everything on request. One per module (GetPathFinder hands it out).

#include "platform/pathfinding/PathFinding.h"

namespace pathfinding {

class FinderRoot final : public iPathFinder
{
public:
    iPathShape* NewShape(int32_t vertexCount, const int32_t* coordinates) override;
    iPathMesh* LoadMeshFromBuffer(const char* format, const char* data, uint32_t size,
                                  const char* const* options) override;
    void DeleteAllObjects() override;
};

} // namespace pathfinding
