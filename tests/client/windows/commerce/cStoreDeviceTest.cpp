// The NPC store window drawn on the device and read back on a 1024 x 768 screen: the frame at its design
// place, a goods row's selection mask and the close button; the tooltips of a drawn row's icons.
#include "StoreTestSupport.h"

#include "client/ui/cListBox.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/cStore.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/system/MoneyDisplay.h"
#include "client/windows/system/cMoneyIF.h"
#include "support/client/FakeRichTextHost.h"
#include "support/ui/DeviceTestSupport.h"

#include <memory>
#include <vector>

namespace test {
namespace {

constexpr uint32_t kFrameColour = 0x2050C0;
constexpr uint32_t kRowColour = 0xC05020;
constexpr uint32_t kCloseColour = 0x30A040;

class cStoreDeviceTest : public DeviceTest<StoreTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<StoreTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [](uint32_t nColour) {
            return [nColour](uint32_t, uint32_t) { return 0xFF000000u | nColour; };
        };
        WriteTgaOf(m_kFolder, "Store_G\\Win_Store.tga", 333, 541, Solid(kFrameColour));
        WriteTgaOf(m_kFolder, "Store_G\\Win_Store_SelMask.tga", 272, 189, Solid(kRowColour));
        WriteTgaOf(m_kFolder, "System\\Ch_Close.tga", 16, 64, Solid(kCloseColour));
    }
    void TearDown() override
    {
        cGameInterface::DestroyGameIF();
        m_pRich.reset();
        DeviceTest<StoreTest, 1024, 768>::TearDown();
    }

    // Opens the store with the game's money widgets as the rows' prices and draws a frame, which places
    // the rows and the icons of their prices.
    cStore* OpenDrawn(uint32_t nNpc, int nKind)
    {
        if (m_pRich == nullptr) {
            m_pRich = std::make_unique<FakeRichTextHost>();
            m_pRich->kMakeMoneyDisplay = [](UI::sMONEY_DISPLAY& kDisplay) -> cWindow* {
                return MakeMoneyDisplay(kDisplay);
            };
        }
        OpenAt(nNpc, nKind);
        cStore* pStore = Window();
        if (pStore == nullptr)
            return nullptr;
        return DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pStore] { pStore->Render(); }) != nullptr ? pStore
                                                                                                         : nullptr;
    }
    // The item icons of the first row's price as drawn, in line order.
    static std::vector<const cString::sICON*> PriceIcons(const cStore& kStore)
    {
        std::vector<const cString::sICON*> kIcons;
        const cString* pRow = kStore.GetList()->GetItemFormIndex(0)->GetItem();
        const auto* pPrice = static_cast<const cString::sMONEYIF*>(pRow->FindElementByType(cString::MONEYIF));
        const auto* pMoney = pPrice != nullptr ? dynamic_cast<const cMoneyIF*>(pPrice->m_pDisplay) : nullptr;
        if (pMoney == nullptr)
            return kIcons;
        for (const cString::sELEMENT* pElement : pMoney->GetText()->GetElements()) {
            if (pElement->GetType() == cString::ICON)
                kIcons.push_back(static_cast<const cString::sICON*>(pElement));
        }
        return kIcons;
    }
    // One mouse pass with the cursor at the point: the item of the main tooltip it asked for, 0 for none.
    int HoverAt(cStore& kStore, CsPoint kAt)
    {
        m_pTooltips->GetTooltip()->ClearRequest();
        m_pCursor->SetPos(kAt);
        m_pCursor->SetButtonState(CCursor::NONE);
        kStore.Update_ForMouse();
        return m_pTooltips->GetTooltip()->IsRequested() ? m_pTooltips->GetTooltip()->GetMainId() : 0;
    }
    static CsPoint Centre(const CsRect& kRect)
    {
        return {(kRect.left + kRect.right) / 2, (kRect.top + kRect.bottom) / 2};
    }

    std::unique_ptr<FakeRichTextHost> m_pRich;
};

