#include "client/table/TableMessage.h"

#include "base/CsMessage.h"

#include <windows.h>

#include <string>

namespace {

constexpr UINT kCodePage949 = 949;

// Table paths are code-page-949 texts; the box shows them as they read on a Korean system whatever the
// system's own code page is.
std::wstring PathToWide(const char* szPath)
{
    std::wstring kWide;
    if (szPath == nullptr || *szPath == '\0')
        return kWide;
    const int nLength = MultiByteToWideChar(kCodePage949, 0, szPath, -1, nullptr, 0);
    if (nLength > 0) {
        kWide.resize(static_cast<size_t>(nLength));
        MultiByteToWideChar(kCodePage949, 0, szPath, -1, kWide.data(), nLength);
        kWide.resize(static_cast<size_t>(nLength - 1));
        return kWide;
    }
    for (const char* p = szPath; *p != '\0'; ++p)
        kWide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return kWide;
}

} // namespace

void ShowFileTableTypeNotPack()
{
    CsMessageW(MB_OK, L"FileTable Type not FT_FILEPACK");
}

void ShowMissingTableFile(const char* szPath)
{
    CsMessageW(MB_OK, L"%s 파일이 존재 하지 않습니다.", PathToWide(szPath).c_str());
}

void ShowMissingLineUpFile(const char* szPath)
{
    CsMessageW(MB_OK, L"%s 파일이 존재하지 않습니다.", PathToWide(szPath).c_str());
}
