/*
 * Walks the bound text once, each call resuming where the last one stopped.
 */
#include "base/CsCsvReader.h"

#include <cstring>

CsCsvReader::CsCsvReader()
    : m_szText(nullptr)
    , m_length(0)
    , m_position(0)
{
}

void CsCsvReader::Init(const char* szText)
{
    m_szText = szText;
    m_length = szText ? std::strlen(szText) : 0;
    m_position = 0;
}

char* CsCsvReader::NextField(char* szOut, size_t outSize)
{
    if (szOut == nullptr || outSize == 0)
        return nullptr;
    size_t stored = 0;
    bool bEnded = false;
    const size_t start = m_position;
    while (m_position < m_length) {
        const char c = m_szText[m_position++];
        if (c == ',' || c == '\n') {
            bEnded = true;
            break;
        }
        if (stored + 1 < outSize)
            szOut[stored++] = c;
    }
    szOut[stored] = '\0';
    // An empty field still counts when a separator ended it: "a,,b" gives "a", "" and "b", but
    // "a," gives only "a" and then null.
    if (!bEnded && m_position == start)
        return nullptr;
    return szOut;
}
