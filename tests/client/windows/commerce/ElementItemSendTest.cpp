// The element windows against the loopback game server: the check request (3929) after the scan, the
// attach requests (3926, one per placed socket) and the answers of which only the last acts, the detach
// (3927) and the removal (3928, also from message box 11038's OK).
#include "ElementItemTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/windows/commerce/ElementItemWindows.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/playerdata/cData_ServerSync.h"

#include "net/WireProtocol.h"
#include "support/ByteWriter.h"
#include "support/net/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

constexpr uint32_t kWaitMs = 5000;

// Adds a live connection to the element fixture. The requests are read back as frames at the
// loopback server, while the answers are applied by calling ApplyElementResult directly. Each test
// therefore decides when an answer arrives and can look at the state between two of them.
class ElementSend : public ElementItemTest {
protected:
    void SetUp() override
    {
        ElementItemTest::SetUp();
        m_pPeer = std::make_unique<LoopbackGameServer>(wire::CipherSeed);
        // While the test waits for a frame, this pump keeps the client's network running; the
        // tests themselves never call net::update.
        m_pPeer->SetPump([] { net::update(); });
        m_pPeer->Serve();
        ASSERT_TRUE(net::start(net::KIND_GAME, m_pPeer->Address(), m_pPeer->Port()));
        PeerFrame kAccess;
        // Taking the access frame here proves the connection works before a window sends its first
        // request.
        ASSERT_TRUE(m_pPeer->WaitForFrameOfType(1706, kAccess, kWaitMs));
        m_pEvents->AddEvent(cData_Inven::kEventMoneyChanged, this, &ElementSend::OnMoney);
    }
    void TearDown() override
    {
        // The client lets go of the connection before the server object is destroyed, and the base
        // fixture goes last because it owns the event manager and the windows.
        net::release();
        m_pPeer.reset();
        net::g_nKind = net::KIND_NONE;
        ElementItemTest::TearDown();
    }
    // Equipment of type 22 (two sockets, binds) in slot 0; the sockets as given.
    void PutArmour(uint16_t nSocket0, uint8_t nRate0, uint16_t nSocket1, uint8_t nRate1)
    {
        // Sockets and rates are parallel arrays: m_aBytes14[i] is the rate of the element in
        // m_nSocket[i]. A socket id of 0 means the socket is empty.
        cItemData kEquip{};
        kEquip.m_nType = cItemData::PackType(kArmour, 1);
        kEquip.m_nSocket[0] = nSocket0;
        kEquip.m_aBytes14[0] = nRate0;
        kEquip.m_nSocket[1] = nSocket1;
        kEquip.m_aBytes14[1] = nRate1;
        m_pData->GetInven().SetSlot(0, kEquip);
    }

    void OnMoney(void*) { ++m_nMoneyEvents; }

    std::unique_ptr<LoopbackGameServer> m_pPeer;
    int m_nMoneyEvents = 0;
};

TEST_F(ElementSend, TheScanSendsOneCheckWithTheOpenValueTheNpcAndTheIndex)
{
    SetMoney(1000);
    PutItem(9, kElement121);
    // The open value 17 comes back as the first field of the request.
    OpenCheck(17)->SetItem(9);
    m_pCheck->StartScan();
    // The first scan is cancelled after 34 x 0.1 = 3.4 seconds. The second starts again and runs
    // 40 x 0.1 = 4.0 seconds, long enough to send.
    for (int i = 0; i < 34; ++i) {
        float fFrame = 0.1f;
        m_pCheck->Update(&fFrame);
    }
    m_pCheck->CancelScan();
    m_pCheck->StartScan();
    for (int i = 0; i < 40; ++i) {
        float fFrame = 0.1f;
        m_pCheck->Update(&fFrame);
    }
    PeerFrame kFrame;
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(3929, kFrame, kWaitMs));
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(17).U32(0).I16(9).Data());
    // No answer is applied in this test, so the window still waits and refuses to close.
    EXPECT_FALSE(m_pCheck->Close(true));
}

