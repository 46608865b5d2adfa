#pragma once
// What the demo world's table writers share: the fixed-width text fields of the table records, and the
// writers of the map tables (DemoMapTables.cpp) and the texts (DemoTexts.cpp).

#include "support/TableFileWriter.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace demo {

// Fills a fixed text field, cut to leave its terminator.
template <size_t N> void SetText(wchar_t (&field)[N], std::wstring_view text)
{
    std::fill(std::begin(field), std::end(field), L'\0');
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}
template <size_t N> void SetText(char (&field)[N], std::string_view text)
{
    std::fill(std::begin(field), std::end(field), '\0');
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

// The map list, portals, NPC and monster placements, regions and character lights of the two maps.
void AddDemoMapTables(test::TableFileSet& files, const std::string& bin);
// The message table (in the talk table) and the UI text table.
void AddDemoTexts(test::TableFileSet& files, const std::string& bin);

} // namespace demo
