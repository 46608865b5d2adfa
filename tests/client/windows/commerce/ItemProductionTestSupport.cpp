/*
 * Sets up a small crafting world around the real CItemProductionContents. Rows of items and
 * recipes are written as ItemList.bin and Npc.bin and read back by the table loaders, so the tests
 * also depend on the file layout written here. SetUp puts the tables and the player data behind
 * their globals before the contents registry creates and connects the model; an observer then
 * records what the model tells. Tests act through events, slots, money and the cursor. TearDown
 * removes the observer, the windows and the model before the data they work on.
 */
#include "ItemProductionTestSupport.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/commerce/cItemProductionShop.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <cwchar>
#include <string>
#include <memory>

namespace test {
namespace {

// Occupies slots without being the result or a material of any recipe here. It has to be in the
// item table too, where it is the pebble.
constexpr int32_t kFiller = 6999;

// Passes a new object to the caller, or null for any other contents id.
IUIContentBase* MakeContents(int nContentsID)
{
    return nContentsID == CONTENTS_ITEM_PRODUCTION ? new CItemProductionContents : nullptr;
}

struct ItemRow
{
    int32_t nID;
    const wchar_t* pName;
};

// Price and materials are meant per craft: a sword at 1000 with 2 ore and 3 wood makes three
// swords cost 3000, 6 and 9.
struct RecipeRow
{
    int32_t nID;
    int32_t nItem;
    int32_t nCount;
    int32_t nPrice;
    std::vector<std::pair<int32_t, int32_t>> kMaterials;
};

struct CategoryRow
{
    int32_t nID;
    const wchar_t* pName;
    std::vector<RecipeRow> kRecipes;
};

struct TypeRow
{
    int32_t nID;
    const wchar_t* pName;
    std::vector<CategoryRow> kCategories;
};

// The values stand in the file without names, so their order is the format. A recipe without
// materials, such as the bow's, still writes its count of 0.
void WriteRecipe(TableFileWriter& kFile, const RecipeRow& kRecipe)
{
    kFile.I32(kRecipe.nID).I32(kRecipe.nItem).I32(kRecipe.nCount).I32(kRecipe.nPrice);
    kFile.Count(static_cast<int32_t>(kRecipe.kMaterials.size()));
    for (const auto& [nItem, nCount] : kRecipe.kMaterials)
        kFile.I32(nItem).I32(nCount);
}

// Section 12 of the item table: per NPC its types (the first level), categories and recipes.
void WriteProduction(TableFileWriter& kFile, const std::vector<std::pair<uint32_t, std::vector<TypeRow>>>& kNpcs)
{
    kFile.Count(static_cast<int32_t>(kNpcs.size()));
    for (const auto& [nNpc, kTypes] : kNpcs) {
        kFile.U32(nNpc).Count(static_cast<int32_t>(kTypes.size()));
        for (const TypeRow& kType : kTypes) {
            // A type writes its id twice, as a category does below, so both columns hold the same
            // number. The smith's entry runs: 1 type, then 1, 1, "Arms" and 2 categories.
            kFile.I32(kType.nID).I32(kType.nID).WideText(kType.pName).Count(static_cast<int32_t>(kType.kCategories.size()));
            for (const CategoryRow& kCategory : kType.kCategories) {
                kFile.I32(kCategory.nID).I32(kCategory.nID).WideText(kCategory.pName);
                kFile.Count(static_cast<int32_t>(kCategory.kRecipes.size()));
                for (const RecipeRow& kRecipe : kCategory.kRecipes)
                    WriteRecipe(kFile, kRecipe);
            }
        }
    }
}

std::string ItemFile(const std::vector<ItemRow>& kItems,
                     const std::vector<std::pair<uint32_t, std::vector<TypeRow>>>& kNpcs)
{
    std::vector<CsItemMng::sINFO> kRecords;
    for (const ItemRow& kItem : kItems) {
        CsItemMng::sINFO kRecord{};
        kRecord.nID = kItem.nID;
        kRecord.nType = 9001;
        kRecord.nClass = 90;
        kRecord.nSubClass = 1;
        kRecord.nMaxStack = 999;
        // Copying one character less than the array holds leaves the last zero of the cleared
        // record as terminator.
        std::wcsncpy(kRecord.szName, kItem.pName, std::size(kRecord.szName) - 1);
        kRecords.push_back(kRecord);
    }
    TableFileWriter kFile;
    kFile.PlainSection(kRecords);
    kFile.Count(0).Count(0); // type names, time groups
    // Items, type names and time groups are sections 1 to 3; these eight empty ones bring the
    // production data to place 12.
    for (int i = 4; i <= 11; ++i)
        kFile.Count(0);
    WriteProduction(kFile, kNpcs);
    kFile.Count(0); // XAI data
    return kFile.Str();
}

std::string NpcFile(const std::vector<uint32_t>& kIDs)
{
    constexpr int32_t kProductionNpc = 20;
    TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kIDs.size()));
    for (const uint32_t nID : kIDs) {
        CsNpcMng::sNPC_RECORD kRecord{};
        kRecord.nNpcID = static_cast<int32_t>(nID);
        // Every NPC gets this type, the stranger included, so what the stranger lacks is a
        // production entry and not the right kind.
        kRecord.nType = kProductionNpc;
        kRecord.nFlags = 3;
        kFile.Record(kRecord).Count(0); // no extras
    }
    kFile.Count(0).Count(0); // no models, no events
    return kFile.Str();
}

} // namespace

