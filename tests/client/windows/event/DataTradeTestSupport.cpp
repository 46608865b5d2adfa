/*
 * Builds the part of the client that the data trade tests need, without the game itself: texts,
 * cursor, window creators, player data, item tables and the trade model. SetUp saves each global
 * pointer or hook it replaces, and TearDown puts them back after the windows and the model are
 * gone. LoadTables writes small table files and reads them with the real loaders; tests call it
 * before they open a page that needs costs or species. SetPartner then fills the player's
 * partners. The test page and the observer only record what the model tells them, so tests can
 * check it afterwards.
 */
#include "DataTradeTestSupport.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/event/EventWindows.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <cstring>
#include <cwchar>

namespace test {
namespace {

// Other contents IDs get null, so the trade model is the only contents object this function makes.
IUIContentBase* MakeContents(int nContentsID)
{
    return nContentsID == CONTENTS_DATA_TRADE ? new DataTradeContents : nullptr;
}

constexpr int kTradeWindows[] = {154, 155, 156, 157};

// The window number is a template argument because a creator is registered as a plain function
// that takes no arguments.
template <int N> cBaseWindow* MakePage()
{
    return new TestTradePage(N);
}

// A table file of nothing but zero counts, one for each section the loader expects, so it loads as
// empty.
std::string Empties(int nCounts)
{
    TableFileWriter kFile;
    for (int i = 0; i < nCounts; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

// --- the test page and the observer ---

void TestTradePage::Create(int nValue)
{
    DataTradeBase::Create(nValue);
    AddTitle(L"page");
}

void TestTradePage::Notify(const int& nNotifyID, ContentsStream&)
{
    kNotified.push_back(nNotifyID);
}

// IDs 2 and 7 are not subscribed to here, so a test cannot expect them in kIds. The model must
// outlive the observer, which removes itself in its destructor.
TradeObserver::TradeObserver(DataTradeContents& kModel) : m_kModel(kModel)
{
    for (const int nID : {0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13})
        m_kModel.AddObserver(nID, this);
}

TradeObserver::~TradeObserver()
{
    m_kModel.RemoveObserver(this);
}

// The three lists grow together, so one index gives the ID, the busy state and the bytes of the
// same notification. The busy state is taken during the call because it may change right after.
void TradeObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    kIds.push_back(nNotifyID);
    kBusy.push_back(m_kModel.IsBusy());
    // The bytes are copied from the start up to the write position, so they outlast the stream and
    // do not depend on how far it was read.
    kStreams.emplace_back(kStream.GetData(), kStream.GetData() + kStream.GetWritePos());
}

// --- the fixture ---

void DataTradeTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
        {"DATA_TRADE_TITLE_SELECT", L"Data trade"},
        {"DATA_TRADE_TITLE_SCALE", L"Size"},
        {"DATA_TRADE_TITLE_UPGRADE", L"Enchant"},
        {"DATA_TRADE_TITLE_EVOLUTION", L"Evolution"},
        {"DATA_TRADE_USE_ITEM", L"Uses"},
        {"DATA_TRADE_BUTTON_EXIT", L"Exit"},
        {"DATA_TRADE_BUTTON_EXCHANGE", L"Exchange"},
        {"DATA_TRADE_BUTTON_SELECT", L"Select"},
        {"DATA_TRADE_PELKO_NICKNAME", L"(nickname)"},
        {"DATA_TRADE_PELKO_TYPENAME", L"(kind)"},
        {"DATA_TRADE_PELKO_SCALEDATA", L"(data)"},
        {"DATA_TRADE_SCALE", L"size data"},
        {"DATA_TRADE_UPGRADE", L"enchant data"},
        {"DATA_TRADE_EVOLUTION", L"evolution data"},
        {"DATA_TRADE_SCALE_INFO", L"H #PelkoHeight# S #PelkoScale#% L #PelkoHatchLV#"},
        {"DATA_TRADE_UPGRADE_UI_AT", L"AT"},
        {"DATA_TRADE_UPGRADE_UI_DE", L"DE"},
        {"DATA_TRADE_UPGRADE_UI_CR", L"CR"},
        {"DATA_TRADE_UPGRADE_UI_EV", L"EV"},
    });
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Saved before RegisterEventWindows and the lines after it replace the creators, or TearDown
    // would restore the test's own.
    for (const int nType : kTradeWindows)
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    RegisterEventWindows();
    // These must follow RegisterEventWindows, which would otherwise replace them. The selection
    // page, 154, is not replaced here.
    UI::RegisterWindowCreator(155, &MakePage<155>);
    UI::RegisterWindowCreator(156, &MakePage<156>);
    UI::RegisterWindowCreator(157, &MakePage<157>);
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    m_pSavedPopUp = g_pPopUpWindow;
    m_pPopUp = std::make_unique<cPopUpWindow>();
    m_pPopUp->Create();
    g_pPopUpWindow = m_pPopUp.get();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    // Opens all inventory slots, so tests can put items into whichever slot they like.
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    g_pDataMng = m_pData.get();
    m_pItems = std::make_unique<GameTables>(
        std::vector<GameTables::Item>{{kCostItem, 9001, L"Chip", 0, 0, 0, 0, 0, "", 0, 0, 99},
                                      {kSecondItem, 9001, L"Disk", 0, 0, 0, 0, 0, "", 0, 0, 99}},
        std::vector<GameTables::TimeGroup>{}, 0, 0);
    // Only saved here. The three tables stay as they were until LoadTables points them at the
    // fixture's own.
    m_pSavedPelkos = g_pPelkoMng;
    m_pSavedTactics = g_pTacticsMng;
    m_pSavedModels = g_pModelTable;

