#pragma once
// The fixture of the partner enchant window's and the accessory window's tests: the partner status
// window's fixture (fonts, screen, cursor, window manager, tooltips, player data, the player's tamer and
// partner) plus the tables these windows read, written by the project's table writer: the items (clones,
// backup disk, reset capsules, stones and accessories) with the stone and accessory maps, the enchant
// settings of the tactics table and the partner's creature with its attack, critical and evasion.

#include "PelkoStatusTestSupport.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/windows/character/cAccessory.h"
#include "client/windows/character/cEnchantTactics.h"
#include "client/world/scenes/CKestCenter.h"

#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace test {

// Items of the item table (id = type x 100 + subtype where it can be).
enum : uint32_t {
    kClone1 = 5501,     // clone subtype 1
    kClone2 = 5502,     // clone subtype 2
    kClone3 = 5503,     // clone subtype 3
    kDisk = 5600,       // backup disk (type 56, subtype 0)
    kCapsuleOne = 5701, // reset capsule, one level
    kCapsuleAll = 5702, // reset capsule, every level
    kOtherItem = 9001,  // type 90
    kNecklace = 2801,   // enchant key 1
    kRing = 2901,       // enchant key 1
    kEarring = 3001,    // enchant key 1
    kPlainNecklace = 2802, // cannot be enchanted
    kStonePower = 11001,   // stone type 1, amount 50
    kStoneRenewal = 11002, // stone type 2, amount 2
    kStoneOptions = 11003, // stone type 3
    kStoneValue = 11004,   // stone type 4
    kStoneRenewal3 = 11005, // stone type 2, amount 3
    kStoneRenewal1 = 11006, // stone type 2, amount 1
};
// The enchant settings: key, range, cost, then per stat AT, BL, CT, EV the lower and upper gain.
constexpr int32_t kCost5501 = 1000;
constexpr int32_t kCost5502 = 2000;
constexpr int32_t kCost5503 = 3000;
constexpr int32_t kRenewalMaximum = 5;  // the accessories' most renewals
// The partner's creature stats: attack (GetStatBonusC), critical (B), evasion (A).
constexpr int32_t kPartnerAttack = 1000;
constexpr int32_t kPartnerCritical = 2000;
constexpr int32_t kPartnerEvasion = 4000;

class EnchantTables
{
public:
    EnchantTables();
    ~EnchantTables();
    EnchantTables(const EnchantTables&) = delete;
    EnchantTables& operator=(const EnchantTables&) = delete;

private:
    TempDir m_kDir;
    CsItemMng m_kItems;
    CsTacticsMng m_kTactics;
    CsPelkoMng m_kCreatures;
    CsItemMng* m_pSavedItems;
    CsTacticsMng* m_pSavedTactics;
    CsPelkoMng* m_pSavedCreatures;
    int m_nSavedCountry;
};

class EnchantTest : public PelkoStatusTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens window 66 or 136 through the window manager; asserts it exists.
    cEnchantTactics* OpenEnchant();
    cAccessory* OpenAccessory(int nValue);
    // The partner's enchant record: levels and values of AT, BL, CT, EV (the total is their sum).
    void SetEnchant(std::initializer_list<int32_t> kLevels, std::initializer_list<int32_t> kValues = {});
    // An inventory slot holding count items (the 84 slots open).
    cItemData& PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount = 1, uint8_t nRate = 0);
    cItemData& Slot(int32_t nIndex) { return *m_pData->GetInven().GetSlot(nIndex); }
    // The cursor at a window point of the window in a state, the window's mouse pass.
    int WindowMouse(cBaseWindow* pWindow, CsPoint kWindowPoint, int nState);
    // A click (press and release) on a button of the window.
    void Click(cBaseWindow* pWindow, const cWindow* pButton);
    // The stat chosen with a release over its area.
    void SelectStat(int nStat);
    // The sounds played through the UI host.
    size_t CountSound(const char* pcFile) const;

    std::unique_ptr<EnchantTables> m_pEnchantTables;
    CKestCenter m_kScene;
    cEnchantTactics* m_pEnchant = nullptr;
    cAccessory* m_pAccessory = nullptr;

private:
    CKestCenter* m_pSavedScene = nullptr;
};

} // namespace test
