/*
 * Writes small item, tactics and creature tables to a temporary folder, loads them through the
 * real table managers and puts those managers behind the global pointers the windows read. The
 * fixture builds on the partner status fixture: its setup runs first, then the tables, scene and
 * inventory slots are put in place, and teardown undoes this in reverse after closing both
 * windows. Between the two, helpers fill the partner's enchant record and the inventory, open the
 * windows and drive them by cursor passes or direct calls.
 */
#include "EnchantTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"

#include "support/TableFileWriter.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <gtest/gtest.h>
#include <string>

namespace test {

namespace {

// The type code is split into class and subclass: 5501 gives class 55 and subclass 1, 11004 gives
// class 110 and subclass 4. The enchant key travels in nSkillCode and links an item to its
// accessory or stone record.
CsItemMng::sINFO Item(uint32_t nID, int32_t nType, const wchar_t* szName, int32_t nEnchantKey = 0)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nID);
    kItem.nType = nType;
    kItem.nClass = static_cast<uint16_t>(nType / 100);
    kItem.nSubClass = static_cast<uint16_t>(nType % 100);
    kItem.nMaxStack = 99;
    kItem.nSkillCode = nEnchantKey;
    std::wcsncpy(kItem.szName, szName, 63);
    return kItem;
}

// The cost takes aValue[0] and the gains follow from aValue[1] in lower and upper pairs. For key
// 5501 attack gains 100 to 200 from aValue[1] and aValue[2], and evasion 10 to 20 from aValue[7]
// and aValue[8]. The list's length is not checked against the array.
CsTacticsMng::sSTRENGTHEN Setting(int32_t nKey, int32_t nLow, int32_t nHigh, int32_t nCost,
                                  std::initializer_list<int32_t> kGains)
{
    CsTacticsMng::sSTRENGTHEN kSetting{};
    kSetting.nID = nKey;
    kSetting.nLow = nLow;
    kSetting.nHigh = nHigh;
    kSetting.aValue[0] = nCost;
    std::copy(kGains.begin(), kGains.end(), kSetting.aValue + 1);
    return kSetting;
}

CsItemMng::sACCESSORY_ENCHANT Stone(int32_t nKey, uint16_t nType, uint16_t nAmount)
{
    return CsItemMng::sACCESSORY_ENCHANT{nKey, nType, nAmount};
}

// Writes a map section: the count, then each record preceded by its own nID as the key.
template <class T> void Keyed(TableFileWriter& kFile, const std::vector<T>& kRecords)
{
    kFile.Count(static_cast<int32_t>(kRecords.size()));
    for (const T& kRecord : kRecords)
        kFile.I32(kRecord.nID).Record(kRecord);
}

