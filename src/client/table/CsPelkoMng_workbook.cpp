// The creature table's workbook mode. Every map keeps the first record of a key, as with the files,
// except the composition decks: a deck id that comes back replaces the earlier deck.

#include "client/table/CsPelkoMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableMessage.h"
#include "client/table/TableText.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <cwchar>
#include <memory>
#include <string>
#include <windows.h>

namespace {

// The display distance a creature has when the animation sheet gives none.
constexpr float kDefaultDistance = 300.0f;
// The longest option description of the book's "Data" sheet, in characters.
constexpr int kLongestOptionDesc = 511;

// Stores a record under its key unless the key is already there (the first record of a key stays).
template <typename TRecord> void KeepFirst(CsRecordMap<TRecord>& kMap, uint32_t nKey, std::unique_ptr<TRecord> pRecord)
{
    // When the key exists, try_emplace leaves pRecord unmoved, and the duplicate is freed as this
    // function returns.
    kMap.try_emplace(nKey, std::move(pRecord));
}

// Opens a sheet of the creature book and stands before its first data row (row 3); when it does not
// open, shows its box. A sheet of fewer rows opens and reads as empty.
bool OpenBookSheet(CsExcelReader& kReader, const char* szPath, const char* szSheet, const wchar_t* szSheetW)
{
    if (!kReader.Open(szPath, szSheet)) {
        ShowBrokenWorkbookSheet(szPath, szSheetW);
        return false;
    }
    // The result is left unchecked, unlike in the other loaders, so a short sheet does not make
    // _LoadBookExcel give up on the sheets after it.
    kReader.SetRow(2);
    return true;
}

} // namespace

bool CsPelkoMng::_LoadExcel()
{
    const std::string kList = GetWorkbookPath("QV_Pelko_List");
    // The creature list has to come first: the distance loader writes into its records, and the
    // riding loader checks its ids against them.
    _LoadPelkoListExcel(kList.c_str());
    _LoadDistanceExcel();
    _LoadRideExcel();
    _LoadElementTypeExcel();
    // The loaders before this one return nothing, so a sheet of theirs that does not open just
    // adds no records and the load goes on. The book alone can make the load fail.
    if (!_LoadBookExcel())
        return false;
    _LoadDataExchangeExcel(kList.c_str());
    return true;
}

void CsPelkoMng::_LoadPelkoListExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Pelko_List") || !kReader.SetRow(2))
        return;
    const bool bKorean = IsKoreanCountry();
    while (kReader.MoveNext()) {
        // make_unique zero-fills the record, so fields that no column sets, such as nPad393, hold
        // 0.
        auto pPelko = std::make_unique<sINFO>();
        // Rows below a gap are not reached, while the distance and riding sheets skip a row
        // without an id and go on.
        if (kReader.GetInt(1, pPelko->nId) == 0)
            break;  // the first empty id ends the list
        kReader.GetInt(2, pPelko->nModelId);
        // Korean takes column 3 and every other country column 4; szCol81 below is chosen the same
        // way from columns 81 and 82.
        ReadCountryText(kReader, bKorean ? 3 : 4, pPelko->szName);
        kReader.GetStringN(5, pPelko->szCol5);
        kReader.GetFloat(6, pPelko->fCol6);
        ReadCountryText(kReader, 7, pPelko->szCol7);
        kReader.GetInt(8, pPelko->nStatusMark);
        kReader.GetInt(11, pPelko->nEvoType);
        kReader.GetInt(13, pPelko->nAttribute);
        kReader.GetInt(15, pPelko->nCol15);
        kReader.GetInt(17, pPelko->nCol17);
        kReader.GetInt(19, pPelko->nCol19);
        kReader.GetInt(21, pPelko->nCol21);
        for (int i = 0; i < 3; ++i)
            kReader.GetInt(23 + i, pPelko->aNature[i]);
        kReader.GetInt(28, pPelko->nCol28);
        for (int i = 0; i < 10; ++i)
            kReader.GetInt(29 + i, pPelko->aCol29[i]);
        uint32_t nValue = 0;
        // The field is a single byte, so the cell is read into a 32-bit value and cut to its low 8
        // bits: 257 would be stored as 1.
        pPelko->nCol40 = static_cast<uint8_t>(kReader.GetInt(40, nValue));
        kReader.GetInt(42, pPelko->nCol42);
        for (int i = 0; i < 4; ++i) {
            // Pairs lie four columns apart and use the first and last column of their group: pair
            // 0 reads 48 and 51, pair 3 reads 60 and 63. The two columns between are not read.
            kReader.GetInt(48 + 4 * i, pPelko->aCol48[i].nFirst);
            kReader.GetInt(51 + 4 * i, pPelko->aCol48[i].nSecond);
        }
        // A creature with no row in the animation sheet keeps these values; _LoadDistanceExcel
        // overwrites them for the others.
        for (float& fDistance : pPelko->aDistance)
            fDistance = kDefaultDistance;
        ReadCountryText(kReader, bKorean ? 81 : 82, pPelko->szCol81);
        // The key is copied out before the call, since the order in which arguments are evaluated
        // is not fixed and pPelko may already be moved from when its id is read.
        const uint32_t nKey = pPelko->nId;
        KeepFirst(m_mapPelko, nKey, std::move(pPelko));
    }
}

