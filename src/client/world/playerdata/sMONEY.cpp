/*
 * Splits a total in bits into tera, mega and bit and joins them again. Adding carries upward at
 * 1000 but never borrows, so a negative amount can leave mega or bit below 0.
 */
#include "client/world/playerdata/sMONEY.h"

namespace {

constexpr int32_t kUnit = 1000;
constexpr uint64_t kTeraBits = 1000000;

} // namespace

sMONEY::sMONEY(int32_t nTeraPart, int32_t nMegaPart, int32_t nBitPart)
    : nTera(nTeraPart), nMega(nMegaPart), nBit(nBitPart)
{
}

sMONEY::sMONEY(int32_t nExtra1, int32_t nExtra2, int32_t nExtra3, int32_t nExtra4)
    : aExtra{nExtra1, nExtra2, nExtra3, nExtra4}
{
}

void sMONEY::Clear() { *this = sMONEY(); }

void sMONEY::SetUnset()
{
    nTera = -1;
    nMega = -1;
    nBit = -1;
}

int64_t sMONEY::GetTotal() const
{
    return static_cast<int64_t>(nTera) * static_cast<int64_t>(kTeraBits) + static_cast<int64_t>(nMega * kUnit) +
           nBit;
}

void sMONEY::Set(uint64_t nTotal)
{
    SetParts(nTotal);
    for (int32_t& nExtra : aExtra)
        nExtra = 0;
}

void sMONEY::SetParts(uint64_t nTotal)
{
    // 12,345,678 gives tera 12, mega 345 and bit 678.
    nTera = static_cast<int32_t>(nTotal / kTeraBits);
    nMega = static_cast<int32_t>(nTotal % kTeraBits / kUnit);
    nBit = static_cast<int32_t>(nTotal % kUnit);
}

void sMONEY::AddExtra(int nIndex, int32_t n)
{
    if (nIndex < 0 || nIndex >= 4)
        return;
    aExtra[nIndex] += n;
}

void sMONEY::AddMega(int32_t n)
{
    nMega += n;
    if (nMega >= kUnit) {
        nTera += 1;
        nMega -= kUnit;
    }
}

void sMONEY::AddBit(int32_t n)
{
    nBit += n;
    if (nBit >= kUnit) {
        // The carry goes through AddMega so that it can run on: 999 mega and 999 bit plus 1 bit
        // become one more tera, 0 mega and 0 bit.
        AddMega(1);
        nBit -= kUnit;
    }
}
