// The hatching model and the incubator window against the loopback game server: placing an egg (1036,
// with 1039 first over a held egg), a backup disk (3947, 3946), the insertion (1037) and its box, the egg
// returned and removed (1039), a dropped egg and hatching under a name (1038).
#include "HatchingTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/ui/cButton.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"

#include "net/WireProtocol.h"
#include "support/ByteWriter.h"
#include "support/net/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace test {
namespace {

constexpr uint32_t kWaitMs = 5000;

// No test in this class scripts an answer to its request, so the bag and record changes it checks
// are the ones the client makes itself when it sends.
class MakeTacticsSend : public HatchingTest {
protected:
    void SetUp() override
    {
        HatchingTest::SetUp();
        // The peer has to be serving before the client starts, because net::start needs its
        // address and port. The pump lets the client's network keep running while the test is
        // blocked waiting for a frame.
        m_pPeer = std::make_unique<LoopbackGameServer>(wire::CipherSeed);
        m_pPeer->SetPump([] { net::update(); });
        m_pPeer->Serve();
        ASSERT_TRUE(net::start(net::KIND_GAME, m_pPeer->Address(), m_pPeer->Port()));
        PeerFrame kAccess;
        // Taking the 1706 frame here leaves the queue at the first frame a test causes, which is
        // what Next() relies on.
        ASSERT_TRUE(m_pPeer->WaitForFrameOfType(1706, kAccess, kWaitMs));
    }
    void TearDown() override
    {
        // The client lets go of the connection before the peer is destroyed, and the kind goes
        // back to KIND_NONE so that the next test does not start as a game connection.
        net::release();
        m_pPeer.reset();
        net::g_nKind = net::KIND_NONE;
        HatchingTest::TearDown();
    }
    // Answers a box of the code with OK, as the box list settles it.
    void ConfirmBox(int nCode)
    {
        cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
        ASSERT_NE(pBox, nullptr);
        // The result must be set before the box is closed, since closing is the step that settles
        // it.
        pBox->SetResult(cMessageBox::RESULT_OK);
        g_MessageBoxList.CloseLastBox(0.0f);
    }
    // The next frame the client sent, of whatever type.
    PeerFrame Next()
    {
        PeerFrame kFrame;
        // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
        // After a timeout the caller gets a default frame and goes on to its own checks.
        EXPECT_TRUE(m_pPeer->WaitForFrame(kFrame, kWaitMs));
        return kFrame;
    }
    // Whether some slot holds the item with the count.
    bool HoldsStack(uint32_t nItemID, uint32_t nCount)
    {
        for (int32_t i = 0; i < 84; ++i) {
            // Both values must match in one slot: two stacks of 1 do not count as a stack of 2.
            // The slot itself is left open because the tests do not fix where a returned item
            // lands.
            if (Slot(i).GetId() == nItemID && Slot(i).GetCount() == nCount)
                return true;
        }
        return false;
    }

    std::unique_ptr<LoopbackGameServer> m_pPeer;
};

TEST_F(MakeTacticsSend, AnEggRightClickedInTheBagAtTheIncubatorIsPlaced)
{
    PutItem(4, kEgg, 3);
    ASSERT_NE(OpenIncubator(), nullptr);
    CNpcMng kNpcs;
    kNpcs.SetWindowType(cMakeTactics::kWindowType);
    // kNpcs lives on this test's stack, so the global pointer is put back right after the call. No
    // ASSERT may stand between the swap and the restore, or an early return would leave it
    // dangling.
    CNpcMng* pSaved = std::exchange(g_pNpcObjMng, &kNpcs);
    EXPECT_EQ(InventoryItemRoute::Route(4, 0), InventoryItemRoute::DONE);
    g_pNpcObjMng = pSaved;
    const PeerFrame kFrame = Next();
    EXPECT_EQ(kFrame.type, 1036);
    // The payload is the bag slot, 4, as 32 bits, and not the item id.
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(4).Data());
    EXPECT_EQ(m_pContents->GetEggItem(), static_cast<int32_t>(kEgg));
}

