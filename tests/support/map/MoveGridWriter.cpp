/*
 * Builds a movement grid in memory and turns it into the file's bytes; MakePassable normally runs
 * first, since Block and Open change cells that it allocates.
 */
#include "support/map/MoveGridWriter.h"

#include "support/ByteWriter.h"

namespace test {

MoveGrid& MoveGrid::MakePassable()
{
    cells.assign(static_cast<size_t>(Columns()) * Rows(), 7);
    return *this;
}

MoveGrid& MoveGrid::Block(uint32_t column, uint32_t row)
{
    // at throws std::out_of_range while the grid is unsized.
    cells.at(static_cast<size_t>(row) * Columns() + column) = 0;
    return *this;
}

MoveGrid& MoveGrid::Open(uint32_t column, uint32_t row)
{
    cells.at(static_cast<size_t>(row) * Columns() + column) = 7;
    return *this;
}

std::vector<uint8_t> MoveGrid::Bytes() const
{
    ByteWriter writer;
    writer.U32(extentX).U32(extentY).U32(cell).U32(0).Bytes(cells.data(), cells.size());
    return writer.Data();
}

} // namespace test
