/*
 * Sets up a complete evolution store for the tests: StoreTables writes small table files, loads
 * them and points the global table pointers at them, and the fixture adds a connection, player
 * data, windows and the store's model around it. Tests then change the inventory, partners and
 * money, fire events or move the cursor, and read the results from the printed codes, the boxes
 * and the packets. SetUp and TearDown work on shared globals, so what is replaced is saved first
 * and put back, largely in reverse order.
 */
#include "EvolutionStoreTestSupport.h"

#include "client/network/port/WindowTypes.h"
#include "client/object/CsC_Property.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/SystemWindows.h"
#include "client/windows/system/cCreateName.h"

#include "support/TableFileWriter.h"
#include "support/ui/PlainWindows.h"
#include "support/client/FakeContentsFactory.h"

#include <cstring>
#include <cwchar>
#include <utility>

namespace evostore_test {
namespace {


IUIContentBase* MakeContents(int nContentsID)
{
    return nContentsID == CONTENTS_EVOLUTION_STORE ? new cEvolutionStoreContents : nullptr;
}

// A bare window under the inventory's type, so that the store's tests do not depend on the real
// inventory window.
cBaseWindow* MakeBag()
{
    return new test::PlainWindow(WT_INVENTORY);
}

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Writes one exchange: target, a zero word, level, price, rule, then the main and the sub pairs,
// each list led by its count. The field order is the file format, so a changed order would make
// the loader read wrong values. The rule is what the tests look up as the exchange's mode.
void WriteExchange(test::TableFileWriter& kFile, uint32_t nTarget, int32_t nLevel, uint32_t nPrice, uint16_t nRule,
                   const Pairs& kMain, const Pairs& kSub)
{
    kFile.U32(nTarget).U16(0).I32(nLevel).U32(nPrice).U16(nRule).Count(static_cast<int32_t>(kMain.size()));
    for (const auto& [nId, nCount] : kMain)
        kFile.I32(nId).I32(nCount);
    kFile.Count(static_cast<int32_t>(kSub.size()));
    for (const auto& [nId, nCount] : kSub)
        kFile.I32(nId).I32(nCount);
}

// The file nests counts: NPCs, then the sections of an NPC, then the exchanges of a section. Each
// count must match what is written after it, so a new exchange also needs the count before it
// raised.
std::string ExchangeFile()
{
    test::TableFileWriter kFile;
    kFile.Count(2);
    kFile.I32(kNpcExtra).Count(2);
    kFile.U16(CsExtraEvolutionMng::kKindCreature).Count(1);
    WriteExchange(kFile, kWyrm, 0, kWyrmPrice, 1, {{kChip, 3}, {kDisk, 1}}, {{kOil, 2}});
    kFile.U16(CsExtraEvolutionMng::kKindItem).Count(1);
    // The 7 differs from the level 25 on purpose: the partner's requirement must come from the
    // level, and equal numbers would hide a mistake.
    WriteExchange(kFile, kSpirit, 25, 1000, 1, {{kAgu, 7}}, {{kOil, 1}});
    kFile.I32(kNpcSpirit).Count(1);
    kFile.U16(CsExtraEvolutionMng::kKindCreature).Count(2);
    WriteExchange(kFile, kSpirit, 0, 0, 2, {{kChip, 1}, {kDisk, 1}}, {{kOil, 1}, {kGem, 1}});
    // Pairs in round brackets makes twelve copies of the chip pair, a long main list, with an
    // empty sub list beside it.
    WriteExchange(kFile, kChips, 0, 0, 2, Pairs(12, {kChip, 1}), {});
    return kFile.Str();
}

std::string NpcFile()
{
    test::TableFileWriter kFile;
    kFile.Count(2);
    // The types are what the store's title depends on: 24 gives "Extra evolution" and 18 gives
    // "Spirit evolution".
    for (const auto& [nId, nType] : {std::pair<int32_t, int32_t>{kNpcExtra, 24}, {kNpcSpirit, 18}}) {
        CsNpcMng::sNPC_RECORD kRecord{};
        kRecord.nNpcID = nId;
        kRecord.nType = nType;
        kRecord.nFlags = 3;
        kFile.Record(kRecord).Count(0);  // no payload for these types, no extras
    }
    kFile.Count(0).Count(0);  // no models, no events
    return kFile.Str();
}

// A file of nCounts zero counts, for tables whose sections are all empty.
std::string Empties(int nCounts)
{
    test::TableFileWriter kFile;
    for (int i = 0; i < nCounts; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

// The old global pointers are taken in the initializer list, before the body overwrites them, so
// that the destructor can put them back.
StoreTables::StoreTables()
    : m_pSavedExchanges(g_pExtraEvolutionMng), m_pSavedNpcs(g_pNpcMng), m_pSavedCreatures(g_pPelkoMng),
      m_pSavedModels(g_pModelTable)
{
    std::vector<CsPelkoMng::sINFO> kCreatures;
    for (const auto& [nId, szName] : {std::pair<int32_t, const wchar_t*>{kWyrm, L"Wyrm"}, {kAgu, L"Agu"}}) {
        CsPelkoMng::sINFO kCreature{};
        kCreature.nId = static_cast<uint32_t>(nId);
        // A creature's model id is its own id plus 50000. The model table below and KeepPartner
        // use the same offset, so the three must change together or the icons would not be found.
        kCreature.nModelId = static_cast<uint32_t>(nId) + 50000;
        // At most 63 characters go into a record that starts zeroed.
        std::wcsncpy(kCreature.szName, szName, 63);
        kCreatures.push_back(kCreature);
    }
    test::TableFileWriter kCreatureList;
    kCreatureList.PlainSection(kCreatures);
    test::TableFileSet()
        .Add("ExtraExchange.bin", ExchangeFile())
        .Add("Npc.bin", NpcFile())
        .Add("Pelko_List.bin", kCreatureList.Str())
        .Add("Ride.bin", Empties(1))
        .Add("New_Element.bin", Empties(2))
        .Add("Pelko_Book.bin", Empties(4))
        .Add("Data_Exchange.bin", Empties(1))
        .WriteLoose(m_kDir.Path());
    const std::string strFolder = m_kDir.Narrow();
    // These are EXPECT and not ASSERT because a fatal assertion returns from its function, which a
    // constructor does not allow. A failed load is reported and the set-up goes on.
    EXPECT_TRUE(m_kExchanges.Load(strFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kNpcs.Load(strFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kCreatures.Load(strFolder.c_str(), FT_FILE));
    g_pExtraEvolutionMng = &m_kExchanges;
    g_pNpcMng = &m_kNpcs;
    g_pPelkoMng = &m_kCreatures;

    test::TableFileWriter kModels;
    kModels.U32(2);
    for (const auto& [nId, szPath] : {std::pair<uint32_t, const char*>{kWyrm + 50000, "Data\\Pelko\\Wyrm\\Wyrm.nif"},
                                      {kAgu + 50000, "Data\\Pelko\\Agu\\Agu.nif"}}) {
        CsC_ModelTable::sMODEL_INFO kModel{};
        kModel.nModelID = nId;
        std::strncpy(kModel.szPath, szPath, sizeof(kModel.szPath) - 1);
        kModels.Record(kModel);
    }
    const std::string strBytes = kModels.Str();
    // The model table is read straight from bytes in memory, so it has no file among those above.
    EXPECT_TRUE(m_kModels.LoadFromBytes(std::vector<uint8_t>(strBytes.begin(), strBytes.end())));
    g_pModelTable = &m_kModels;

    // The items that serve as materials and targets, with the names the tests expect in messages.
    m_pItems = std::make_unique<test::GameTables>(
        std::vector<test::GameTables::Item>{{kChip, 9001, L"Chip", 0, 0, 0, 0, 0, "", 0, 0, 99},
                                            {kDisk, 9001, L"Disk", 0, 0, 0, 0, 0, "", 0, 0, 99},
                                            {kOil, 9001, L"Oil", 0, 0, 0, 0, 0, "", 0, 0, 99},
                                            {kGem, 9001, L"Gem", 0, 0, 0, 0, 0, "", 0, 0, 99},
                                            {kSpirit, 9001, L"Spirit", 0, 0, 0, 0, 0, "", 0, 0, 1},
                                            {kChips, 9001, L"Chips", 0, 0, 0, 0, 0, "", 0, 0, 1}},
        std::vector<test::GameTables::TimeGroup>{}, 0, 0);
}

StoreTables::~StoreTables()
{
    // The item tables go first, then the globals get their old values, and the tables are emptied
    // last, so no global points at an emptied table.
    m_pItems.reset();
    g_pModelTable = m_pSavedModels;
    g_pPelkoMng = m_pSavedCreatures;
    g_pNpcMng = m_pSavedNpcs;
    g_pExtraEvolutionMng = m_pSavedExchanges;
    m_kModels.Clear();
    m_kCreatures.Delete();
    m_kNpcs.Delete();
    m_kExchanges.Delete();
}

void EvolutionStoreTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    // Runs for each printed code. For the two "missing" messages and the exchange question it
    // keeps the argument as a name, with an empty string for null, so m_kNames lines up with these
    // codes alone. It captures the fixture, which has to outlive the connection's use of it.
    m_kNet.printed->kOnPrint = [this](int nCode, void* pArgument) {
        if (nCode == cEvolutionStoreContents::kMsgItemMissing || nCode == cEvolutionStoreContents::kMsgPartnerMissing ||
            nCode == cEvolutionStoreContents::kMsgConfirmExchange)
            m_kNames.emplace_back(pArgument != nullptr ? static_cast<const wchar_t*>(pArgument) : L"");
        // The store's questions are real boxes, answered by their OK rows.
        if (nCode == cEvolutionStoreContents::kMsgConfirmExchange || nCode == cEvolutionStoreContents::kMsgConfirmPartner)
            g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
    };
    m_pTexts = std::make_unique<test::UITextTable>(std::vector<test::UITextTable::sROW>{
        {"SPRITI_EVOLUTION_WINDOW_TITLE", L"Spirit evolution"},
        {"EXTRA_EVOLUTION_WINDOW_TITLE", L"Extra evolution"},
        {"EVOLUTION_STORE_PELKO_TAB", L"Partners"},
        {"EVOLUTION_STORE_ITEM_TAB", L"Items"},
        {"EVOLUTION_STORE_ITEM_GET_BUTTON", L"Get"},
        {"CHARACTER_SELECT_EMAIL_INPUT_TITLE", L"E-mail"},
        {"CHARACTER_SELECT_EMAIL_MSG", L"Type the e-mail"},
        {"CHARACTER_SELECT_PASSWORD_MSG", L"Type the password"},
        {"CHARACTER_SELECT_2nd_PASSWORD_MSG", L"Type the second password"},
        {"CHARACTER_SELECT_WORD_INPUT_TITLE", L"Word"},
        {"CHARACTER_SELECT_WORD_MSG", L"Type #Value# to go on, #Value#"},
    });
    m_pTables = std::make_unique<StoreTables>();
    m_pSeam = std::make_unique<test::FakeCharacters>();
    m_pSeam->kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
    m_pConfig = std::make_unique<CServiceConfig>();
    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    // Three partner slots: the test for a missing empty slot fills exactly these, and the
    // candidates test opens more.
    m_pData->GetTactics().SetOpenSlotCount(3);
    g_pDataMng = m_pData.get();

    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Saved before the registrations below replace them, for TearDown to put back.
    for (const int nType : {WT_EXTRA_EVOLUTION, WT_INVENTORY})
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    RegisterSystemWindows();
    RegisterCharacterWindows();
    // Comes after the two group registrations, so that the plain bag is the creator that counts
    // for the inventory's type.
    UI::RegisterWindowCreator(WT_INVENTORY, &MakeBag);
    m_pSavedInterfaceHooks = UI::SetInterfaceHost(&m_kHooks);
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    // A fatal failure here ends SetUp, so the pop-up, the tooltips and the model are not built on
    // a missing interface.
    ASSERT_NE(cGameInterface::Create(), nullptr);
    g_pPopUpWindow = new cPopUpWindow;
    g_pPopUpWindow->Create();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();

    // The factory is needed just while the registry creates the store's model, and is dropped
    // right after.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_EVOLUTION_STORE);
    pFakeContents.reset();
    m_pStore = dynamic_cast<cEvolutionStoreContents*>(m_pRegistry->GetContents(CONTENTS_EVOLUTION_STORE));
    ASSERT_NE(m_pStore, nullptr);

    // The NPCs carry ids from the NPC table, so this comes after StoreTables has installed it.
    m_kExtraNpc.InitEventNpc(0, kNpcExtra, nullptr, CNpc::EVENT_NPC);
    m_kSpiritNpc.InitEventNpc(0, kNpcSpirit, nullptr, CNpc::EVENT_NPC);
}

void EvolutionStoreTest::TearDown()
{
    // The NPCs' properties go back to their lists, which go with the test.
    m_kExtraNpc.ResetObject();
    m_kSpiritNpc.ResetObject();
    // The pools may go once both NPCs have given their properties back, hence after the two
    // resets.
    CsC_DestroyPropertyPools();
    // A test may end with the naming dialog or a question still open, so both are cleared before
    // the interface goes.
    cCreateName::DeleteInstance();
    g_MessageBoxList.CloseAll(false);
    cGameInterface::DestroyGameIF();  // the windows leave the model first
    m_pRegistry.reset();
    m_pStore = nullptr;
    m_pTooltips.reset();
    delete g_pPopUpWindow;
    g_pPopUpWindow = nullptr;
    m_pFlows.reset();
    UI::SetInterfaceHost(m_pSavedInterfaceHooks);
    for (const auto& kSaved : m_kSavedCreators)
        UI::RegisterWindowCreator(kSaved.first, kSaved.second);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pConfig.reset();
    m_pSeam.reset();
    // The tables are released after the windows, the model and the player data that refer to their
    // entries.
    m_pTables.reset();
    m_pTexts.reset();
    // The connection was started before the tables, the data and the windows, and stops after they
    // are gone.
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

// A window that exists but is hidden also gives null, so a non-null result means the store is
// really shown.
cExtraEvolutionUI* EvolutionStoreTest::Open(CNpc& kNpc)
{
    Fire(GE_EVOLUTION_STORE_OPEN, &kNpc);
    cExtraEvolutionUI* pWindow = Window();
    return pWindow != nullptr && pWindow->IsShowWindow() ? pWindow : nullptr;
}

cExtraEvolutionUI* EvolutionStoreTest::Window() const
{
    return g_pGameIF != nullptr ? dynamic_cast<cExtraEvolutionUI*>(g_pGameIF->GetWindow(cExtraEvolutionUI::kWindowType))
                                : nullptr;
}

bool EvolutionStoreTest::IsShown(int nType, int nSubID)
{
    return g_pGameIF != nullptr && g_pGameIF->IsShowWindow(nType, nSubID);
}

void EvolutionStoreTest::Fire(int nEvent, void* pPayload)
{
    g_pGameEventMng->FireEvent(nEvent, pPayload);
}

// Replaces the slot's content and does not add to it: 2 chips after 3 leave 2. Id and count are
// packed into one type value. No event is fired, so a test that wants the model to notice fires
// one itself.
void EvolutionStoreTest::GiveItems(int nSlot, int32_t nItem, uint32_t nCount)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(static_cast<uint32_t>(nItem), nCount);
    m_pData->GetInven().SetSlot(nSlot, kItem);
}

// Overwrites a whole record, so nothing of an earlier partner remains. The type id has the 50000
// offset of the models, while the base unit is the plain creature id. A failed assertion leaves
// this helper alone; the calling test runs on.
void EvolutionStoreTest::KeepPartner(int nIndex, int32_t nCreature, int16_t nLevel)
{
    sCHAR_INFO* pRecord = m_pData->GetTactics().GetRecord(nIndex);
    ASSERT_NE(pRecord, nullptr);
    *pRecord = sCHAR_INFO{};
    pRecord->kType.SetTypeID(static_cast<uint32_t>(nCreature) + 50000);
    pRecord->nBaseEvoUnit = static_cast<uint32_t>(nCreature);
    pRecord->nLevel = nLevel;
}

void EvolutionStoreTest::SetMoney(uint64_t nMoney)
{
    m_pData->GetInven().SetMoney(nMoney, false);
}

// Exactly the amounts of the kWyrm exchange, 3 chips, 1 disk and 2 oils, and more money than its
// price, so a test can take one thing away and see that refusal.
void EvolutionStoreTest::GiveWyrmMaterials()
{
    GiveItems(0, kChip, 3);
    GiveItems(1, kDisk, 1);
    GiveItems(2, kOil, 2);
    SetMoney(5000000000ull);
}

// Answers the last box with OK if it has the expected code; otherwise returns false and leaves the
// box open.
bool EvolutionStoreTest::AnswerBox(int nCode)
{
    cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    if (pBox == nullptr || pBox->GetCode() != nCode)
        return false;
    const std::vector<int32_t>& kValues = BoxValues();
    // The box made by the print hook has no values of its own, so the recorded ones are copied in,
    // with 0 for those that are missing: {2} becomes 2, 0, 0.
    pBox->m_nValue1 = kValues.size() > 0 ? kValues[0] : 0;
    pBox->m_nValue2 = kValues.size() > 1 ? kValues[1] : 0;
    pBox->m_nValue3 = kValues.size() > 2 ? kValues[2] : 0;
    // The result is set before the box is closed, because the store acts on the answer when the
    // box closes.
    pBox->SetResult(cMessageBox::RESULT_OK);
    g_MessageBoxList.CloseLastBox(0.0f);
    return true;
}

// Needs an existing window, as its pointer is used without a test.
int EvolutionStoreTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
    return Window()->Update_ForMouse();
}

int EvolutionStoreTest::Click(CsPoint kPoint)
{
    int nResult = 0;
    // One mouse pass for each state, since a click is recognised from the change between passes;
    // the answer returned is that of the release.
    for (int nState : {int{CCursor::NONE}, int{CCursor::PRIMARY_DOWN}, int{CCursor::PRIMARY_UP}})
        nResult = Mouse(kPoint, nState);
    // Back to rest without another pass, so the release is not seen again by a later update.
    m_pCursor->SetButtonState(CCursor::NONE);
    return nResult;
}

void EvolutionStoreTest::Draw()
{
    if (cExtraEvolutionUI* pWindow = Window())
        pWindow->Render();
}

} // namespace evostore_test
