/*
 * Builds money widgets in each display kind and compares the line they produce, its width and the
 * control's size with written-out expectations. Elements turns a built line into strings, so one
 * comparison covers the texts, icons and their order; it names a sprite by matching its pointer
 * against the shared sprites. Those are created before each test and deleted after it, and the
 * widgets are locals of the test body, so a widget is gone before the sprites its line points to.
 * Where a test needs exchange records, ExchangeTable writes them to a table file, loads that file
 * and stands in for g_pItemMng until it goes out of scope.
 */
#include "client/windows/system/cMoneyIF.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/ui/FontTestSupport.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsTableMng.h"
#include "client/table/cItemData.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// One element of a built line as the test reads it: a text's string, "sprite:<shared sprite>" or
// "icon:<item>".
std::vector<std::string> Elements(const cMoneyIF& kMoney)
{
    // An empty list is the answer both for a widget without a line and for a line without
    // elements. Tests that must tell the two apart check GetText() against null themselves.
    std::vector<std::string> kOut;
    const cString* pLine = kMoney.GetText();
    if (pLine == nullptr)
        return kOut;
    for (const cString::sELEMENT* pElement : pLine->GetElements()) {
        switch (pElement->GetType()) {
        case cString::TEXT: {
            const std::wstring strText = static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo().GetText();
            // Each wide character is narrowed to one char, which is enough for the numerals these
            // lines hold.
            kOut.emplace_back(strText.begin(), strText.end());
            break;
        }
        case cString::SPRITE: {
            const cSprite* pSprite = static_cast<const cString::sSPRITE*>(pElement)->m_pControl;
            // A sprite that matches no shared one keeps this name, so it fails the comparison
            // instead of dropping out of the list.
            std::string strName = "sprite:?";
            for (int i = 0; i < cMoneyIF::SPRITE_COUNT; ++i) {
                if (pSprite == cMoneyIF::GetSharedSprite(i)) {
                    // The names go by sprite index, so their order must follow the SPRITE_ values
                    // of cMoneyIF. A sprite added there needs a name here too, or the loop up to
                    // SPRITE_COUNT reads past the end of the array.
                    static const char* const kNames[] = {"box", "box4", "bit", "mega", "tera", "event"};
                    strName = std::string("sprite:") + kNames[i];
                }
            }
            kOut.push_back(strName);
            break;
        }
        case cString::ICON:
            kOut.push_back("icon:" + std::to_string(static_cast<const cString::sICON*>(pElement)->m_nIndex));
            break;
        default: kOut.push_back("other"); break;
        }
    }
    return kOut;
}

// An item table of nothing but exchange records, written as "ItemList.bin" and installed as g_pItemMng.
class ExchangeTable {
public:
    // One exchange record as a test states it. anCurrency has a place per counter of the amount:
    // the item whose icon follows that counter, or 0 for a counter that is left out of the line.
    struct sROW
    {
        int32_t nExchangeKey;
        int32_t nItemId;
        std::array<int32_t, 4> anCurrency;
    };
    // The two globals are saved in the initialiser list, before the body replaces them.
    explicit ExchangeTable(const std::vector<sROW>& kRows) : m_pSaved(g_pItemMng), m_nSavedCountry(g_nCountryCode)
    {
        test::TableFileWriter kFile;
        // An empty section still needs its count, because the sections follow one another in the
        // file without names. Without these zeros the exchange count would be read as an earlier
        // section's.
        for (int i = 0; i < 8; ++i)
            kFile.Count(0);  // items, type names, time groups, sub-categories (2), ranks, attributes (2)
        kFile.Count(static_cast<int32_t>(kRows.size()));
        // The file's own record key simply counts from 1. It is separate from the exchange key in
        // nCol0: the row with exchange key 40 is written under file key 1.
        int32_t nKey = 1;
        for (const sROW& kRow : kRows) {
            // Zeroed first, so the columns a test does not state are 0 in the file.
            CsItemMng::sEXCHANGE kRecord{};
            kRecord.nCol0 = kRow.nExchangeKey;
            kRecord.nCol2 = kRow.nItemId;
            for (size_t i = 0; i < kRow.anCurrency.size(); ++i)
                kRecord.aCount[i] = kRow.anCurrency[i];
            kFile.I32(nKey++).Record(kRecord);
        }
        for (int i = 0; i < 4; ++i)
            kFile.Count(0);  // accessory options and enchants, crafting, XAI
        test::TableFileSet kFiles;
        kFiles.Add("ItemList.bin", kFile.Str());
        kFiles.WriteLoose(m_kDir.Path());
        g_nCountryCode = 100;
        const std::string strFolder = m_kDir.Path().string();
        // The result is kept for Loaded() because a fatal gtest assertion cannot be used in a
        // constructor. The table is installed even after a failed load, so a test asserts Loaded()
        // before it relies on the records.
        m_bLoaded = m_kItems.Load(strFolder.c_str(), FT_FILE);
        g_pItemMng = &m_kItems;
    }
    ~ExchangeTable()
    {
        // The saved pointer goes back before the records are deleted, so g_pItemMng does not point
        // at a table being emptied.
        g_pItemMng = m_pSaved;
        g_nCountryCode = m_nSavedCountry;
        m_kItems.Delete();
    }
    // A copy would restore the globals a second time when it is destroyed, possibly while the
    // first table is still in use.
    ExchangeTable(const ExchangeTable&) = delete;
    ExchangeTable& operator=(const ExchangeTable&) = delete;
    bool Loaded() const { return m_bLoaded; }

private:
    test::TempDir m_kDir;
    CsItemMng m_kItems;
    CsItemMng* m_pSaved;
    int m_nSavedCountry;
    bool m_bLoaded = false;
};

