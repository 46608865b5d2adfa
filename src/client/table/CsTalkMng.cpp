/*
 * Fills five maps with talk lines, event lines, messages and two kinds of tips, and looks records
 * up by key or draws a tip at random. _ReadFile takes them from the binary file in a fixed section
 * order, while _LoadExcel runs one sheet loader per map. The tip sheets give no key, so their
 * loaders number the rows from 0. The maps own the records, so a returned pointer ends with the
 * replacement of its record or with Delete.
 */
#include "client/table/CsTalkMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/FixedText.h"
#include "client/table/TableMessage.h"
#include "client/table/TableSection.h"
#include "client/table/TableText.h"
#include "client/table/TalkCellText.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

CsTalkMng* g_pTalkMng = nullptr;

const CsTalkMng::sTALK* CsTalkMng::FindTalk(int32_t nSituation) const
{
    return FindRecord(m_mapTalk, static_cast<uint32_t>(nSituation));
}

const CsTalkMng::sEVENT_TALK* CsTalkMng::FindEventTalk(int32_t nID) const
{
    return FindRecord(m_mapEventTalk, static_cast<uint32_t>(nID));
}

const wchar_t* CsTalkMng::GetRandomPelkoTip() const
{
    // Also keeps the modulo below from dividing by zero.
    if (m_mapPelkoTip.empty())
        return nullptr;
    // The n-th tip rather than the tip keyed n: the file's keys need not run from 0 without gaps.
    auto it = m_mapPelkoTip.begin();
    // With tips keyed 5, 9 and 12 and a rand() of 7, 7 % 3 is 1, which gives the tip keyed 9.
    std::advance(it, static_cast<size_t>(std::rand()) % m_mapPelkoTip.size());
    return it->second ? it->second->szText : nullptr;
}

const CsTalkMng::sTIP* CsTalkMng::GetRandomTip(int32_t nBound) const
{
    // Drawn among the tips that qualify, so the draw always ends, whatever keys the file holds.
    std::vector<const sTIP*> vecCandidates;
    // The comparison is strict: a bound of 99 admits level 98 but not 99.
    for (const auto& [nKey, pTip] : m_mapTip)
        if (pTip != nullptr && pTip->nLevel < nBound)
            vecCandidates.push_back(pTip.get());
    if (vecCandidates.empty())
        return nullptr;
    // The list dies with this call, but its pointers lead to records the map owns, so the result
    // stays usable.
    return vecCandidates[static_cast<size_t>(std::rand()) % vecCandidates.size()];
}

void CsTalkMng::Delete()
{
    ClearRecordMap(m_mapTalk);
    ClearRecordMap(m_mapEventTalk);
    DeleteMessages();
    ClearRecordMap(m_mapPelkoTip);
    ClearRecordMap(m_mapTip);
}

bool CsTalkMng::_ReadFile(CsTableReader& kReader)
{
    // The chain must keep the file's section order, since each reader starts where the one before
    // it stopped. The first failure skips the rest.
    return ReadKeyedRecords(kReader, m_mapTalk,
                            [](sTALK& r) {
                                TerminateFixedText(r.szCommon);
                                TerminateFixedText(r.szSituation);
                            }) &&
           ReadKeyedRecords(kReader, m_mapEventTalk, [](sEVENT_TALK& r) { TerminateFixedText(r.szText); }) &&
           _ReadMessageSection(kReader) &&
           ReadKeyedRecords(kReader, m_mapPelkoTip,
                            [](sPELKO_TIP& r) {
                                // Terminated first, so that the replacement works on a text with a
                                // certain end.
                                TerminateFixedText(r.szText);
                                ReplaceNewLineEscape(r.szText);
                            }) &&
           ReadKeyedRecords(kReader, m_mapTip, [](sTIP& r) { TerminateFixedText(r.szText); });
}

const CsTalkMng::sPELKO_TIP* CsTalkMng::FindPelkoTip(int32_t nNumber) const
{
    return FindRecord(m_mapPelkoTip, static_cast<uint32_t>(nNumber));
}

const CsTalkMng::sTIP* CsTalkMng::FindTip(int32_t nNumber) const
{
    return FindRecord(m_mapTip, static_cast<uint32_t>(nNumber));
}

bool CsTalkMng::_LoadExcel()
{
    const std::string kPath = GetTalkWorkbookPath();
    // The sheet loaders return nothing, so a sheet that cannot be opened does not fail the load.
    _LoadTalkExcel(kPath.c_str());
    _LoadEventTalkExcel(kPath.c_str());
    _LoadMessageExcel(kPath.c_str());
    _LoadPelkoTipExcel(kPath.c_str());
    _LoadTipExcel(kPath.c_str());
    return true;
}

