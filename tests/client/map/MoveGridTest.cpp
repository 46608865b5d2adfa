// The terrain root's movement grid: the ".emr" file beside the map, its straight-line and point tests.
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBWorld.h"

#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/map/MoveGridWriter.h"

#include "pack/PackArchives.h"

#include <gtest/gtest.h>

namespace {

// Extents 1000 x 500 and cell 100: 11 columns, 6 rows, every cell passable.
test::MoveGrid ElevenBySix()
{
    // The grid has one column more than the extent divided by the cell size: 1000 / 100 + 1 = 11,
    // and likewise 500 / 100 + 1 = 6 rows. The cells start empty, and MakePassable fills them to
    // that count.
    test::MoveGrid kGrid{.extentX = 1000, .extentY = 500, .cell = 100, .cells = {}};
    kGrid.MakePassable();
    return kGrid;
}

class MoveGridTest : public testing::Test {
protected:
    // Goes through the same byte parser as a file would, without touching the disk. Each call
    // reads into the same root, so a test can change its grid and read again.
    bool Read(const test::MoveGrid& kGrid)
    {
        const std::vector<uint8_t> aBytes = kGrid.Bytes();
        return m_kRoot.ReadMoveGrid(aBytes.data(), aBytes.size(), "Data\\Map\\F.emr");
    }