// The numbers are drawn in the engine's second font: the test's Gothic face here.
class MoneyWidgetTest : public test::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_kHost.pSecondFont = &m_kFont;
        cMoneyIF::CreateSharedSprites();
    }
    void TearDown() override
    {
        // Also runs after a test that has already deleted the sprites itself, so a second call has
        // to be harmless.
        cMoneyIF::DeleteSharedSprites();
        m_kHost.pSecondFont = nullptr;
        FontTest::TearDown();
    }
};

// One amount shown in one kind. nWidth is checked twice, as the line's width and as the x of the
// control's size.
struct sWIDGET_CASE
{
    int nKind;
    sMONEY kAmount;
    std::vector<std::string> kElements;
    int nWidth;
};

TEST_F(MoneyWidgetTest, KindsBuildTheirLinesAndWidths)
{
    // Kind 0 starts at the largest unit that is not zero and pads the units after it to three
    // numerals: (0, 7, 3) gives "7" and "003". Kind 1 drops zero units and pads nothing. Both show
    // "0" bit for an empty amount. Kinds 2 and 3 show the total as one number: 4294 x 1000000 +
    // 967 x 1000 + 296 = 4294967296, which is 2^32. Widths go by unit, not by numerals: 52 for
    // tera and 46 for each other pair, so three units take 52 + 46 + 46 = 144.
    const sWIDGET_CASE kCases[] = {
        {0, sMONEY(1, 5, 20), {"1", "sprite:tera", "005", "sprite:mega", "020", "sprite:bit"}, 144},
        {0, sMONEY(0, 0, 0), {"0", "sprite:bit"}, 46},
        {0, sMONEY(0, 7, 3), {"7", "sprite:mega", "003", "sprite:bit"}, 92},
        {1, sMONEY(2, 0, 0), {"2", "sprite:tera"}, 52},
        {1, sMONEY(0, 0, 0), {"0", "sprite:bit"}, 46},
        {1, sMONEY(3, 4, 5), {"3", "sprite:tera", "4", "sprite:mega", "5", "sprite:bit"}, 144},
        // Totals of 2^31 bits and more show unsigned.
        {2, sMONEY(4294, 967, 296), {"4294967296", "icon:5000"}, 46},
        {3, sMONEY(0, 1, 500), {"1500", "sprite:event"}, 46},
    };
    for (const sWIDGET_CASE& kCase : kCases) {
        cMoneyIF kMoney;
        kMoney.Init(kCase.nKind, kCase.kAmount, true, 1.0f, 1.0f, 1.0f, 0, 9);
        EXPECT_EQ(Elements(kMoney), kCase.kElements) << "kind " << kCase.nKind << " tera " << kCase.kAmount.nTera;
        EXPECT_EQ(kMoney.GetWidth(), kCase.nWidth) << "kind " << kCase.nKind;
        EXPECT_EQ(kMoney.GetHeight(), cMoneyIF::kLineHeight);
        EXPECT_EQ(kMoney.GetSize().x, kCase.nWidth) << "the control's size follows";
        kMoney.Delete();
    }
}