TEST_F(MakeTacticsSend, PlacingAnEggFromAStackSends1036AndLeavesTwo)
{
    PutItem(4, kEgg, 3);
    EXPECT_EQ(m_pContents->PlaceEgg(4, 0), MakeTacticsContents::PLACE_SENT);
    const PeerFrame kFrame = Next();
    EXPECT_EQ(kFrame.type, 1036);
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(4).Data());
    // Placing takes a single egg from the stack at once, 3 - 1 = 2, without waiting for an answer.
    EXPECT_EQ(Slot(4).GetCount(), 2u);
    EXPECT_EQ(m_pContents->GetEggItem(), static_cast<int32_t>(kEgg));
    EXPECT_EQ(m_pContents->GetEggLevel(), 0u);
}

TEST_F(MakeTacticsSend, ReplacingALevelZeroEggSends1039Then1036AndReturnsTheOldOne)
{
    Restore(kEggOneGrade, 0);
    PutItem(2, kEgg, 1);
    EXPECT_EQ(m_pContents->PlaceEgg(2, 0), MakeTacticsContents::PLACE_SENT);
    // The frames are read into two variables one after the other, because their order on the wire
    // is part of what is tested.
    const PeerFrame kFirst = Next();
    const PeerFrame kSecond = Next();
    EXPECT_EQ(kFirst.type, 1039);
    EXPECT_EQ(kFirst.payload, ByteWriter().U32(0).Data());
    EXPECT_EQ(kSecond.type, 1036);
    // The stack of one is used up. As slot 2 ends empty, the old egg must have gone to another
    // slot, hence the search over the whole bag below.
    EXPECT_EQ(Slot(2).m_nType, 0u) << "the new egg's slot is all zero";
    EXPECT_TRUE(HoldsStack(kEggOneGrade, 1)) << "the old egg is back with a count of 1";
    EXPECT_EQ(m_pContents->GetEggItem(), static_cast<int32_t>(kEgg));
}

TEST_F(MakeTacticsSend, ReplacingADiskSends3947Then3946)
{
    Restore(kEgg, 1, kWeakDisk);
    PutItem(6, kDisk);
    EXPECT_EQ(m_pContents->PlaceBackupDisk(6, 0), MakeTacticsContents::PLACE_SENT);
    EXPECT_EQ(Next().type, 3947);
    const PeerFrame kPlace = Next();
    EXPECT_EQ(kPlace.type, 3946);
    // Only the second frame names a bag slot, the 6 of the new disk. The old disk comes back as a
    // stack of one.
    EXPECT_EQ(kPlace.payload, ByteWriter().U32(6).Data());
    EXPECT_EQ(m_pContents->GetBackupItem(), static_cast<int32_t>(kDisk));
    EXPECT_TRUE(HoldsStack(kWeakDisk, 1));
}

TEST_F(MakeTacticsSend, TheInsertionTakesTheGradesDataAndSends1037WithTheGrade)
{
    Restore(kEgg, 1);
    PutItem(7, kDataLow, 5);
    OpenIncubator();
    Click(m_pIncubator->GetDataButton());
    const PeerFrame kFrame = Next();
    EXPECT_EQ(kFrame.type, 1037);
    EXPECT_EQ(kFrame.payload, ByteWriter().U8(0).Data());
    // The cost leaves the bag on sending: 5 - 2 = 3. The grade in the payload is 0, a single byte.
    EXPECT_EQ(Slot(7).GetCount(), 3u) << "two low-grade items";
    EXPECT_EQ(m_pContents->IsWaiting(), 1);
    EXPECT_FALSE(m_pIncubator->Close(true)) << "waiting";
}

