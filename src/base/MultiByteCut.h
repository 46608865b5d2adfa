#pragma once
// Cutting narrow text to a byte limit without splitting a double-byte character (code page 949 and
// the other double-byte code pages).

#include <cstddef>

// The length in bytes of the longest prefix of the first uLength bytes of pText that is made of whole
// characters of the code page and is at most uMaxBytes long. A lead byte whose trail byte lies past
// uLength counts as a character that does not fit.
size_t WholeCharacterPrefix(const char* pText, size_t uLength, size_t uMaxBytes, unsigned int uCodePage);
