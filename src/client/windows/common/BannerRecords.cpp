/*
 * Looks up single creature and monster records for the banners, copying out the values so that
 * callers hold no pointer into the tables. A missing table and a missing record give the same
 * answer.
 */
#include "client/windows/common/BannerRecords.h"

#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/RecordLookup.h"

#include <cwchar>
#include <iterator>

namespace banner {

std::wstring CreatureName(uint32_t nCreatureID)
{
    const CsPelkoMng::sINFO* pCreature =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nCreatureID) : nullptr;
    if (pCreature == nullptr)
        return {};
    // A record read from a file need not end its name.
    return std::wstring(pCreature->szName, wcsnlen(pCreature->szName, std::size(pCreature->szName)));
}

// On false kOut is left as it was, so a caller that reuses one keeps the earlier values.
bool FindMonster(uint32_t nMonsterID, sMONSTER& kOut)
{
    const CsMonsterMng::sINFO* pMonster =
        g_pMonsterMng != nullptr ? g_pMonsterMng->FindMonster(static_cast<int32_t>(nMonsterID)) : nullptr;
    if (pMonster == nullptr)
        return false;
    kOut.nModelID = static_cast<uint32_t>(pMonster->nModelId);
    kOut.nGrade = pMonster->nGrade;
    kOut.fScale = pMonster->fScale;
    return true;
}

} // namespace banner
