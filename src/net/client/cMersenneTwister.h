#pragma once
// MT19937 with the seeding of the 1998 reference implementation (state word 0 is the seed, each following
// word the previous one times 69069). This is NOT the seeding of std::mt19937, which is why the cipher has
// its own generator: the keystream must match the servers' word for word.

#include <cstdint>

class cMersenneTwister
{
public:
    static constexpr int StateWords = 624;

    explicit cMersenneTwister(uint32_t seed);

    // Replaces the whole state; the next call of Next() twists it first, as after seeding.
    void SetState(const uint32_t (&words)[StateWords]);

    uint32_t Next(); // next tempered output

private:
    void Twist();

    uint32_t m_adwState[StateWords];
    int m_iIndex;
};
