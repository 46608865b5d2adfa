/*
 * Fills five maps with stages, summoned monsters, rewards and awards, and answers lookups by key
 * on them. The binary path runs the five section readers over one shared reader in file order,
 * while the workbook path walks the sheets of one workbook and stores into the same maps. Neither
 * path empties the maps itself, so loading twice without Delete in between would append the list
 * records a second time. The Find methods return pointers into the maps, which stay valid only
 * until the data is cleared or reloaded; the Pick methods then choose one record from a list found
 * that way.
 */
#include "client/table/CsInfiniteWarMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableMessage.h"
#include "client/table/WorkbookPath.h"

#include <windows.h>

#include "client/table/RecordLookup.h"
#include "client/table/TableFile.h"
#include "client/table/TableSection.h"

#include "pack/PackArchives.h"

#include <utility>
#include <vector>

CsInfiniteWarMng* g_pInfiniteWarMng = nullptr;

namespace {

// The smallest size each part of the file can take, for the count checks.
constexpr size_t kSmallestStage = sizeof(int32_t) + sizeof(CsInfiniteWarMng::sSTAGE);   // key, values
// Value, threshold and pair count, so 12 bytes for a record with an empty pair list.
constexpr size_t kSmallestDaily = 3 * sizeof(int32_t);                                   // no pairs
constexpr size_t kSmallestRank = 4 * sizeof(int32_t);                                    // no pairs
// Award key and value, then one length word for each of the four texts: 24 bytes.
constexpr size_t kSmallestAward = 2 * sizeof(int32_t) + 4 * sizeof(int32_t);             // empty texts

// A pair count and its pairs, appended to the list.
bool ReadPairs(CsTableReader& kReader, std::vector<TB::sVALUE_PAIR>& kList)
{
    int32_t nPairs = 0;
    // A count of 0 is valid and leaves the list as it was. On a later read error the pairs already
    // appended stay in the list, so the caller has to give up the whole record.
    if (!kReader.ReadCount(nPairs, sizeof(TB::sVALUE_PAIR)))
        return false;
    for (int32_t i = 0; i < nPairs; ++i) {
        TB::sVALUE_PAIR kPair{};
        if (!kReader.Read(kPair))
            return false;
        kList.push_back(kPair);
    }
    return true;
}

} // namespace

const CsInfiniteWarMng::sSTAGE* CsInfiniteWarMng::FindStage(int32_t nGroupKey, int32_t nStageKey) const
{
    // The lookup goes group first, then stage, and an absent group ends it. Unlike operator[], it
    // leaves no empty group behind.
    const StageGroup* pGroup = FindEntry(m_mapStage, nGroupKey);
    return pGroup != nullptr ? FindEntry(*pGroup, nStageKey) : nullptr;
}

const CsInfiniteWarMng::PairList* CsInfiniteWarMng::FindSummonsMonster(int32_t nKey) const
{
    return FindEntry(m_mapSummonsMonster, nKey);
}

const CsInfiniteWarMng::DailyRewardList* CsInfiniteWarMng::FindDailyRewards(int32_t nKey) const
{
    return FindEntry(m_mapDailyReward, nKey);
}

const CsInfiniteWarMng::RankRewardList* CsInfiniteWarMng::FindRankRewards(int32_t nKey) const
{
    return FindEntry(m_mapRankReward, nKey);
}

const CsInfiniteWarMng::sAWARD* CsInfiniteWarMng::FindAward(int32_t nGroupKey, int32_t nAwardKey) const
{
    const AwardGroup* pGroup = FindEntry(m_mapAward, nGroupKey);
    return pGroup != nullptr ? FindEntry(*pGroup, nAwardKey) : nullptr;
}

// The comparison is strict and follows list order; nothing here sorts the list. With thresholds 5,
// 10, 20 the number 7 gives the record of 10, the number 10 already gives that of 20, and 25 falls
// back to the last record.
const TB::sDaliyRewardInfo* CsInfiniteWarMng::PickDailyReward(const DailyRewardList& kList, int32_t nNumber)
{
    for (const TB::sDaliyRewardInfo& kReward : kList)
        if (kReward.nThreshold > nNumber)
            return &kReward;
    return kList.empty() ? nullptr : &kList.back();
}

// With ranges 1-1 and 2-10, rank 10 gives the second record and rank 11 gives null. Where ranges
// overlap, the earlier record in the list wins. nKind plays no part in the choice.
const TB::sRankRewardInfo* CsInfiniteWarMng::PickRankReward(const RankRewardList& kList, int32_t nRank)
{
    for (const TB::sRankRewardInfo& kReward : kList)
        if (kReward.nLowRank <= nRank && nRank <= kReward.nHighRank)
            return &kReward;
    return nullptr;
}

void CsInfiniteWarMng::Delete()
{
    m_mapStage.clear();
    m_mapSummonsMonster.clear();
    m_mapDailyReward.clear();
    m_mapRankReward.clear();
    m_mapAward.clear();
}

