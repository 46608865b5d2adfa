#pragma once
// The quiz tablet's texts from the UI text table: a key's text used as a format with one number. The
// seconds of a countdown are a signed 64-bit value; they are passed in the width the text's directive
// names (64-bit for %lld or %I64d, else clamped to 32 bits), since the table decides the directive.

#include <cstdint>
#include <string>

std::wstring QuizSecondsText(const char* szKey, int64_t nSeconds);
std::wstring QuizNumberText(const char* szKey, int32_t nValue);
// True when the first directive of the text names a 64-bit integer.
bool NamesWideInteger(const std::wstring& strText);