    CsGBTerrainRoot m_kRoot;
};

TEST_F(MoveGridTest, ExtentsAndCellGiveColumnsAndRowsFromTheCellBytes)
{
    const test::MoveGrid kGrid = ElevenBySix();
    // A header of 16 bytes, then one byte for each cell: 11 x 6 = 66.
    ASSERT_EQ(kGrid.Bytes().size(), 16u + 66u);
    ASSERT_TRUE(Read(kGrid));
    EXPECT_EQ(m_kRoot.GetGridColumns(), 11u);
    EXPECT_EQ(m_kRoot.GetGridRows(), 6u);
    EXPECT_EQ(m_kRoot.GetGridCellSize(), 100u);
}

TEST_F(MoveGridTest, AFileByteOfZeroBlocksItsCellAndAnyOtherPasses)
{
    test::MoveGrid kGrid = ElevenBySix();
    kGrid.Block(3, 2);
    // Cells are stored row by row, so column 5 of row 4 is byte 4 x 11 + 5 = 49.
    kGrid.cells[4 * 11 + 5] = 1;
    ASSERT_TRUE(Read(kGrid));
    EXPECT_FALSE(m_kRoot.IsFreeCell(3, 2));
    EXPECT_TRUE(m_kRoot.IsFreeCell(5, 4)) << "byte 1 passes";
    EXPECT_TRUE(m_kRoot.IsFreeCell(2, 3)) << "byte 7 passes; column and row are not swapped";
}

TEST_F(MoveGridTest, FreeCellRejectsTheColumnAndRowPastTheGrid)
{
    // Columns run from 0 to 10 and rows from 0 to 5, so (10, 5) is the last cell and each refused
    // pair is one past the end on a single axis.
    ASSERT_TRUE(Read(ElevenBySix()));
    EXPECT_TRUE(m_kRoot.IsFreeCell(10, 5));
    EXPECT_FALSE(m_kRoot.IsFreeCell(11, 0));
    EXPECT_FALSE(m_kRoot.IsFreeCell(0, 6));
    EXPECT_TRUE(m_kRoot.IsMovableCell(10, 5)) << "the same test under its other name";
}

TEST_F(MoveGridTest, StraightLinesCrossOnlyPassableCells)
{
    // Cell (5, 2) covers x 500 to 599 and y 200 to 299. The first diagonal climbs 400 over 800 and
    // is at y 250 when x is 550, inside that cell. The second climbs only 100, so it never leaves
    // rows 0 and 1.
    test::MoveGrid kGrid = ElevenBySix();
    kGrid.Block(5, 2);
    ASSERT_TRUE(Read(kGrid));

    EXPECT_TRUE(m_kRoot.IsLineMovable(110, 210, 190, 290)) << "two points of one passable cell";
    EXPECT_FALSE(m_kRoot.IsLineMovable(510, 210, 590, 290)) << "two points of the blocked cell";
    EXPECT_FALSE(m_kRoot.IsLineMovable(150, 250, 950, 250)) << "along a row across the blocked cell";
    EXPECT_FALSE(m_kRoot.IsLineMovable(550, 50, 550, 450)) << "along a column across it";
    EXPECT_FALSE(m_kRoot.IsLineMovable(150, 50, 950, 450)) << "diagonally across it";
    EXPECT_TRUE(m_kRoot.IsLineMovable(150, 50, 950, 150)) << "a diagonal below it";
    EXPECT_FALSE(m_kRoot.IsLineMovable(150, 250, 1100, 250)) << "an end at x = columns x cell";

    // Opening the cell changes only the test's copy; the root sees it after the second read. The
    // same three lines now pass, which shows that this one cell had stopped them.
    kGrid.Open(5, 2);
    ASSERT_TRUE(Read(kGrid));
    EXPECT_TRUE(m_kRoot.IsLineMovable(150, 250, 950, 250));
    EXPECT_TRUE(m_kRoot.IsLineMovable(550, 50, 550, 450));
    EXPECT_TRUE(m_kRoot.IsLineMovable(150, 50, 950, 450));
}

TEST_F(MoveGridTest, WalkableAreaNeedsAllNineCellsFree)
{
    test::MoveGrid kGrid = ElevenBySix();
    // The area is the point's own cell and its eight neighbours. Point (650, 250) lies in cell (6,
    // 2), whose neighbours span columns 5 to 7 and rows 1 to 3 and so include (7, 3). Point (850,
    // 450) lies in (8, 4) and touches (7, 3) at a corner.
    kGrid.Block(7, 3);
    ASSERT_TRUE(Read(kGrid));

    EXPECT_TRUE(m_kRoot.IsWalkableArea(250, 250));
    EXPECT_FALSE(m_kRoot.IsWalkableArea(50, 250)) << "column 0 has no left neighbour";
    EXPECT_FALSE(m_kRoot.IsWalkableArea(250, 50)) << "row 0 has no lower neighbour";
    EXPECT_FALSE(m_kRoot.IsWalkableArea(1050, 250)) << "the last column has no right neighbour";
    EXPECT_FALSE(m_kRoot.IsWalkableArea(650, 250)) << "next to the blocked cell";
    EXPECT_FALSE(m_kRoot.IsMovable(850, 450)) << "diagonally next to it";
    EXPECT_TRUE(m_kRoot.IsFreePoint(450, 250));
}

TEST_F(MoveGridTest, AGridTheFileCannotHoldIsNotRead)
{
    test::MoveGrid kZeroCell = ElevenBySix();
    kZeroCell.cell = 0;
    EXPECT_FALSE(Read(kZeroCell)) << "cell size 0";

    test::MoveGrid kShort = ElevenBySix();
    kShort.cells.resize(60);
    EXPECT_FALSE(Read(kShort)) << "60 cell bytes for 66 cells";
    EXPECT_FALSE(m_kRoot.HasMoveGrid());

    // With a cell size of 1 the column count is 0xFFFFFFFF + 1, which wraps to 0 in 32 bits. Sizes
    // compared after such a wrap could let this four-byte file through.
    test::MoveGrid kHuge{.extentX = 0xFFFFFFFFu, .extentY = 0xFFFFFFFFu, .cell = 1, .cells = {7, 7, 7, 7}};
    EXPECT_FALSE(Read(kHuge)) << "a cell count past 32 bits";

    EXPECT_FALSE(m_kRoot.IsLineMovable(0, 0, 0, 0)) << "without a grid nothing moves";
    EXPECT_FALSE(m_kRoot.IsWalkableArea(250, 250));
}

TEST_F(MoveGridTest, TheGridComesFromArchiveZeroBeforeTheDisk)
{
    test::TempDir kDir;
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    const std::vector<uint8_t> aLoose = ElevenBySix().Bytes();
    kDir.WriteFile("Data\\Map\\F.emr", aLoose.data(), aLoose.size());

    // The caller passes the path of the map's ".nif", and the loader looks for the ".emr" of the
    // same name.
    m_kRoot.LoadMoveGrid("Data\\Map\\F.nif");
    EXPECT_EQ(m_kRoot.GetGridColumns(), 11u) << "from disk";

    // 200 / 100 + 1 = 3 columns, a width unlike the loose file's 11, so the column count tells
    // which source was read.
    test::MoveGrid kPacked{.extentX = 200, .extentY = 200, .cell = 100, .cells = {}};
    kPacked.MakePassable();
    const std::vector<uint8_t> aPacked = kPacked.Bytes();
    ASSERT_TRUE(test::TableFileSet()
                    .Add("Data\\Map\\F.emr", std::string(aPacked.begin(), aPacked.end()))
                    .WriteArchive(kDir.Path() / "Data\\Pack01"));
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    m_kRoot.LoadMoveGrid("Data\\Map\\F.nif");
    // The open archives are shared by the whole process, so they are closed before the check.
    PackShutdown();
    EXPECT_EQ(m_kRoot.GetGridColumns(), 3u) << "archive 0 wins";
}

TEST_F(MoveGridTest, AGridMissingEverywhereShowsTheTranslatedBox)
{
    test::TempDir kDir;
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    // The recorder has to exist before the load, since it collects the boxes shown during it.
    test::MessageBoxRecorder kBoxes;
    m_kRoot.LoadMoveGrid("Data\\Map\\F.nif");
    EXPECT_FALSE(m_kRoot.HasMoveGrid());
    const std::vector<test::RecordedBox> aBoxes = kBoxes.Boxes();
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0].text, L"The EMR file could not be loaded; moving is not possible. \n\nData\\Map\\F.emr");
}

TEST_F(MoveGridTest, TheWorldEngineAnswersTheWalkableAreaFromTheGrid)
{
    test::MoveGrid kGrid = ElevenBySix();
    kGrid.Block(7, 3);
    ASSERT_TRUE(Read(kGrid));
    // The world is not handed the root, so it finds the fixture's root by itself.
    CsGBWorld kWorld;
    EXPECT_TRUE(kWorld.IsWalkableArea(250, 250));
    EXPECT_FALSE(kWorld.IsWalkableArea(650, 250)) << "next to the blocked cell";
}

TEST_F(MoveGridTest, TheWorldViewAsksTheGridForFreeLines)
{
    test::MoveGrid kGrid = ElevenBySix();
    kGrid.Block(5, 2);
    ASSERT_TRUE(Read(kGrid));
    CsGBWorld kWorld;
    EXPECT_FALSE(kWorld.IsLineFree(150, 250, 950, 250));
    // This line stays in row 0, clear of the blocked cell in row 2.
    EXPECT_TRUE(kWorld.IsLineFree(150, 50, 950, 50));
    EXPECT_FALSE(kWorld.IsLineFree(-5, 50, 950, 50)) << "a point below zero lies outside";
}

} // namespace