void CsPelkoMng::_LoadDistanceExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetWorkbookPath("QV_PelkoANI"), "QV_PelkoANI") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        uint32_t nId = 0;
        if (kReader.GetInt(0, nId) == 0)
            continue;
        // Distances are written into the record already stored, so when an id appears twice in
        // this sheet the later row wins, unlike the first-record rule of the maps.
        const auto it = m_mapPelko.find(nId);
        if (it == m_mapPelko.end()) {
            TableMessageW(MB_OK, L"QV_PelkoANI.xls 에 존재 하지만 QV_Pelko_List.xls 에 존재 하지 않는 펠코이 있습니다.\nPelko ID = %d",
                       static_cast<int>(nId));
            continue;
        }
        float(&aDistance)[3] = it->second->aDistance;
        kReader.GetFloat(4, aDistance[0]);
        kReader.GetFloat(5, aDistance[1]);
        // A battle-run distance of 0 or less takes the run distance: cells of 100, 250 and 0 give
        // 100, 250 and 250. A walk or run distance of 0 is stored as it is, and GetDistance
        // answers 300 for it.
        if (kReader.GetFloat(6, aDistance[2]) <= 0.0f)
            aDistance[2] = aDistance[1];
    }
}

void CsPelkoMng::_LoadRideExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetWorkbookPath("QV_Riding"), "QV_Riding") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        auto pRide = std::make_unique<sRIDE>();
        if (kReader.GetInt(0, pRide->nId) == 0)
            continue;
        // With an empty creature map the check is skipped, so riding settings still load when the
        // creature list gave nothing, without a box for each row. Otherwise an unknown id is
        // reported and its row dropped.
        if (!m_mapPelko.empty() && !MapHasKey(m_mapPelko, static_cast<uint32_t>(pRide->nId))) {
            TableMessageW(MB_OK, L"QV_Riding.xls 에 존재 하지만 QV_Pelko_List.xls 에 존재 하지 않는 펠코이 있습니다.\nPelko ID = %d",
                       pRide->nId);
            continue;
        }
        kReader.GetInt(2, pRide->nCol2);
        int32_t nValue = 0;
        // The cell is read as an integer and scaled down, so 150 becomes 1.5.
        pRide->fCol18 = static_cast<float>(kReader.GetInt(18, nValue)) * 0.01f;
        ReadCountryText(kReader, 12, pRide->szCol12);
        kReader.GetInt(17, pRide->nCol17);
        for (int i = 0; i < 2; ++i) {
            // The pairs are interleaved: pair 0 comes from columns 13 and 14, pair 1 from 15 and
            // 16.
            kReader.GetInt(13 + 2 * i, pRide->aCol13[i].nFirst);
            kReader.GetInt(14 + 2 * i, pRide->aCol13[i].nSecond);
        }
        // The signed id becomes its 32-bit pattern, the same key that the file reader builds, so
        // HasRide works alike in both modes.
        const uint32_t nKey = static_cast<uint32_t>(pRide->nId);
        KeepFirst(m_mapRide, nKey, std::move(pRide));
    }
}

