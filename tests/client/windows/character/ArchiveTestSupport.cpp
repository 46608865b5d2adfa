/*
 * Puts the partner archive content on a live game connection with small tables and fresh player
 * data, then drives it with events and records what it notifies. SetUp installs the tables and the
 * player data before it creates the content, and TearDown releases them in the opposite order. The
 * Fire helpers build payloads as the network side would deliver them, while PutItem changes the
 * inventory directly. Tests read the outcome from the observer and from the sorted view.
 */
#include "ArchiveTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/network/GamePayloads.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include "support/TableFileWriter.h"

#include <array>
#include <cwchar>

namespace archive_test {

namespace {

// Never writes the last unit itself, so the target must be zero-filled beforehand for a long text
// to end properly.
template <size_t N> void SetText(wchar_t (&szTarget)[N], const wchar_t* szText)
{
    std::wcsncpy(szTarget, szText, N - 1);
}

// Fields not set here stay zero. The model id differs from the creature id: 31001 gets model
// 61001.
CsPelkoMng::sINFO Creature(uint32_t nID, int32_t nAttribute, std::array<int32_t, 3> aElements)
{
    CsPelkoMng::sINFO kCreature{};
    kCreature.nId = nID;
    kCreature.nModelId = nID + 30000;
    kCreature.nAttribute = nAttribute;
    for (int i = 0; i < 3; ++i)
        kCreature.aNature[i] = aElements[static_cast<size_t>(i)];
    return kCreature;
}

// Writes a file of empty sections, each just a zero count. The number must match the sections the
// loader reads from that file.
std::string Sections(int nCount)
{
    test::TableFileWriter kFile;
    for (int i = 0; i < nCount; ++i)
        kFile.Count(0);
    return kFile.Str();
}

std::string TacticsFile()
{
    CsTacticsMng::sEXPLAIN kExplain{};
    kExplain.nID = kVirus;
    SetText(kExplain.szName, L"Agumon");
    test::TableFileWriter kFile;
    kFile.Count(0); // eggs
    // The id is written twice, first ahead of the record and then inside it, and both must agree.
    kFile.Count(1).I32(static_cast<int32_t>(kVirus)).Record(kExplain);
    kFile.Count(0); // strengthen settings
    return kFile.Str();
}

} // namespace

// Only the creature list carries creatures; the ride, element, book and exchange files hold empty
// sections. The file names include the Bin folder, so both managers load from that subfolder and
// not from the temporary root.
ArchiveTables::ArchiveTables() : m_pSavedCreatures(g_pPelkoMng), m_pSavedTactics(g_pTacticsMng)
{
    CsPelkoMng::sINFO kTypedCreature = Creature(kTyped, 3, {18, 0, 0});
    kTypedCreature.nCol15 = 7; // families
    kTypedCreature.nCol19 = 9;
    kTypedCreature.nStatusMark = 3;
    const std::vector<CsPelkoMng::sINFO> kCreatures = {Creature(kVirus, 4, {17, 0, 0}), Creature(kData, 2, {0, 0, 21}),
                                                       kTypedCreature};
    test::TableFileSet kFiles;
    kFiles.Add("Bin\\Pelko_List.bin", test::TableFileWriter().PlainSection(kCreatures).Str());
    kFiles.Add("Bin\\Ride.bin", Sections(1));
    kFiles.Add("Bin\\New_Element.bin", Sections(2));
    kFiles.Add("Bin\\Pelko_Book.bin", Sections(4));
    kFiles.Add("Bin\\Data_Exchange.bin", Sections(1));
    kFiles.Add("Bin\\Tactics.bin", TacticsFile());
    kFiles.WriteLoose(m_kDir.Path());
    const std::string strBin = m_kDir.Narrow() + "\\Bin";
    EXPECT_TRUE(m_kCreatures.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kTactics.Load(strBin.c_str(), FT_FILE));
    g_pPelkoMng = &m_kCreatures;
    g_pTacticsMng = &m_kTactics;
}

// Puts the earlier managers back before emptying these, so the globals never refer to deleted
// records.
ArchiveTables::~ArchiveTables()
{
    g_pPelkoMng = m_pSavedCreatures;
    g_pTacticsMng = m_pSavedTactics;
    m_kCreatures.Delete();
    m_kTactics.Delete();
}

// Every call adds to kIds, but only NOTIFY_SHOW_INFO reads the stream and adds to kShown, so the
// two lists do not share indexes.
void ArchiveObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    kIds.push_back(nNotifyID);
    if (nNotifyID == CPelkoArchiveContents::NOTIFY_SHOW_INFO) {
        int32_t nValue = -1;
        kStream.ReadInt(nValue);
        kShown.push_back(nValue);
    }
}

// The base id sits above the low 15 bits of the type word: 31001 gives 31001 * 32768 + 1 =
// 1015840769. Ids must stay below 131072, or the 32-bit shift drops their upper bits. The same id
// is also stored unshifted in nBaseEvoUnitIDX.
std::shared_ptr<sStartCharacterEntry> Partner(const std::wstring& strName, uint16_t nLevel, uint32_t nBaseID)
{
    auto pEntry = std::make_shared<sStartCharacterEntry>();
    pEntry->nType = (nBaseID << 15) | 1; // the model in the type word's upper bits
    pEntry->strName = strName;
    pEntry->nLevel = nLevel;
    pEntry->nBaseEvoUnitIDX = nBaseID;
    return pEntry;
}

