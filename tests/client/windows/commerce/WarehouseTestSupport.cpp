/*
 * Builds the world the warehouse tests run in and gives them short steps to act on it. SetUp
 * replaces process-wide state, such as the cursor host, two window creators, the item taker and
 * the data and NPC managers, and TearDown puts the kept values back. Store slots reach the model
 * as fired events, while inventory slots are written straight into the player data. The window
 * helpers go through g_pGameIF, so they need the interface that SetUp creates.
 */
#include "WarehouseTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/system/cSeparate.h"

#include "support/ByteWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace test {
namespace {

IUIContentBase* MakeContents(int nContentsID)
{
    // The caller owns the new model; an id other than the warehouse gets null.
    return nContentsID == CONTENTS_WAREHOUSE ? new WareHouseContents : nullptr;
}

// The gift storage window event 49 toggles, as a plain window of its type.
class GiftStorageStub : public cBaseWindow
{
public:
    ~GiftStorageStub() override { DeleteScript(); }
    int GetWindowType() const override { return WT_SERVER_REWARD; }
    void Destroy() override { DeleteScript(); }
    void Create(int) override
    {
        // The script is built only when BeginCreate agrees, so a refused Create builds nothing.
        if (BeginCreate())
            InitScript(nullptr, 0, 0, 10, 10, false);
    }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
};

cBaseWindow* MakeGiftStorage() { return new GiftStorageStub; }

GameTables::Item Stack10(int32_t nID, int32_t nType, const wchar_t* szName)
{
    GameTables::Item kItem{nID, nType, szName};
    kItem.maxStack = 10;
    return kItem;
}

} // namespace

void WarehouseTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    GameTables::Item kTime = Stack10(kTimeItem, 17301, L"Time ticket");
    kTime.timeKind = 3;
    GameTables::Item kSwordItem{static_cast<int32_t>(kSword), 2101, L"Sword"};
    // The only limit of 1 in the table; the other four items come from Stack10.
    kSwordItem.maxStack = 1;
    m_pTables = std::make_unique<GameTables>(
        std::vector<GameTables::Item>{Stack10(kStone, 5101, L"Stone"), Stack10(kWood, 5102, L"Wood"),
                                      Stack10(kOre, 5103, L"Ore"), kTime, kSwordItem},
        std::vector<GameTables::TimeGroup>{}, 70, 14);
    ASSERT_TRUE(m_pTables->Loaded());

    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Both creators are read before the two registrations below overwrite them, otherwise TearDown
    // would put back the test's own.
    for (int nType : {WT_WAREHOUSE, WT_SERVER_REWARD})
        m_kSavedCreators.emplace_back(nType, UI::GetWindowCreator(nType));
    m_pSavedTaker = InventoryItemRoute::FindTaker(cWarehouse::kWindowType);
    RegisterCommerceWindows();
    // Follows RegisterCommerceWindows so that the stub is the last creator set for this type.
    UI::RegisterWindowCreator(WT_SERVER_REWARD, &MakeGiftStorage);
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    ASSERT_NE(cGameInterface::Create(), nullptr);

    // The fake factory is needed only while the registry makes and connects its contents; it is
    // dropped right after, and the model lives on in the registry.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_WAREHOUSE);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    // Borrowed from the registry, so it is valid only while m_pRegistry lives.
    m_pModel = dynamic_cast<WareHouseContents*>(m_pRegistry->GetContents(CONTENTS_WAREHOUSE));
    ASSERT_NE(m_pModel, nullptr);

    m_pData = std::make_unique<CDataMng>();
    // The global is switched before Init, so whatever Init reaches through g_pDataMng is already
    // this object.
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    m_pData->Init();  // binds the warehouse adapter to the registry's model
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    m_pSavedNpcObjects = std::exchange(g_pNpcObjMng, &m_kNpcObjects);
    m_pSeam = std::make_unique<FakeCharacters>();
    m_pSeam->kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
    // The clock starts at a fixed value and the frame time is zero, so time stands still until a
    // test moves it.
    g_dGameTime = 1000.0;
    g_fDeltaTime = 0.0f;
}

