#pragma once
// The set-up of the personal store tests: a live game connection (the loopback server records what is
// sent), the window manager on a 1024 x 768 screen with the commerce windows, a cursor, the tooltips, the
// contents registry holding the personal store model, the player data with an open bag, and the tables
// written by the test: items, the base settings (fee rates 0.05 personal and 0.1 consignment; shop
// kind 0 and kUnionKind allow 4 entries) and the forbidden words (any text holding "evil").
//
// The world is a character seam over stand-in characters: the player's tamer (kMyName) and the shop
// owners a test places in its tables (a tamer with its state flags, a consignment keeper).
//
// Items: kGem (stack 999, grade 1), kPotion (stack 999), kSword (stack 1), kQuestItem (type 80, never
// traded).

#include "StoreTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsCuidMng.h"
#include "client/windows/commerce/PersonStoreContents.h"
#include "client/windows/commerce/cPersonStore.h"
#include "client/world/characters/cStateFlags.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

// A character of the world as the shop window sees it: its kind (2 tamer, 7 keeper), table index, name
// and place.
class ShopCharacter final : public CsC_AvObject
{
public:
    static constexpr int32_t kTamer = 2;
    static constexpr int32_t kKeeper = 7;
    ShopCharacter(int32_t nKind, uint32_t nIDX, const wchar_t* szName) : m_nKind(nKind), m_kName(szName)
    {
        m_nIDX = nIDX;
    }
    int32_t GetKind() override { return m_nKind; }
    const wchar_t* GetName() override { return m_kName.c_str(); }
    cStateFlags kFlags;

private:
    int32_t m_nKind;
    std::wstring m_kName;
};

// The world of the personal-shop tests as the character seam's fake tells it: the player's tamer kPlayer
// with its place, the characters placed in their kind's table, each with its state flags, and whether the
// player fights (kInBattle of kPlayer).
class ShopWorld final
{
public:
    ShopWorld()
    {
        kSeam.pTamer = &kPlayer;
        kSeam.kMyTamerPos = kPlayer.GetPos();
        kSeam.kStateFlags[&kPlayer] = &kPlayer.kFlags;
    }
    ShopWorld(const ShopWorld&) = delete;
    ShopWorld& operator=(const ShopWorld&) = delete;

    // Puts a character into its kind's table at its index.
    void Place(ShopCharacter& kCharacter)
    {
        kSeam.Place(static_cast<uint32_t>(kCharacter.GetKind()), kCharacter);
        kSeam.kStateFlags[&kCharacter] = &kCharacter.kFlags;
    }
    void Remove(ShopCharacter& kCharacter)
    {
        kSeam.kTable.erase({static_cast<uint32_t>(kCharacter.GetKind()), kCharacter.m_nIDX});
    }

    static constexpr uint32_t kPlayerIDX = 1;
    ShopCharacter kPlayer{ShopCharacter::kTamer, kPlayerIDX, L"Tai"};
    FakeCharacters kSeam;
};

// Records the model's notifications.
class PersonStoreObserver : public IUIContentObserver<PersonStoreContents>
{
public:
    explicit PersonStoreObserver(PersonStoreContents& kModel);
    ~PersonStoreObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    std::vector<int> kIds;

private:
    PersonStoreContents& m_kModel;
};

class PersonStoreTest : public FontTest
{
protected:
    using Model = PersonStoreContents;
    static constexpr int32_t kGem = 8001;
    static constexpr int32_t kPotion = 8002;
    static constexpr int32_t kSword = 8003;
    static constexpr int32_t kQuestItem = 8004;
    static constexpr int32_t kUnionKind = 3;
    static constexpr int kEntryLimit = 4;

    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    // An item record with a count (and an end time: a timed item).
    static cItemData Item(int32_t nItem, uint32_t nCount, int32_t nEndTime = 0, uint8_t nRate = 0);
    void Give(int nSlot, const cItemData& kItem);
    void Give(int nSlot, int32_t nItem, uint32_t nCount) { Give(nSlot, Item(nItem, nCount)); }
    // Event 288 for the item with its unit price.
    static void List(const cItemData& kItem, uint64_t nUnitPrice);
    static void SetShopKind(int32_t nKind);
    void SetMoney(uint64_t nMoney);
    uint64_t Money() const;
    uint32_t Owned(int32_t nItem) const;
    // Opens window 56 with the mode and forgets what the opening printed.
    cPersonStore& Open(int nMode);
    static cPersonStore* Window();
    static bool Shown();
    // Runs a manager pass, which deletes closed windows.
    static void ManagerPass();
    std::vector<int>& Printed() { return m_pPrinted->kPrinted; }

    StoreConnection m_kNet; // its world port places the player's tamer for 1516
    PersonStoreContents* m_pModel = nullptr;
    std::unique_ptr<PersonStoreObserver> m_pObserver;
    std::unique_ptr<ShopWorld> m_pWorld;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted;

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::WindowCreator m_pSavedCreator{};
    TempDir m_kTables;
    CsItemMng m_kItems;
    CsBaseMng m_kBase;
    CsCuidMng m_kCuid;
    CsItemMng* m_pSavedItems = nullptr;
    CsBaseMng* m_pSavedBase = nullptr;
    CsCuidMng* m_pSavedCuid = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
