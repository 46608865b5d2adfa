#pragma once
// The music the map tables give a place: a region's own, or else its map's.

#include <cstddef>
#include <cstdint>
#include <cstring>

// A music file name of a table record; none when empty or when it does not end inside its field.
template <size_t N>
const char* MusicOf(const char (&szFile)[N])
{
    const size_t nLength = strnlen(szFile, N);
    return nLength != 0 && nLength < N ? szFile : nullptr;
}

// The music at a point of a map: that of the first region of the map around the point when it names one,
// else the map's own; none when neither names one or the map list lacks the map. Without a point
// (`pPoint` null, else its x and y), the map's own.
const char* FindAreaMusic(int32_t nMapID, const float* pPoint);
