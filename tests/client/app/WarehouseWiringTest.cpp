// The warehouse as the running game wires it: the contents factory makes the model (content 8), the
// start-up registration the window (75), which binds it; the cursor's warehouse view reads the model's
// slots through the adapter; the world hook of a portable warehouse item gives the shown window the
// tamer's position.
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/network/GamePayloads.h"
#include "client/ui/CCursor.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/WareHouseContents.h"
#include "client/windows/commerce/cWarehouse.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture joins a real contents registry with a window manager of its own. It leaves g_pGameIF
// alone, so a test that goes through the world host to a window has to point the global at
// m_kManager itself.
class WarehouseWiring : public testing::Test
{
protected:
    // Members such as m_kManager are constructed before this body, and so before EngineStartup;
    // what needs the running engine is made in the body, after that call.
    WarehouseWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        app_test::InstallGameWindows();  // registers the game windows
        app_test::InstallCursorHost();
        app_test::InstallWorldHost();
        m_pProgramContents = std::make_unique<app_test::ProgramContents>();
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_WAREHOUSE);
        // A plain pointer into the registry's content, null if the type does not match. It must
        // not be used once m_pRegistry is reset.
        m_pModel = dynamic_cast<WareHouseContents*>(m_pRegistry->GetContents(CONTENTS_WAREHOUSE));
    }
    ~WarehouseWiring() override
    {
        // Windows go before the registry whose model they bind, and the hosts are removed before
        // the shared string and sprite resources, mirroring the constructor.
        m_kManager.Destroy();
        m_pRegistry.reset();
        m_pProgramContents.reset();
        app_test::RemoveWorldHost();
        app_test::RemoveCursorHost();
        app_test::RemoveGameWindows();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        m_spRenderer = nullptr;
        EngineShutdown();
    }
    // Fills one slot by firing the list event, the way a whole warehouse list reaches the model.
    // The slots live on this function's stack, so a receiver has to copy what it wants to keep
    // before FireEvent returns.
    void PutSlot(int nIndex, uint32_t nItemID, uint32_t nCount)
    {
        WarehouseSlots kSlots;
        // Item and count share one packed value: PutSlot(3, 20, 7) puts item 20 with count 7 in
        // slot 3 and leaves the other slots as constructed.
        kSlots[nIndex].m_nType = cItemData::PackType(nItemID, nCount);
        m_kEvents.FireEvent(WareHouseContents::EVENT_WAREHOUSE_LIST, &kSlots);
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    GameEventMng m_kEvents;
    test::FakeMessageBoxes m_kMessages;
    std::unique_ptr<app_test::ProgramContents> m_pProgramContents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    WareHouseContents* m_pModel = nullptr;
    cGameInterface m_kManager;
};

TEST_F(WarehouseWiring, ContentEightIsTheWarehouseModelAndItsWindowIsRegistered)
{
    ASSERT_NE(m_pModel, nullptr);
    EXPECT_EQ(m_pModel->GetContentsID(), 8);
    // The window comes straight from the factory and not through the manager, so the test owns it
    // and deletes it through the unique_ptr.
    std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(cWarehouse::kWindowType, 0));
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetWindowType(), 75);
    EXPECT_EQ(pWindow->GetWindowName(), "Warehouse");
    EXPECT_TRUE(pWindow->BindContents()) << "the window finds the registry's model";
}

// Slot 3 is filled and slot 4 is not, so the same cursor shows both outcomes: an icon on slot 3
// survives RenderIcon, while one on slot 4 is dropped back to ICON_NONE.
TEST_F(WarehouseWiring, AHeldWarehouseIconReadsItsRecordThroughTheCursorsView)
{
    ASSERT_NE(m_pModel, nullptr);
    PutSlot(3, 20, 7);
    CCursor kCursor;
    kCursor.Init(nullptr);  // makes the warehouse view
    ASSERT_NE(kCursor.GetWarehouse(), nullptr);
    EXPECT_EQ(kCursor.GetWarehouse()->GetItem(3), m_pModel->GetWarehouseItem(3)) << "the model's own record";
    kCursor.SetIcon(CCursor::ICON_WAREHOUSE, 3, 7, nullptr);
    kCursor.RenderIcon();
    EXPECT_EQ(kCursor.GetIconKind(), CCursor::ICON_WAREHOUSE) << "its slot holds the item";
    kCursor.SetIcon(CCursor::ICON_WAREHOUSE, 4, 1, nullptr);
    kCursor.RenderIcon();
    EXPECT_EQ(kCursor.GetIconKind(), CCursor::ICON_NONE) << "an empty slot lets the icon go";
}

// The same call is made twice, before and after the window is opened. The first must pass without
// a window to receive the position, and the second must store x 120 and y 340 in the open one.
TEST_F(WarehouseWiring, APortableWarehouseKeepsTheTamersPosition)
{
    cGameInterface* pSaved = g_pGameIF;
    // The world host is not handed a manager, so the global has to name the one in which the
    // window is opened below.
    g_pGameIF = &m_kManager;
    const NiPoint3 kTamer(120.0f, 340.0f, 0.0f);
    GetWorldHost().OpenedByItem(cWarehouse::kWindowType, false, &kTamer);  // no window: nothing
    auto* pWindow = dynamic_cast<cWarehouse*>(m_kManager.OpenWindow(cWarehouse::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    GetWorldHost().OpenedByItem(cWarehouse::kWindowType, false, &kTamer);
    EXPECT_EQ(pWindow->GetOpenX(), 120.0f);
    EXPECT_EQ(pWindow->GetOpenY(), 340.0f);
    // m_kManager dies with the fixture, so the global must not keep pointing at it.
    g_pGameIF = pSaved;
}

} // namespace