    // The factory has to be alive while CreateContents runs, since that is when MakeContents is
    // asked for the model. It is dropped once everything is connected.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_DATA_TRADE);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    m_pModel = dynamic_cast<DataTradeContents*>(m_pRegistry->GetContents(CONTENTS_DATA_TRADE));
    ASSERT_NE(m_pModel, nullptr);
}

void DataTradeTest::TearDown()
{
    cGameInterface::DestroyGameIF(); // the windows leave the model first
    // The registry owns the model, so m_pModel is not valid from here on. The player data goes
    // later.
    m_pRegistry.reset();
    // The globals go back first and the tables are emptied after, so no global is left pointing at
    // an emptied table.
    g_pPelkoMng = m_pSavedPelkos;
    g_pTacticsMng = m_pSavedTactics;
    g_pModelTable = m_pSavedModels;
    m_kPelkos.Delete();
    m_kTactics.Delete();
    m_kModels.Clear();
    m_pItems.reset();
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pFlows.reset();
    g_pPopUpWindow = m_pSavedPopUp;
    m_pPopUp.reset();
    m_pTooltips.reset();
    for (const auto& kEntry : m_kSavedCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pTexts.reset();
    m_pPrinted.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

// Each row is type, item, order and count, so each of the three trade types costs three of
// kCostItem.
std::vector<DataTradeTest::ExchangeRow> DataTradeTest::DefaultRows()
{
    return {{0, kCostItem, 1, 3}, {1, kCostItem, 1, 3}, {2, kCostItem, 1, 3}};
}

// May be called again with other rows, because the former contents are deleted first.
void DataTradeTest::LoadTables(const std::vector<ExchangeRow>& kRows)
{
    m_kPelkos.Delete();
    m_kTactics.Delete();
    std::vector<CsPelkoMng::sINFO> kPelkos;
    for (const uint32_t nSpecies : {kSpecies, kOtherSpecies, kReserved}) {
        CsPelkoMng::sINFO kPelko{};
        kPelko.nId = nSpecies;
        // Species plus 50000 is the model number here, in the model record below and in
        // SetPartner. The three have to agree, or a partner's model is not found.
        kPelko.nModelId = nSpecies + 50000;
        kPelkos.push_back(kPelko);
    }
    // The rows grouped by their type, each group with its count.
    std::map<int32_t, std::vector<CsPelkoMng::sDATA_EXCHANGE>> kGroups;
    int32_t nRowID = 1;
    for (const ExchangeRow& kRow : kRows) {
        CsPelkoMng::sDATA_EXCHANGE kRecord{};
        kRecord.nCol0 = nRowID++;
        kRecord.nGroupId = kRow.nType;
        kRecord.nCol2 = kRow.nItem;
        kRecord.nCol4 = kRow.nOrder;
        kRecord.nCol5 = kRow.nCount;
        kGroups[kRow.nType].push_back(kRecord);
    }
    TableFileWriter kExchange;
    kExchange.Count(static_cast<int32_t>(kGroups.size()));
    // The map is sorted by type, so the groups are written in rising order whatever the order of
    // the rows.
    for (const auto& [nType, kGroup] : kGroups)
        kExchange.PlainSection(kGroup);
    TableFileWriter kPelkoList;
    kPelkoList.PlainSection(kPelkos);

    TableFileWriter kTactics;
    kTactics.Count(0).Count(1);
    CsTacticsMng::sEXPLAIN kExplain{};
    kExplain.nID = static_cast<int32_t>(kSpecies);
    std::wcsncpy(kExplain.szName, L"Wyrm", 63);
    kTactics.I32(kExplain.nID).Record(kExplain).Count(0);

    TableFileSet()
        .Add("Pelko_List.bin", kPelkoList.Str())
        .Add("Ride.bin", Empties(1))
        .Add("New_Element.bin", Empties(2))
        .Add("Pelko_Book.bin", Empties(4))
        .Add("Data_Exchange.bin", kExchange.Str())
        .Add("Tactics.bin", kTactics.Str())
        .WriteLoose(m_kTables.Path());
    const std::string kFolder = m_kTables.Narrow();
    ASSERT_TRUE(m_kPelkos.Load(kFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kTactics.Load(kFolder.c_str(), FT_FILE));
    // Reached only when both loads succeeded; a failed ASSERT leaves the function with the globals
    // as they were.
    g_pPelkoMng = &m_kPelkos;
    g_pTacticsMng = &m_kTactics;

    TableFileWriter kModels;
    // Only kSpecies gets a model record, so a size calculation for the other species has none to
    // work with.
    kModels.U32(1);
    CsC_ModelTable::sMODEL_INFO kModel{};
    kModel.nModelID = kSpecies + 50000;
    // The record starts zeroed and the copy stops one short of the array, so the path always ends
    // with a zero.
    std::strncpy(kModel.szPath, "Data\\Pelko\\Wyrm\\Wyrm.nif", sizeof(kModel.szPath) - 1);
    kModel.fScale = kModelScale;
    kModel.fHeight = kModelHeight;
    kModels.Record(kModel);
    // Kept in a named string because both iterators below must come from the same one.
    const std::string kBytes = kModels.Str();
    ASSERT_TRUE(m_kModels.LoadFromBytes(std::vector<uint8_t>(kBytes.begin(), kBytes.end())));
    g_pModelTable = &m_kModels;
}

// Slots count from 1 and records from 0, so nSlot must be at least 1. The record is cleared first,
// so a second call for a slot keeps nothing of the former partner. The result refers to the live
// record, for setting further fields.
sCHAR_INFO& DataTradeTest::SetPartner(int nSlot, uint32_t nSpecies, const wchar_t* pName)
{
    sCHAR_INFO* pRecord = m_pData->GetTactics().GetRecord(nSlot - 1);
    *pRecord = sCHAR_INFO{};
    pRecord->kType.SetTypeID(nSpecies + 50000);
    pRecord->nBaseEvoUnit = nSpecies;
    std::wcsncpy(pRecord->szName, pName, sCHAR_INFO::kNameUnits - 1);
    pRecord->fScale = 1.0f;
    return *pRecord;
}

// The live list, which keeps growing as messages are printed. Check that it is not empty before
// taking its last entry.
std::vector<int>& DataTradeTest::Printed()
{
    return m_pPrinted->kPrinted;
}

} // namespace test
