#pragma once
// The library's state: every live object by kind (so handles from callers are checked before use and
// DeleteAllObjects can end them all), the caller's error handler, and the test hooks' records.

#include "platform/pathfinding/PathFinding.h"

#include <map>
#include <string>
#include <vector>

namespace pathfinding {

class Shape;
class Mesh;
class Agent;
class Context;
class Route;
class Collision;

struct Registry
{
    // Keyed by the interface pointer the caller holds.
    std::map<const void*, Shape*> shapes;
    std::map<const void*, Mesh*> meshes;
    std::map<const void*, Agent*> agents;
    std::map<const void*, Context*> contexts;
    std::map<const void*, Route*> routes;
    std::map<const void*, Collision*> collisions;
    iErrorHandler* handler = nullptr;
    bool recording = false;
    std::vector<sPathPosition> asked;
};

Registry& GetRegistry();

// The live object behind a caller's handle, or null for null and for anything this library did not make.
template <class T> T* Find(const std::map<const void*, T*>& live, const void* handle)
{
    const auto found = live.find(handle);
    return found == live.end() ? nullptr : found->second;
}

// Remembers a position a query was asked about (while the test hooks record).
void RecordAsked(const sPathPosition& position);

// One report to the caller's error handler (nothing without one).
void Report(const char* errorType, const std::string& description);

} // namespace pathfinding
