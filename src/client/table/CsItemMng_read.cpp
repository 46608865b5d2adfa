// The item table's sections 1 to 11 of "ItemList.bin": items and the record side tables.

#include "client/table/CsItemMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <memory>

namespace {

// A section of bare int32 values, kept under their position in it (0, 1, 2 ...).
bool ReadValueSection(CsTableReader& kReader, std::map<int32_t, int32_t>& mapOut)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, sizeof(int32_t)))
        return false;
    // mapOut[i] creates the entry before the read, so a failed read leaves a 0 under i, and the
    // false result tells the caller the map is incomplete.
    for (int32_t i = 0; i < nCount; ++i)
        if (!kReader.Read(mapOut[i]))
            return false;
    return true;
}

} // namespace

// Each read starts where the one before it stopped, so the order of the calls is the order of the
// sections in the file and must not change. The first failure ends the load, and the maps filled
// until then keep their contents.
bool CsItemMng::_ReadItemSections(CsTableReader& kReader)
{
    const bool bItems = ReadPlainSection(
        kReader, m_mapItem, [](const sINFO& r) { return r.nID; },
        [](sINFO& kItem) {
            TerminateFixedText(kItem.szName);
            TerminateFixedText(kItem.szComment);
            TerminateFixedText(kItem.szModel);
            TerminateFixedText(kItem.szSecondName);
            TerminateFixedText(kItem.szCol40);
            TerminateFixedText(kItem.szCol41);
        });
    if (!bItems)
        return false;

    const bool bTypeNames = ReadPlainSection(
        kReader, m_mapTypeName, [](const sTYPE_NAME& r) { return r.nTypeID; },
        [](sTYPE_NAME& kType) { TerminateFixedText(kType.szName); });
    if (!bTypeNames)
        return false;

    // The file holds only the 16-byte record, so each one is wrapped in a larger group whose
    // cooldown starts at kLongAgo.
    const bool bTimeGroups = ReadPlainSection<sTIME_GROUP_RECORD>(kReader, [this](const sTIME_GROUP_RECORD& kRecord) {
        auto pGroup = std::make_unique<sTIME_GROUP>();
        pGroup->kRecord = kRecord;
        // IsReady looks only at the cooldown's own duration, so it needs this copy.
        pGroup->kCooldown.dDuration = kRecord.dDuration;
        m_mapTimeGroup[static_cast<uint32_t>(kRecord.nID)] = std::move(pGroup);
        return true;
    });
    if (!bTimeGroups || !ReadPairSection(kReader, m_mapSubCategoryInfo))
        return false;

    const bool bTexts = ReadKeyedSection<sSUB_CATEGORY_TEXT>(kReader, [this](int32_t nId, const sSUB_CATEGORY_TEXT& kText) {
        m_mapSubCategoryText[nId] = std::wstring(FixedTextView(kText.szText));
        return true;
    });
    // The && chain reads sections 6 to 11 from left to right and stops at the first that fails.
    return bTexts && ReadKeyedRecords(kReader, m_mapRank) && ReadValueSection(kReader, m_mapAttributeData[0]) &&
           ReadValueSection(kReader, m_mapAttributeData[1]) && ReadKeyedRecords(kReader, m_mapExchange) &&
           ReadKeyedRecords(kReader, m_mapAccessoryOption) && ReadKeyedRecords(kReader, m_mapAccessoryEnchant);
}
