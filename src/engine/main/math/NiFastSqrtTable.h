#pragma once
// The fast square root used to make vectors unit length (NiPoint3::UnitizeFast, batch unitise).
//
// A table of 256 mantissas: entry i (0..127) holds the 23-bit mantissa of sqrt(1 + i/128), entry
// 128 + i that of sqrt(2 + i/64). A square root is rebuilt from half the argument's exponent and the
// entry picked by the exponent's parity and the top seven mantissa bits, so it is exact to about
// seven bits of mantissa. The core library set-up creates the table before any engine object and
// destroys it at shutdown; without it Sqrt falls back to the exact root.

#include <cstdint>

class NiFastSqrtTable {
public:
    static constexpr uint32_t ENTRY_COUNT = 256;

    static void Create();   // nothing when the table exists
    static void Destroy();  // nothing when it does not
    static bool Exists() { return ms_puiTable != nullptr; }
    static const uint32_t* GetTable() { return ms_puiTable; }

    // Square root of a positive, finite float through the table.
    static float Sqrt(float value);

private:
    static uint32_t* ms_puiTable;
};