bool CsInfiniteWarMng::_LoadOtherMode(int /*nMode*/)
{
    return false;
}

bool CsInfiniteWarMng::_OnMissingFile(const char* /*szPath*/)
{
    return true; // the infinite war simply has no data
}

bool CsInfiniteWarMng::_LoadFilePack(const char* szBinDir)
{
    char szPath[260];
    // A path that cannot be built fails the load, unlike a file that is merely absent.
    if (!_MakePath(szBinDir, _GetFileName(), szPath))
        return false;
    // The archive is tested first, so the file is looked for only in an archive that is there.
    if (PackGetArchive(kTablePack) == nullptr || !PackHasFile(kTablePack, szPath))
        return true; // nothing to read: an empty table
    // The qualified name calls the base version; a plain call would enter this override again
    // without end.
    return CsTableBase::_LoadFilePack(szBinDir);
}

bool CsInfiniteWarMng::_ReadFile(CsTableReader& kReader)
{
    // The order is the file's order, because each section starts where the one before it stopped.
    // The first failure skips the remaining sections, and this method does not undo what the
    // earlier ones stored.
    return _ReadStages(kReader) && _ReadSummonsMonsters(kReader) && _ReadDailyRewards(kReader) &&
           _ReadRankRewards(kReader) && _ReadAwards(kReader);
}

bool CsInfiniteWarMng::_ReadStages(CsTableReader& kReader)
{
    // m_mapStage[nKey] creates a group on first sight and returns the existing one afterwards,
    // which is how repeated group keys merge.
    return ReadGroupedSection(
        kReader, kSmallestStage, [this](int32_t nKey) -> StageGroup& { return m_mapStage[nKey]; },
        [&](StageGroup& kGroup) {
            int32_t nStageKey = 0;
            sSTAGE kStage{};
            // sSTAGE is read as one 20-byte block, so its field order is the file layout and must
            // not change.
            if (!kReader.Read(nStageKey) || !kReader.Read(kStage))
                return false;
            kGroup[nStageKey] = kStage;
            return true;
        });
}

bool CsInfiniteWarMng::_ReadSummonsMonsters(CsTableReader& kReader)
{
    return ReadGroupedLists(kReader, m_mapSummonsMonster, sizeof(TB::sVALUE_PAIR),
                            [&](TB::sVALUE_PAIR& kPair) { return kReader.Read(kPair); });
}

bool CsInfiniteWarMng::_ReadDailyRewards(CsTableReader& kReader)
{
    // Read field by field, since a record that holds a vector cannot be filled as one block the
    // way sSTAGE is.
    return ReadGroupedLists(kReader, m_mapDailyReward, kSmallestDaily, [&](TB::sDaliyRewardInfo& kReward) {
        // The value comes before the threshold in the file.
        return kReader.Read(kReward.nValue) && kReader.Read(kReward.nThreshold) &&
               ReadPairs(kReader, kReward.listPair);
    });
}

bool CsInfiniteWarMng::_ReadRankRewards(CsTableReader& kReader)
{
    return ReadGroupedLists(kReader, m_mapRankReward, kSmallestRank, [&](TB::sRankRewardInfo& kReward) {
        return kReader.Read(kReward.nKind) && kReader.Read(kReward.nLowRank) && kReader.Read(kReward.nHighRank) &&
               ReadPairs(kReader, kReward.listPair);
    });
}

bool CsInfiniteWarMng::_ReadAwards(CsTableReader& kReader)
{
    return ReadGroupedSection(
        kReader, kSmallestAward, [this](int32_t nKey) -> AwardGroup& { return m_mapAward[nKey]; },
        [&](AwardGroup& kGroup) {
            int32_t nAwardKey = 0;
            sAWARD kAward;
            if (!kReader.Read(nAwardKey) || !kReader.Read(kAward.nValue) ||
                !ReadBinWideText(kReader, kAward.kText1) || !ReadBinWideText(kReader, kAward.kText2) ||
                !ReadBinWideText(kReader, kAward.kText3) || !ReadBinWideText(kReader, kAward.kText4))
                return false;
            // Stored only after all fields were read, so a failed read never leaves a half-filled
            // award in the map.
            kGroup[nAwardKey] = std::move(kAward);
            return true;
        });
}

namespace {

// Pairs from column 5 on, (unsigned, signed) two columns each, to the first pair with a 0 in it.
void ReadPairsFrom5(CsExcelReader& kReader, std::vector<TB::sVALUE_PAIR>& kPairs)
{
    // Both columns of a pair must exist: with 10 fields, c takes 5 and 7, and 9 is refused because
    // column 10 is missing.
    for (int c = 5; c + 1 < kReader.GetFieldCount(); c += 2) {
        TB::sVALUE_PAIR kPair{};
        // A zero in either half drops that pair and ignores the columns to its right.
        if (kReader.GetInt(c, kPair.nFirst) == 0 || kReader.GetSignedInt(c + 1, kPair.nSecond) == 0)
            break;
        kPairs.push_back(kPair);
    }
}

} // namespace

