#pragma once
// UTF-8 (the text of the OOXML parts) to UTF-16.

#include <string>
#include <string_view>

std::wstring XlsUtf8ToWide(std::string_view kText);
