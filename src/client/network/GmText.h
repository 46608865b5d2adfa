#pragma once
// What the game-master commands and their answers share: their system lines in the chat and the words of
// a command's argument text.

#include "client/network/cCliGame.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace gm {

// A system line (code 3334) as given.
void Line(const std::wstring& kText);
// A Korean text through the dictionary (TranslateKorToEng), its "%s" and "%d" marks replaced by the
// arguments in order (an argument is never read as a format).
std::wstring Translate(const wchar_t* szKorean, std::initializer_list<std::wstring> kArguments = {});
// A system line of Translate's text.
void KoreanLine(const wchar_t* szKorean, std::initializer_list<std::wstring> kArguments = {});
// A narrow text of the system code page as UTF-16.
std::wstring Widen(const char* szText);

// The words of an argument text, cut at blanks. A missing word reads as "".
class cWords
{
public:
    // Cuts up to nCount words; false when one of them is longer than its area (nSize bytes with the
    // terminator), which the commands refuse. Rest() is the text after the last word cut.
    bool Split(const char* szText, int nCount, size_t nSize = cCliGame::GmWordSize);
    const std::string& operator[](size_t nIndex) const;
    // The text after the last word cut, without the one blank that ended it.
    const std::string& Rest() const { return m_strRest; }

private:
    std::vector<std::string> m_kWords;
    std::string m_strRest;
};

// The C library's decimal reading (leading blanks skipped, 0 without digits).
int32_t Number(const std::string& kText);

} // namespace gm
