/*
 * Maps the hash of a text key to its text and falls back to the key itself. The binary file stores
 * keys already hashed, the workbook loader hashes each tag as it reads it, and GetText hashes the
 * key it is asked for, so all three must use the same hash.
 */
#include "client/table/CsUITextMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableMessage.h"
#include "client/table/WorkbookPath.h"

#include "pack/PackPathHash.h"

#include <windows.h>

CsUITextMng* g_pUITextMng = nullptr;

namespace {

// A key's bytes as UTF-16 units, one each: what stands for a text the table lacks.
std::wstring WidenKey(const char* szKey)
{
    std::wstring kKey;
    // The cast through unsigned char stops sign extension: byte 0xB0 becomes unit 0x00B0 and not
    // 0xFFB0. A null key gives an empty string.
    for (const char* p = szKey; p != nullptr && *p != '\0'; ++p)
        kKey.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return kKey;
}

} // namespace

std::wstring CsUITextMng::GetText(const char* szKey) const
{
    const uint64_t nKey = PackPathHash(szKey);
    const auto it = m_mapText.find(nKey);
    if (it != m_mapText.end())
        return it->second;
    return WidenKey(szKey);
}

std::wstring GetUIText(const char* szKey)
{
    return g_pUITextMng != nullptr ? g_pUITextMng->GetText(szKey) : WidenKey(szKey);
}

void CsUITextMng::Delete()
{
    m_mapText.clear();
}

bool CsUITextMng::_ReadFile(CsTableReader& kReader)
{
    // Eight bytes of key and four of length make 12, the least an entry can take.
    constexpr size_t kSmallestEntry = sizeof(uint64_t) + sizeof(int32_t); // key and an empty text
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, kSmallestEntry))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        uint64_t nKey = 0;
        std::wstring kText;
        if (!kReader.Read(nKey) || !ReadBinWideText(kReader, kText))
            return false;
        m_mapText.emplace(nKey, std::move(kText)); // the first text of a key stays
    }
    return true;
}

bool CsUITextMng::_LoadExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetUITextWorkbookPath(), "QV_UiText")) {
        TableMessageW(MB_OK, L"QV_UI_Text Sheet Open Fail");
        return true;
    }
    if (!kReader.SetRow(2))
        return true;
    while (kReader.MoveNext()) {
        std::wstring kTag;
        kReader.GetWText(0, kTag);
        if (kTag.empty())
            continue;
        const uint64_t nKey = PackPathHashW(kTag.c_str());
        // The test must come before the operator[] below, which would create the entry or
        // overwrite the first text. It compares hashes, so tags with equal hashes count as
        // duplicates.
        if (m_mapText.find(nKey) != m_mapText.end()) {
            TableMessageW(MB_OK, L"이미 사용중인 TAG (%s)", kTag.c_str());
            continue;
        }
        kReader.GetWText(1, m_mapText[nKey]);
    }
    return true;
}
