/*
 * Fills two maps, tamers and emotions, from either the binary file or the workbook, and finds an
 * emotion by a typed chat command. Both sources give records of the same layout, so the lookups
 * need not know which one was used. The binary path repairs the text terminators and checks the
 * command count, while the workbook path works the count out from the cells. FindEmotionByCommand
 * relies on that count to stay inside the command array.
 */
#include "client/table/CsTamerMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableMessage.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
#include <windows.h>

CsTamerMng* g_pTamerMng = nullptr;

const CsTamerMng::sEMOTION* CsTamerMng::FindEmotionByCommand(const wchar_t* szText, int32_t& nIndex) const
{
    // A string view cannot be built from a null pointer, so this test has to come first.
    if (szText == nullptr)
        return nullptr;
    const std::wstring_view kText(szText);
    for (const auto& [nID, pEmotion] : m_mapEmotion) {
        if (pEmotion == nullptr)
            continue;
        // With the commands "/hi" and "/bye" and a count of 2, the text "/bye" returns this
        // emotion with nIndex 1, and positions 2 to 4 are not compared.
        for (int32_t i = 0; i < pEmotion->nCommandCount; ++i) {
            if (FixedTextView(pEmotion->szCommand[i]) == kText) {
                nIndex = i;
                return pEmotion.get();
            }
        }
    }
    return nullptr;
}

void CsTamerMng::Delete()
{
    ClearRecordMap(m_mapTamer);
    ClearRecordMap(m_mapEmotion);
}

bool CsTamerMng::_ReadFile(CsTableReader& kReader)
{
    const bool bTamers = ReadPlainSection(
        kReader, m_mapTamer, [](const sTAMER& r) { return r.nTamerID; },
        [](sTAMER& kTamer) {
            TerminateFixedText(kTamer.szName);
            TerminateFixedText(kTamer.szNarrow);
            TerminateFixedText(kTamer.szDesc);
            TerminateFixedText(kTamer.szText28);
            TerminateFixedText(kTamer.szText29);
        });
    // The emotion section follows the tamer section in the file, so it is read only when the
    // tamers were read in full.
    return bTamers && ReadPlainSection<sEMOTION>(kReader, [this](const sEMOTION& kRecord) {
        // The command search uses this count as its loop bound over a five-element array. A count
        // of 6 would make it read past the last command, so the record is refused before it is
        // stored.
        if (kRecord.nCommandCount > sEMOTION::kMaxCommands)
            return false; // more commands than the record has
        // The callback gets a const record, so the terminators are written into the copy that the
        // map will own.
        auto pEmotion = std::make_unique<sEMOTION>(kRecord);
        TerminateFixedText(pEmotion->szName);
        for (auto& szCommand : pEmotion->szCommand)
            TerminateFixedText(szCommand);
        m_mapEmotion[static_cast<uint32_t>(kRecord.nEmotionID)] = std::move(pEmotion);
        return true;
    });
}

namespace {

// The description field, and the length (units) from which 102 and 104 refuse a description.
constexpr int kDescSize = 512;
// A description of 510 units is still accepted and one of 511 is refused.
constexpr int kLongestDesc = kDescSize - 2;

// Opens a sheet of the tamer workbook and stands before row 3; a missing workbook shows its box.
bool OpenTamerSheet(CsExcelReader& kReader, const char* szPath, const char* szSheet)
{
    if (!WorkbookExists(szPath)) {
        ShowMissingItemWorkbook(szPath);
        return false;
    }
    return kReader.Open(szPath, szSheet) && kReader.SetRow(2);
}

} // namespace

bool CsTamerMng::_LoadExcel()
{
    // Both sheets come from one workbook but load independently: a sheet that does not open leaves
    // only its own map unfilled, and the load still reports success.
    const std::string kPath = GetWorkbookPath("QV_Tamer_List");
    _LoadTamerExcel(kPath.c_str());
    _LoadEmotionExcel(kPath.c_str());
    return true;
}

void CsTamerMng::_LoadTamerExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenTamerSheet(kReader, szPath, "QV_Tamer_List"))
        return;
    const bool bKorean = IsKoreanCountry();
    const bool bCheckDesc = g_nCountryCode == 102 || g_nCountryCode == 104;
    while (kReader.MoveNext()) {
        auto pTamer = std::make_unique<sTAMER>();
        if (kReader.GetInt(1, pTamer->nTamerID) == 0)
            continue;
        // Column 4 serves twice: it is the wide name outside Korea and the source of the narrow
        // name for every country.
        ReadCountryText(kReader, bKorean ? 3 : 4, pTamer->szName);
        kReader.GetStringN(4, pTamer->szNarrow);
        uint32_t nValue = 0;
        // The cell is read into a 32-bit value and cut to its low byte, so 300 would be stored as
        // 44.
        pTamer->nType = static_cast<uint8_t>(kReader.GetInt(5, nValue));
        for (int i = 0; i < 5; ++i)
            kReader.GetInt(7 + 4 * i, pTamer->aValue[i]);
        if (bCheckDesc) {
            // The text goes into a buffer of full cell size first, so its length is known before
            // anything is copied. At most 510 units and a terminator then reach the 512-unit
            // field, which keeps the unbounded wcscpy within it.
            wchar_t szWork[CsExcelReader::kCellBufferSize];
            kReader.GetNarrowWText(27, szWork);
            const int nLength = static_cast<int>(std::wcslen(szWork));
            if (nLength > kLongestDesc)
                TableMessageW(MB_OK, L"Tamer : %d, 의 Message 테이머설명이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d",
                           pTamer->nTamerID, nLength, kDescSize);
            else
                std::wcscpy(pTamer->szDesc, szWork);
        } else {
            ReadCountryText(kReader, 27, pTamer->szDesc);
        }
        ReadCountryText(kReader, 28, pTamer->szText28);
        ReadCountryText(kReader, 29, pTamer->szText29);
        // The key is copied out before the record's ownership passes to the map.
        const uint32_t nKey = static_cast<uint32_t>(pTamer->nTamerID);
        m_mapTamer[nKey] = std::move(pTamer);
    }
}

void CsTamerMng::_LoadEmotionExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenTamerSheet(kReader, szPath, "Tamer_Emotion"))
        return;
    while (kReader.MoveNext()) {
        auto pEmotion = std::make_unique<sEMOTION>();
        if (kReader.GetInt(0, pEmotion->nEmotionID) == 0)
            continue;
        ReadCountryText(kReader, 1, pEmotion->szName);
        for (int i = 0; i < sEMOTION::kMaxCommands; ++i) {
            ReadCountryText(kReader, 2 + i, pEmotion->szCommand[i]);
            // The count says how many cells begin with a slash, not where they are, while the
            // search looks at the first that many positions. Commands therefore have to fill the
            // columns from 2 on without gaps: three in columns 2 to 4 give a count of 3 and
            // searched positions 0 to 2.
            if (pEmotion->szCommand[i][0] == L'/')
                ++pEmotion->nCommandCount;
        }
        // The five commands take columns 2 to 6, so raising kMaxCommands would run into this
        // column.
        kReader.GetInt(7, pEmotion->nCol7);
        const uint32_t nKey = static_cast<uint32_t>(pEmotion->nEmotionID);
        m_mapEmotion[nKey] = std::move(pEmotion);
    }
}
