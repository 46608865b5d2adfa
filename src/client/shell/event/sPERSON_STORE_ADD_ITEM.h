#pragma once
// The payload of game event 288 (GE_PERSON_STORE_ADD_ITEM): the store dialog registers an item in the
// player's own personal store, the slot copy carrying the chosen count in its count bits, and the price
// of one unit as a count of bits. Lives on the firing code's stack for the one FireEvent call.

#include "client/table/cItemData.h"

#include <cstdint>

struct sPERSON_STORE_ADD_ITEM
{
    cItemData kItem;
    uint64_t nUnitPrice; // tera × 1,000,000 + mega × 1000 + bit
};