TEST_F(ElementSend, AttachSendsOneRequestPerSocketAndOnlyTheLastAnswerActs)
{
    PutItem(0, kGloves);
    PutItem(20, kElement120, 3, 5);  // value 100
    PutItem(21, kElement123, 1, 6);  // value 100, fits type 23
    SetMoney(1000);
    OpenAttach(4)->SetEquip(0);
    // Sockets 0 and 2 are filled and 1 stays empty, so the requests must carry the real socket
    // number and not a running count.
    m_pAttach->PlaceElement(20, 0);
    m_pAttach->PlaceElement(21, 2);
    m_pAttach->UpdateCosts();
    // The cost agrees with half of the summed values: (100 + 100) / 2 = 100.
    EXPECT_EQ(m_pAttach->GetAttachCost(), 100u);
    m_pAttach->Attach();
    EXPECT_EQ(m_pAttach->GetPending(), 2);
    PeerFrame kFrame;
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(3926, kFrame, kWaitMs));
    // The fields are the open value, a zero, the element's slot, the equipment's slot and the
    // socket. The second request differs only in the element's slot and the socket.
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(4).U32(0).I16(20).I16(0).U8(0).Data());
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(3926, kFrame, kWaitMs));
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(4).U32(0).I16(21).I16(0).U8(2).Data());

    EXPECT_FALSE(m_pAttach->Close(true)) << "answers pending";
    // Socket 1 is the free one, so it would show a change if the window took the item while
    // answers are pending.
    m_pAttach->TakeItem(20);
    EXPECT_EQ(m_pAttach->GetSocketSource(1), cElementItem_Attach::kNone) << "no change while busy";
    EXPECT_FALSE(m_pAttach->CanAcceptItem(20));
    EXPECT_EQ(LastMessage(), cElementItem_Attach::kMsgBusy);

    // The count restarts here so that only events caused by the answers are measured.
    m_nMoneyEvents = 0;
    // The first of two answers changes neither money nor sockets. The second applies both elements
    // and the whole payment at once. The argument names the kind of answer: 0 for attach here, 1
    // for detach and 2 for removal in the tests below.
    ApplyElementResult(0);
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(Slot(0).m_nSocket[0], 0);
    ApplyElementResult(0);
    EXPECT_EQ(m_pAttach->GetPending(), 0);
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(m_nMoneyEvents, 1) << "the payment fires the money event";
    EXPECT_EQ(Slot(0).m_nSocket[0], kElement120);
    EXPECT_EQ(Slot(0).m_aBytes14[0], 5);
    EXPECT_EQ(Slot(0).m_nSocket[2], kElement123);
    EXPECT_EQ(Slot(0).m_aBytes14[2], 6);
    // One element is used per socket: the stack of 3 drops to 2, and the stack of 1 leaves an
    // empty slot.
    EXPECT_EQ(Slot(20).GetCount(), 2u);
    EXPECT_EQ(Slot(21).m_nType, 0u);
    EXPECT_EQ(Slot(0).m_nBound, 0) << "the gloves do not bind";
    // The element now belongs to the equipment, so the socket no longer points at inventory slot
    // 20.
    EXPECT_EQ(m_pAttach->GetSocketSource(0), cElementItem_Attach::kOwn);
    EXPECT_EQ(m_kTamer.kAnimations, std::vector<int32_t>{901112});
    EXPECT_EQ(m_kTamer.kEffects, std::vector<std::string>{"System\\Tactics_success.nif 1.000000 16"});
}

