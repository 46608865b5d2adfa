#pragma once
// The fixture of the egg scan and egg sale windows' tests: the tamer status window's fixture (fonts,
// screen, cursor, window manager with the character group, tooltips, player data, the player's tamer) plus
// the item table written by the project's table writer (scannable items with their scan entries and fees,
// eggs with their prices, the portable scanner and seller), a contents registry holding the egg trade
// model, the windows library's window service installed (the protocol's handlers reach the windows
// through it), an NPC table with one egg trader and the NPC manager, the player's tamer where the test puts
// it, and the 84 bag slots open.

#include "TamerStatusTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/table/CsItemMng.h"
#include "client/windows/character/OvrelContents.h"
#include "client/windows/character/cOvrel_Scan.h"
#include "client/windows/character/cOvrel_Sell.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorldHost.h"
#include "support/client/NpcTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IWindows;

namespace test {

// Items of the item table (id = kind x 100 + a number).
enum : uint32_t {
    kScanEgg = 9201,       // kind 92, scan entry (room 1), fee 300
    kRefusedEgg = 9301,    // kind 93, scan entry (room 1), fee 100
    kNoEntryEgg = 9202,    // kind 92, no scan entry
    kOtherKind = 9401,     // kind 94, scan entry, price 200
    kRoomyEgg = 6701,      // kind 67, scan entry (room 2), fee 10
    kSaleEgg91 = 9101,     // kind 91, price 200
    kSaleEgg92 = 9203,     // kind 92, price 50
    kSaleEgg93 = 9302,     // kind 93, price 70
    kFreeEgg = 9102,       // kind 91, price 0
    kRestrictedEgg = 9103, // kind 91, price 200, grade 10
    kScanner = 7704,       // the portable scanner (77/4)
    kSeller = 7705,        // the portable seller (77/5)
    kResultItem = 6001,    // what scans find
};
constexpr int64_t kScanFee = 300;
constexpr uint32_t kTraderID = 90058;  // the egg trader NPC

class OvrelTables
{
public:
    OvrelTables();
    ~OvrelTables();
    OvrelTables(const OvrelTables&) = delete;
    OvrelTables& operator=(const OvrelTables&) = delete;

private:
    TempDir m_kDir;
    CsItemMng m_kItems;
    CsItemMng* m_pSavedItems;
};

class OvrelWindowTest : public TamerStatusTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the window through the window manager with the open value; asserts it exists.
    cOvrel_Scan* OpenScan(int nValue = 0);
    cOvrel_Sell* OpenSale(int nValue = 0);
    // A bag slot holding count items.
    cItemData& PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount = 1);
    cItemData& Slot(int32_t nIndex) { return *m_pData->GetInven().GetSlot(nIndex); }
    // Fills every open bag slot but the first nEmpty after index 0 (slot 0 left as it is).
    void LeaveEmpty(int32_t nEmpty);
    // Frames of the window at dt seconds.
    static void Frames(cBaseWindow* pWindow, int n, float fElapsed);
    // The egg trader, created by the NPC manager at the map's origin.
    CNpc* Trader();
    uint64_t Money() const { return static_cast<uint64_t>(m_pData->GetInven().GetMoney().GetTotal()); }
    // The codes printed so far, and whether one of them is the code.
    bool Printed(int nCode) const;
    // The first printed wide argument of the last code printed with one.
    const std::wstring& LastName() const { return m_strName; }

    std::unique_ptr<OvrelTables> m_pTables;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    OvrelContents* m_pContents = nullptr;
    FakeWorldHost m_kHooks{npc_test::QueuesNpcsAndItems};
    FakeCharacters m_kSeam;
    npc_test::ScopedMapNpcs m_kPlacements;
    std::unique_ptr<npc_test::ScopedNpcTable> m_pNpcTable;
    CNpcMng m_kNpcs;
    CNpcMng* m_pSavedNpcs = nullptr;
    IWindows* m_pSavedWindows = nullptr;
    std::wstring m_strName;
};

} // namespace test
