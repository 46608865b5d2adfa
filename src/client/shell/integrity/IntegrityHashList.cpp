/*
 * Turns downloaded bytes into a map from names to digests, in three steps that share no state.
 * IsCompressedHashList looks at the leading bytes, InflateHashList unpacks the stream and
 * ParseHashList splits the text. Inflated text is handed over on success alone, while parsing adds
 * to whatever the map already holds.
 */
#include "client/shell/integrity/IntegrityHashList.h"

#include <zlib.h>

#include <new>

bool IsCompressedHashList(const std::string& strData)
{
    if (strData.size() < 3)
        return false;
    const unsigned char b0 = static_cast<unsigned char>(strData[0]);
    const unsigned char b1 = static_cast<unsigned char>(strData[1]);
    if (b0 == 0x78)
        return b1 == 0x01 || b1 == 0x5E || b1 == 0x9C || b1 == 0xDA;
    return b0 == 0x1F && b1 == 0x8B;
}

bool InflateHashList(const std::string& strCompressed, std::string& strOut)
{
    strOut.clear();
    // Empty input would give a growth step of 0, and the buffer could not grow. The upper bound
    // makes sure that the first step fits the limit.
    if (strCompressed.empty() || strCompressed.size() > kMaxHashListSize / 2)
        return false;
    const size_t uStep = strCompressed.size() * 2;
    z_stream kStream{};
    if (inflateInit2(&kStream, 15 + 32) != Z_OK) // window bits 15, zlib or gzip header detected
        return false;
    kStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(strCompressed.data()));
    kStream.avail_in = static_cast<uInt>(strCompressed.size());
    std::string strBuffer;
    size_t uUsed = 0;
    int iResult = Z_OK;
    bool bOk = true;
    while (iResult != Z_STREAM_END) {
        if (uUsed == strBuffer.size()) {
            if (strBuffer.size() + uStep > kMaxHashListSize) {
                bOk = false;
                break;
            }
            try {
                strBuffer.resize(strBuffer.size() + uStep);
            } catch (const std::bad_alloc&) {
                bOk = false;
                break;
            }
        }
        const size_t uRoom = strBuffer.size() - uUsed;
        // Set again on each round because resize may move the buffer.
        kStream.next_out = reinterpret_cast<Bytef*>(&strBuffer[uUsed]);
        kStream.avail_out = static_cast<uInt>(uRoom);
        iResult = inflate(&kStream, Z_NO_FLUSH);
        uUsed += uRoom - kStream.avail_out;
        // Z_BUF_ERROR with room left means the input ended before the stream did.
        if (iResult != Z_OK && iResult != Z_STREAM_END && !(iResult == Z_BUF_ERROR && kStream.avail_out == 0)) {
            bOk = false;
            break;
        }
    }
    // The failures inside the loop leave by break, so the zlib state is released here on every
    // path.
    inflateEnd(&kStream);
    if (!bOk)
        return false;
    strBuffer.resize(uUsed);
    strOut.swap(strBuffer);
    return true;
}

void ParseHashList(const std::string& strText, std::map<std::string, std::string>& kOut)
{
    size_t uStart = 0;
    // With "a:1\r\n" the second round starts at 5, the text's size, and finds an empty line, which
    // ends the parse. Without the closing line break uStart passes the size and the loop ends.
    while (uStart <= strText.size()) {
        size_t uEnd = strText.find("\r\n", uStart);
        if (uEnd == std::string::npos)
            uEnd = strText.size();
        const std::string strLine = strText.substr(uStart, uEnd - uStart);
        const size_t uColon = strLine.rfind(':');
        if (uColon == std::string::npos)
            return;
        kOut.emplace(strLine.substr(0, uColon), strLine.substr(uColon + 1)); // a later duplicate is ignored
        uStart = uEnd + 2;
    }
}