TEST_F(MoneyWidgetTest, KindThreeShowsTheIconItemWhenOneIsSet)
{
    cMoneyIF kMoney;
    // The same kind 3 shows the event sprite after a plain Init; the item given here takes that
    // sprite's place.
    kMoney.InitWithItem(7100, 3, sMONEY(0, 0, 9), false, 1.0f, 1.0f, 1.0f, 0, 9);
    EXPECT_EQ(Elements(kMoney), (std::vector<std::string>{"9", "icon:7100"}));
    EXPECT_EQ(kMoney.GetIconItem(), 7100);
    kMoney.Delete();
    EXPECT_EQ(kMoney.GetIconItem(), 0) << "Delete forgets the icon item";
    EXPECT_EQ(kMoney.GetText(), nullptr);
}

TEST_F(MoneyWidgetTest, KindsOutsideTheTableBuildNothing)
{
    cMoneyIF kMoney;
    kMoney.Init(5, sMONEY(1, 2, 3), true, 1.0f, 1.0f, 1.0f, 0, 9);
    // An unknown kind still gets a line object, only without elements. The assertion guards the
    // calls through the pointer below.
    ASSERT_NE(kMoney.GetText(), nullptr);
    EXPECT_EQ(kMoney.GetText()->GetElementCount(), 0);
    EXPECT_EQ(kMoney.GetWidth(), 0);
}

TEST_F(MoneyWidgetTest, SetMoneyRebuildsOnlyWhenAUnitChanges)
{
    cMoneyIF kMoney;
    kMoney.Init(0, sMONEY(1, 5, 20), true, 1.0f, 1.0f, 1.0f, 0, 9);
    // The pointers are copied out because a rebuild would change the line's own list. After
    // SetMoney they are only compared, not followed.
    const std::vector<const cString::sELEMENT*> kBefore(kMoney.GetText()->GetElements().begin(),
                                                        kMoney.GetText()->GetElements().end());
    sMONEY kSameUnits(1, 5, 20);
    // A difference outside tera, mega and bit, to show that the comparison looks at these three
    // alone.
    kSameUnits.aExtra[2] = 77;
    kMoney.SetMoney(kSameUnits);
    const std::vector<const cString::sELEMENT*> kAfter(kMoney.GetText()->GetElements().begin(),
                                                       kMoney.GetText()->GetElements().end());
    EXPECT_EQ(kAfter, kBefore) << "the same element objects: nothing was rebuilt";
    EXPECT_EQ(kMoney.GetMoney().aExtra[2], 0) << "the record was not stored either";

    kMoney.SetMoney(sMONEY(0, 0, 4));
    EXPECT_EQ(Elements(kMoney), (std::vector<std::string>{"4", "sprite:bit"}));
    EXPECT_EQ(kMoney.GetWidth(), 46);
}

TEST_F(MoneyWidgetTest, MultiCurrencyWithAllCountersZeroShowsAnEmptyLine)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(300, 1);
    cMoneyIF kMoney;
    // No ExchangeTable is set up in this test: with every counter at 0 the line has to come out
    // empty without one.
    kMoney.InitMultiCurrency(4, sMONEY(), &kItem, 1, true, 1.0f, 1.0f, 1.0f, 2, 8);
    ASSERT_NE(kMoney.GetText(), nullptr);
    EXPECT_EQ(kMoney.GetText()->GetElementCount(), 0);
    EXPECT_EQ(kMoney.GetWidth(), 0);
}

TEST_F(MoneyWidgetTest, MultiCurrencyShowsTheCountersTheExchangeRecordNames)
{
    // The record is found by exchange key 40 together with item 300. Its currencies name counters
    // 1 and 3, so of the price (5, 6, 7, 9) the 5 and 7 appear, and the 6 and 9 stay out although
    // they are not zero. Two pairs of 46 make the width of 92.
    ExchangeTable kTable({{40, 300, {8001, 0, 8003, 0}}});
    ASSERT_TRUE(kTable.Loaded());
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(300, 2);
    sMONEY kPrice(5, 6, 7, 9);

    cMoneyIF kMoney;
    kMoney.InitMultiCurrency(4, kPrice, &kItem, 40, true, 1.0f, 1.0f, 1.0f, 2, 8);
    EXPECT_EQ(Elements(kMoney), (std::vector<std::string>{"5", "icon:8001", "7", "icon:8003"}));
    EXPECT_EQ(kMoney.GetWidth(), 92);

    cItemData kUnknown{};
    kUnknown.m_nType = cItemData::PackType(301, 1);
    // The exchange key is not passed again. The four elements of the earlier line must go, not
    // stay beside an item they do not belong to.
    kMoney.SetMultiCurrency(sMONEY(1, 1, 1, 1), &kUnknown);
    ASSERT_NE(kMoney.GetText(), nullptr);
    EXPECT_EQ(kMoney.GetText()->GetElementCount(), 0) << "no record for the item: an empty line";
    EXPECT_EQ(kMoney.GetWidth(), 0);

    cMoneyIF kUnits;
    kUnits.Init(0, sMONEY(0, 0, 1), false, 1.0f, 1.0f, 1.0f, 0, 9);
    kUnits.SetMultiCurrency(kPrice, &kItem);
    EXPECT_EQ(Elements(kUnits), (std::vector<std::string>{"1", "sprite:bit"})) << "only kind 4 takes currencies";
}

