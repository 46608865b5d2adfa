// The cash shop as the running game wires it: the contents factory makes the model (content 42), the
// commerce registration makes the shop window (175) bound to that model and the shop button (82), one of
// the window manager's fixed windows, and the button's click reaches the model, which closes the shown
// shop. The shop window owns its purchase dialog bound to the same model, and the model's storage toggle
// (game event 40) opens the cash storage window (176).
#include "client/object/CsC_LoadMng.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/NewCashshopContents.h"
#include "client/windows/commerce/NewCashshopPurchaseViewer.h"
#include "client/windows/commerce/NewCashshopStorageViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "client/windows/commerce/cCashShopButton.h"
#include "client/world/characters/CharacterPools.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

class CashshopWiring : public testing::Test
{
protected:
    CashshopWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        app_test::InstallGameWindows(); // registers the game windows
        m_pProgramContents = std::make_unique<app_test::ProgramContents>();
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_NEW_CASHSHOP);
        m_pModel = dynamic_cast<NewCashshopContents*>(m_pRegistry->GetContents(CONTENTS_NEW_CASHSHOP));
        if (m_pModel != nullptr)
            m_pModel->OnGameEnter();
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    ~CashshopWiring() override
    {
        m_kManager.Destroy(); // the windows let the model go first
        // The avatar preview's tamer is back on the tamer list and its requests on the loader's lists: they
        // go before the engine that made them, in the order of the program's end.
        CsC_DestroyLoadMng();
        DestroyCharacterPools();
        g_pGameIF = m_pSavedManager;
        if (m_pModel != nullptr)
            m_pModel->OnGameLeave();
        m_pRegistry.reset();
        m_pProgramContents.reset();
        app_test::RemoveGameWindows();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    GameEventMng m_kEvents;
    test::FakeMessageBoxes m_kMessages;
    std::unique_ptr<app_test::ProgramContents> m_pProgramContents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    NewCashshopContents* m_pModel = nullptr;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
};

TEST_F(CashshopWiring, TheShopWindowIsMadeForTheModelOfContentFortyTwo)
{
    ASSERT_NE(m_pModel, nullptr);
    auto* pShop = dynamic_cast<NewCashshopViewer*>(g_pGameIF->OpenWindow(WT_CASHSHOP));
    ASSERT_NE(pShop, nullptr);
    EXPECT_EQ(pShop->GetWindowName(), "NewCashShop");
    EXPECT_EQ(pShop->GetModel(), m_pModel);
    EXPECT_NE(pShop->GetGrid(), nullptr);
}

TEST_F(CashshopWiring, TheButtonsClickReachesTheModel)
{
    ASSERT_NE(m_pModel, nullptr);
    auto* pShop = dynamic_cast<NewCashshopViewer*>(g_pGameIF->OpenWindow(WT_CASHSHOP));
    ASSERT_NE(pShop, nullptr);
    auto* pButton = dynamic_cast<cCashShopButton*>(g_pGameIF->OpenWindow(WT_CASHSHOP_BUTTON));
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->GetWindowName(), "CashShopButton");
    ASSERT_NE(pButton->GetButton(), nullptr);

    pButton->GetButton()->FireUIEvent(1, nullptr); // the completed click: event 39, the model's toggle
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_CASHSHOP)) << "the model closed the shown shop";
}

TEST_F(CashshopWiring, TheShopsPurchaseDialogAndTheStorageWindowReadTheSameModel)
{
    ASSERT_NE(m_pModel, nullptr);
    auto* pShop = dynamic_cast<NewCashshopViewer*>(g_pGameIF->OpenWindow(WT_CASHSHOP));
    ASSERT_NE(pShop, nullptr);
    NewCashshopPurchaseViewer* pDialog = pShop->GetPurchaseDialog();
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->GetModel(), m_pModel);
    EXPECT_FALSE(pDialog->IsShowWindow());
    EXPECT_NE(pDialog->GetSingleView(), nullptr) << "built with the shop";

    m_kEvents.FireEvent(NewCashshopContents::EVENT_STORAGE_TOGGLE, nullptr);
    auto* pStorage = dynamic_cast<NewCashshopStorageViewer*>(g_pGameIF->GetWindow(WT_CASHSHOP_STORAGE));
    ASSERT_NE(pStorage, nullptr);
    EXPECT_TRUE(pStorage->IsShowWindow());
    EXPECT_EQ(pStorage->GetWindowName(), "NewCashWarehouse");
    EXPECT_EQ(pStorage->GetModel(), m_pModel);
    EXPECT_NE(pStorage->GetGrid(), nullptr);
}

} // namespace
