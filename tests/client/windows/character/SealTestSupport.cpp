/*
 * Writes seal and world-map tables as binary files in a temporary folder, loads them through the
 * client's own table classes and keeps them behind the two global pointers until the SealTables
 * object dies. SealFile and WorldFile turn the plain test structs into records and lay the
 * sections down in the order the loaders expect. The Fire functions don't touch the tables: they
 * build an event payload on the stack and send it over the game-event bus, which must already
 * exist.
 */
#include "SealTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/network/GamePayloads.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsTableBase.h"
#include "client/table/CsZavoViruziMng_records.h"
#include "client/windows/character/cZavoViruziContents.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace test {

namespace {

constexpr int kGrades = 6;

// N comes from the target array, so each name is cut to fit its own field. The last element is set
// by hand because wcsncpy leaves no terminator when the text fills the space.
template <size_t N> void SetText(wchar_t (&szTarget)[N], const std::wstring& strText)
{
    std::wcsncpy(szTarget, strText.c_str(), N - 1);
    szTarget[N - 1] = L'\0';
}

// An empty list still writes its count of 0, which keeps the section's place in the file. The
// folder is joined without a separator, so it must end with one.
void TypeNames(TableFileWriter& kFile, const std::string& strFolder,
               const std::vector<std::pair<int32_t, std::string>>& kNames)
{
    kFile.Count(static_cast<int32_t>(kNames.size()));
    for (const auto& [nID, strPath] : kNames)
        kFile.I32(nID).Text(strFolder + strPath);
}

// Sections are found by their position: seals, leaders, leader abilities, creature pictures,
// plates, natures, attributes, grouping. Moving or dropping one would make the loader read the
// following data as something else.
std::string SealFile(const std::vector<SealKind>& kSeals, const std::vector<SealGrouping>& kGrouping,
                     const std::vector<SealLeader>& kLeaders, const SealArt& kArt)
{
    const std::string& strFolder = kArt.strFolder;
    TableFileWriter kFile;
    std::vector<CsZavoViruziMng::sMASTER_SEAL> kRecords;
    for (const SealKind& kSeal : kSeals) {
        CsZavoViruziMng::sMASTER_SEAL kRecord{};
        // The record's own id is the card id; the seal id is stored only in the grade blocks,
        // repeated in all six. With the default thresholds, grade 2 gets a seal count of 50.
        kRecord.nId = kSeal.nCardID;
        SetText(kRecord.szName, kSeal.strName);
        kRecord.nModelId = kSeal.nModelID;
        kRecord.nScale = kSeal.nScale;
        for (int g = 0; g < kGrades; ++g) {
            const auto i = static_cast<size_t>(g);
            kRecord.aGrade[g].nPelkoId = kSeal.nSealID;
            kRecord.aGrade[g].nSealCount = kSeal.anNeeded[i];
            kRecord.aGrade[g].nValue1 = kSeal.anKind[i];
            kRecord.aGrade[g].nValue2 = kSeal.anValue[i];
        }
        kRecords.push_back(kRecord);
    }
    kFile.PlainSection(kRecords);
    std::vector<CsZavoViruziMng::sSEAL_LEADER> kLeaderRecords;
    for (const SealLeader& kLeader : kLeaders) {
        CsZavoViruziMng::sSEAL_LEADER kRecord{};
        kRecord.nId = kLeader.nCardID;
        kRecord.nModelId = kLeader.nModelID;
        kLeaderRecords.push_back(kRecord);
    }
    kFile.PlainSection(kLeaderRecords);
    kFile.Count(0);  // leader abilities
    // One picture per seal, keyed by its model id: model 9101 gets "ZavoViruzi\\Pelko9101.tga"
    // after the folder. Seals that share a model write the same key more than once.
    kFile.Count(static_cast<int32_t>(kSeals.size()));
    for (const SealKind& kSeal : kSeals)
        kFile.U32(static_cast<uint32_t>(kSeal.nModelID))
            .Text(strFolder + "ZavoViruzi\\Pelko" + std::to_string(kSeal.nModelID) + ".tga");
    // Plates don't depend on the seals given: grades 0 to 5 are always written, grade 3 with
    // Card3.nif and Plate3.tga.
    kFile.Count(kGrades);
    for (int g = 0; g < kGrades; ++g)
        kFile.I32(g)
            .WideText(L"Plate")
            .Text(strFolder + "ZavoViruzi\\Card" + std::to_string(g) + ".nif")
            .Text(strFolder + "ZavoViruzi\\Plate" + std::to_string(g) + ".tga");
    TypeNames(kFile, strFolder, kArt.kNatures);
    TypeNames(kFile, strFolder, kArt.kAttributes);
    std::vector<CsZavoViruziMng::sSEAL_FILTER> kFilters;
    for (const SealGrouping& kEntry : kGrouping)
        kFilters.push_back({kEntry.nGroupID, kEntry.nMapID, kEntry.nSealID});
    kFile.PlainSection(kFilters);
    return kFile.Str();
}

std::string WorldFile(const std::vector<SealPlace>& kWorlds, const std::vector<SealPlace>& kAreas)
{
    std::vector<CsWorldMapMng::sWORLD_INFO> kWorldRecords;
    for (const SealPlace& kPlace : kWorlds) {
        CsWorldMapMng::sWORLD_INFO kRecord{};
        kRecord.nWorldId = kPlace.nID;
        SetText(kRecord.szName, kPlace.strName);
        kWorldRecords.push_back(kRecord);
    }
    std::vector<CsWorldMapMng::sAREA> kAreaRecords;
    for (const SealPlace& kPlace : kAreas) {
        CsWorldMapMng::sAREA kRecord{};
        kRecord.nAreaId = kPlace.nID;
        SetText(kRecord.szName, kPlace.strName);
        kAreaRecords.push_back(kRecord);
    }
    TableFileWriter kFile;
    kFile.PlainSection(kWorldRecords).PlainSection(kAreaRecords);
    return kFile.Str();
}

} // namespace