void CsPelkoMng::_LoadElementTypeExcel()
{
    const std::string kPath = GetWorkbookPath("QV_Element_UI");
    CsExcelReader kReader;
    // Each of the two sheets is tested on its own, so the nature types still load when the
    // attribute sheet does not open.
    if (kReader.Open(kPath.c_str(), "Pelko_Attribute_Type") && kReader.SetRow(2)) {
        while (kReader.MoveNext()) {
            auto pType = std::make_unique<sATTRIBUTE_TYPE>();
            // Rows are not skipped for an id of 0: such a row is stored under key 0, and the first
            // one stays. The nature sheet below behaves the same.
            kReader.GetInt(1, pType->nId);
            kReader.GetStringN(2, pType->szName, 64);  // 63 characters are taken
            kReader.GetInt(3, pType->nCol3);
            kReader.GetInt(4, pType->nCol4);
            kReader.GetInt(5, pType->nCol5);
            kReader.GetInt(6, pType->nCol6);
            const uint32_t nKey = static_cast<uint32_t>(pType->nId);
            KeepFirst(m_mapAttributeType, nKey, std::move(pType));
        }
    }
    if (kReader.Open(kPath.c_str(), "Pelko_Nature_Type") && kReader.SetRow(2)) {
        while (kReader.MoveNext()) {
            auto pType = std::make_unique<sNATURE_TYPE>();
            kReader.GetInt(1, pType->nId);
            kReader.GetStringN(2, pType->szName, 64);
            kReader.GetInt(3, pType->nCol3);
            kReader.GetInt(4, pType->nCol4);
            kReader.GetInt(5, pType->nCol5);
            kReader.GetInt(6, pType->nCol6);
            kReader.GetFloat(7, pType->fCol7);
            const uint32_t nKey = static_cast<uint32_t>(pType->nId);
            KeepFirst(m_mapNatureType, nKey, std::move(pType));
        }
    }
}

bool CsPelkoMng::_LoadBookExcel()
{
    const std::string kPath = GetWorkbookPath("QV_Pelko_Book");
    CsExcelReader kReader;
    // One reader moves through the four sheets in turn. A sheet that does not open ends the book,
    // and the records of the sheets before it stay in their maps.
    if (!OpenBookSheet(kReader, kPath.c_str(), "Data", L"Data"))
        return false;
    _LoadElementExcel(kReader, kPath.c_str());
    if (!OpenBookSheet(kReader, kPath.c_str(), "Exception_Pelko", L"Exception_Pelko"))
        return false;
    _LoadExceptionExcel(kReader);
    // Book_Deck has to be read before Composition_Deck, whose loader drops each row with a deck id
    // that is not in m_mapBookDeck.
    if (!OpenBookSheet(kReader, kPath.c_str(), "Book_Deck", L"Book_Deck"))
        return false;
    _LoadBookDeckExcel(kReader);
    if (!OpenBookSheet(kReader, kPath.c_str(), "Composition_Deck", L"Composition_Deck"))
        return false;
    _LoadCompositionDeckExcel(kReader);
    return true;
}

void CsPelkoMng::_LoadElementExcel(CsExcelReader& kReader, const char* szPath)
{
    const bool bKorean = IsKoreanCountry();
    while (kReader.MoveNext()) {
        auto pElement = std::make_unique<sELEMENT>();
        if (kReader.GetInt(0, pElement->nId) == 0)
            continue;
        ReadCountryText(kReader, bKorean ? 1 : 2, pElement->szName);
        kReader.GetInt(3, pElement->nCol3);
        if (bKorean) {
            // The text goes into a full cell buffer first, so its real length can be measured
            // before it is read into the 512-character szDesc. This is done for Korean only.
            wchar_t szWork[CsExcelReader::kCellBufferSize];
            kReader.GetNarrowWText(4, szWork);
            const int nLength = static_cast<int>(std::wcslen(szWork));
            // 511 characters pass and 512 bring up the box, which names 512 as the limit because
            // that figure includes the terminator. The box only warns; the element is still
            // stored.
            if (nLength > kLongestOptionDesc)
                TableMessageW(MB_OK, L"%s\n%s 시트의 옵션설명 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d",
                           TablePathToWide(szPath).c_str(), L"Data", nLength, kLongestOptionDesc + 1);
        }
        ReadCountryText(kReader, bKorean ? 4 : 5, pElement->szDesc);
        const uint32_t nKey = static_cast<uint32_t>(pElement->nId);
        KeepFirst(m_mapElement, nKey, std::move(pElement));
    }
}

void CsPelkoMng::_LoadExceptionExcel(CsExcelReader& kReader)
{
    const bool bKorean = IsKoreanCountry();
    while (kReader.MoveNext()) {
        auto pException = std::make_unique<sEXCEPTION>();
        // A row with an id of 0 is not skipped here; it goes in under key 0, where only the first
        // one stays.
        kReader.GetInt(1, pException->nId);
        ReadCountryText(kReader, bKorean ? 2 : 3, pException->szName);
        const uint32_t nKey = static_cast<uint32_t>(pException->nId);
        KeepFirst(m_mapException, nKey, std::move(pException));
    }
}

