#pragma once
// The remaining time of a server notice that limits access or closes the connection, split for its box
// ("%02d" each): hours without a limit, minutes and seconds below 60.

#include <cstdint>

struct sNOTICE_TIME
{
    int nHours;
    int nMinutes;
    int nSeconds;

    static sNOTICE_TIME FromSeconds(uint32_t nTotal)
    {
        return sNOTICE_TIME{static_cast<int>(nTotal / 3600), static_cast<int>((nTotal / 60) % 60),
                            static_cast<int>(nTotal % 60)};
    }
};
