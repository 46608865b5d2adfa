/*
 * Parses the embedded tab-separated UTF-8 table once, on the first request, and serves every later
 * lookup from memory. A lookup hashes the caller's text and compares only that key, so it never
 * looks at the stored Korean text again. A miss is shown in a message box and answered with a
 * fixed text. The two code page 949 converters do not touch the dictionary; each fills its own
 * static buffer.
 */
#include "client/shell/TranslateKorToEng.h"

#include "base/CsMessage.h"
#include "pack/PackPathHash.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string_view>
#include <unordered_map>

// KorToEng.txt, embedded by the build (cmake/EmbedFile.cmake).
extern const unsigned char kKorToEngData[];
extern const unsigned long long kKorToEngDataSize;

namespace {

constexpr wchar_t kTranslationNeeded[] = L"Translation needed";
constexpr wchar_t kMissingRowFormat[] =
    L"번역이 필요한 스트링 : '%s'\nHashCode : %lu\n\n스크린샷 저장 또는 스트링 & 해쉬코드 확인 후\n"
    L"클라이언트 담당자에게로 전달바랍니다.";

// Asks for the needed size first, then converts into a string of just that size. The length is
// passed explicitly because a view into the table has no ending 0.
std::wstring FromUtf8(std::string_view text)
{
    if (text.empty())
        return std::wstring();
    const int iLength = static_cast<int>(text.size());
    const int iNeeded = MultiByteToWideChar(CP_UTF8, 0, text.data(), iLength, nullptr, 0);
    std::wstring wide(static_cast<size_t>(iNeeded > 0 ? iNeeded : 0), L'\0');
    if (iNeeded > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), iLength, wide.data(), iNeeded);
    return wide;
}

std::wstring Unescape(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != L'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Backslash and n give a line feed, backslash and t a tab; before any other character the
        // backslash is dropped, so two backslashes give one.
        const wchar_t next = text[++i];
        out += next == L'n' ? L'\n' : next == L't' ? L'\t' : next;
    }
    return out;
}

std::vector<sKOR_TO_ENG_ROW> ParseRows()
{
    std::vector<sKOR_TO_ENG_ROW> rows;
    const std::string_view data(reinterpret_cast<const char*>(kKorToEngData), static_cast<size_t>(kKorToEngDataSize));
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string_view::npos)
            end = data.size();
        std::string_view line = data.substr(start, end - start);
        // For a last line without a line feed, end is the data size, so start passes it and the
        // loop stops.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The first tab parts the columns; later ones stay in the English text. The empty test
        // comes before front(), which needs at least one character.
        const size_t tab = line.find('\t');
        if (line.empty() || line.front() == '#' || tab == std::string_view::npos)
            continue;
        // Unescaping follows the split, so an escaped tab in the Korean column is not taken for
        // the separator.
        rows.push_back({Unescape(FromUtf8(line.substr(0, tab))), Unescape(FromUtf8(line.substr(tab + 1)))});
    }
    return rows;
}

struct sDictionary
{
    std::vector<sKOR_TO_ENG_ROW> rows;
    std::unordered_map<uint32_t, const wchar_t*> byKey; // points into `rows`, which never changes
};

const sDictionary& GetDictionary()
{
    // Initialisation of a local static is thread-safe. Returning the record keeps the pointers in
    // byKey valid, since a moved vector hands over its buffer with the strings in it.
    static const sDictionary s_kDictionary = [] {
        sDictionary dictionary;
        dictionary.rows = ParseRows();
        // Runs only when all rows are in place: a growing vector would move short strings and
        // leave the pointers dangling. emplace keeps the first row when two share a key.
        for (const sKOR_TO_ENG_ROW& row : dictionary.rows)
            dictionary.byKey.emplace(PackPathHashW(row.strKorean.c_str()), row.strEnglish.c_str());
        return dictionary;
    }();
    return s_kDictionary;
}

} // namespace

const wchar_t* TranslateKorToEng(const wchar_t* szKorean)
{
    const uint32_t nKey = PackPathHashW(szKorean);
    const sDictionary& kDictionary = GetDictionary();
    const auto it = kDictionary.byKey.find(nKey);
    if (it != kDictionary.byKey.end())
        return it->second;
    CsMessageW(MB_OK, kMissingRowFormat, szKorean != nullptr ? szKorean : L"", static_cast<unsigned long>(nKey));
    return kTranslationNeeded;
}

const std::vector<sKOR_TO_ENG_ROW>& GetKorToEngRows()
{
    return GetDictionary().rows;
}

const char* ConvertToCP949(const wchar_t* szText)
{
    static char s_szBuffer[260];
    s_szBuffer[0] = '\0';
    const int iLength = szText != nullptr ? static_cast<int>(std::wcslen(szText)) : 0;
    if (iLength == 0)
        return s_szBuffer;
    // One byte is held back for the ending 0: 129 Hangul syllables (258 bytes) fit, 130 (260
    // bytes) do not.
    const int iWritten =
        WideCharToMultiByte(949, 0, szText, iLength, s_szBuffer, sizeof(s_szBuffer) - 1, nullptr, nullptr);
    // With an explicit length the API writes no ending 0. On failure it returns 0, and the 0 at
    // the start hides whatever was partly written.
    s_szBuffer[iWritten > 0 ? iWritten : 0] = '\0';
    return s_szBuffer;
}

const wchar_t* ConvertFromCP949(const char* szText)
{
    static wchar_t s_szBuffer[520];
    s_szBuffer[0] = L'\0';
    const int iLength = szText != nullptr ? static_cast<int>(std::strlen(szText)) : 0;
    if (iLength == 0)
        return s_szBuffer;
    const int iWritten = MultiByteToWideChar(949, 0, szText, iLength, s_szBuffer, 519);
    s_szBuffer[iWritten > 0 ? iWritten : 0] = L'\0';
    return s_szBuffer;
}
