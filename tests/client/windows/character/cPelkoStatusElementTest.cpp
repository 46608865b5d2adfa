// The partner status window's element tab: the gauges' masks, what each slot draws, the values of the
// unknown attribute, the tooltips and the take-out refused without a game connection.
#include "PelkoChipTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/cTooltip.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using eDRAW = cPelkoStatus::eCHIP_DRAW;

// A point 32 pixels in from the slot's corner on both axes, given in the same coordinates as the
// layout helpers.
CsPoint SlotCentre(CsPoint kSlot) { return {kSlot.x + 32, kSlot.y + 32}; }

class PelkoElementTest : public PelkoChipTest {
protected:
    // Attribute slots are counted from 1 and element slots from 0. Both helpers dereference the
    // result unchecked, so the index must be in range.
    const cPelkoStatus::sCHIP_SLOT& Attribute(int t) const { return *m_pPelko->GetAttributeSlot(t); }
    const cPelkoStatus::sCHIP_SLOT& Element(int j) const { return *m_pPelko->GetElementSlot(j); }
};

TEST(PelkoGaugeMask, TheMaskStandsWhereTheValuesShareOfTheGaugeEnds)
{
    struct Case
    {
        int32_t nValue;
        int nWidth;
        int nHeight;
        bool bVertical;
        CsPoint kExpected;
    };
    const CsPoint kGauge{100, 50};
    // The shown part is the size times the value over 10000, truncated and capped at the full
    // size. The mask is shifted by the hidden rest, to the left for a horizontal gauge and
    // downwards for a vertical one. For example, 2500 on a height of 44 shows 11 pixels and moves
    // the mask down by 33.
    const Case kCases[] = {
        {5000, 42, 5, false, {100 - 21, 50}},
        {10000, 42, 5, false, {100, 50}},
        {15000, 42, 5, false, {100, 50}},   // a complete chip above 10000 fills the gauge, no more
        {19999, 42, 5, false, {100, 50}},
        {0, 42, 5, false, {100 - 42, 50}},
        {9999, 42, 5, false, {100 - 1, 50}},  // 99 %: truncate(42 x 0.99) = 41 shown
        {5000, 44, 44, true, {100, 50 + 22}},
        {10000, 44, 44, true, {100, 50}},
        {0, 44, 44, true, {100, 50 + 44}},
        {2500, 44, 44, true, {100, 50 + 33}},
    };
    for (const Case& kCase : kCases)
        EXPECT_EQ(cPelkoStatus::GaugeMaskAt(kCase.nValue, kCase.nWidth, kCase.nHeight, kCase.bVertical, kGauge),
                  kCase.kExpected)
            << kCase.nValue << (kCase.bVertical ? " vertical" : " horizontal");
}

TEST(PelkoGaugeMask, CompleteMeansTenThousandUpToNineteenThousandNineHundredNinetyNine)
{
    // Both ends of the range are tested from each side: 10000 is the first complete value and
    // 20000 the first that no longer counts.
    EXPECT_FALSE(cPelkoStatus::IsCompleteValue(9999));
    EXPECT_TRUE(cPelkoStatus::IsCompleteValue(10000));
    EXPECT_TRUE(cPelkoStatus::IsCompleteValue(12000));
    EXPECT_TRUE(cPelkoStatus::IsCompleteValue(19999));
    EXPECT_FALSE(cPelkoStatus::IsCompleteValue(20000));
}

