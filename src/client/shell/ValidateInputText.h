#pragma once
// Whether a text the user typed may be used: its length (in UTF-16 units) within a minimum and a
// maximum and, when asked, each character in one of the allowed character classes. Login, character
// creation and the name and notice fields of the windows check their inputs with it.
//
// Classes of one UTF-16 unit (the first row that matches):
//   10 ASCII letters and numerals               4 space
//    3 the punctuation !"#$%&'() , - / :;<=>? [\]^ ` {|}
//    2 * + . @ ~                                1 underscore
//   11 Hangul syllables                        13 Thai (0x0E00-0x0E7F)
//   12 CJK symbols, Bopomofo, CJK strokes and compatibility, CJK ideographs and their extension A,
//      compatibility ideographs, vertical forms, full-width forms (but 0xFF27 and 0xFF2D), the tone marks
//      0x02C7, 0x02CA, 0x02CB, 0x02D9, and 0x2191, 0x2295
//    0 everything else, control characters (0x00-0x1F, 0x7F) included
//
// The allowed classes are given as a fixed array whose list ends at its first 0; an array whose first
// element is 0 tests the length only.

#include <span>

enum eINPUT_TEXT_RESULT : int {
    INPUT_TEXT_OK = 0,
    INPUT_TEXT_EMPTY = 1, // empty although the minimum is above 0
    INPUT_TEXT_TOO_SHORT = 2,
    INPUT_TEXT_TOO_LONG = 3,
    INPUT_TEXT_BAD_CHARACTER = 4, // a class not allowed, or a Thai text that does not begin with a consonant
};

// The class of one character (table above).
int GetInputCharacterClass(wchar_t wch);

// eINPUT_TEXT_RESULT for a wide text (null counts as empty).
int ValidateInputText(const wchar_t* szText, int nMinimum, int nMaximum, std::span<const int> kAllowedClasses,
                      bool bTestClasses);
// The same for a narrow text in the given code page, converted to UTF-16 first (so a Korean name of
// code page 949 counts one unit per syllable).
int ValidateInputTextMB(const char* szText, int nMinimum, int nMaximum, std::span<const int> kAllowedClasses,
                        unsigned int uCodePage, bool bTestClasses);