void CsTalkMng::_LoadTalkExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "QV_PelkoTalk") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        int32_t nKey = 0, nValue = 0;
        if (kReader.GetSignedInt(0, nKey) == 0)
            continue;
        // make_unique zeroes the record, so nOption starts at 0 and the bits below can simply be
        // added.
        auto pTalk = std::make_unique<sTALK>();
        pTalk->nCol2 = static_cast<uint16_t>(kReader.GetSignedInt(2, nValue));
        // The limit of 99 is the 100-unit array less its terminator. The callback gets the length
        // found and names the row by its key, while the box gives the array size, 100.
        ReadTalkCellText(kReader, 5, 6, pTalk->szCommon, 99, [nKey](int nLength) {
            TableMessageW(MB_OK, L"QV_PelkoTalk : %d, 의 공통대사의 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d", nKey,
                       nLength, 100);
        });
        ReadTalkCellText(kReader, 7, 8, pTalk->szSituation, 99, [nKey](int nLength) {
            TableMessageW(MB_OK, L"QV_PelkoTalk : %d, 의 출력상황의 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d", nKey,
                       nLength, 100);
        });
        // Columns 10 to 13 become bits 0 to 3, and a cell counts only when it is exactly 1. Cells
        // 1, 0, 1, 0 give 1 + 4 = 5.
        for (int nBit = 0; nBit < 4; ++nBit) {
            if (kReader.GetSignedInt(10 + nBit, nValue) == 1)
                pTalk->nOption |= 1 << nBit;
        }
        m_mapTalk[static_cast<uint32_t>(nKey)] = std::move(pTalk);
    }
}

void CsTalkMng::_LoadEventTalkExcel(const char* szPath)
{
    // Cleared before the sheet is opened, so a sheet that does not open leaves no event talk
    // instead of the earlier entries.
    ClearRecordMap(m_mapEventTalk);
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "QV_EVentTalk") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        auto pTalk = std::make_unique<sEVENT_TALK>();
        std::string kColumn1;
        kReader.GetText(1, kColumn1);
        // A row needs a nonzero id and at least 3 bytes of text in column 1. That text only
        // decides whether the row counts and is not stored.
        if (kReader.GetSignedInt(0, pTalk->nID) == 0 || kColumn1.size() <= 2)
            continue;
        const int32_t nKey = pTalk->nID;
        ReadTalkCellText(kReader, 2, 4, pTalk->szText, 199, [nKey](int nLength) {
            TableMessageW(MB_OK, L"QV_Event : %d, 의 TitleName 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d", nKey,
                       nLength, 200);
        });
        m_mapEventTalk[static_cast<uint32_t>(nKey)] = std::move(pTalk);
    }
}

void CsTalkMng::_LoadPelkoTipExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "QV_PelkoTip") || !kReader.SetRow(2))
        return;
    // The number goes up for each row read, since no row is skipped, so the keys run from 0
    // without gaps. Inserting a row in the sheet shifts the keys of all tips after it, which
    // matters to callers of FindPelkoTip.
    for (int32_t nNumber = 0; kReader.MoveNext(); ++nNumber) {
        auto pTip = std::make_unique<sPELKO_TIP>();
        ReadTalkCellText(kReader, 0, 1, pTip->szText, 199, [nNumber](int nLength) {
            TableMessageW(MB_OK, L"QV_Tip의 Row : %d, 의 Message 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d",
                       nNumber + 1, nLength, 200);
        });
        // Done after the cell is read, so the limit of 199 applies to the text with its escapes
        // still in it.
        ReplaceNewLineEscape(pTip->szText);
        m_mapPelkoTip[static_cast<uint32_t>(nNumber)] = std::move(pTip);
    }
}

void CsTalkMng::_LoadTipExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "QV_Tip") || !kReader.SetRow(2))
        return;
    for (int32_t nNumber = 0; kReader.MoveNext(); ++nNumber) {
        auto pTip = std::make_unique<sTIP>();
        // Korean countries take the text from column 0, the others from column 1. Codes 102 and
        // 104 share that column but read it with the narrow getter.
        if (IsKoreanCountry())
            kReader.GetNarrowWText(0, pTip->szText);
        else if (g_nCountryCode == 102 || g_nCountryCode == 104)
            kReader.GetNarrowWText(1, pTip->szText);
        else
            kReader.GetColumnWText(1, pTip->szText);
        // GetRandomTip compares this level with its bound, so a tip of level 0 qualifies for any
        // bound from 1 up.
        kReader.GetSignedInt(2, pTip->nLevel);
        m_mapTip[static_cast<uint32_t>(nNumber)] = std::move(pTip);
    }
}