TEST_F(PelkoElementTest, TheSlotsStandWhereTheLayoutRecordsPutThem)
{
    // The three values go to attributes 2, 3 and 4 in that order. Attributes 1 and 5 have no value
    // here.
    SetAttributes(5000, 10000, 0);
    OpenElementTab();
    for (int t = 1; t <= cPelkoStatus::kAttributeTypes; ++t) {
        EXPECT_TRUE(Attribute(t).bBuilt) << t;
        EXPECT_EQ(Attribute(t).kSlot, AttributeSlotAt(t)) << t;
        EXPECT_EQ(Attribute(t).kGauge, AttributeGaugeAt(t)) << t;
    }
    for (int j = 0; j < cPelkoStatus::kElementSlots; ++j) {
        EXPECT_EQ(Element(j).kSlot, ElementSlotAt(j)) << j;
        // The slots are turned by 15 degrees each, and the factor converts degrees to radians.
        // Slot 4 stands at 60 degrees, about 1.047.
        EXPECT_FLOAT_EQ(Element(j).fAngle, 15.0f * j * 0.017453292f) << j;
    }
    // Attribute 2 at 5000, not the partner's own: half of its 42 pixels show.
    const CsPoint kRoot = m_pPelko->GetRootClient();
    const CsPoint kGauge = AttributeGaugeAt(2);
    EXPECT_EQ(Attribute(2).pGauge->GetClient(), (CsPoint{kRoot.x + kGauge.x, kRoot.y + kGauge.y}));
    // The mask is placed against the gauge and not against the slot: 5000 hides 21 of the 42
    // pixels, so it stands 21 to the left.
    EXPECT_EQ(Attribute(2).pMask->GetClient(), (CsPoint{kRoot.x + kGauge.x - 21, kRoot.y + kGauge.y}));
    // Attribute 3, the partner's own and complete: the whole gauge.
    EXPECT_EQ(Attribute(3).pMask->GetClient(), Attribute(3).pGauge->GetClient());
}

TEST_F(PelkoElementTest, EachSlotDrawsWhatItsOwnershipAndValueAsk)
{
    SetAttributes(5000, 3000, 0);
    // Each pair is an element slot and its value. The three cover a foreign slot part way, a
    // natural one that is complete and a foreign one at 0.
    SetElements({{1, 4000}, {4, 12000}, {5, 0}});
    OpenElementTab();
    // The partner: attribute 3, natural elements 20 (slot 4) and 26 (slot 10).
    EXPECT_EQ(Attribute(1).nDraw, 0u) << "type 1 never draws unless it is the partner's";
    EXPECT_EQ(Attribute(2).nDraw, eDRAW::DRAW_GAUGE | eDRAW::DRAW_LENS);
    // The partner's own attribute draws its button even at 3000, which is not complete. An own
    // element differs: it shows the button only when complete and the frame until then. The gold
    // part marks both as the partner's own.
    EXPECT_EQ(Attribute(3).nDraw, eDRAW::DRAW_BUTTON | eDRAW::DRAW_GAUGE | eDRAW::DRAW_GOLD | eDRAW::DRAW_LENS);
    EXPECT_EQ(Attribute(4).nDraw, 0u) << "0: no gauge for a slot not the partner's";
    EXPECT_EQ(Attribute(5).nDraw, 0u);
    EXPECT_EQ(Element(1).nDraw, eDRAW::DRAW_FRAME | eDRAW::DRAW_GAUGE | eDRAW::DRAW_ICON | eDRAW::DRAW_LENS);
    EXPECT_EQ(Element(4).nDraw,
              eDRAW::DRAW_BUTTON | eDRAW::DRAW_GAUGE | eDRAW::DRAW_ICON | eDRAW::DRAW_GOLD | eDRAW::DRAW_LENS)
        << "own and complete: the button";
    EXPECT_EQ(Element(5).nDraw, 0u);
    EXPECT_EQ(Element(10).nDraw, eDRAW::DRAW_ICON) << "the eleventh slot of the partner's: only its icon";

    SetElements({{4, 9000}});
    // The tab is already open, so the new value shows in the draw flags only after another frame.
    Frame();
    EXPECT_EQ(Element(4).nDraw,
              eDRAW::DRAW_FRAME | eDRAW::DRAW_GAUGE | eDRAW::DRAW_ICON | eDRAW::DRAW_GOLD | eDRAW::DRAW_LENS)
        << "own, not complete: the slot frame and its gauge";
    const CsPoint kRoot = m_pPelko->GetRootClient();
    const CsPoint kGauge = ElementGaugeAt(4);
    EXPECT_EQ(Element(4).pMask->GetClient(), (CsPoint{kRoot.x + kGauge.x, kRoot.y + kGauge.y + 5}))
        << "90 % of 44: truncate(39.6) = 39 shown from below";
}

