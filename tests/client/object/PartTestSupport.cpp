/*
 * Builds the costume-part tests' data in the byte layouts the client loads, and copies loader
 * requests into plain records. ScopedItemTable turns specs into item records, writes them to disk,
 * loads them back through CsItemMng and swaps the global table pointer until it is destroyed.
 * RecordOf copies what a request holds, so the request can be released afterwards.
 */
#include "PartTestSupport.h"

#include "client/table/CsItemMng_records.h"

#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"

#include <filesystem>

namespace object_test {

namespace {
constexpr const char* kBinDir = "Bin";
}

ScopedItemTable::ScopedItemTable(const std::vector<ItemSpec>& kItems) : m_pPrevious(g_pItemMng)
{
    std::vector<CsItemMng::sINFO> kRecords;
    for (const ItemSpec& kSpec : kItems) {
        CsItemMng::sINFO kItem{};
        kItem.nID = static_cast<int32_t>(kSpec.nID);
        kItem.nClass = kSpec.nType;
        kItem.nType = kSpec.nType * 100;
        // std::string::copy adds no terminator; the zeroed record and the one byte held back keep
        // the text terminated, and a longer name is cut.
        kSpec.kModel.copy(kItem.szModel, sizeof(kItem.szModel) - 1);
        kItem.nCol21 = kSpec.nWearer;
        kItem.nTimeKind = kSpec.nTimeKind;
        kItem.nUsePeriodMinutes = kSpec.nPeriod;
        kRecords.push_back(kItem);
    }
    // The items, then the file's twelve other sections, empty.
    test::TableFileWriter kFile;
    kFile.PlainSection(kRecords);
    for (int i = 0; i < 12; ++i)
        kFile.Count(0);
    test::TableFileSet().Add(std::string(kBinDir) + "\\ItemList.bin", kFile.Str()).WriteLoose(std::filesystem::current_path());
    m_bLoaded = m_kItems.Load(kBinDir, FT_FILE);
    g_pItemMng = &m_kItems;
}

ScopedItemTable::~ScopedItemTable()
{
    // The global goes back to the earlier table before this one is emptied, so it does not point
    // at deleted items.
    g_pItemMng = m_pPrevious;
    m_kItems.Delete();
}

std::string ModelTableFile(const std::vector<std::pair<uint32_t, std::string>>& kModels)
{
    test::ByteWriter kFile;
    kFile.U32(static_cast<uint32_t>(kModels.size()));
    for (const auto& [nID, kPath] : kModels)
        kFile.U32(nID).FixedText(kPath, 160).F32(1.0f).F32(1.0f).F32(1.0f).I32(0).Zeros(16);
    return kFile.Str();
}

RecordedRequest RecordOf(const sTCUnit& kUnit)
{
    RecordedRequest kRecord;
    kRecord.nKind = kUnit.nKind;
    kRecord.nPriority = kUnit.nPriority;
    kRecord.dwUserValue = kUnit.dwUserValue;
    kRecord.kPath = kUnit.szPath;
    // Only kinds in this range are read as sTCUnitPart; for others the part fields keep their
    // defaults.
    if (kUnit.nKind >= sTCUnit::KIND_PART && kUnit.nKind <= sTCUnit::KIND_EMPTY_PART) {
        const auto& kPart = static_cast<const sTCUnitPart&>(kUnit);
        kRecord.nPartIndex = kPart.nPartIndex;
        kRecord.dwMode = kPart.dwPartMode;
        for (const sTCUnitPart::sPART& kEntry : kPart.aParts)
            kRecord.kParts.emplace_back(kEntry.nPartID, kEntry.szFile);
        kRecord.kExtra = { kPart.kExtra.nPartID, kPart.kExtra.szFile };
    }
    return kRecord;
}

} // namespace object_test