// Contents of a file whose nCount sections are all empty; each still needs its zero count.
std::string Sections(int nCount)
{
    TableFileWriter kFile;
    for (int i = 0; i < nCount; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

EnchantTables::EnchantTables()
    : m_pSavedItems(g_pItemMng), m_pSavedTactics(g_pTacticsMng), m_pSavedCreatures(g_pPelkoMng),
      m_nSavedCountry(g_nCountryCode)
{
    // Set before the tables load; the destructor puts the saved code back.
    g_nCountryCode = 100;
    const std::vector<CsItemMng::sINFO> kItems = {
        Item(kClone1, 5501, L"Flexon 1"),      Item(kClone2, 5502, L"Flexon 2"),
        Item(kClone3, 5503, L"Flexon 3"),      Item(kDisk, 5600, L"Backup disk"),
        Item(kCapsuleOne, 5701, L"Capsule one"), Item(kCapsuleAll, 5702, L"Capsule all"),
        Item(kOtherItem, 9000, L"Other"),      Item(kNecklace, 2801, L"Necklace", 1),
        Item(kRing, 2901, L"Ring", 1),         Item(kEarring, 3001, L"Earring", 1),
        Item(kPlainNecklace, 2802, L"Plain necklace", 1),
        Item(kStonePower, 11001, L"Power stone", 101), Item(kStoneRenewal, 11002, L"Renewal stone", 102),
        Item(kStoneOptions, 11003, L"Option stone", 103), Item(kStoneValue, 11004, L"Value stone", 104),
        Item(kStoneRenewal3, 11005, L"Renewal stone 3", 105), Item(kStoneRenewal1, 11006, L"Renewal stone 1", 106),
    };
    // One record under key 1 serves all the accessories above, since each carries that key.
    CsItemMng::sACCESSORY_OPTION kAccessory{};
    kAccessory.nID = 1;
    kAccessory.nCol1 = kRenewalMaximum;
    const std::vector<CsItemMng::sACCESSORY_ENCHANT> kStones = {
        Stone(101, 1, 50), Stone(102, 2, 2), Stone(103, 3, 0), Stone(104, 4, 0), Stone(105, 2, 3), Stone(106, 2, 1),
    };
    TableFileWriter kItemFile;
    kItemFile.PlainSection(kItems);
    for (int i = 0; i < 8; ++i)
        kItemFile.Count(0);  // type names, time groups, sub-categories, texts, ranks, attributes, exchanges
    Keyed(kItemFile, std::vector<CsItemMng::sACCESSORY_OPTION>{kAccessory});
    Keyed(kItemFile, kStones);
    kItemFile.Count(0).Count(0);  // crafting, XAI

    // The first two ranges overlap: 4 and 5 lie in both 1 to 5 and 4 to 10.
    const std::vector<CsTacticsMng::sSTRENGTHEN> kSettings = {
        Setting(5501, 1, 5, kCost5501, {100, 200, 1, 2, 50, 80, 10, 20}),
        Setting(5502, 4, 10, kCost5502, {150, 250, 2, 3, 60, 90, 20, 30}),
        Setting(5503, 11, 15, kCost5503, {200, 300, 3, 4, 70, 99, 30, 40}),
    };
    TableFileWriter kTactics;
    kTactics.Count(0).Count(0);
    Keyed(kTactics, kSettings);

    CsPelkoMng::sINFO kCreature{};
    kCreature.nId = kBase;
    kCreature.nModelId = kBase;
    kCreature.nEvoType = 1;
    kCreature.nAttribute = 1;
    kCreature.nCol40 = 1;  // base-stat kind
    std::wcsncpy(kCreature.szName, L"Agumon", 63);
    // Evasion, critical and attack sit at indexes 3, 5 and 6 of this column group, not in the AT,
    // BL, CT, EV order of the enchant record.
    kCreature.aCol29[3] = kPartnerEvasion;
    kCreature.aCol29[5] = kPartnerCritical;
    kCreature.aCol29[6] = kPartnerAttack;

    TableFileSet kFiles;
    kFiles.Add("Items\\ItemList.bin", kItemFile.Str());
    kFiles.Add("Tactics\\Tactics.bin", kTactics.Str());
    kFiles.Add("Pelko\\Pelko_List.bin", TableFileWriter().PlainSection(std::vector<CsPelkoMng::sINFO>{kCreature}).Str());
    kFiles.Add("Pelko\\Ride.bin", Sections(1));
    kFiles.Add("Pelko\\New_Element.bin", Sections(2));
    kFiles.Add("Pelko\\Pelko_Book.bin", Sections(4));
    kFiles.Add("Pelko\\Data_Exchange.bin", Sections(1));
    kFiles.WriteLoose(m_kDir.Path());
    // A constructor cannot use the fatal ASSERT macros, so a failed load is reported and
    // construction carries on.
    EXPECT_TRUE(m_kItems.Load((m_kDir.Narrow() + "\\Items").c_str(), FT_FILE));
    EXPECT_TRUE(m_kTactics.Load((m_kDir.Narrow() + "\\Tactics").c_str(), FT_FILE));
    EXPECT_TRUE(m_kCreatures.Load((m_kDir.Narrow() + "\\Pelko").c_str(), FT_FILE));
    g_pItemMng = &m_kItems;
    g_pTacticsMng = &m_kTactics;
    g_pPelkoMng = &m_kCreatures;
}

EnchantTables::~EnchantTables()
{
    // The globals go back first, so none of them points at a manager while it is being emptied.
    g_pItemMng = m_pSavedItems;
    g_pTacticsMng = m_pSavedTactics;
    g_pPelkoMng = m_pSavedCreatures;
    g_nCountryCode = m_nSavedCountry;
    m_kItems.Delete();
    m_kTactics.Delete();
    m_kCreatures.Delete();
}

void EnchantTest::SetUp()
{
    PelkoStatusTest::SetUp();
    m_pEnchantTables = std::make_unique<EnchantTables>();
    m_pSavedScene = std::exchange(g_pKestCenter, &m_kScene);
    m_pData->GetInven().SetOpenSlotCount(84);
}

// The windows close while the test tables and scene are still installed. The base teardown comes
// last because its window manager is needed for the closing.
void EnchantTest::TearDown()
{
    m_pEnchant = nullptr;
    m_pAccessory = nullptr;
    if (g_pGameIF != nullptr) {
        for (const int nType : {cEnchantTactics::kWindowType, cAccessory::kWindowType}) {
            if (cBaseWindow* pWindow = g_pGameIF->GetWindow(nType)) {
                // A test may end with a window still waiting for an answer, so it is enabled again
                // before it is closed.
                pWindow->SetEnableWindow(true);
                g_pGameIF->CloseWindow(nType, 0, false);
            }
        }
    }
    g_pKestCenter = m_pSavedScene;
    m_pEnchantTables.reset();
    PelkoStatusTest::TearDown();
}

cEnchantTactics* EnchantTest::OpenEnchant()
{
    // A missing window or one of another class gives null, which is reported without stopping the
    // test.
    m_pEnchant = dynamic_cast<cEnchantTactics*>(g_pGameIF->OpenWindow(cEnchantTactics::kWindowType));
    EXPECT_NE(m_pEnchant, nullptr);
    return m_pEnchant;
}

cAccessory* EnchantTest::OpenAccessory(int nValue)
{
    m_pAccessory = dynamic_cast<cAccessory*>(g_pGameIF->OpenWindow(cAccessory::kWindowType, 0, nValue));
    EXPECT_NE(m_pAccessory, nullptr);
    return m_pAccessory;
}

// Word 0 holds the total, the levels start at word 1 and the values at word 1 + kEnchantKinds.
// Levels {3, 0, 0, 0} give a total of 3 and word 1 = 3. The record is cleared first, so omitted
// values are zero.
void EnchantTest::SetEnchant(std::initializer_list<int32_t> kLevels, std::initializer_list<int32_t> kValues)
{
    CPelko::sENCHANT_STAT* pRecord = m_pPartner->GetEnchantStat();
    ASSERT_NE(pRecord, nullptr);
    *pRecord = CPelko::sENCHANT_STAT{};
    int i = 0;
    for (const int32_t nLevel : kLevels) {
        pRecord->anWord[1 + i++] = nLevel;
        pRecord->anWord[0] += nLevel;
    }
    i = 0;
    for (const int32_t nValue : kValues)
        pRecord->anWord[1 + CPelko::kEnchantKinds + i++] = nValue;
}

cItemData& EnchantTest::PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount, uint8_t nRate)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nItemID, nCount);
    kItem.m_nRate = nRate;
    m_pData->GetInven().SetSlot(nIndex, kItem);
    // Returns the slot in the inventory, not the local copy, so a caller's later changes reach
    // what the windows read.
    return Slot(nIndex);
}

