// The ground target. An input is a ground text in the format "xml", loaded as the world engine loads a
// map's ground. A mesh that loads is then used as the game uses it: an agent octagon is placed on the
// middle of each of the first polygons, and the first of them asks for a path to every other, for the
// first collision of a straight move there, and advances along the path.
#include "fuzz/support/FuzzDriver.h"
#include "platform/pathfinding/GroundFormat.h"
#include "platform/pathfinding/PathFinding.h"

#include <string>
#include <vector>

namespace {

using Bytes = fuzz::Bytes;
using pathfinding::GroundData;

constexpr int32_t kOctagon[] = {20, 60, 60, 20, 60, -20, 20, -60, -20, -60, -60, -20, -60, 20, -20, 60};
constexpr size_t kAgentsAtMost = 8;

Bytes Input(const GroundData& ground)
{
    const std::string text = pathfinding::WriteGround(ground);
    return Bytes(text.begin(), text.end());
}

std::vector<Bytes> Seeds()
{
    GroundData rooms; // two squares sharing an edge
    rooms.vertices = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {2000, 0}, {2000, 1000}};
    rooms.polygons = {{0, 1, 2, 3}, {1, 4, 5, 2}};
    return {Input(pathfinding::MakeRectangleGround(0, 0, 2000, 2000)), Input(rooms)};
}

void UseMesh(iPathFinder* root, iPathMesh* mesh, const GroundData& ground)
{
    iPathShape* shape = root->NewShape(8, kOctagon);
    iPathContext* context = mesh->NewContext();
    mesh->GenerateCollisionPreprocess(shape);
    std::vector<sPathPosition> middles;
    for (size_t i = 0; i < ground.polygons.size() && middles.size() < kAgentsAtMost; ++i) {
        int64_t x = 0, y = 0;
        for (int32_t index : ground.polygons[i]) {
            x += ground.vertices[static_cast<size_t>(index)].x;
            y += ground.vertices[static_cast<size_t>(index)].y;
        }
        const int64_t count = static_cast<int64_t>(ground.polygons[i].size());
        middles.push_back({static_cast<int32_t>(x / count), static_cast<int32_t>(y / count), 0});
    }
    iPathAgent* walker = mesh->PlaceAgent(shape, middles.front());
    for (size_t i = 1; walker && i < middles.size(); ++i) {
        if (iPathCollision* collision = walker->FirstCollisionTo(context, middles[i].x, middles[i].y))
            collision->Destroy();
        iPathRoute* route = walker->FindShortestPathTo(context, middles[i]);
        if (!route)
            continue;
        sPathPosition last;
        if (!route->GetPoint(route->GetPointCount() - 1, last) || !(last.x == middles[i].x && last.y == middles[i].y))
            fuzz::Fail("a path does not end at its goal");
        walker->AdvanceAlongPath(route, 1e9, context);
        if (route->GetPointCount() != 1)
            fuzz::Fail("advancing past the end leaves %d points", route->GetPointCount());
        route->Destroy();
        if (iPathAgent* obstacle = mesh->PlaceAgent(shape, middles[i]))
            context->AddAgent(obstacle);
    }
}

bool Run(const Bytes& input)
{
    iPathFinder* root = GetPathFinder(nullptr);
    const auto* data = reinterpret_cast<const char*>(input.data());
    iPathMesh* mesh = root->LoadMeshFromBuffer("xml", data, static_cast<uint32_t>(input.size()), nullptr);
    GroundData ground;
    std::string error;
    const bool read = pathfinding::ReadGround(data, input.size(), ground, error);
    if (read != (mesh != nullptr))
        fuzz::Fail("the reader and the root disagree about a ground");
    if (mesh)
        UseMesh(root, mesh, ground);
    root->DeleteAllObjects();
    return mesh != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target target;
    target.name = "ground";
    target.what = "path-finder grounds (\"xml\"): loaded, agents placed, paths found and walked";
    target.makeSeeds = Seeds;
    target.run = Run;
    return fuzz::RunFuzzTargets(argc, argv, {target});
}
