#pragma once
// Splitting texts at separator characters. A separator is a set of characters; when the whole
// separator text stands at the split point (as "\r\n" does on a CRLF line) it is removed whole,
// otherwise only the one separator character found.

#include <string>
#include <vector>

// Pops the first token: skips leading separator characters, takes the text up to the next one and
// removes the token with its separator from `text` (characters before the token stay). A text that
// is empty or all separators is given whole as the token and becomes empty.
// With "\r\n": "ab\r\ncd" gives "ab" and leaves "cd".
void PopToken(std::string& token, std::string& text, const std::string& separator);
void PopTokenW(std::wstring& token, std::wstring& text, const std::wstring& separator);

// Clears `out`, then appends the text before each separator (possibly empty) and a non-empty rest:
// "a:b:" with ":" gives {"a", "b"}.
void SplitString(const std::string& text, const std::string& separator, std::vector<std::string>& out);