TEST_F(cStoreDeviceTest, TheWindowIsDrawnWithItsGoodsRowAndCloseButton)
{
    OpenAt(kMoneyNpc, CStoreContents::KIND_MONEY);
    cStore* pStore = Window();
    ASSERT_NE(pStore, nullptr);
    const CsPoint kRoot = pStore->GetRootClient();
    ASSERT_EQ(kRoot, (CsPoint{150, 105}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pStore] { pStore->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 200, kRoot.y + 30, kFrameColour, 2)) << "the frame";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 9 + 11 + 250, kRoot.y + 77 + 11 + 5, kRowColour, 2)) << "the row mask";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 311 + 8, kRoot.y + 8 + 8, kCloseColour, 2)) << "the close button";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x - 5, kRoot.y + 200, 0x000000)) << "nothing left of the window";
}

// The rows are placed by their drawing, so the hover follows a drawn frame.
TEST_F(cStoreDeviceTest, TheRowIconShowsTheItemAndWhatIsWornOfItsType)
{
    cItemData kWorn{};
    kWorn.m_nType = cItemData::PackType(kShield, 1);
    Item(kShield).nClass = Item(kSword).nClass;
    *m_pData->GetEquip().GetSlot(2) = kWorn;
    OpenAt(kMoneyNpc, CStoreContents::KIND_MONEY);
    cStore* pStore = Window();
    ASSERT_NE(pStore, nullptr);
    ASSERT_NE(DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pStore] { pStore->Render(); }), nullptr);
    const CsPoint kRow = pStore->GetList()->GetItemFormIndex(0)->GetFirstElementPos();
    m_pCursor->SetPos({kRow.x + 14 + 5, kRow.y + 16 + 5});
    m_pCursor->SetButtonState(CCursor::NONE);
    pStore->Update_ForMouse();
    EXPECT_EQ(m_pTooltips->GetTooltip()->GetMainId(), kSword);
    EXPECT_EQ(m_pTooltips->GetCompareTooltip()->GetMainId(), kShield);
}

// Each price icon asks for the tooltip of its item (a Tollix store: of the Tollix item, whatever the icon
// pictures); a money price has none. Off the icons the row keeps its item tooltip and the price's number
// asks for nothing.
TEST_F(cStoreDeviceTest, APriceIconShowsTheTooltipOfItsCurrencyItem)
{
    struct Case
    {
        uint32_t nNpc;
        int nKind;
        std::vector<int> kIconItems;  // the tooltip's item for each price icon, in line order
    };
    const Case kCases[] = {
        {kTollixNpc, CStoreContents::KIND_TOLLIX, {kTollix}},
        {kEventNpc, CStoreContents::KIND_CURRENCY, {kCoin}},
        {kExchangeNpc, CStoreContents::KIND_EXCHANGE, {kOre, kWood}},
        {kMoneyNpc, CStoreContents::KIND_MONEY, {}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.nKind);
        cStore* pStore = OpenDrawn(kCase.nNpc, kCase.nKind);
        ASSERT_NE(pStore, nullptr);
        const CsPoint kRow = pStore->GetList()->GetItemFormIndex(0)->GetFirstElementPos();
        const std::vector<const cString::sICON*> kIcons = PriceIcons(*pStore);
        ASSERT_EQ(kIcons.size(), kCase.kIconItems.size());
        for (size_t i = 0; i < kIcons.size(); ++i) {
            const CsRect kRect = kIcons[i]->GetRect();
            EXPECT_GE(kRect.left, kRow.x + 115) << "inside the price, drawn";
            EXPECT_EQ(HoverAt(*pStore, Centre(kRect)), kCase.kIconItems[i]);
            const cTooltip& kTooltip = *m_pTooltips->GetTooltip();
            EXPECT_EQ(kTooltip.GetKind(), cTooltip::KIND_ITEM);
            EXPECT_EQ(kTooltip.GetMinWidth(), 310);
            EXPECT_EQ(kTooltip.GetRequestValue(0), CStoreContents::kWindowType);
            EXPECT_EQ(kTooltip.GetAnchor(), (CsPoint{kRect.left, kRect.top}));
            EXPECT_EQ(kTooltip.GetAnchorSize(), (CsPoint{kRect.right - kRect.left, kRect.bottom - kRect.top}));
        }
        EXPECT_EQ(HoverAt(*pStore, {kRow.x + 115 + 1, kRow.y + 35 + 5}), 0) << "the price's number";
        EXPECT_EQ(HoverAt(*pStore, {kRow.x + 14 + 5, kRow.y + 16 + 5}), kSword) << "the row's item icon";
        CloseStoreWindow();
    }
}

} // namespace
} // namespace test