// --- the observer ---

ItemProductionObserver::ItemProductionObserver(CItemProductionContents& kModel) : m_kModel(kModel)
{
    for (const int nID : {0, 1, 2, 3})
        m_kModel.AddObserver(nID, this);
}

// Uses the model, so the observer must be destroyed before it.
ItemProductionObserver::~ItemProductionObserver() { m_kModel.RemoveObserver(this); }

void ItemProductionObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    kIds.push_back(nNotifyID);
    if (nNotifyID != CItemProductionContents::NOTIFY_ITEM_COUNT)
        return;
    // The stream is read in the order it was filled: the item first, then its new count. Other
    // notifications are recorded by id alone and their streams stay unread.
    int32_t nItem = 0;
    int32_t nCount = 0;
    kStream.ReadInt(nItem);
    kStream.ReadInt(nCount);
    kCounts.emplace_back(nItem, nCount);
}

// --- the fixture ---

void ItemProductionTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont; // the money widgets draw their numbers in the engine's second font
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
        {"ITEMPRODUCTION_TITLE_NAME", L"Crafting"},
        {"ITEMPRODUCTION_PRODUCTION_LIST", L"Production"},
        {"ITEMPRODUCTION_ITEM_LIST", L"Items"},
        {"ITEMPRODUCTION_NEED_MATERIAL_ITEM_LIST", L"Materials"},
        {"ITEMPRODUCTION_PRODUCTION_COST", L"Cost"},
        {"ITEMPRODUCTION_PRODUCTION_START", L"Start"},
    });
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Read before RegisterCommerceWindows can replace it, for TearDown to put back.
    m_pSavedCreator = UI::GetWindowCreator(CItemProductionContents::kWindowType);
    RegisterCommerceWindows();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    ASSERT_NE(cGameInterface::Create(), nullptr);

    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    // With every slot open, FillInventory can leave the inventory without any room.
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    g_pDataMng = m_pData.get();

    const std::vector<ItemRow> kItems = {{kOre, L"Ore"},     {kWood, L"Wood"}, {kThread, L"Thread"},
                                         {kSword, L"Sword"}, {kAxe, L"Axe"},   {kBow, L"Bow"},
                                         {kCloak, L"Cloak"}, {kFiller, L"Pebble"}};
    // The smith has type 1 with categories 10 and 20, the tailor type 2 with category 30. The
    // stranger is left out on purpose of the tests for an NPC without a table.
    const std::vector<std::pair<uint32_t, std::vector<TypeRow>>> kNpcs = {
        {kSmith,
         {{1, L"Arms",
           {{10, L"Blades",
             {{kSwordRecipe, kSword, 1, 1000, {{kOre, 2}, {kWood, 3}}}, {kAxeRecipe, kAxe, 5, 2000000000, {{kOre, 1}}}}},
            {20, L"Bows", {{kBowRecipe, kBow, 1, 10, {}}}}}}}},
        {kTailor, {{2, L"Cloth", {{30, L"Capes", {{701, kCloak, 1, 5, {{kThread, 1}}}}}}}}},
    };
    TableFileSet()
        .Add("ItemList.bin", ItemFile(kItems, kNpcs))
        .Add("Npc.bin", NpcFile({kSmith, kTailor, kStranger}))
        .WriteLoose(m_kTables.Path());
    // Held in a variable so that the pointer from c_str() stays good for both loads.
    const std::string kFolder = m_kTables.Narrow();
    ASSERT_TRUE(m_kItems.Load(kFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kNpcTable.Load(kFolder.c_str(), FT_FILE));
    m_pSavedItems = std::exchange(g_pItemMng, &m_kItems);
    m_pSavedNpcs = std::exchange(g_pNpcMng, &m_kNpcTable);
    m_pTamer = std::make_unique<FakeCharacters>();
    // The player stands where Npc() places the NPCs, so the distance between them is zero.
    m_pTamer->kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);

    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_ITEM_PRODUCTION);
    m_pRegistry->ConnectAll();
    // The factory has to last until the registry has created the model; after that the registry
    // holds it and m_pModel merely points to it.
    pFakeContents.reset();
    m_pModel = dynamic_cast<CItemProductionContents*>(m_pRegistry->GetContents(CONTENTS_ITEM_PRODUCTION));
    ASSERT_NE(m_pModel, nullptr);
    m_pObserver = std::make_unique<ItemProductionObserver>(*m_pModel);
}