TEST_F(MakeTacticsSend, AtTheConfirmationLevelBox30054SendsAndUsesTheDisk)
{
    Restore(kEgg, 3, kDisk);
    PutItem(7, kDataLow, 4);
    OpenIncubator();
    Click(m_pIncubator->GetDataButton());
    EXPECT_EQ(m_kMessages.kPrinted.back(), cMakeTactics::kMsgConfirmInsert);
    // The click alone only prints the question. The model is not waiting yet and still holds the
    // disk, so declining would cost nothing up to this point.
    EXPECT_EQ(m_pContents->IsWaiting(), 0) << "the box asks first";
    EXPECT_EQ(m_pContents->GetBackupItem(), static_cast<int32_t>(kDisk));
    ConfirmBox(cMakeTactics::kMsgConfirmInsert);
    const PeerFrame kFrame = Next();
    EXPECT_EQ(kFrame.type, 1037);
    EXPECT_EQ(kFrame.payload, ByteWriter().U8(0).Data());
    // The two items are taken only after the OK, 4 - 2 = 2, together with the disk.
    EXPECT_EQ(Slot(7).GetCount(), 2u);
    EXPECT_EQ(m_pContents->GetBackupItem(), 0) << "the disk goes with the insertion";
    EXPECT_FALSE(m_pIncubator->IsBackupRegistered());
}

TEST_F(MakeTacticsSend, ALevelZeroEggIsReturnedAndALevelTwoEggRemovedThroughItsBox)
{
    Restore(kEgg, 0);
    OpenIncubator();
    Click(m_pIncubator->GetRemoveButton());
    EXPECT_EQ(Next().type, 1039);
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "no box for an egg without data";
    EXPECT_TRUE(HoldsStack(kEgg, 1));
    EXPECT_TRUE(m_pIncubator->IsNoEggMode());

    Restore(kEgg, 2);
    // Restore changes the model behind the open window, which the first removal left in no-egg
    // mode. The refresh brings the window in line before the next click.
    m_pIncubator->Refresh();
    Click(m_pIncubator->GetRemoveButton());
    ASSERT_EQ(m_kMessages.kPrinted.back(), 20004);
    ConfirmBox(cMakeTactics::kMsgRemoveEgg);
    EXPECT_EQ(Next().type, 1039);
    EXPECT_EQ(m_pContents->GetEggItem(), 0);
    EXPECT_EQ(m_pContents->GetEggRecord()->m_nType, 0u);
    EXPECT_TRUE(m_pIncubator->IsNoEggMode());
    // The one egg counted is the level 0 egg returned in the first half; a total of 2 would mean
    // the level 2 egg had come back as well.
    EXPECT_EQ(m_pData->GetInven().GetCountAll(kEgg), 1u) << "a removed egg does not come back";
}

TEST_F(MakeTacticsSend, AnEggDroppedOverTheDiskSlotIsPlacedAsTheEgg)
{
    PutItem(3, kEgg);
    OpenIncubator();
    const CsPoint kRoot = m_pIncubator->GetRootClient();
    // The cursor is put 4 pixels inside the disk slot, so the test shows that the item's kind
    // decides where it goes and not the slot under the cursor.
    m_pCursor->SetPos({kRoot.x + cMakeTactics::BackupSlot().left + 4, kRoot.y + cMakeTactics::BackupSlot().top + 4});
    EXPECT_TRUE(m_pIncubator->OnDropIcon(CCursor::ICON_INVENTORY, 3, 1));
    EXPECT_EQ(Next().type, 1036);
    EXPECT_EQ(m_pContents->GetEggItem(), static_cast<int32_t>(kEgg));
    EXPECT_FALSE(m_pIncubator->IsNoEggMode());
}

TEST_F(MakeTacticsSend, TheNameHatchesTheEggWith1038)
{
    Restore(kEgg, 3);
    OpenIncubator();
    m_pIncubator->StartHatching(L"Koro");
    const PeerFrame kFrame = Next();
    EXPECT_EQ(kFrame.type, 1038);
    // The wide name goes out as narrow short text between two 32-bit zeros.
    EXPECT_EQ(kFrame.payload, ByteWriter().I32(0).ShortText("Koro").U32(0).Data());
    // The egg's record, the window's mode and the gauge are all reset on sending.
    EXPECT_EQ(m_pContents->GetEggRecord()->m_nType, 0u);
    EXPECT_TRUE(m_pIncubator->IsNoEggMode());
    EXPECT_EQ(m_pIncubator->GetGauge().nLevel, 0);
}

} // namespace
} // namespace test
