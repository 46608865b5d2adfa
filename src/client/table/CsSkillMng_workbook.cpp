/*
 * Fills three maps of records from development workbooks, one worksheet at a time. _LoadExcel
 * builds the paths and passes them to three sheet loaders that share a pattern: open the sheet,
 * select row 2, then build one record per MoveNext and move it into a map under its own code or
 * index. The three list workbooks all feed m_mapSkill, so their order matters: a code that turns
 * up again replaces the record read earlier.
 */
#include "client/table/CsSkillMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableMessage.h"
#include "client/table/TableText.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <memory>
#include <string>

namespace {

// Effect type and sub-type whose value the sheet writes in hundredths.
constexpr int32_t kHundredthsType = 15;
constexpr uint16_t kHundredthsSubType = 101;

// Long times are split into whole days and a remainder. A float holds whole numbers up to 16777216
// exactly, so a remainder below 86400 seconds loses nothing in the conversion.
constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint32_t kMillisecondsPerDay = 86400000;


// A duration column, or the minutes column next to it times 60 when the first reads 0 (unsigned).
uint32_t ReadDuration(CsExcelReader& kReader, int nColumn)
{
    uint32_t nValue = 0;
    // With 0 in the first column and 30 in the next, the result is 1800; with 45 in the first, the
    // result is 45 and the second column is not read. The 60u makes the product unsigned, so a
    // huge cell wraps round instead of overflowing a signed int.
    if (kReader.GetInt(nColumn, nValue) == 0)
        nValue = kReader.GetInt(nColumn + 1, nValue) * 60u;
    return nValue;
}

void ReadEffect(CsExcelReader& kReader, int i, bool bCreatureList, CsSkillMng::sAPPLY& kApply)
{
    // Effects lie in blocks of eight columns: effect 0 uses columns 6 and 8 to 12, effect 1 uses
    // 14 and 16 to 20, effect 2 uses 22 and 24 to 28. The nCol32 cells are the exception, side by
    // side in columns 32, 33 and 34.
    const int nBase = 8 * i;
    kReader.GetInt(6 + nBase, kApply.nSubType);
    kReader.GetInt(8 + nBase, kApply.nType);
    // Column 9 counts only in the creature list; for the other lists nCol9 keeps the value it had
    // on entry.
    if (bCreatureList)
        kReader.GetInt(9 + nBase, kApply.nCol9);
    kReader.GetInt(10 + nBase, kApply.nValue);
    kReader.GetInt(11 + nBase, kApply.nCol11);
    kReader.GetInt(12 + nBase, kApply.nCol12);
    kReader.GetInt(32 + i, kApply.nCol32);
    // This must follow the reads above, because it tests the type and sub-type and rescales the
    // value in place. A cell of 250 becomes 2.5001 and is cut to 2; the small addend keeps a
    // product just under a whole number from dropping to the one below.
    if (kApply.nType == kHundredthsType && kApply.nSubType == kHundredthsSubType)
        kApply.nValue = static_cast<int32_t>(kApply.nValue * 0.01 + 0.0001);
}

} // namespace

bool CsSkillMng::_LoadExcel()
{
    const std::string kTamerList = GetWorkbookPath("QV_Tamer_List");
    const std::string kCreatureList = GetWorkbookPath("QV_Pelko_List");
    const std::string kItemList = GetWorkbookPath("QV_Item_List");
    // Only the middle list passes true, which makes ReadEffect take column 9 as well. A missing
    // list shows its message and the next one is still read.
    _LoadSkillCodeExcel(kTamerList.c_str(), false);
    _LoadSkillCodeExcel(kCreatureList.c_str(), true);
    _LoadSkillCodeExcel(kItemList.c_str(), false);
    const std::string kTamerSkill = GetWorkbookPath("Tamer_Skill");
    _LoadTamerSkillExcel(kTamerSkill.c_str());
    _LoadAreaCheckExcel(kTamerSkill.c_str());
    return true;
}

