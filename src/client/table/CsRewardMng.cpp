/*
 * Loads rewards into a map of groups, each a map from reward number to an owned record, and looks
 * them up by group and then by number. The binary file states its group numbers, while the
 * workbook loader derives them from the position of a sheet in the country's list. Both loaders
 * let the first record of a number win. Returned pointers refer to records the table owns, so they
 * end with Delete.
 */
#include "client/table/CsRewardMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"
#include "client/table/FixedText.h"
#include "client/table/RecordLookup.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookPath.h"

#include <utility>

CsRewardMng* g_pRewardMng = nullptr;

const CsRewardMng::GROUP* CsRewardMng::GetGroup(int32_t nGroup) const
{
    return FindEntry(m_mapGroup, nGroup);
}

const CsRewardMng::sINFO* CsRewardMng::FindReward(int32_t nGroup, uint16_t nNumber) const
{
    const GROUP* pGroup = GetGroup(nGroup);
    if (pGroup == nullptr)
        return nullptr;
    const auto it = pGroup->find(nNumber);
    return it == pGroup->end() ? nullptr : it->second.get();
}

void CsRewardMng::Delete()
{
    m_mapGroup.clear();
}

bool CsRewardMng::_ReadFile(CsTableReader& kReader)
{
    GROUP kDropped; // a group whose number came before is read whole and dropped: the first group stays
    return ReadGroupedSection(
        kReader, sizeof(sINFO),
        [&](int32_t nGroup) -> GROUP& {
            // The group is created before any of its records are read, which is why a group with a
            // count of 0 still exists afterwards. For a repeated number the records go to
            // kDropped, emptied each time so that it holds at most one group.
            const auto [it, bNew] = m_mapGroup.try_emplace(nGroup);
            kDropped.clear();
            return bNew ? it->second : kDropped;
        },
        [&](GROUP& kGroup) {
            auto pReward = std::make_unique<sINFO>();
            if (!kReader.Read(*pReward))
                return false;
            TerminateFixedText(pReward->szText);
            TerminateFixedText(pReward->szCol2);
            TerminateFixedText(pReward->szEndTime);
            // The key is copied out first so that it does not depend on the record after its
            // pointer has been handed over.
            const uint16_t nNumber = pReward->nNumber;
            kGroup.try_emplace(nNumber, std::move(pReward)); // the first record of a number stays
            return true;
        });
}

bool CsRewardMng::_LoadOtherMode(int /*nMode*/)
{
    return false;
}

std::vector<const char*> CsRewardMng::GetRewardSheets(int nCountryCode)
{
    // One sheet per game server, each named after a creature of the game world.
    constexpr const char* A = "Lumira";
    constexpr const char* B = "Kashen";
    constexpr const char* C = "Orvel";
    constexpr const char* D = "Tazuri";
    constexpr const char* E = "Breska";
    constexpr const char* F = "Mondra";
    constexpr const char* G = "Velthe";
    constexpr const char* H = "Ysola";
    // The order within each list is data: the position becomes the group number. Kashen is group 2
    // for countries 100 and 101 but group 1 for 102 and 103, so reordering a list renumbers its
    // groups.
    switch (nCountryCode) {
    case 100:
    case 101:
        return { A, B, C, D };
    case 102:
        return { B, A, C, D, E, F };
    case 103:
        return { B, G, C };
    case 104:
        return { H };
    default:
        return {};
    }
}

bool CsRewardMng::_LoadExcel()
{
    const std::vector<const char*> kSheets = GetRewardSheets(g_nCountryCode);
    for (size_t i = 0; i < kSheets.size(); ++i) {
        CsExcelReader kReader;
        // A sheet that can't be opened is skipped but keeps its number: if the second of four is
        // missing, groups 1, 3 and 4 result.
        if (!kReader.Open(GetRewardWorkbookPath(), kSheets[i]) || !kReader.SetRow(2))
            continue;
        GROUP kGroup;
        while (kReader.MoveNext()) {
            auto pReward = std::make_unique<sINFO>();
            uint32_t nValue = 0;
            // Unlike in the quest sheet, a 0 in this column does not skip the row; it is stored as
            // number 0.
            pReward->nNumber = static_cast<uint16_t>(kReader.GetInt(0, nValue));
            if (g_nCountryCode == 103)
                kReader.GetColumnWText(1, pReward->szText);
            else
                kReader.GetNarrowWText(1, pReward->szText);
            kReader.GetStringN(2, pReward->szCol2);
            kReader.GetStringN(3, pReward->szEndTime);
            kReader.GetInt(4, pReward->nItemId);
            pReward->nItemCount = static_cast<uint16_t>(kReader.GetInt(5, nValue));
            const uint16_t nNumber = pReward->nNumber;
            kGroup.emplace(nNumber, std::move(pReward));  // the first row of a number stays
        }
        if (!kGroup.empty())
            m_mapGroup.emplace(static_cast<int32_t>(i + 1), std::move(kGroup));
    }
    // The load succeeds even when the country has no sheets or none could be opened; the map then
    // gains nothing.
    return true;
}
