#pragma once
// The map tool's movement-grid writer, the inverse of the terrain root's reader: a 16-byte header
// (extent X, extent Y, cell size, 0) and one byte per cell, row after row, non-zero = passable.

#include <cstdint>
#include <vector>

namespace test {

struct MoveGrid {
    uint32_t extentX = 0;
    uint32_t extentY = 0;
    uint32_t cell = 0;
    std::vector<uint8_t> cells; // row after row; sized by MakePassable

    uint32_t Columns() const { return cell ? extentX / cell + 1 : 0; }
    uint32_t Rows() const { return cell ? extentY / cell + 1 : 0; }
    // Every cell passable (byte 7).
    MoveGrid& MakePassable();
    MoveGrid& Block(uint32_t column, uint32_t row);
    MoveGrid& Open(uint32_t column, uint32_t row);
    std::vector<uint8_t> Bytes() const;
};

} // namespace test
