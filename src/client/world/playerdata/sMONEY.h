#pragma once
// A money amount as the player data keeps it: tera (millions of bits), mega (thousands, 0-999 once
// normalised) and bit (0-999), then four further amounts that the money control shows in its four-amount
// mode. The arithmetic here carries at most once per step and never clamps: tera may go negative. The
// first three fields are what a message's "[money]" tag prints.

#include <cstdint>

struct sMONEY
{
    int32_t nTera = 0;
    int32_t nMega = 0;
    int32_t nBit = 0;
    int32_t aExtra[4] = {};

    sMONEY() = default;
    sMONEY(int32_t nTeraPart, int32_t nMegaPart, int32_t nBitPart); // the extras 0
    sMONEY(int32_t nExtra1, int32_t nExtra2, int32_t nExtra3, int32_t nExtra4); // tera, mega and bit 0

    void Clear();    // all seven fields 0
    void SetUnset(); // tera, mega and bit -1: an amount still to be set (the extras stay)
    // tera × 1,000,000 + mega × 1000 + bit, in 64 bits (mega × 1000 is taken in 32 bits first).
    int64_t GetTotal() const;
    // Splits a total (unsigned) into tera, mega and bit and zeroes the extras.
    void Set(uint64_t nTotal);
    // Sets tera, mega and bit as Set does; the extras stay.
    void SetParts(uint64_t nTotal);

    void AddTera(int32_t n) { nTera += n; }
    void AddExtra(int nIndex, int32_t n); // an index outside 0-3 changes nothing
    void AddMega(int32_t n); // one carry into tera at 1000
    void AddBit(int32_t n);  // one carry into mega at 1000, which may carry once into tera
};
static_assert(sizeof(sMONEY) == 28);