void CsPelkoMng::_LoadBookDeckExcel(CsExcelReader& kReader)
{
    const bool bKorean = IsKoreanCountry();
    while (kReader.MoveNext()) {
        uint32_t nValue = 0;
        // Column 0 only decides whether the row counts. The deck id, which is the key, comes from
        // column 1.
        if (kReader.GetInt(0, nValue) == 0)
            continue;
        auto pDeck = std::make_unique<sBOOK_DECK>();
        kReader.GetInt(1, pDeck->nId);
        ReadCountryText(kReader, bKorean ? 2 : 3, pDeck->szName);
        ReadCountryText(kReader, bKorean ? 4 : 5, pDeck->szDesc);
        for (int k = 0; k < sBOOK_DECK::kConditionCount; ++k) {
            // Each condition takes six columns in a row: condition 0 reads 6 to 11, condition 1
            // reads 12 to 17 and condition 2 reads 18 to 23.
            kReader.GetInt(6 + 6 * k, pDeck->aValue1[k]);
            kReader.GetInt(7 + 6 * k, pDeck->aValue2[k]);
            kReader.GetInt(8 + 6 * k, pDeck->aValue3[k]);
            kReader.GetInt(9 + 6 * k, pDeck->aValue4[k]);
            kReader.GetInt(10 + 6 * k, pDeck->aValue5[k]);
            kReader.GetInt(11 + 6 * k, pDeck->aValue6[k]);
        }
        const uint32_t nKey = pDeck->nId;
        KeepFirst(m_mapBookDeck, nKey, std::move(pDeck));
    }
}

void CsPelkoMng::_LoadCompositionDeckExcel(CsExcelReader& kReader)
{
    // The deck being read; stored, replacing any deck of its id, when a row of another deck comes and
    // after the last row.
    std::unique_ptr<sCOMPOSITION_DECK> pDeck;
    const auto store = [&] {
        if (pDeck != nullptr) {
            const uint32_t nKey = pDeck->nId;
            // The move leaves pDeck null, so a second call would store nothing. Because the
            // assignment replaces, the rows of a deck must stand together: ids 5, 5, 7, 5 leave
            // deck 5 with the last row's entry alone.
            m_mapCompositionDeck[nKey] = std::move(pDeck);
        }
    };
    const bool bKorean = IsKoreanCountry();
    while (kReader.MoveNext()) {
        uint16_t nId = 0;
        // A skipped row does not end the current deck: with 5, an unknown 9, then 5 again, both
        // rows of 5 land in one deck.
        if (kReader.GetInt(0, nId) == 0 || !MapHasKey(m_mapBookDeck, static_cast<uint32_t>(nId)))
            continue;
        if (pDeck == nullptr || pDeck->nId != nId) {
            store();
            pDeck = std::make_unique<sCOMPOSITION_DECK>();
            pDeck->nId = nId;
            // The name is taken from the deck's first row only; later rows just add entries.
            ReadCountryText(kReader, bKorean ? 1 : 2, pDeck->szName);
        }
        sCOMPOSITION& kEntry = pDeck->vecEntry.emplace_back();
        kReader.GetInt(3, kEntry.nCol3);
        kReader.GetNarrowWText(4, kEntry.szCol4);
        kReader.GetInt(5, kEntry.nCol5);
        kReader.GetInt(6, kEntry.nCol6);
        kReader.GetNarrowWText(7, kEntry.szCol7);
    }
    // No row of another deck follows the last one, so without this call the final deck would be
    // lost. On a sheet with no accepted row it does nothing.
    store();
}

void CsPelkoMng::_LoadDataExchangeExcel(const char* szPath)
{
    CsExcelReader kReader;
    // This sheet sits in the same workbook as the creature list, which is why _LoadExcel passes
    // that path in.
    if (!kReader.Open(szPath, "Data_Exchange") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        sDATA_EXCHANGE kEntry{};
        kReader.GetInt(0, kEntry.nCol0);
        kReader.GetInt(1, kEntry.nGroupId);
        kReader.GetInt(2, kEntry.nCol2);
        kReader.GetStringN(3, kEntry.szCol3);
        kReader.GetInt(4, kEntry.nCol4);
        kReader.GetInt(5, kEntry.nCol5);
        // The first entry of a group creates its list, and later ones follow in sheet order.
        // Nothing is dropped as a duplicate, and a group id of 0 gets a list like any other.
        m_mapDataExchange[kEntry.nGroupId].push_back(kEntry);
    }
}