// The previous pointers are saved in the initializer list, before the body overwrites them. The
// loads use EXPECT because a fatal assertion can't be used in a constructor, so after a failed
// load the test goes on with these tables installed.
SealTables::SealTables(const std::vector<SealKind>& kSeals, const std::vector<SealGrouping>& kGrouping,
                       const std::vector<SealLeader>& kLeaders, const std::vector<SealPlace>& kWorlds,
                       const std::vector<SealPlace>& kAreas, const SealArt& kArt)
    : m_pSavedSeals(g_pZavoViruziMng), m_pSavedWorldMap(g_pWorldMapMng)
{
    TableFileSet kFiles;
    kFiles.Add("MasterCard.bin", SealFile(kSeals, kGrouping, kLeaders, kArt));
    kFiles.Add("WorldMap.bin", WorldFile(kWorlds, kAreas));
    kFiles.WriteLoose(m_kDir.Path());
    const std::string strFolder = m_kDir.Narrow();
    EXPECT_TRUE(m_kSeals.Load(strFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kWorldMap.Load(strFolder.c_str(), FT_FILE));
    g_pZavoViruziMng = &m_kSeals;
    g_pWorldMapMng = &m_kWorldMap;
}

SealTables::~SealTables()
{
    // The globals are restored before the tables are emptied, so they never point at deleted data.
    // Holders that overlap must end in reverse order of creation, or an older pointer would come
    // back too early.
    g_pZavoViruziMng = m_pSavedSeals;
    g_pWorldMapMng = m_pSavedWorldMap;
    m_kSeals.Delete();
    m_kWorldMap.Delete();
}

void FireSealData(const std::vector<std::pair<uint32_t, uint16_t>>& kCounts,
                  const std::vector<std::pair<uint16_t, uint8_t>>& kFavorites)
{
    sRIDE_LISTS kLists;
    // Counts and card ids pass through a signed 16-bit field, so values up to 32767 arrive
    // unchanged.
    for (const auto& [nSealID, nCount] : kCounts)
        kLists.listFirst.push_back({0, nSealID, static_cast<int16_t>(nCount)});
    for (const auto& [nCardID, bFavorite] : kFavorites)
        kLists.listSecond.push_back({static_cast<int16_t>(nCardID), bFavorite});
    // The payload is a local passed by address; a listener that needs it after the call has to
    // copy it.
    g_pGameEventMng->FireEvent(GE_SEAL_MASTER_DATA, &kLists);
}

void FireSealCount(int nEvent, int32_t nSealID, int32_t nCount)
{
    cZavoViruziContents::sSEAL_COUNT kCount{nSealID, nCount};
    g_pGameEventMng->FireEvent(nEvent, &kCount);
}

void FireSealLeader(uint16_t nCardID)
{
    sSEAL_CHANGED kChanged;
    // Only the leader's card id is filled in, as nSecond.
    kChanged.nSecond = nCardID;
    g_pGameEventMng->FireEvent(GE_SEAL_LEADER_CHANGED, &kChanged);
}

} // namespace test
