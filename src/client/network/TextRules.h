#pragma once
// The text rules the chat, lobby and community code apply to names and texts, over the shell's
// ValidateInputText: 0 accepted, 1 empty while the minimum is above 0, 2 shorter than the minimum,
// 3 longer than the maximum, 4 a character of a class not listed (eINPUT_TEXT_RESULT). Lengths count
// UTF-16 units; the code page (949 at every call) takes no part in the check.

#include <cstdint>

// Up to two allowed character classes, the list ending at its first 0. The characters are checked only
// when the list holds two classes; a shorter list accepts every character.
int CheckTextRule(const wchar_t* szText, int nMinimum, int nMaximum, const int32_t (&aClasses)[2],
                  unsigned int uCodePage);
// As CheckTextRule with up to eight classes; any non-empty list checks the characters.
int CheckTextRuleEx(const wchar_t* szText, int nMinimum, int nMaximum, const int32_t (&aClasses)[8],
                    unsigned int uCodePage);
// A character name: 3 to 12 units, each an ASCII letter, a numeral or an underscore (classes 10 and 1).
int CheckNameRule(const wchar_t* szText);
