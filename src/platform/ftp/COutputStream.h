#pragma once
// The target of a download: the received bytes as text, each byte widened to one UTF-16 unit (so the
// low byte of every unit gives the file back byte for byte, zero bytes and line ends included).

#include <cstddef>
#include <string>

namespace nsFTP {

class COutputStream
{
public:
    // `strEol` is the end-of-line text of the stream's owner; the bytes are stored as they came.
    COutputStream(const std::wstring& strEol, const std::wstring& strName) : m_strEol(strEol), m_strName(strName) {}

    void Write(const char* pBytes, size_t uSize);
    void Clear() { m_strBuffer.clear(); }

    const std::wstring& GetBuffer() const { return m_strBuffer; }
    const std::wstring& GetEol() const { return m_strEol; }
    const std::wstring& GetName() const { return m_strName; }

private:
    std::wstring m_strEol;
    std::wstring m_strName;
    std::wstring m_strBuffer;
};

} // namespace nsFTP
