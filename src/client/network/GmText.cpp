/*
 * Cuts game-master command text into words and numbers and prints the answers as chat lines.
 * KoreanLine chains Translate and Line, while cWords holds the result of its latest Split for the
 * index operator and Rest().
 */
#include "client/network/GmText.h"

#include "client/network/GameEvents.h"

#include "client/shell/TranslateKorToEng.h"

#include "net/NetText.h"
#include "net/cTokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gm {

void Line(const std::wstring& kText)
{
    net::ShowChatLine(kText, net::kChatLineServerText);
}

std::wstring Translate(const wchar_t* szKorean, std::initializer_list<std::wstring> kArguments)
{
    std::wstring kText = TranslateKorToEng(szKorean);
    size_t nFrom = 0;
    for (const std::wstring& kArgument : kArguments) {
        const size_t nString = kText.find(L"%s", nFrom);
        const size_t nNumber = kText.find(L"%d", nFrom);
        // npos is the largest size_t, so the minimum is the nearer mark and equals npos only when
        // neither is left.
        const size_t nAt = std::min(nString, nNumber);
        if (nAt == std::wstring::npos)
            break;
        kText.replace(nAt, 2, kArgument);
        // The search resumes behind the inserted text, so a "%d" inside an argument is not filled
        // by the next one.
        nFrom = nAt + kArgument.size();
    }
    return kText;
}

void KoreanLine(const wchar_t* szKorean, std::initializer_list<std::wstring> kArguments)
{
    Line(Translate(szKorean, kArguments));
}

std::wstring Widen(const char* szText)
{
    return ToWideACP(szText != nullptr ? szText : "");
}

bool cWords::Split(const char* szText, int nCount, size_t nSize)
{
    m_kWords.clear();
    cTokenizer kTokens;
    kTokens.Set(szText != nullptr ? szText : "", " ");
    for (int i = 0; i < nCount; ++i) {
        const char* szWord = kTokens.Next();
        if (strlen(szWord) >= nSize)
            return false;
        m_kWords.emplace_back(szWord);
    }
    const char* szRest = kTokens.GetRest();
    m_strRest = *szRest == ' ' ? szRest + 1 : szRest;
    return true;
}

const std::string& cWords::operator[](size_t nIndex) const
{
    // Static, because the operator returns a reference that must outlive the call.
    static const std::string kEmpty;
    return nIndex < m_kWords.size() ? m_kWords[nIndex] : kEmpty;
}

int32_t Number(const std::string& kText)
{
    return static_cast<int32_t>(std::atoi(kText.c_str()));
}

} // namespace gm