TEST_F(PelkoElementTest, TheUnknownAttributeReadsItsValueFromTheEvolutionType)
{
    OpenElementTab();
    for (const sUNKNOWN_FORM& kForm : kUnknownForms) {
        // No chip values are set in this test, so the number can only come from the new form's
        // evolution type.
        Become(kForm.nId);
        EXPECT_EQ(Attribute(5).nValue, kForm.nValue) << "evolution type " << kForm.nEvoType;
        EXPECT_NE(Attribute(5).nDraw & eDRAW::DRAW_BUTTON, 0u) << "the partner's own attribute draws its button";
    }
    Become(kChipForm);
    // The value belongs to the form and not to the slot. Once attribute 5 is no longer the
    // partner's own, it falls back to 0.
    EXPECT_EQ(Attribute(5).nValue, 0) << "own attribute 3";
    EXPECT_EQ(Attribute(1).nValue, 0);
}

TEST_F(PelkoElementTest, AnEvolutionMovesTheTabToTheNewForm)
{
    SetAttributes(0, 10000, 0);
    OpenElementTab();
    ASSERT_NE(Attribute(3).nDraw & eDRAW::DRAW_BUTTON, 0u);
    Become(kBase);  // attribute 1, no natural elements
    // The value is still 10000, so the gauge and the lens remain. Only the button and the gold
    // part go, because they depend on ownership.
    EXPECT_EQ(Attribute(3).nDraw, eDRAW::DRAW_GAUGE | eDRAW::DRAW_LENS) << "no longer the partner's own";
    // Only the button's bit is compared, which leaves the other flags of this slot open.
    EXPECT_EQ(Attribute(1).nDraw & eDRAW::DRAW_BUTTON, eDRAW::DRAW_BUTTON);
    EXPECT_EQ(Element(10).nDraw, 0u);
}

TEST_F(PelkoElementTest, HoveringAChipShowsItsProgress)
{
    SetAttributes(0, 7000, 2500);
    SetElements({{3, 6000}});
    OpenElementTab();
    struct Case
    {
        CsPoint kAt;
        int nMainId;
        int nOwn;  // value3
    };
    // The tooltip's main id carries the chip's value, and value3 the attribute type if it is the
    // partner's own, else 0. The third case shows that a slot at 0 still answers the pointer,
    // although it draws nothing.
    const Case kCases[] = {
        {SlotCentre(AttributeSlotAt(3)), 7000, 3},
        {SlotCentre(AttributeSlotAt(4)), 2500, 0},
        {SlotCentre(AttributeSlotAt(2)), 0, 0},
        {{ElementGaugeAt(3).x + 5, ElementGaugeAt(3).y + 5}, 6000, 0},
    };
    for (const Case& kCase : kCases) {
        PelkoMouse(kCase.kAt, CCursor::NONE);
        EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_EXP);
        EXPECT_EQ(MainTooltip().GetMinWidth(), 310);
        EXPECT_EQ(MainTooltip().GetMainId(), kCase.nMainId);
        EXPECT_EQ(MainTooltip().GetRequestValue(0), 10000);
        EXPECT_EQ(MainTooltip().GetRequestValue(2), kCase.nOwn);
    }
    // Type 1 and the eleventh element ask for nothing: the last request (element 3's) stands.
    for (const CsPoint kAt : {SlotCentre(AttributeSlotAt(1)), CsPoint{ElementGaugeAt(10).x + 5, ElementGaugeAt(10).y + 5}}) {
        // Hovering element 3 first sets a known request of 6000. If the next point asked for a
        // tooltip, that number would be replaced.
        PelkoMouse(kCases[3].kAt, CCursor::NONE);
        PelkoMouse(kAt, CCursor::NONE);
        EXPECT_EQ(MainTooltip().GetMainId(), 6000) << "no request at " << kAt.x << ", " << kAt.y;
    }
}

TEST_F(PelkoElementTest, WithoutAGameConnectionACompleteChipStaysIn)
{
    // Both chips are complete and belong to the partner, so both slots draw their buttons and the
    // clicks land on them. The silence that follows is therefore not due to an unfinished chip.
    SetAttributes(0, 10000, 0);
    SetElements({{4, 10000}});
    OpenElementTab();
    Click(SlotCentre(AttributeSlotAt(3)));
    Click(SlotCentre(ElementSlotAt(4)));
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    EXPECT_TRUE(m_kMessages.kBoxValues.empty());
}

} // namespace
} // namespace test