bool CsInfiniteWarMng::_LoadExcel()
{
    const std::string kPath = GetWorkbookPath("QV_Infinite_Match");
    _LoadStagesExcel(kPath.c_str());
    _LoadSummonsMonstersExcel(kPath.c_str());
    _LoadDailyRewardsExcel(kPath.c_str());
    // The three sheets share m_mapRankReward. A key used on more than one sheet gets one list with
    // the week's records first, and PickRankReward would then prefer those.
    for (const char* szSheet : { "Week_Reward", "Monthly_Reward", "Season_Reward" })
        _LoadRankRewardsExcel(kPath.c_str(), szSheet);
    _LoadAwardsExcel(kPath.c_str());
    return true;
}

void CsInfiniteWarMng::_LoadStagesExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Summons_Main") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        uint32_t nGroup = 0, nValue = 0;
        int32_t nStage = 0;
        // A group of 0 ends the sheet, whereas a stage of 0 below only skips its row.
        if (kReader.GetInt(0, nGroup) == 0)
            break;
        if (kReader.GetSignedInt(1, nStage) == 0)
            continue;
        StageGroup& kGroup = m_mapStage[static_cast<int32_t>(nGroup)];
        // Differs from the binary read, where a repeated stage replaces the earlier one: here the
        // first stays and the rows below are not read.
        if (kGroup.count(nStage) != 0) {
            TableMessageW(MB_OK, L"같은 스테이지가 존재함.");
            break;
        }
        sSTAGE kStage{};
        // Columns do not follow field order: column 3 fills nValue5, and columns 4, 5 and 6 fill
        // nValue2, nValue3 and nValue4.
        kReader.GetSignedInt(2, kStage.nValue1);
        kReader.GetSignedInt(3, kStage.nValue5);
        kStage.nValue2 = static_cast<int32_t>(kReader.GetInt(4, nValue));
        kReader.GetSignedInt(5, kStage.nValue3);
        kReader.GetSignedInt(6, kStage.nValue4);
        kGroup[nStage] = kStage;
    }
}

void CsInfiniteWarMng::_LoadSummonsMonstersExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Summons_Monster") || !kReader.SetRow(2))
        return;
    // No cell value ends or skips a row here, so a row with key 0 is stored under 0 like any
    // other.
    while (kReader.MoveNext()) {
        int32_t nKey = 0;
        TB::sVALUE_PAIR kPair{};
        kReader.GetSignedInt(0, nKey);
        kReader.GetInt(1, kPair.nFirst);
        kReader.GetSignedInt(2, kPair.nSecond);
        m_mapSummonsMonster[nKey].push_back(kPair);
    }
}

void CsInfiniteWarMng::_LoadDailyRewardsExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Daily_Reward") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        int32_t nSkip = 0, nKey = 0;
        // Anything but 0 in the first column leaves the row out, and reading goes on with the next
        // one.
        if (kReader.GetSignedInt(0, nSkip) != 0)
            continue;
        kReader.GetSignedInt(1, nKey);
        TB::sDaliyRewardInfo kReward;
        kReader.GetInt(3, kReward.nValue);
        kReader.GetSignedInt(4, kReward.nThreshold);
        ReadPairsFrom5(kReader, kReward.listPair);
        m_mapDailyReward[nKey].push_back(std::move(kReward));
    }
}

void CsInfiniteWarMng::_LoadRankRewardsExcel(const char* szPath, const char* szSheet)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, szSheet) || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        int32_t nKey = 0;
        kReader.GetSignedInt(0, nKey);
        // Declared inside the loop so that each row starts with an empty pair list; the move below
        // gives the list away.
        TB::sRankRewardInfo kReward;
        kReader.GetSignedInt(2, kReward.nKind);
        kReader.GetSignedInt(3, kReward.nLowRank);
        kReader.GetSignedInt(4, kReward.nHighRank);
        ReadPairsFrom5(kReader, kReward.listPair);
        m_mapRankReward[nKey].push_back(std::move(kReward));
    }
}

void CsInfiniteWarMng::_LoadAwardsExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Awards") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        int32_t nGroup = 0;
        uint32_t nAward = 0;
        if (kReader.GetSignedInt(0, nGroup) == 0 || kReader.GetInt(1, nAward) == 0)
            break;
        sAWARD kAward;
        // Columns 2 and 3 fill kText2 and kText1, in that crossed order, and kText4 comes from
        // column 13, apart from the others.
        kReader.GetWText(2, kAward.kText2);
        kReader.GetWText(3, kAward.kText1);
        kReader.GetWText(4, kAward.kText3);
        kReader.GetWText(13, kAward.kText4);
        kReader.GetInt(5, kAward.nValue);
        // A repeated award key silently takes the later row, as in the binary read.
        m_mapAward[nGroup][static_cast<int32_t>(nAward)] = std::move(kAward);
    }
}
