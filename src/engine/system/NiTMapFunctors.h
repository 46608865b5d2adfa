#pragma once
// Hash and equality of the engine maps. Bucket choice is part of the contract: iteration order
// follows it.
//   NiTMapHashFunctor / NiTMapEqualsFunctor: integers and pointers, bucket = key (as u32) % size.
//   NiStringHashFunctor / NiStringEqualsFunctor: texts, h = h * 33 + c over the bytes taken as
//   SIGNED 8-bit values (modulo 2^32), bucket = h % size; equality is case-sensitive.

#include <cstdint>
#include <cstring>
#include <type_traits>

template <class TKEY>
struct NiTMapHashFunctor {
    static unsigned int KeyToHashIndex(const TKEY& key, unsigned int tableSize)
    {
        uint32_t value;
        if constexpr (std::is_pointer_v<TKEY>) {
            value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key));
        } else {
            value = static_cast<uint32_t>(key);
        }
        return value % tableSize;
    }
};

template <class TKEY>
struct NiTMapEqualsFunctor {
    static bool IsKeysEqual(const TKEY& a, const TKEY& b) { return a == b; }
};

struct NiStringHashFunctor {
    static uint32_t HashText(const char* text)
    {
        uint32_t h = 0;
        for (; *text; ++text) {
            h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
        }
        return h;
    }
    static unsigned int KeyToHashIndex(const char* key, unsigned int tableSize) { return HashText(key) % tableSize; }
};

struct NiStringEqualsFunctor {
    static bool IsKeysEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
};