int EnchantTest::WindowMouse(cBaseWindow* pWindow, CsPoint kWindowPoint, int nState)
{
    const CsPoint kRoot = pWindow->GetRootClient();
    m_pCursor->SetPos({kRoot.x + kWindowPoint.x, kRoot.y + kWindowPoint.y});
    m_pCursor->SetButtonState(nState);
    return pWindow->Update_ForMouse();
}

// WindowMouse adds the root again, so it is subtracted here. With the root at (100, 50) and the
// button at (130, 90) the window point is (34, 44) and the cursor lands on (134, 94), 4 pixels
// inside the button. The first pass hovers before the press and release.
void EnchantTest::Click(cBaseWindow* pWindow, const cWindow* pButton)
{
    ASSERT_NE(pButton, nullptr);
    const CsPoint kRoot = pWindow->GetRootClient();
    const CsPoint kAt{pButton->GetClient().x - kRoot.x + 4, pButton->GetClient().y - kRoot.y + 4};
    WindowMouse(pWindow, kAt, CCursor::NONE);
    WindowMouse(pWindow, kAt, CCursor::PRIMARY_DOWN);
    WindowMouse(pWindow, kAt, CCursor::PRIMARY_UP);
}

// The stat's area is relative to the window, so the root is added. The release goes straight to
// the handler without moving the cursor, and m_pEnchant must already be open.
void EnchantTest::SelectStat(int nStat)
{
    const CsRect kArea = cEnchantTactics::StatArea(nStat);
    const CsPoint kRoot = m_pEnchant->GetRootClient();
    m_pEnchant->OnLButtonUp({kRoot.x + kArea.left + 5, kRoot.y + kArea.top + 5});
}

// Counts exact matches of the file name, repeats included.
size_t EnchantTest::CountSound(const char* pcFile) const
{
    return static_cast<size_t>(std::count(m_kHost.kPlayed.begin(), m_kHost.kPlayed.end(), std::string(pcFile)));
}

} // namespace test