void CsSkillMng::_LoadSkillCodeExcel(const char* szPath, bool bCreatureList)
{
    // Tested before opening so that an absent workbook is reported to the user; a sheet that fails
    // to open further down ends the load without a message.
    if (!WorkbookExists(szPath)) {
        ShowMissingTableFile(szPath);
        return;
    }
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Skill_Code") || !kReader.SetRow(2))
        return;
    const bool bKorean = IsKoreanCountry();
    while (kReader.MoveNext()) {
        auto pSkill = std::make_unique<sINFO>();
        // A row whose code reads 0 is dropped, and the loop carries on with the next row rather
        // than ending the sheet.
        if (kReader.GetInt(1, pSkill->nCode) == 0)
            continue;
        if (IsWorkbookCountry()) {
            // The name comes from column 3 for Korean and column 4 otherwise, while the
            // description is in column 5 for both. Outside the workbook countries neither text is
            // read.
            ReadCountryText(kReader, bKorean ? 3 : 4, pSkill->szName);
            ReadCountryText(kReader, 5, pSkill->szDesc);
            ReplaceNewLineEscape(pSkill->szDesc);
        }
        for (int i = 0; i < 3; ++i)
            ReadEffect(kReader, i, bCreatureList, pSkill->aApply[i]);

        kReader.GetInt(30, pSkill->nCol30);
        kReader.GetInt(31, pSkill->nCol31);
        kReader.GetInt(35, pSkill->nCol35);
        kReader.GetInt(37, pSkill->nCol37);
        kReader.GetInt(39, pSkill->nCol39);
        kReader.GetInt(41, pSkill->nUseRequire1);
        kReader.GetInt(42, pSkill->nUseRequire2);
        kReader.GetInt(43, pSkill->nCol43);
        kReader.GetInt(44, pSkill->nCol44);
        kReader.GetInt(46, pSkill->nRangeMode);
        kReader.GetFloat(48, pSkill->fRange);
        int32_t nValue = 0;
        // Columns 49 to 51 are percentages of fRange, so column 48 has to be read first: a range
        // of 500 and a cell of 50 give 250. nValue is only scratch space here; the number used is
        // the one GetInt returns.
        pSkill->fRange49 = static_cast<float>(kReader.GetInt(49, nValue)) * pSkill->fRange * 0.01f;
        pSkill->fRange50 = static_cast<float>(kReader.GetInt(50, nValue)) * pSkill->fRange * 0.01f;
        pSkill->fRange51 = static_cast<float>(kReader.GetInt(51, nValue)) * pSkill->fRange * 0.01f;
        kReader.GetInt(52, pSkill->nCol52);
        pSkill->fCol53 = static_cast<float>(kReader.GetInt(53, nValue)) * 0.001f;

        // A duration of 90000 seconds is stored as 1 day and 3600 seconds. The largest 32-bit
        // duration gives 49710 days, which still fits the 16-bit field.
        const uint32_t nDuration = ReadDuration(kReader, 54);
        pSkill->fDurationSeconds = static_cast<float>(nDuration % kSecondsPerDay);
        pSkill->nDurationDays = static_cast<uint16_t>(nDuration / kSecondsPerDay);
        pSkill->fCol56 = static_cast<float>(kReader.GetInt(56, nValue) % static_cast<int32_t>(kSecondsPerDay));
        // Here the day is counted in milliseconds: 90000000 becomes 1 day and 3600000 ms.
        const uint32_t nCooldown = ReadDuration(kReader, 57);
        pSkill->fCooldownMs = static_cast<float>(nCooldown % kMillisecondsPerDay);
        pSkill->nCooldownDays = static_cast<uint16_t>(nCooldown / kMillisecondsPerDay);

        kReader.GetFloat(64, pSkill->fCol64);
        kReader.GetFloat(65, pSkill->fCol65);
        kReader.GetInt(67, pSkill->nCol67);
        kReader.GetInt(70, pSkill->nRequiredValue);
        kReader.GetInt(59, pSkill->nCol59);
        kReader.GetInt(60, pSkill->nCol60);
        kReader.GetInt(61, pSkill->nItemRequire);
        kReader.GetInt(71, pSkill->nItemCount);
        // The signed code is converted to an unsigned key, so a lookup has to convert the same
        // way: -1 is stored under 4294967295.
        const uint32_t nKey = static_cast<uint32_t>(pSkill->nCode);
        m_mapSkill[nKey] = std::move(pSkill);
    }
}

void CsSkillMng::_LoadTamerSkillExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Tamer_Skill") || !kReader.SetRow(2))
        return;
    // Unlike the skill lists, this sheet has no test for 0, so a row with index 0 is stored too,
    // and of several rows with one index the last remains.
    while (kReader.MoveNext()) {
        auto pSkill = std::make_unique<sTAMER_SKILL>();
        kReader.GetInt(0, pSkill->nIndex);
        kReader.GetInt(1, pSkill->nSkillCode);
        kReader.GetInt(3, pSkill->nCol3);
        kReader.GetInt(4, pSkill->nCol4);
        kReader.GetInt(6, pSkill->nCol6);
        kReader.GetInt(8, pSkill->nCol8);
        kReader.GetInt(9, pSkill->nCol9);
        kReader.GetInt(10, pSkill->nCol10);
        kReader.GetInt(11, pSkill->nAreaRule);
        kReader.GetInt(12, pSkill->nAreaKind);
        const uint32_t nKey = pSkill->nIndex;
        m_mapTamerSkill[nKey] = std::move(pSkill);
    }
}

void CsSkillMng::_LoadAreaCheckExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Area_Check") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        auto pArea = std::make_unique<sAREA_CHECK>();
        kReader.GetInt(0, pArea->nIndex);
        // Map ids sit side by side from column 1, right after the index, so kMapCount sets how
        // many columns are read.
        for (int i = 0; i < sAREA_CHECK::kMapCount; ++i)
            kReader.GetInt(1 + i, pArea->aMapId[i]);
        const uint32_t nKey = static_cast<uint32_t>(pArea->nIndex);
        m_mapAreaCheck[nKey] = std::move(pArea);
    }
}
