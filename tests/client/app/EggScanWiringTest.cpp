// The egg scan as the running game wires it, from the bag to the server and back: the windows library's
// installation (the window service, window 58, the bag's item route and every content of the factory, the
// game entered), the world's item use, the three protocol ports and a live game connection. The scanner's
// use opens the window with its bag slot, the egg's right click registers the egg, the main button and the
// bar's run send the scan request, and the server's answer (3922: the finds, then an item id of 0) reaches
// the window's first result cell, the bag and the purse.
#include "client/network/GameProtocol.h"
#include "client/network/port/IPlayerData.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/character/OvrelContents.h"
#include "client/windows/character/cOvrel_Scan.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/commerce/cInventory.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/engine/TestRenderer.h"
#include "support/net/game/GameConnection.h"
#include "AppSeams.h"
#include "ProgramRegistries.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kScannerItem = 5006;  // the portable scanner: type 77, sub 4
constexpr uint32_t kEggItem = 5007;      // an egg of kind 92 with a scan entry
constexpr uint32_t kFindItem = 5008;     // what the scan finds
constexpr uint32_t kOtherItem = 5009;    // fills the bag's first slots
constexpr int32_t kScanFee = 100;
constexpr int32_t kScannerSlot = 2;
constexpr int32_t kEggSlot = 3;
constexpr uint64_t kPurse = 1400;

CsItemMng::sINFO TableItem(uint32_t nID, int32_t nType, const wchar_t* szName)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nID);
    kItem.nType = nType;
    kItem.nClass = static_cast<uint16_t>(nType / 100);
    kItem.nSubClass = static_cast<uint16_t>(nType % 100);
    kItem.nMaxStack = 99;
    std::wcsncpy(kItem.szName, szName, 63);
    return kItem;
}

class EggScanWiring : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        if (HasFatalFailure())
            return;
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        LoadItems();
        app_test::InstallGameWindows();
        app_test::InstallPlayerDataPort();
        app_test::InstallWorldHost();
        app_test::InstallGameWindowsPort();
        app_test::InstallGameWorldPort();
        auto pProgramContents = std::make_unique<app_test::ProgramContents>();
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateAll();
        m_pRegistry->ConnectAll();
        m_pRegistry->OnGameEnter();
        m_pRegistry->OnGameShow();
        pProgramContents.reset();
        m_pData = std::make_unique<CDataMng>();
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
        cData_Inven& kInven = m_pData->GetInven();
        kInven.SetOpenSlotCount(21);
        kInven.GetSlot(0)->m_nType = cItemData::PackType(kOtherItem, 1);
        kInven.GetSlot(1)->m_nType = cItemData::PackType(kOtherItem, 1);
        kInven.GetSlot(kScannerSlot)->m_nType = cItemData::PackType(kScannerItem, 1);
        kInven.GetSlot(kEggSlot)->m_nType = cItemData::PackType(kEggItem, 1);
        kInven.AddMoney(kPurse, false);
    }
    void TearDown() override
    {
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        m_pRegistry.reset();
        app_test::RemoveGameWorldPort();
        app_test::RemoveGameWindowsPort();
        app_test::RemoveWorldHost();
        app_test::RemovePlayerDataPort();
        app_test::RemoveGameWindows();
        g_pItemMng = m_pSavedItems;
        m_kItems.Delete();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        m_spRenderer = nullptr;
        EngineShutdown();
        ReadyGameConnectionTest::TearDown();
    }

    // The scanner, the egg with its fee and a scan entry asking one free slot, and the find.
    void LoadItems()
    {
        CsItemMng::sINFO kEgg = TableItem(kEggItem, 9201, L"Egg");
        kEgg.nCol38 = kScanFee;
        test::TableFileWriter kFile;
        kFile.PlainSection(std::vector{TableItem(kScannerItem, 7704, L"Scanner"), kEgg,
                                       TableItem(kFindItem, 6202, L"Shard")});
        for (int i = 0; i < 4; ++i)
            kFile.Count(0);
        kFile.Count(1).I32(static_cast<int32_t>(kEggItem)).Record(CsItemMng::sRANK{0, 1});
        for (int i = 0; i < 7; ++i)
            kFile.Count(0);
        test::TableFileSet kFiles;
        kFiles.Add("Items\\ItemList.bin", kFile.Str());
        kFiles.WriteLoose(m_kDir.Path());
        ASSERT_TRUE(m_kItems.Load((m_kDir.Narrow() + "\\Items").c_str(), FT_FILE));
        m_pSavedItems = std::exchange(g_pItemMng, &m_kItems);
    }

    cData_Inven& Inven() { return m_pData->GetInven(); }
    // The window manager's frames, as the game runs them.
    void Frames(int nCount, float fSeconds)
    {
        for (int i = 0; i < nCount; ++i) {
            float fElapsed = fSeconds;
            m_kManager.Update(&fElapsed);
        }
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder =
        std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
    NiPointer<test::TestRenderer> m_spRenderer;
    test::TempDir m_kDir;
    CsItemMng m_kItems;
    CsItemMng* m_pSavedItems = nullptr;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    std::unique_ptr<CDataMng> m_pData;
    CDataMng* m_pSavedData = nullptr;
};

