#pragma once
// Text conversions the launcher needs for documents and archive entry names.

#include <string>
#include <string_view>

// UTF-8 bytes to UTF-16; malformed sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view text);
