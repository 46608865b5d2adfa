/*
 * Walks a private copy of a text from a saved position and leaves one token at a time in a single
 * buffer. Set replaces the whole state; Next and NextInto both go through Advance, so a further
 * call overwrites the token that an earlier Next or GetToken pointer shows. Until Set is called,
 * the text getters give an empty string.
 */
#include "net/cTokenizer.h"

#include <algorithm>
#include <cstring>

namespace {

char* CopyText(const char* szText)
{
    if (szText == nullptr)
        szText = "";
    const size_t uLength = strlen(szText);
    char* szCopy = new char[uLength + 1];
    memcpy(szCopy, szText, uLength + 1);
    return szCopy;
}

} // namespace

cTokenizer::~cTokenizer()
{
    Free();
}

void cTokenizer::Free()
{
    if (m_pState == nullptr)
        return;
    delete[] m_pState->szText;
    delete[] m_pState->szDelimiters;
    delete m_pState;
    m_pState = nullptr;
}

void cTokenizer::Set(const char* szText, const char* szDelimiters)
{
    Free();
    m_pState = new sState;
    m_pState->szText = CopyText(szText);
    m_pState->szDelimiters = CopyText(szDelimiters);
    m_pState->szToken[0] = '\0';
    m_pState->iPosition = 0;
    m_pState->iDelimiterCount = static_cast<int>(strlen(m_pState->szDelimiters));
}

bool cTokenizer::IsDelimiter(char c) const
{
    // The explicit count keeps the terminator out of the search. With no delimiters nothing
    // matches and the whole text is one token.
    return memchr(m_pState->szDelimiters, c, static_cast<size_t>(m_pState->iDelimiterCount)) != nullptr;
}

bool cTokenizer::Advance()
{
    if (m_pState == nullptr)
        return false;
    const char* szText = m_pState->szText;
    size_t uPosition = static_cast<size_t>(m_pState->iPosition);
    m_pState->szToken[0] = '\0';
    // Tested before the skip: with a space as delimiter, "a " gives "a", then true with an empty
    // token, then false.
    if (szText[uPosition] == '\0')
        return false;

    while (szText[uPosition] != '\0' && IsDelimiter(szText[uPosition]))
        ++uPosition;
    size_t uLength = 0;
    while (szText[uPosition] != '\0' && !IsDelimiter(szText[uPosition])) {
        if (uLength < kTokenSize - 1)
            m_pState->szToken[uLength++] = szText[uPosition];
        // Moves on even when the buffer is full, so the cut part of a long token does not come
        // back as the next one.
        ++uPosition;
    }
    m_pState->szToken[uLength] = '\0';
    m_pState->iPosition = static_cast<int>(uPosition);
    return true;
}

const char* cTokenizer::Next()
{
    Advance();
    return GetToken();
}

bool cTokenizer::NextInto(char* szBuffer, size_t uSize)
{
    const bool bFound = Advance();
    // A size of 0 is kept out because uSize - 1 would wrap.
    if (szBuffer != nullptr && uSize > 0) {
        const char* szToken = GetToken();
        const size_t uLength = std::min(strlen(szToken), uSize - 1);
        memcpy(szBuffer, szToken, uLength);
        szBuffer[uLength] = '\0';
    }
    return bFound;
}

const char* cTokenizer::GetToken() const
{
    return m_pState != nullptr ? m_pState->szToken : "";
}

const char* cTokenizer::GetRest() const
{
    return m_pState != nullptr ? m_pState->szText + m_pState->iPosition : "";
}
