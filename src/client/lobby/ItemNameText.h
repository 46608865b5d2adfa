#pragma once
// The name of an item id from the item table: empty when the table does not exist or lacks the id.
// The creation screens and other screens show item names with it.

#include <cstdint>
#include <string>

std::wstring GetItemNameText(uint32_t nItemID);
