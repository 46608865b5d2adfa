// rand_s is declared only with this switch, before the C library's headers.
#define _CRT_RAND_S

#include "client/lobby/KeypadShuffle.h"

#include <cstdlib>
#include <random>
#include <utility>

namespace Lobby {

namespace {

std::optional<uint32_t> s_kFixedSeed;

uint32_t DrawSeed()
{
    if (s_kFixedSeed)
        return *s_kFixedSeed;
    unsigned int uSeed = 0;
    if (rand_s(&uSeed) != 0)
        uSeed = std::random_device{}();
    return uSeed;
}

} // namespace

std::wstring ShuffleKeypad()
{
    std::wstring strKeys = kKeypadCharacters;
    std::mt19937 kGenerator(DrawSeed());
    for (size_t k = 1; k < strKeys.size(); ++k)
        std::swap(strKeys[k], strKeys[kGenerator() % (k + 1)]);
    return strKeys;
}

void SetKeypadSeed(std::optional<uint32_t> kSeed)
{
    s_kFixedSeed = kSeed;
}

} // namespace Lobby
