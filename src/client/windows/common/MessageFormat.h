#pragma once
// The argument formatting of message-table texts: a text that ends in "%" has its bracketed tags
// replaced by the printing call's arguments, in order ("[str]", "[commandnotice]", "[money]", "[int]",
// "[rtime]"); every other text is shown as stored. Main thread only (the command notice plays a UI sound).

#include <cstddef>

// Longest formatted message text, terminator included.
constexpr size_t MESSAGE_TEXT_LENGTH = 256;

// Formats szText with the five arguments (each points to the value its tag names; null where none)
// into szOut of MESSAGE_TEXT_LENGTH characters. Every completed tag uses up one argument, an unknown
// tag too; a tag whose argument is null, or a sixth tag, stays as written. The result is cut at
// MESSAGE_TEXT_LENGTH - 1 characters; nothing is written past szOut.
void FormatMessageText(const wchar_t* szText, void* const apArgs[5], wchar_t (&szOut)[MESSAGE_TEXT_LENGTH]);

// A money amount by its tera, mega and bit parts: "T[T] M[M] B[B]", "M[M] B[B]" or "B[B]", whichever
// is the shortest that keeps every part that is not 0.
void FormatMoneyParts(int nTera, int nMega, int nBit, wchar_t* szOut, size_t nLength);

// A remaining time in seconds as days, hours and minutes, hours and minutes, minutes, or seconds,
// through the dictionary; an empty text below one second.
void FormatRemainTime(int nSeconds, wchar_t* szOut, size_t nLength);