// Packs the type word as Partner does. The name is cut to kNameUnits - 1 units, and the zeroed
// record supplies its terminator.
sCHAR_INFO PartyRecord(const std::wstring& strName, int16_t nLevel, uint32_t nBaseID)
{
    sCHAR_INFO kRecord{};
    kRecord.kType = (nBaseID << 15) | 1;
    std::wcsncpy(kRecord.szName, strName.c_str(), sCHAR_INFO::kNameUnits - 1);
    kRecord.nLevel = nLevel;
    kRecord.nBaseEvoUnit = nBaseID;
    return kRecord;
}

void ArchiveTest::SetUp()
{
    ReadyGameConnectionTest::SetUp();
    m_pTables = std::make_unique<test::GameTables>(
        std::vector<test::GameTables::Item>{{kExpansionItem, 16001, L"Storage Key"},
                                            {kIncubationItem, 18801, L"Incubator Disk"},
                                            {kOtherItem, 5001, L"Potion"},
                                            {kPortableItem, 7703, L"Pocket Storage"}},
        std::vector<test::GameTables::TimeGroup>{}, 0, 0, m_nCareSlots);
    ASSERT_TRUE(m_pTables->Loaded());
    // These point into the loaded item map, so the assignments below change the table that the
    // content will read.
    CsItemMng::sINFO* pExpansion = FindRecord(g_pItemMng->GetItemMap(), kExpansionItem);
    CsItemMng::sINFO* pIncubation = FindRecord(g_pItemMng->GetItemMap(), kIncubationItem);
    ASSERT_NE(pExpansion, nullptr);
    ASSERT_NE(pIncubation, nullptr);
    pExpansion->nCol30 = 0; // used by the tamer
    pIncubation->nCol36 = 150;
    m_pArchiveTables = std::make_unique<ArchiveTables>();
    m_pWindows = std::make_unique<test::PlainWindowManager<83>>();
    m_pData = std::make_unique<CDataMng>();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    // Opens the whole inventory so that PutItem can use any slot index.
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    m_pData->GetTactics().SetOpenSlotCount(3);
    m_pArchive = std::make_unique<CPelkoArchiveContents>();
    m_pArchive->OnGameEnter();
    // The bound is inclusive and NOTIFY_SHOW_INFO is the highest id observed; a notification
    // numbered above it would go unrecorded.
    for (int nId = 0; nId <= CPelkoArchiveContents::NOTIFY_SHOW_INFO; ++nId)
        m_pArchive->AddObserver(nId, &m_kObserver);
    // Drops the codes printed during setup, so a test sees only those it causes.
    printed->kPrinted.clear();
}

// The content goes first, while the player data, the tables and the event bus it uses are still
// there. The connection is closed last.
void ArchiveTest::TearDown()
{
    m_pArchive.reset();
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pWindows.reset();
    m_pArchiveTables.reset();
    m_pTables.reset();
    ReadyGameConnectionTest::TearDown();
}

// The payload type is not checked and must be the one the event's handlers expect. The helpers
// below pass locals, so handlers must be finished with them when FireEvent returns.
void ArchiveTest::Fire(int nEvent, void* pPayload) { events->FireEvent(nEvent, pPayload); }

// The records are shared pointers, so the list refers to the test's own entries and not to copies.
// Without bComplete the list is left unfinished, which lets a test look at the state before the
// end marker.
void ArchiveTest::FireList(int nOpened,
                           const std::vector<std::pair<uint32_t, std::shared_ptr<sStartCharacterEntry>>>& kRecords,
                           const std::vector<std::pair<uint32_t, int32_t>>& kIncubating, bool bComplete)
{
    sCARE_SLOT_LIST kList;
    kList.nListKind = sCARE_SLOT_LIST::kFullList;
    kList.nOpenSlots = static_cast<uint32_t>(nOpened);
    kList.nSlotCount = m_nCareSlots;
    for (const auto& kPosition : kIncubating)
        kList.mapPositions.insert(kPosition);
    for (const auto& kRecord : kRecords)
        kList.mapRecords.insert(kRecord);
    Fire(CPelkoArchiveContents::EVENT_STORAGE_LIST, &kList);
    if (bComplete)
        Fire(CPelkoArchiveContents::EVENT_STORAGE_LIST_DONE, &kList);
}

void ArchiveTest::FireIncubators(const std::vector<std::array<uint32_t, 3>>& kSlots)
{
    StorageOrders kOrders;
    int32_t nSlot = 0;
    for (const auto& aSlot : kSlots) {
        // The reference is taken before nSlot moves on, so the map key and nOrder are equal: the
        // first entry gets 0 for both, the second 1.
        sSTORAGE_ORDER& kOrder = kOrders[nSlot];
        kOrder.nOrder = nSlot++;
        kOrder.nFirst = aSlot[0];
        kOrder.nSecond = aSlot[1];
        kOrder.nThird = aSlot[2];
    }
    Fire(CPelkoArchiveContents::EVENT_INCUBATOR_LIST, &kOrders);
}

// Item id and count share one packed word; fields not set here stay zero. Any item already in the
// slot is replaced.
void ArchiveTest::PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount, int32_t nUsePeriod)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nItemID, nCount);
    kItem.m_nUsePeriod = nUsePeriod;
    m_pData->GetInven().SetSlot(nIndex, kItem);
}

// Walks the view in its own order and keeps only each entry's storage index, dropping the sort
// key; an empty view gives an empty list.
std::vector<int> ArchiveTest::SortedIndexes() const
{
    std::vector<int> kIndexes;
    for (const auto& kEntry : m_pArchive->GetSortedView())
        kIndexes.push_back(kEntry.second.nIndex);
    return kIndexes;
}

} // namespace archive_test
