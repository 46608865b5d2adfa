// The element tab's take-out of a complete chip against the loopback game server: the room check, the
// confirmation with the chip's name and the box's OK sending 1603, and every case that takes nothing out.
#include "PelkoChipTestSupport.h"

#include "client/windows/common/cMessageBox.h"
#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

CsPoint SlotCentre(CsPoint kSlot) { return {kSlot.x + 32, kSlot.y + 32}; }

// Adds a connected game link to the chip fixture, so a test can follow a click through the
// confirmation to the frame that reaches the peer.
class PelkoChipTakeOut : public PelkoChipTest {
protected:
    void SetUp() override
    {
        PelkoChipTest::SetUp();
        m_pLink = std::make_unique<GameLink>();
        ASSERT_TRUE(m_pLink->IsConnected());
    }
    // The chip table goes first because its destructor puts the previous g_pItemMng back, which
    // has to happen before the base fixture is torn down.
    void TearDown() override
    {
        m_pChips.reset();
        m_pLink.reset();
        PelkoChipTest::TearDown();
    }
    // Must use EXPECT, since a fatal assertion cannot be used in a function that returns a value.
    // On a timeout the failure is recorded and a default frame is returned.
    PeerFrame Sent(uint16_t nType)
    {
        PeerFrame kFrame;
        EXPECT_TRUE(m_pLink->Peer().WaitForFrameOfType(nType, kFrame, GameLink::kWaitMs)) << nType;
        return kFrame;
    }
    // The box the window asked for, answered with OK.
    void Confirm()
    {
        // The two values are the chip kind, 0 for attribute and 1 for element, and the index
        // within that kind. They and the result are set before the box is closed.
        ASSERT_EQ(m_kMessages.kBoxValues.size(), 2u);
        cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", cPelkoStatus::kMsgTakeOutChip, 2);
        ASSERT_NE(pBox, nullptr);
        pBox->m_nValue1 = m_kMessages.kBoxValues[0];
        pBox->m_nValue2 = m_kMessages.kBoxValues[1];
        pBox->SetResult(cMessageBox::RESULT_OK);
        g_MessageBoxList.CloseLastBox(0.0f);
    }
    // Nothing printed, no box asked for.
    void ExpectNothing(const char* szWhat)
    {
        EXPECT_TRUE(m_kMessages.kPrinted.empty()) << szWhat;
        EXPECT_TRUE(m_kMessages.kBoxValues.empty()) << szWhat;
        // Emptied even after a failure, so one wrong click does not also fail the checks that
        // follow in the same test.
        m_kMessages.kPrinted.clear();
        m_kMessages.kBoxValues.clear();
    }

    std::unique_ptr<GameLink> m_pLink;
};

TEST_F(PelkoChipTakeOut, AFullBagRefusesBeforeAnyConfirmation)
{
    SetAttributes(0, 10000, 0);
    // With no open slot the bag counts as full, although the chip itself is complete.
    m_pData->GetInven().SetOpenSlotCount(0);
    OpenElementTab();
    Click(SlotCentre(AttributeSlotAt(3)));
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cPelkoStatus::kMsgInventoryFull});
    EXPECT_TRUE(m_kMessages.kBoxValues.empty()) << "no box";
}

TEST_F(PelkoChipTakeOut, ACompleteAttributeChipIsConfirmedByNameAndSent)
{
    SetAttributes(0, 10000, 0);
    OpenElementTab();
    std::wstring strName;
    // The text is copied while the message is printed, because the pointer need not stay valid
    // after the call.
    m_kMessages.kOnPrint = [&](int, void* P1) {
        if (P1 != nullptr)
            strName = static_cast<const wchar_t*>(P1);
    };
    Click(SlotCentre(AttributeSlotAt(3)));
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cPelkoStatus::kMsgTakeOutChip});
    EXPECT_EQ(strName, ChipItemTable::NameOf(kAttributeChipFirst + 1)) << "the chip of attribute index 1";
    // Attribute chips start at attribute 2, so attribute 3 has index 1. Element chips below use
    // their slot number unchanged.
    EXPECT_EQ(m_kMessages.kBoxValues, (std::vector<int32_t>{0, 1}));
    Confirm();
    EXPECT_EQ(Sent(1603).payload, ByteWriter().U8(0).U8(1).Data());
}

TEST_F(PelkoChipTakeOut, ACompleteElementChipIsAskedForWithItsSlot)
{
    // A value above 10000 still counts as complete.
    SetElements({{4, 12000}});
    OpenElementTab();
    Click(SlotCentre(ElementSlotAt(4)));
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cPelkoStatus::kMsgTakeOutChip});
    EXPECT_EQ(m_kMessages.kBoxValues, (std::vector<int32_t>{1, 4}));
    Confirm();
    EXPECT_EQ(Sent(1603).payload, ByteWriter().U8(1).U8(4).Data());
}

TEST_F(PelkoChipTakeOut, AChipTheItemTableLacksIsNotOffered)
{
    // The old table must be gone before the new one is built. With a plain assignment the new
    // table would save a pointer into the old one, and the old destructor would then take the new
    // table out of g_pItemMng.
    m_pChips.reset();
    m_pChips = std::make_unique<ChipItemTable>(std::vector<int32_t>{kAttributeChipFirst}, std::vector<int32_t>{});
    SetAttributes(0, 10000, 0);
    SetElements({{4, 10000}});
    OpenElementTab();
    Click(SlotCentre(AttributeSlotAt(3)));
    Click(SlotCentre(ElementSlotAt(4)));
    ExpectNothing("attribute index 1 and element index 4 have no chip");
}

TEST_F(PelkoChipTakeOut, OnlyACompleteChipOfThePartnersOwnComesOut)
{
    // Attribute 3 is the partner's own and misses completion by one, while its neighbours are
    // complete but foreign.
    SetAttributes(10000, 9999, 10000);
    SetElements({{3, 10000}});
    OpenElementTab();
    Click(SlotCentre(AttributeSlotAt(3)));
    ExpectNothing("9999 is not complete");
    Click(SlotCentre(AttributeSlotAt(2)));
    Click(SlotCentre(AttributeSlotAt(4)));
    ExpectNothing("complete, but not the partner's attribute");
    Click(SlotCentre(ElementSlotAt(3)));
    ExpectNothing("complete, but not the partner's element");
    // Index 10 lies past the ten entries, 0 to 9, of the element chip map.
    Click(SlotCentre(ElementSlotAt(10)));
    ExpectNothing("the eleventh element has no chip");

    Become(kBase);  // attribute 1
    Click(SlotCentre(AttributeSlotAt(1)));
    ExpectNothing("attribute 1 has no chip");
    Become(kUnknownForms[1].nId);  // attribute 5, complete by its evolution type
    // Makes sure the click below is refused for the absent chip and not for an incomplete value.
    ASSERT_TRUE(cPelkoStatus::IsCompleteValue(m_pPelko->GetAttributeSlot(5)->nValue));
    Click(SlotCentre(AttributeSlotAt(5)));
    ExpectNothing("attribute 5 has no chip");
}

} // namespace
} // namespace test
