/*
 * Creates shapes and meshes, passes load failures to the registered handler, and tears down
 * whatever is still alive. Objects find their way into teardown through the shared registry, and
 * the order there matters because agents and contexts release their mesh as they die.
 */
#include "platform/pathfinding/PathFinderRoot.h"

#include "platform/pathfinding/GroundFormat.h"
#include "platform/pathfinding/PathAgent.h"
#include "platform/pathfinding/PathCollision.h"
#include "platform/pathfinding/PathContext.h"
#include "platform/pathfinding/PathMesh.h"
#include "platform/pathfinding/PathRegistry.h"
#include "platform/pathfinding/PathRoute.h"
#include "platform/pathfinding/PathShape.h"

#include <cstring>

namespace pathfinding {

namespace {

// Deletes every live object of one kind (their destructors take them out of the registry).
template <class T, class Delete> void DeleteAll(const std::map<const void*, T*>& live, Delete deleteOne)
{
    // Each destructor erases its own entry from the live map, which would invalidate an iterator
    // over it, so the loop walks a copy.
    const std::map<const void*, T*> copy = live;
    for (const auto& entry : copy)
        deleteOne(entry.second);
}

} // namespace

iPathShape* FinderRoot::NewShape(int32_t vertexCount, const int32_t* coordinates)
{
    return Shape::Create(vertexCount, coordinates);
}

iPathMesh* FinderRoot::LoadMeshFromBuffer(const char* format, const char* data, uint32_t size,
                                          const char* const* /*options*/)
{
    // The match is exact and case-sensitive; a null format is reported as an empty name.
    if (!format || std::strcmp(format, "xml") != 0) {
        Report("ground", std::string("ground: unknown format \"") + (format ? format : "") + "\"");
        return nullptr;
    }
    GroundData ground;
    std::string error;
    if (!ReadGround(data, size, ground, error)) {
        Report("ground", error);
        return nullptr;
    }
    return new Mesh(ground);
}

void FinderRoot::DeleteAllObjects()
{
    Registry& registry = GetRegistry();
    DeleteAll(registry.routes, [](Route* route) { route->Destroy(); });
    DeleteAll(registry.collisions, [](Collision* collision) { collision->Destroy(); });
    // Contexts and agents go before meshes because their destructors call Release on a mesh that
    // must still exist. A mesh whose count reaches zero here removes itself, so the mesh pass
    // copies only the remaining ones.
    DeleteAll(registry.contexts, [](Context* context) { context->Destroy(); });
    DeleteAll(registry.agents, [](Agent* agent) { agent->Destroy(); });
    DeleteAll(registry.meshes, [](Mesh* mesh) { mesh->ForceDelete(); });
    DeleteAll(registry.shapes, [](Shape* shape) { shape->Destroy(); });
}

} // namespace pathfinding

iPathFinder* GetPathFinder(iErrorHandler* handler)
{
    static pathfinding::FinderRoot root;
    // Each call replaces the handler for the whole module, even with null, while the returned root
    // stays the same object.
    pathfinding::GetRegistry().handler = handler;
    return &root;
}
