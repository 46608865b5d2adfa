#pragma once
// The ground format "xml": the walkable ground as convex polygons over one vertex list.
//   <ground vertices="4" polygons="1">
//     <vertex x="0" y="0"/> ...
//     <polygon v="0 1 2 3"/>
//   </ground>
// Polygons that share an edge name the same two vertices; an edge of one polygon only is the ground's
// border. Polygons may turn either way. The reader trusts nothing: counts must match the elements, every
// index must name a vertex, every polygon must be convex with 3 or more vertices, and coordinates must
// lie within +-kMaxWorldCoordinate.

#include <cstdint>
#include <string>
#include <vector>

namespace pathfinding {

struct GroundVertex
{
    int32_t x = 0;
    int32_t y = 0;
};

struct GroundData
{
    std::vector<GroundVertex> vertices;
    std::vector<std::vector<int32_t>> polygons; // vertex indices
};

// Reads a ground text of `size` bytes (not necessarily zero-terminated). False, with a one-line reason
// in `error`, when the text is not a sound ground.
bool ReadGround(const char* data, size_t size, GroundData& out, std::string& error);

// The text of a ground, as ReadGround reads it back.
std::string WriteGround(const GroundData& ground);

// A flat rectangle from (x0, y0) to (x1, y1): one polygon of four vertices.
GroundData MakeRectangleGround(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

} // namespace pathfinding
