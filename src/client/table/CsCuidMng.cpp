/*
 * Checks names and masks chat against two pattern lists, loaded from the binary file or a
 * workbook. Incoming text is lower-cased in ASCII before it is compared, and the caller's text
 * changes only where chat is masked. Name checks use both lists, chat masking only the chat list.
 * Loading from the workbook also trims, lower-cases, de-duplicates and sorts the chat patterns,
 * while the file's records are taken in their stored order.
 */
#include "client/table/CsCuidMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookPath.h"
#include "client/table/WorkbookCountry.h"

#include <algorithm>

#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <utility>

CsCuidMng* g_pCuidMng = nullptr;

namespace {

// Lower-cases ASCII A to Z only; every other unit stays.
std::wstring LowerAscii(std::wstring_view kText)
{
    std::wstring kLower(kText);
    for (wchar_t& c : kLower)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return kLower;
}

bool Contains(std::wstring_view kText, std::wstring_view kPattern)
{
    // An empty pattern would be found at position 0 of any text and so reject everything; it
    // counts as no match instead.
    return !kPattern.empty() && kText.find(kPattern) != std::wstring_view::npos;
}

constexpr wchar_t kMaskSymbols[] = { L'!', L'@', L'#', L'$', L'%', L'&', L'*' };

} // namespace

// Name patterns apply by their mode, and one with any mode other than these two matches nothing.
// Chat patterns have no mode and reject a text that contains them anywhere.
bool CsCuidMng::IsAllowedText(std::wstring_view kText) const
{
    const std::wstring kLower = LowerAscii(kText);
    for (const sNAME_PATTERN& kName : m_vecName) {
        const std::wstring_view kPattern = FixedTextView(kName.szText);
        if (kName.nMode == MATCH_CONTAINS && Contains(kLower, kPattern))
            return false;
        if (kName.nMode == MATCH_EQUALS && kLower == kPattern)
            return false;
    }
    for (const sCHAT_PATTERN& kChat : m_vecChat)
        if (Contains(kLower, FixedTextView(kChat.szText)))
            return false;
    return true;
}

void CsCuidMng::FilterChat(wchar_t* szText) const
{
    if (szText != nullptr)
        _FilterChat(szText, std::wcslen(szText));
}

void CsCuidMng::FilterChat(std::wstring& kText) const
{
    // Masking overwrites units in place, so the string keeps its length.
    _FilterChat(kText.data(), kText.size());
}

void CsCuidMng::_FilterChat(wchar_t* pText, size_t nLength) const
{
    if (nLength == 0)
        return;
    // Lower-casing swaps unit for unit, so a position found in the copy is the same position in
    // the caller's text.
    const std::wstring kLower = LowerAscii(std::wstring_view(pText, nLength));

    // Every occurrence of every pattern is found in the unmasked text first, then masked.
    std::vector<std::pair<size_t, size_t>> vecRanges;
    for (const sCHAT_PATTERN& kChat : m_vecChat) {
        const std::wstring_view kPattern = FixedTextView(kChat.szText);
        // With an empty pattern the search below would never move on, as its step is the pattern's
        // size.
        if (kPattern.empty())
            continue;
        // The search resumes behind each hit: "aa" in "aaaa" is found at 0 and 2.
        for (size_t nPos = kLower.find(kPattern); nPos != std::wstring::npos;
             nPos = kLower.find(kPattern, nPos + kPattern.size()))
            vecRanges.emplace_back(nPos, kPattern.size());
    }
    // Ranges of different patterns may overlap; the shared units are just masked twice. Each unit
    // gets its own random symbol, so the same text can look different each time.
    for (const auto& [nPos, nSize] : vecRanges)
        for (size_t i = nPos; i < nPos + nSize; ++i)
            pText[i] = kMaskSymbols[std::rand() % std::size(kMaskSymbols)];
}

void CsCuidMng::Delete()
{
    m_vecName.clear();
    m_vecChat.clear();
}

bool CsCuidMng::_ReadFile(CsTableReader& kReader)
{
    const bool bNames = ReadPlainSection<sNAME_PATTERN>(kReader, [this](const sNAME_PATTERN& kRecord) {
        m_vecName.push_back(kRecord);
        // The record passed in is const, so the terminator is set in the stored copy.
        TerminateFixedText(m_vecName.back().szText);
        return true;
    });
    return bNames && ReadPlainSection<sCHAT_PATTERN>(kReader, [this](const sCHAT_PATTERN& kRecord) {
        m_vecChat.push_back(kRecord);
        TerminateFixedText(m_vecChat.back().szText);
        return true;
    });
}

namespace {

// Column 1 of the current row into a 32-unit pattern by the country's text rule.
void ReadPattern(CsExcelReader& kReader, wchar_t (&szText)[32])
{
    ReadCountryText(kReader, 1, szText);
}

} // namespace

bool CsCuidMng::_LoadExcel()
{
    CsExcelReader kReader;
    if (kReader.Open(GetCuidWorkbookPath(), "ID") && kReader.SetRow(1)) {
        while (kReader.MoveNext()) {
            sNAME_PATTERN kName{};
            ReadPattern(kReader, kName.szText);
            // A blank pattern skips its row and does not end the sheet.
            if (kName.szText[0] == L'\0')
                continue;
            kReader.GetInt(2, kName.nMode);
            m_vecName.push_back(kName);
        }
    }
    if (kReader.Open(GetCuidWorkbookPath(), "Chatting") && kReader.SetRow(1)) {
        while (kReader.MoveNext()) {
            sCHAT_PATTERN kChat{};
            ReadPattern(kReader, kChat.szText);
            std::wstring_view kText = FixedTextView(kChat.szText);
            const size_t nFirst = kText.find_first_not_of(L" \t\r\n");
            if (nFirst == std::wstring_view::npos)
                continue;
            // The view is narrowed without copying: two spaces, "ab" and one space give first 2,
            // last 3 and so length 2.
            kText = kText.substr(nFirst, kText.find_last_not_of(L" \t\r\n") - nFirst + 1);
            const std::wstring kLowered = LowerAscii(kText);
            // Stored patterns are already trimmed and lower-cased, so "Abc" and " abc" count as
            // repeats and only the first is kept.
            const bool bRepeat = std::any_of(m_vecChat.begin(), m_vecChat.end(), [&](const sCHAT_PATTERN& k) {
                return FixedTextView(k.szText) == kLowered;
            });
            if (bRepeat)
                continue;
            sCHAT_PATTERN kPattern{};
            // The text came from an array of the same size and trimming only shortens it, so it
            // fits; the zeroed rest of the array ends it.
            std::copy(kLowered.begin(), kLowered.end(), kPattern.szText);
            m_vecChat.push_back(kPattern);
        }
    }
    // Longest patterns come first, and equal lengths keep their sheet order. The order does not
    // change what is rejected or masked, since either check considers the whole list until it has
    // its answer.
    std::stable_sort(m_vecChat.begin(), m_vecChat.end(), [](const sCHAT_PATTERN& a, const sCHAT_PATTERN& b) {
        return FixedTextView(a.szText).size() > FixedTextView(b.szText).size();
    });
    return true;
}
