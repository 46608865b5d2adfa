#pragma once
// The fixture of the partner archive's tests: a live game connection (the loopback server, the event bus,
// printed codes and closed boxes recorded), a window manager whose window 83 is a plain window, the
// player data (g_pDataMng), the item, base, creature and tactics tables, and the archive content with
// its subscriptions and an observer that records what it is told.

#include "client/shell/contents/IUIContentObserver.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/windows/character/CPelkoArchiveContents.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/TempDir.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"
#include "support/ui/PlainWindows.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sCARE_SLOT_LIST;
struct sStartCharacterEntry;

namespace archive_test {

// Creatures of the creature table.
enum eCREATURE : uint32_t {
    kVirus = 31001,   // attribute 4, elements 17, 0, 0; type name "Agumon"
    kData = 31002,    // attribute 2, elements 0, 0, 21
    kTyped = 31003,   // attribute 3, families 7 and 9, element 18, rank 3
    kUnlisted = 31999, // in no table
};
// Items of the item table.
enum eITEM : int32_t {
    kExpansionItem = 16001,  // type 160
    kIncubationItem = 18801, // type 188, experience rate 150
    kOtherItem = 5001,       // type 50
    kPortableItem = 7703,    // type 77, sub-type 3: the portable partner storage
};
constexpr int16_t kCareSlots = 20; // the storage maximum of the base table

// The creature table and the tactics explanations, as g_pPelkoMng and g_pTacticsMng while they live.
class ArchiveTables
{
public:
    ArchiveTables();
    ~ArchiveTables();
    ArchiveTables(const ArchiveTables&) = delete;
    ArchiveTables& operator=(const ArchiveTables&) = delete;

private:
    test::TempDir m_kDir;
    CsPelkoMng m_kCreatures;
    CsTacticsMng m_kTactics;
    CsPelkoMng* m_pSavedCreatures;
    CsTacticsMng* m_pSavedTactics;
};

// Records the notifications of the content: the id and, for 8, the int of its stream.
class ArchiveObserver : public IUIContentObserver<CPelkoArchiveContents>
{
public:
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    std::vector<int> kIds;
    std::vector<int> kShown; // the values of notification 8
};

// A stored partner as the storage list carries it.
std::shared_ptr<sStartCharacterEntry> Partner(const std::wstring& strName, uint16_t nLevel, uint32_t nBaseID);
// A party record holding a partner.
sCHAR_INFO PartyRecord(const std::wstring& strName, int16_t nLevel, uint32_t nBaseID);

class ArchiveTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Fires the full storage list (kind 0) with the counts, the incubator map and the records, then,
    // when asked, its end marker.
    void FireList(int nOpened, const std::vector<std::pair<uint32_t, std::shared_ptr<sStartCharacterEntry>>>& kRecords,
                  const std::vector<std::pair<uint32_t, int32_t>>& kIncubating = {}, bool bComplete = false);
    // Fires the incubator list: per slot 0-2 {partner slot id, item id, end time}.
    void FireIncubators(const std::vector<std::array<uint32_t, 3>>& kSlots);
    // Puts an item into an inventory slot (the slots opened first).
    void PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount, int32_t nUsePeriod = 0);
    void Fire(int nEvent, void* pPayload);
    // The keys of the sorted view in display order, as storage indexes.
    std::vector<int> SortedIndexes() const;

    std::unique_ptr<test::GameTables> m_pTables;
    std::unique_ptr<ArchiveTables> m_pArchiveTables;
    std::unique_ptr<test::PlainWindowManager<83>> m_pWindows;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<CPelkoArchiveContents> m_pArchive;
    int16_t m_nCareSlots = kCareSlots; // the storage maximum; a fixture may set another before SetUp
    ArchiveObserver m_kObserver;

private:
    CDataMng* m_pSavedData = nullptr;
};

} // namespace archive_test