TEST_F(MoneyWidgetTest, CurrencyPartsAppendCountersWithTheirItemsAndTheSmallOffset)
{
    cMoneyIF kMoney;
    kMoney.InitMultiCurrencyEmpty(12);
    EXPECT_EQ(kMoney.GetDisplayKind(), cMoneyIF::DISPLAY_CURRENCY);
    EXPECT_TRUE(kMoney.HasBox());
    EXPECT_EQ(kMoney.GetPointSize(), 8);
    const sMONEY kAmount(10, 0, 3, 0);
    // The second argument counts the counters from 1: 1 takes the 10 and 3 takes the 3. Each call
    // adds a number and its icon to the end of the line, and 5 lies beyond the four counters, so
    // it adds nothing.
    kMoney.AddCurrencyPart(kAmount, 1, 9001);
    kMoney.AddCurrencyPart(kAmount, 3, 9003);
    kMoney.AddCurrencyPart(kAmount, 5, 9005);  // no such counter
    EXPECT_EQ(Elements(kMoney), (std::vector<std::string>{"10", "icon:9001", "3", "icon:9003"}));
    EXPECT_EQ(kMoney.GetWidth(), 92);
    // Numbers and icons alternate, so element 1 is the first icon, item 9001.
    const cString::sICON* pIcon = static_cast<const cString::sICON*>(kMoney.GetText()->GetElement(1));
    EXPECT_EQ(pIcon->m_nOffsetY, -3) << "point size 8: 8 / 8 - 4";
    EXPECT_EQ(pIcon->m_nDrawWidth, 16);
    EXPECT_EQ(pIcon->m_nWidth, 16 + 5) << "the icon's gap widens its element";
}

TEST_F(MoneyWidgetTest, RenderSizesTheSharedIconsByThePointSize)
{
    cMoneyIF kMoney;
    kMoney.Init(0, sMONEY(0, 0, 1), true, 1.0f, 1.0f, 1.0f, 0, 8);
    // The shared sprites get their size while a widget renders, since widgets of different point
    // sizes use the same ones. The sizes checked below therefore belong to the widget drawn last,
    // and they include icons this line does not show.
    kMoney.Render(10, 10);
    for (int nSprite : {cMoneyIF::SPRITE_BIT, cMoneyIF::SPRITE_MEGA, cMoneyIF::SPRITE_TERA, cMoneyIF::SPRITE_EVENT})
        EXPECT_EQ(cMoneyIF::GetSharedSprite(nSprite)->GetSize(), (CsPoint{11, 11})) << nSprite;
    EXPECT_EQ(cMoneyIF::GetSharedSprite(cMoneyIF::SPRITE_BOX)->GetSize(), (CsPoint{144, 20}));
}

TEST_F(MoneyWidgetTest, SharedSpritesLiveBetweenCreateAndDelete)
{
    for (int i = 0; i < cMoneyIF::SPRITE_COUNT; ++i)
        EXPECT_NE(cMoneyIF::GetSharedSprite(i), nullptr);
    EXPECT_EQ(cMoneyIF::GetSharedSprite(cMoneyIF::SPRITE_BOX_CURRENCY)->GetSize(), (CsPoint{200, 20}));
    // Besides freeing the sprites this must clear the pointers, so that GetSharedSprite answers
    // null afterwards.
    cMoneyIF::DeleteSharedSprites();
    for (int i = 0; i < cMoneyIF::SPRITE_COUNT; ++i)
        EXPECT_EQ(cMoneyIF::GetSharedSprite(i), nullptr);
}

} // namespace