TEST_F(EggScanWiring, TheServersAnswerFillsTheFirstResultCellTheBagAndThePurse)
{
    auto* pBag = dynamic_cast<cInventory*>(g_pGameIF->OpenWindow(cInventory::kWindowType, 0, 0));
    ASSERT_NE(pBag, nullptr) << "the main bag";
    // The scanner's right click opens the window with the scanner's slot; the egg's registers the egg.
    m_pData->UseItemByPos(CDataMng::kPosInven + kScannerSlot);
    auto* pScan = cGameInterface::GetShownWindowSafe<cOvrel_Scan>();
    ASSERT_NE(pScan, nullptr);
    EXPECT_EQ(pScan->GetOpenValue(), kScannerSlot);
    auto* pTrade = dynamic_cast<OvrelContents*>(m_pRegistry->GetContents(CONTENTS_OVREL));
    ASSERT_NE(pTrade, nullptr);
    EXPECT_EQ(InventoryItemRoute::Route(kEggSlot, 0), InventoryItemRoute::DONE);
    ASSERT_EQ(pTrade->GetScanLock(), kEggSlot);
    EXPECT_EQ(pTrade->GetScanFee(), kScanFee);

    // The main button starts the bar; at its end the request names the scanner's slot and the egg's.
    pScan->OnMainButton();
    ASSERT_EQ(pScan->GetState(), cOvrelWindow::STATE_RUNNING);
    Frames(20, 0.1f);
    test::PeerFrame kRequest;
    ASSERT_TRUE(peer->WaitForFrameOfType(protocol::TypeEggScan, kRequest, kWaitMs));
    EXPECT_EQ(kRequest.payload, test::ByteWriter()
                                    .U32(static_cast<uint32_t>(kScannerSlot))
                                    .U32(0)
                                    .U32(static_cast<uint32_t>(kEggSlot))
                                    .Data());
    EXPECT_FALSE(pScan->IsEnableWindow()) << "it waits for the answer";

    // The answer: one find (item, rate, count, time), then an item id of 0.
    test::PayloadBuilder kAnswer;
    kAnswer.U32(kFindItem).U8(100).U16(1).U32(0).U32(0);
    Deliver(protocol::TypeEggScan, kAnswer);
    Frames(3, 0.1f);

    EXPECT_TRUE(pScan->IsEnableWindow());
    EXPECT_EQ(pTrade->GetResult(0).kItem.GetId(), kFindItem) << "the first result cell holds the find";
    EXPECT_EQ(pTrade->GetResult(0).kItem.GetCount(), 1u);
    EXPECT_EQ(Inven().GetMoney().GetTotal(), kPurse - kScanFee) << "the fee left the purse";
    ASSERT_NE(pBag->GetMoney(), nullptr);
    EXPECT_EQ(pBag->GetMoney()->GetMoney().GetTotal(), kPurse - kScanFee) << "the bag's purse shows it";
    EXPECT_TRUE(pBag->IsEnableWindow()) << "the bags take input again";
    EXPECT_EQ(Inven().GetSlot(kEggSlot)->GetId(), kFindItem) << "the egg went, its find took the free slot";
    EXPECT_EQ(Inven().GetSlot(kScannerSlot)->GetId(), kScannerItem);
    EXPECT_EQ(pScan->GetState(), cOvrelWindow::STATE_IDLE) << "nothing more to scan";
}

} // namespace
