#pragma once
// The English edition's dictionary: every Korean message text of the program passes through
// TranslateKorToEng before it is shown. The rows live in KorToEng.txt, compiled into the program.
// Beside it, two small converters to and from code page 949.

#include <string>
#include <vector>

// The English text of a message text: a pointer with static lifetime, never null. The row is found
// by the text's key (PackPathHashW: ASCII case, '.' and '\' do not count). A text without a row shows
// a box with the text and its key (it waits for OK) and gives "Translation needed". Any thread.
const wchar_t* TranslateKorToEng(const wchar_t* szKorean);

// The dictionary's rows in file order (escapes resolved); for tests and tools.
struct sKOR_TO_ENG_ROW
{
    std::wstring strKorean;
    std::wstring strEnglish;
};
const std::vector<sKOR_TO_ENG_ROW>& GetKorToEngRows();

// Code page 949 to and from UTF-16 in one static buffer each (260 bytes, 520 units), overwritten by
// the next call: a failed conversion, also one that does not fit, gives an empty text. Main thread only.
const char* ConvertToCP949(const wchar_t* szText);
const wchar_t* ConvertFromCP949(const char* szText);
