/*
 * Appends each received block to the buffer, after what it already holds.
 */
#include "platform/ftp/COutputStream.h"

#include "platform/ftp/FtpText.h"

namespace nsFTP {

void COutputStream::Write(const char* pBytes, size_t uSize)
{
    m_strBuffer += WidenBytes(pBytes, uSize);
}

} // namespace nsFTP
