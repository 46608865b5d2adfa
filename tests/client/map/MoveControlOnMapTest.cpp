// The click-to-move control on a loaded movement grid: the entry position it reports lies where all
// nine cells around it are free, as the loopback game server sees it.
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBWorld.h"
#include "client/network/GameProtocol.h"
#include "client/world/characters/CMoveControl.h"

#include "support/map/MoveGridWriter.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

class MoveControlOnMap : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        test::ReadyGameConnectionTest::SetUp();
        m_pPreviousWorld = CsC_SetWorld(&m_kWorld);
    }
    void TearDown() override
    {
        CsC_SetWorld(m_pPreviousWorld);
        test::ReadyGameConnectionTest::TearDown();
    }

    // Extents 1000 x 500 and cell 100 (11 columns, 6 rows) with one blocked cell.
    bool ReadGridBlocking(int nColumn, int nRow)
    {
        test::MoveGrid kGrid{ .extentX = 1000, .extentY = 500, .cell = 100, .cells = {} };
        kGrid.MakePassable();
        kGrid.Block(nColumn, nRow);
        const std::vector<uint8_t> aBytes = kGrid.Bytes();
        return m_kRoot.ReadMoveGrid(aBytes.data(), aBytes.size(), "Data\\Map\\F.emr");
    }
    // The next frame read as an entry position (1001): its point.
    std::optional<std::pair<int32_t, int32_t>> NextEntryPosition()
    {
        test::PeerFrame kFrame;
        if (!peer->WaitForFrame(kFrame, kWaitMs) || kFrame.type != protocol::TypeMove)
            return std::nullopt;
        test::PayloadReader kReader(kFrame.payload);
        const auto nX = static_cast<int32_t>(kReader.U32());
        const auto nY = static_cast<int32_t>(kReader.U32());
        return std::make_pair(nX, nY);
    }

    CsGBTerrainRoot m_kRoot;
    CsGBWorld m_kWorld;
    CsC_World* m_pPreviousWorld = nullptr;
};

TEST_F(MoveControlOnMap, AnEntryNextToABlockedCellGoesToTheFirstCandidateWhoseNineCellsAreFree)
{
    ASSERT_TRUE(ReadGridBlocking(7, 3));
    CMoveControl kControl;
    // (650, 250) lies in cell (6, 2), diagonally next to the blocked (7, 3); one cell to the left is free.
    kControl.SendStopAt(650.0f, 250.0f);
    EXPECT_EQ(NextEntryPosition(), std::make_pair(550, 250));
    kControl.SendStopAt(250.0f, 250.0f);
    EXPECT_EQ(NextEntryPosition(), std::make_pair(250, 250)) << "a free block is reported as it is";
}

} // namespace
