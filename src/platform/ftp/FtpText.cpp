#include "platform/ftp/FtpText.h"

namespace nsFTP {

std::wstring WidenBytes(const char* pBytes, size_t uSize)
{
    std::wstring strText;
    strText.reserve(uSize);
    for (size_t i = 0; i < uSize; ++i)
        strText.push_back(static_cast<wchar_t>(static_cast<unsigned char>(pBytes[i])));
    return strText;
}

std::wstring WidenBytes(const std::string& strBytes)
{
    return WidenBytes(strBytes.data(), strBytes.size());
}

std::string NarrowLowBytes(const std::wstring& strText)
{
    std::string strBytes;
    strBytes.reserve(strText.size());
    for (wchar_t c : strText)
        strBytes.push_back(static_cast<char>(c & 0xFF));
    return strBytes;
}

} // namespace nsFTP