void WarehouseTest::TearDown()
{
    g_dGameTime = 0.0;
    g_fDeltaTime = 0.0f;
    m_pCursor->ReleaseIcon();
    cSeparate::DeleteInstance();
    cGameInterface::DestroyGameIF();
    m_pSeam.reset();
    m_pNpc.reset();
    // Both globals go back to their former values before m_pData is destroyed, so g_pDataMng does
    // not point at a deleted object.
    g_pNpcObjMng = m_pSavedNpcObjects;
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pRegistry.reset();
    m_pTooltips.reset();
    for (const auto& [nType, pfnCreator] : m_kSavedCreators)
        UI::RegisterWindowCreator(nType, pfnCreator);
    InventoryItemRoute::RegisterTaker(cWarehouse::kWindowType, m_pSavedTaker);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pTables.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void WarehouseTest::SetSizes(uint32_t nWarehouse, uint32_t nShare)
{
    // The event carries the address of a parameter, which is good only until this method returns.
    g_pGameEventMng->FireEvent(WareHouseContents::EVENT_WAREHOUSE_SIZE, &nWarehouse);
    g_pGameEventMng->FireEvent(WareHouseContents::EVENT_SHARE_SIZE, &nShare);
}

cItemData WarehouseTest::Item(uint32_t nItemID, uint32_t nCount)
{
    cItemData kItem{};
    // A count of 0 gives the blank record whatever the id is: Item(kWood, 0) equals an empty slot.
    if (nCount != 0)
        kItem.m_nType = cItemData::PackType(nItemID, nCount);
    return kItem;
}

cItemData WarehouseTest::Expired(uint32_t nItemID, uint32_t nCount)
{
    cItemData kItem = Item(nItemID, nCount);
    kItem.m_nEndTime = 12345;
    return kItem;
}

void WarehouseTest::PutStore(int nStore, int nIndex, uint32_t nItemID, uint32_t nCount)
{
    // The model's slots as the server lists them: every other slot kept, this one replaced.
    WarehouseSlots kSlots;
    const int nSize = nStore == 0 ? m_pModel->GetWarehouseSize() : m_pModel->GetShareWarehouseSize();
    // The copy reaches at least nIndex, even past the model's size: with size 5 and index 7 it
    // fills slots 0 to 7. A slot the model does not have becomes an empty one.
    for (int i = 0; i < std::max(nSize, nIndex + 1); ++i) {
        const cItemData* pSlot = nStore == 0 ? m_pModel->GetWarehouseItem(i) : m_pModel->GetShareWarehouseItem(i);
        kSlots[i] = pSlot != nullptr ? *pSlot : cItemData{};
    }
    kSlots[nIndex] = Item(nItemID, nCount);
    g_pGameEventMng->FireEvent(nStore == 0 ? WareHouseContents::EVENT_WAREHOUSE_LIST : WareHouseContents::EVENT_SHARE_LIST,
                               &kSlots);
}

const cItemData& WarehouseTest::Store(int nStore, int nIndex)
{
    // Static because the method returns a reference, which must outlive the call when the model
    // has no such slot.
    static const cItemData kNone{};
    const cItemData* pSlot = nStore == 0 ? m_pModel->GetWarehouseItem(nIndex) : m_pModel->GetShareWarehouseItem(nIndex);
    return pSlot != nullptr ? *pSlot : kNone;
}

void WarehouseTest::PutInven(int nIndex, uint32_t nItemID, uint32_t nCount)
{
    m_pData->GetInven().SetSlot(nIndex, Item(nItemID, nCount));
}

cWarehouse* WarehouseTest::OpenWindow()
{
    auto* pWindow = dynamic_cast<cWarehouse*>(g_pGameIF->OpenWindow(cWarehouse::kWindowType));
    EXPECT_NE(pWindow, nullptr);
    return pWindow;
}

cWarehouse* WarehouseTest::Window()
{
    return dynamic_cast<cWarehouse*>(g_pGameIF->GetWindow(cWarehouse::kWindowType));
}

bool WarehouseTest::Shown() { return g_pGameIF->IsShowWindow(cWarehouse::kWindowType); }

void WarehouseTest::ManagerPass()
{
    // No time passes in this pass, so only the manager's own housekeeping is driven.
    float fElapsed = 0.0f;
    g_pGameIF->Update(&fElapsed);
}

void WarehouseTest::SortFrame()
{
    // The step is given both as the global and as the argument, and the global goes back to zero
    // so that later updates see no time.
    g_fDeltaTime = 0.1f;
    m_pModel->Update(0.1f);
    g_fDeltaTime = 0.0f;
}

void WarehouseTest::ExpectMoveAndApply(int32_t nFrom, int32_t nTo)
{
    // The request is checked before the move is applied. Its body is the two slot numbers as
    // 16-bit values, the source first.
    m_kNet.ExpectNext(protocol::TypeItemMove,
                      ByteWriter().U16(static_cast<uint16_t>(nFrom)).U16(static_cast<uint16_t>(nTo)).Data());
    m_pData->ApplyItemMove(nFrom, nTo);
}

size_t WarehouseTest::PrintedCount(int nCode)
{
    return static_cast<size_t>(std::count(Printed().begin(), Printed().end(), nCode));
}

CsPoint WarehouseTest::SlotCentre(int nSlot)
{
    const CsPoint kRoot = Window()->GetRootClient();
    const sSLOT_RECT* pSlot = Window()->GetSlot(nSlot);
    // The slot rectangle is relative to the window's root. With the root at x = 100, the slot's
    // left at 20 and a slot size of 32, the centre is 100 + 20 + 16 = 136.
    return {kRoot.x + pSlot->left + cWarehouse::kSlotSize / 2, kRoot.y + pSlot->top + cWarehouse::kSlotSize / 2};
}

CsPoint WarehouseTest::ShareSlotCentre(int nSlot)
{
    const CsPoint kRoot = Window()->GetRootClient();
    const sSLOT_RECT* pSlot = Window()->GetShareSlot(nSlot);
    return {kRoot.x + pSlot->left + cWarehouse::kSlotSize / 2, kRoot.y + pSlot->top + cWarehouse::kSlotSize / 2};
}

void WarehouseTest::PointAt(CsPoint kScreen, int nButtonState)
{
    m_pCursor->SetPos(kScreen);
    m_pCursor->SetButtonState(nButtonState);
}

CNpc& WarehouseTest::Npc()
{
    // Made at the first request and shared by later ones in the same test. It stands at the
    // origin, where SetUp also puts the tamer, so the two start at no distance.
    if (m_pNpc == nullptr) {
        m_pNpc = std::make_unique<CNpc>();
        m_pNpc->InitEventNpc(0, 91001, nullptr, CNpc::EVENT_NPC);
        m_pNpc->SetPos(0.0f, 0.0f, 0.0f);
    }
    return *m_pNpc;
}

} // namespace test