void ItemProductionTest::TearDown()
{
    // Its destructor calls the model, which ends with the registry two lines below.
    m_pObserver.reset();
    cGameInterface::DestroyGameIF(); // the windows leave the model first
    m_pRegistry.reset();
    m_kNpcs.clear();
    m_pTamer.reset();
    // The globals are turned back before Delete empties the tables, and likewise for the player
    // data before it is freed.
    g_pItemMng = m_pSavedItems;
    g_pNpcMng = m_pSavedNpcs;
    m_kItems.Delete();
    m_kNpcTable.Delete();
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTooltips.reset();
    UI::RegisterWindowCreator(CItemProductionContents::kWindowType, m_pSavedCreator);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pTexts.reset();
    m_pPrinted.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void ItemProductionTest::Fire(int nEvent, void* pPayload) { g_pGameEventMng->FireEvent(nEvent, pPayload); }

// Creates the NPC on first use and returns the same object afterwards. It lives on the heap, so
// its address holds until TearDown clears the map.
CNpc& ItemProductionTest::Npc(uint32_t nNpcID)
{
    std::unique_ptr<CNpc>& pNpc = m_kNpcs[nNpcID];
    if (pNpc == nullptr) {
        pNpc = std::make_unique<CNpc>();
        pNpc->InitEventNpc(0, nNpcID, nullptr, CNpc::EVENT_NPC);
        pNpc->SetPos(0.0f, 0.0f, 0.0f);
    }
    return *pNpc;
}

// Replaces the slot's content and adds nothing to it. A count of 0 writes a zeroed item, which has
// id 0 and so counts as empty in FillInventory.
void ItemProductionTest::Give(int nSlot, int32_t nItem, uint32_t nCount)
{
    cItemData kItem{};
    if (nCount != 0)
        kItem.m_nType = cItemData::PackType(static_cast<uint32_t>(nItem), nCount);
    m_pData->GetInven().SetSlot(nSlot, kItem);
}

void ItemProductionTest::FillInventory()
{
    for (int i = 0; i < cData_Inven::kSlotCount; ++i) {
        if (m_pData->GetInven().GetSlot(i)->GetId() == 0)
            Give(i, kFiller, 1);
    }
}

void ItemProductionTest::SetMoney(uint64_t nMoney) { m_pData->GetInven().SetMoney(nMoney, false); }

uint32_t ItemProductionTest::Owned(int32_t nItem) const
{
    return m_pData->GetInven().GetCount(static_cast<uint32_t>(nItem), false);
}

// Sets the cursor and nothing more; no window is updated here.
void ItemProductionTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

// Null when the manager has no such window or it is of another class.
cItemProductionShop* ItemProductionTest::Window()
{
    return dynamic_cast<cItemProductionShop*>(g_pGameIF->GetWindow(CItemProductionContents::kWindowType));
}

bool ItemProductionTest::Shown() { return g_pGameIF->IsShowWindow(CItemProductionContents::kWindowType); }

} // namespace test
