/*
 * Converts between wire bytes and wide text one unit at a time, without any code page, and reads
 * the data port from a passive-mode reply.
 */
#include "platform/ftp/FtpText.h"

namespace nsFTP {

std::wstring WidenBytes(const char* pBytes, size_t uSize)
{
    std::wstring strText;
    strText.reserve(uSize);
    // Going through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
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

uint16_t PassivePort(const std::wstring& strReply)
{
    const std::string strText = NarrowLowBytes(strReply);
    size_t uPos = strText.find('(');
    if (uPos == std::string::npos) {
        // Without a bracket the search starts at index 4, past the reply code and its separator.
        uPos = strText.find_first_of("0123456789", 4);
        if (uPos == std::string::npos)
            return 0;
    } else {
        ++uPos;
    }
    int anPart[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (uPos >= strText.size() || strText[uPos] < '0' || strText[uPos] > '9')
            return 0;
        int nValue = 0;
        // Stopping once the value exceeds 255 keeps a long run of digits from overflowing int.
        while (uPos < strText.size() && strText[uPos] >= '0' && strText[uPos] <= '9' && nValue <= 255)
            nValue = nValue * 10 + (strText[uPos++] - '0');
        if (nValue > 255)
            return 0;
        anPart[i] = nValue;
        if (i < 5) {
            if (uPos >= strText.size() || strText[uPos] != ',')
                return 0;
            ++uPos;
        }
    }
    // "(10,0,0,5,19,137)" gives 19 * 256 + 137 = 5001.
    return static_cast<uint16_t>(anPart[4] * 256 + anPart[5]);
}

} // namespace nsFTP
