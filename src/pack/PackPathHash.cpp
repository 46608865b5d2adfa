/*
 * Computes the path key one character at a time, in a byte version and a UTF-16 version whose
 * steps must stay identical for ASCII text.
 */
#include "pack/PackPathHash.h"

uint32_t PackPathHash(const char* szPath)
{
    if (szPath == nullptr || *szPath == '\0')
        return 0;
    uint32_t h = 5381;
    for (const char* p = szPath; *p != '\0'; ++p) {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c == '.' || c == '\\')
            continue;
        // Arithmetic wraps at 32 bits. "A.b" gives 5381*33+97 = 177670, skips the dot, then
        // 177670*33+98 = 5863208. Byte 0xB0 adds -80, not 176.
        h = h * 33 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    return h;
}

uint32_t PackPathHashW(const wchar_t* szPath)
{
    if (szPath == nullptr || *szPath == L'\0')
        return 0;
    uint32_t h = 5381;
    for (const wchar_t* p = szPath; *p != L'\0'; ++p) {
        uint16_t c = static_cast<uint16_t>(*p);
        if (c >= u'A' && c <= u'Z')
            c = static_cast<uint16_t>(c - u'A' + u'a');
        if (c == 0x002E || c == 0x005C)
            continue;
        h = h * 33 + c;
    }
    return h;
}
