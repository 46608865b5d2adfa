// The creature table's files after the creature list: riding, element types, the creature book and the
// data-exchange groups. Every map keeps the first record of a key.

#include "client/table/CsPelkoMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <memory>

namespace {

// A plain section into a map that keeps the first record of a key; `fix` closes the texts of a record
// that is stored.
template <typename TRecord, typename KeyOf, typename Fix>
bool ReadKeepFirst(CsTableReader& kReader, CsRecordMap<TRecord>& kMap, KeyOf&& keyOf, Fix&& fix)
{
    return ReadPlainSection<TRecord>(kReader, [&](const TRecord& kRecord) {
        const uint32_t nKey = static_cast<uint32_t>(keyOf(kRecord));
        if (MapHasKey(kMap, nKey))
            return true;
        auto pRecord = std::make_unique<TRecord>(kRecord);
        fix(*pRecord);
        kMap.emplace(nKey, std::move(pRecord));
        return true;
    });
}

// The key of most records: their first field, a signed 32-bit id.
template <typename TRecord> uint32_t IdKey(const TRecord& kRecord)
{
    return static_cast<uint32_t>(kRecord.nId);
}

} // namespace

bool CsPelkoMng::_ReadRideFile(CsTableReader& kReader)
{
    return ReadKeepFirst(kReader, m_mapRide, IdKey<sRIDE>, [](sRIDE& r) { TerminateFixedText(r.szCol12); });
}

bool CsPelkoMng::_ReadElementTypeFile(CsTableReader& kReader)
{
    return ReadKeepFirst(kReader, m_mapAttributeType, IdKey<sATTRIBUTE_TYPE>,
                         [](sATTRIBUTE_TYPE& r) { TerminateFixedText(r.szName); }) &&
           ReadKeepFirst(kReader, m_mapNatureType, IdKey<sNATURE_TYPE>,
                         [](sNATURE_TYPE& r) { TerminateFixedText(r.szName); });
}

bool CsPelkoMng::_ReadBookFile(CsTableReader& kReader)
{
    return ReadKeepFirst(kReader, m_mapElement, IdKey<sELEMENT>,
                         [](sELEMENT& r) {
                             TerminateFixedText(r.szName);
                             TerminateFixedText(r.szDesc);
                         }) &&
           ReadKeepFirst(kReader, m_mapException, IdKey<sEXCEPTION>,
                         [](sEXCEPTION& r) { TerminateFixedText(r.szName); }) &&
           ReadKeepFirst(kReader, m_mapBookDeck, [](const sBOOK_DECK& r) { return r.nId; },
                         [](sBOOK_DECK& r) {
                             TerminateFixedText(r.szName);
                             TerminateFixedText(r.szDesc);
                         }) &&
           _ReadCompositionDecks(kReader);
}

bool CsPelkoMng::_ReadCompositionDecks(CsTableReader& kReader)
{
    int32_t nDecks = 0;
    if (!kReader.ReadCount(nDecks, 2 * sizeof(uint16_t)))
        return false;
    for (int32_t i = 0; i < nDecks; ++i) {
        uint16_t nId = 0;
        uint16_t nEntries = 0;
        if (!kReader.Read(nId) || !kReader.Read(nEntries))
            return false;
        if (static_cast<size_t>(nEntries) > kReader.Remaining() / sizeof(sCOMPOSITION)) {
            kReader.Fail();
            return false;
        }
        auto pDeck = std::make_unique<sCOMPOSITION_DECK>();
        pDeck->nId = nId;
        pDeck->vecEntry.resize(nEntries);
        for (sCOMPOSITION& kEntry : pDeck->vecEntry) {
            kReader.Read(kEntry); // fits: checked above
            TerminateFixedText(kEntry.szCol4);
            TerminateFixedText(kEntry.szCol7);
        }
        m_mapCompositionDeck.try_emplace(nId, std::move(pDeck)); // the first deck of an id stays
    }
    return true;
}

bool CsPelkoMng::_ReadDataExchangeFile(CsTableReader& kReader)
{
    int32_t nGroups = 0;
    if (!kReader.ReadCount(nGroups, sizeof(int32_t)))
        return false;
    for (int32_t i = 0; i < nGroups; ++i) {
        const bool bGroup = ReadPlainSection<sDATA_EXCHANGE>(kReader, [this](const sDATA_EXCHANGE& kRecord) {
            sDATA_EXCHANGE& kEntry = m_mapDataExchange[kRecord.nGroupId].emplace_back(kRecord);
            TerminateFixedText(kEntry.szCol3);
            return true;
        });
        if (!bGroup)
            return false;
    }
    return true;
}
