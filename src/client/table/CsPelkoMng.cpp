/*
 * Answers lookups on creature records and loads the table from its binary files. Both load modes,
 * loose and packed, go through one list that pairs each file with its reader; the first failure
 * ends the load and leaves the maps filled so far. Lookups by id give 0 or false for an unknown
 * creature. Of the two matchups, one is decided from the attribute fields alone, while the other
 * takes its value from g_pNatureMng and then maps it.
 */
#include "client/table/CsPelkoMng.h"

#include "client/table/CsNatureMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableFile.h"
#include "client/table/TableSection.h"

#include <iterator>
#include <memory>

CsPelkoMng* g_pPelkoMng = nullptr;

namespace {

constexpr uint32_t kFirstReservedPartnerId = 31001;
constexpr uint32_t kLastReservedPartnerId = 31004;

// The relation value of a nature matchup mapped to what the combat displays show.
int NatureMatchupOfRelation(int nRelation)
{
    // The tests run from the lowest bound up, so each checks only its upper limit. -21 gives 4,
    // -20 gives 1, 0 and 10 give 2, 11 and 20 give 0, and 21 gives 3.
    if (nRelation < -20)
        return 4;
    if (nRelation < 0)
        return 1;
    if (nRelation <= 10)
        return 2;
    if (nRelation <= 20)
        return 0;
    return 3;
}

} // namespace

bool CsPelkoMng::IsReservedPartnerId(uint32_t nId)
{
    return nId >= kFirstReservedPartnerId && nId <= kLastReservedPartnerId;
}

const CsPelkoMng::sINFO* CsPelkoMng::_FindPelko(uint32_t nPelkoId) const
{
    return FindRecord(m_mapPelko, nPelkoId);
}

uint32_t CsPelkoMng::GetModelId(uint32_t nPelkoId) const
{
    const sINFO* pPelko = _FindPelko(nPelkoId);
    return pPelko ? pPelko->nModelId : 0;
}

bool CsPelkoMng::HasRide(uint32_t nPelkoId) const
{
    return FindRecord(m_mapRide, nPelkoId) != nullptr;
}

int32_t CsPelkoMng::GetStatusMark(uint32_t nPelkoId) const
{
    const sINFO* pPelko = _FindPelko(nPelkoId);
    return pPelko ? pPelko->nStatusMark : 0;
}

int CsPelkoMng::GetAttributeMatchup(uint32_t nPelkoA, uint32_t nPelkoB) const
{
    const sINFO* pA = _FindPelko(nPelkoA);
    const sINFO* pB = _FindPelko(nPelkoB);
    // 0 is also a regular result, so the caller cannot tell an absent creature from that matchup.
    if (pA == nullptr || pB == nullptr)
        return 0;
    const int32_t a = pA->nAttribute;
    // The result depends on direction: a 3 against b 2 gives 1, but a 2 against b 3 gives 0. Equal
    // attributes from 1 to 5 give 2.
    switch (pB->nAttribute) {
    case 1:
        return a == 1 ? 2 : 0;
    case 2:
        return a == 2 ? 2 : (a == 1 || a == 3) ? 1 : 0;
    case 3:
        return a == 3 ? 2 : (a == 1 || a == 4) ? 1 : 0;
    case 4:
        return a == 4 ? 2 : (a == 1 || a == 2) ? 1 : 0;
    case 5:
        // The range of a is not checked here, so a value outside 1 to 5 also gives 1.
        return a == 5 ? 2 : 1;
    default:
        return 0;
    }
}

int CsPelkoMng::GetNatureMatchup(uint32_t nPelkoA, uint32_t nPelkoB, int nIndex) const
{
    const sINFO* pA = _FindPelko(nPelkoA);
    const sINFO* pB = _FindPelko(nPelkoB);
    // Stays 0 when a check below fails, and 0 maps to 2, so a failed lookup returns 2 and not 0.
    int nRelation = 0;
    if (pA != nullptr && pB != nullptr && nIndex >= 0 && nIndex < static_cast<int>(std::size(pA->aNature)) &&
        g_pNatureMng != nullptr)
        nRelation = g_pNatureMng->GetValue(pA->aNature[nIndex], pB->aNature[nIndex]);
    return NatureMatchupOfRelation(nRelation);
}

void CsPelkoMng::Delete()
{
    // Records left here would win over reloaded ones, because the file readers keep the first
    // record of a key; the data-exchange lists would grow by a second copy.
    ClearRecordMap(m_mapPelko);
    ClearRecordMap(m_mapRide);
    ClearRecordMap(m_mapNatureType);
    ClearRecordMap(m_mapAttributeType);
    ClearRecordMap(m_mapElement);
    ClearRecordMap(m_mapException);
    ClearRecordMap(m_mapBookDeck);
    ClearRecordMap(m_mapCompositionDeck);
    m_mapDataExchange.clear();
}

bool CsPelkoMng::_LoadBin(const char* szBinDir)
{
    return _LoadFiles(eSOURCE::Loose, szBinDir);
}

bool CsPelkoMng::_LoadFilePack(const char* szBinDir)
{
    return _LoadFiles(eSOURCE::Pack, szBinDir);
}

bool CsPelkoMng::_LoadFiles(eSOURCE eSource, const char* szBinDir)
{
    struct sFILE {
        const char* szName;
        bool (CsPelkoMng::*pfnRead)(CsTableReader&);
    };
    // No reader here looks into another file's map, so the order only decides which maps are
    // filled when a file fails.
    static constexpr sFILE kFiles[] = {
        { "Pelko_List.bin", &CsPelkoMng::_ReadFile },
        { "Ride.bin", &CsPelkoMng::_ReadRideFile },
        { "New_Element.bin", &CsPelkoMng::_ReadElementTypeFile },
        { "Pelko_Book.bin", &CsPelkoMng::_ReadBookFile },
        { "Data_Exchange.bin", &CsPelkoMng::_ReadDataExchangeFile },
    };
    for (const sFILE& kFile : kFiles) {
        char szPath[260];
        if (!_MakePath(szBinDir, kFile.szName, szPath))
            return false;
        const auto fnRead = [this, &kFile](CsTableReader& kReader) { return (this->*kFile.pfnRead)(kReader); };
        if (!_LoadTablePath(eSource, kTablePack, szPath, fnRead))
            return false;
    }
    return true;
}

bool CsPelkoMng::_ReadFile(CsTableReader& kReader)
{
    return ReadPlainSection<sINFO>(kReader, [this](const sINFO& kRecord) {
        if (MapHasKey(m_mapPelko, kRecord.nId))
            return true; // the first record of a creature stays
        auto pPelko = std::make_unique<sINFO>(kRecord);
        // The texts are closed on the stored copy because kRecord is const. GetSoundDir and
        // GetChangeEffectName later hand out two of these arrays as plain strings.
        TerminateFixedText(pPelko->szName);
        TerminateFixedText(pPelko->szCol5);
        TerminateFixedText(pPelko->szCol7);
        TerminateFixedText(pPelko->szCol81);
        m_mapPelko.emplace(kRecord.nId, std::move(pPelko));
        return true;
    });
}
