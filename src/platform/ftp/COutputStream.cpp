#include "platform/ftp/COutputStream.h"

namespace nsFTP {

void COutputStream::Write(const char* pBytes, size_t uSize)
{
    m_strBuffer.reserve(m_strBuffer.size() + uSize);
    for (size_t i = 0; i < uSize; ++i)
        m_strBuffer.push_back(static_cast<wchar_t>(static_cast<unsigned char>(pBytes[i])));
}

} // namespace nsFTP