TEST_F(ElementSend, AttachingToBindingEquipmentBindsIt)
{
    // The armour's table record has the bind mark and the two elements' records do not, so the
    // binding checked below comes from the equipment.
    PutArmour(0, 0, 0, 0);
    PutItem(20, kElement122, 1, 5);  // value 301
    PutItem(21, kElement122b, 1, 3); // value 100
    SetMoney(1000);
    OpenAttach()->SetEquip(0);
    m_pAttach->PlaceElement(20, 0);
    m_pAttach->PlaceElement(21, 1);
    m_pAttach->UpdateCosts();
    // The halved sum is rounded down: (301 + 100) / 2 = 200.5 gives 200.
    EXPECT_EQ(m_pAttach->GetAttachCost(), 200u);
    m_pAttach->Attach();
    ApplyElementResult(0);
    ApplyElementResult(0);
    EXPECT_EQ(Money(), 800);
    EXPECT_EQ(Slot(0).m_nBound, 1);
    EXPECT_EQ(Slot(0).m_nSocket[0], kElement122);
    EXPECT_EQ(Slot(0).m_nSocket[1], kElement122b);
}

TEST_F(ElementSend, DetachTakesTheElementIntoTheFirstEmptySlot)
{
    PutArmour(kElement122, 4, 0, 0);
    // Slot 0 holds the armour and slot 1 this item, which makes slot 2 the first empty one.
    PutItem(1, kNotElement);
    PutItem(20, kElement122b, 1, 3);
    SetMoney(1000);
    OpenAttach(2)->SetEquip(0);
    // This element waits in the other socket to show that a detach leaves a placed element and its
    // lock alone.
    m_pAttach->PlaceElement(20, 1);
    m_pAttach->SelectSocket(0);
    m_pAttach->UpdateCosts();
    // The figure agrees with one and a half times the element's value, rounded down: 301 x 1.5 =
    // 451.5 gives 451.
    EXPECT_EQ(m_pAttach->GetDetachCost(), 451u);
    m_pAttach->Detach();
    EXPECT_EQ(m_pAttach->GetDetachTarget(), 2);
    // The target slot is locked from the request until the answer, so nothing else can take the
    // place meant for the element.
    EXPECT_TRUE(m_pData->IsLockedPos(2));
    PeerFrame kFrame;
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(3927, kFrame, kWaitMs));
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(2).U32(0).I16(0).I16(2).U8(0).Data());

    ApplyElementResult(1);
    // 1000 - 451 = 549. The rate 4 moves with the element from the socket's byte to the new item,
    // and the socket's id and rate are both cleared.
    EXPECT_EQ(Money(), 549);
    EXPECT_EQ(Slot(2).GetId(), kElement122);
    EXPECT_EQ(Slot(2).GetCount(), 1u);
    EXPECT_EQ(Slot(2).m_nRate, 4);
    EXPECT_FALSE(m_pData->IsLockedPos(2));
    EXPECT_EQ(Slot(0).m_nSocket[0], 0);
    EXPECT_EQ(Slot(0).m_aBytes14[0], 0);
    EXPECT_EQ(m_pAttach->GetSocketSource(1), 20) << "the placed element stays placed";
    EXPECT_TRUE(m_pData->IsLockedPos(20));
}

TEST_F(ElementSend, TheRemovalBoxSendsTheRemovalAndItsAnswerClearsTheSocketWithoutPayment)
{
    PutArmour(0, 0, kElement122, 4);
    SetMoney(1000);
    OpenAttach()->SetEquip(0);
    m_pAttach->SelectSocket(1);
    cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", 11038, 2);
    ASSERT_NE(pBox, nullptr);
    // The result has to be set before the box closes. The pending count below shows that the OK
    // reached the attach window.
    pBox->SetResult(cMessageBox::RESULT_OK);
    g_MessageBoxList.CloseLastBox(0.0f);
    EXPECT_EQ(m_pAttach->GetPending(), 1);
    PeerFrame kFrame;
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(3928, kFrame, kWaitMs));
    // This request has no open value: it carries a zero, the equipment's slot and the socket.
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(0).I16(0).U8(1).Data());
    EXPECT_FALSE(m_pAttach->Close(true));
    ApplyElementResult(2);
    EXPECT_EQ(m_pAttach->GetPending(), 0);
    // Removal is free, and the element is lost: the socket is emptied without any slot receiving
    // it.
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(Slot(0).m_nSocket[1], 0);
    EXPECT_EQ(m_pAttach->GetSocketSource(1), cElementItem_Attach::kNone);
}

} // namespace
} // namespace test
