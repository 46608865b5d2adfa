#pragma once
// Reads the "UserPropBuffer" text that artists put on a model as string extra data: tokens separated by
// "," or a line feed (every other character, spaces and carriage returns included, belongs to the token),
// keys that match only a whole token, and values read from the tokens after a key. A token is kept to 63
// characters (the rest of a longer one is skipped, so a cut token matches no key). A value missing at the
// end of the text reads as 0, a missing name as empty. Map objects and the sky box read it.

#include "base/CsCsvReader.h"

#include <cstdint>

class NiObjectNET;

class CsUserPropReader
{
public:
    static constexpr const char* EXTRA_DATA_NAME = "UserPropBuffer";

    // The object's "UserPropBuffer" text, or null when it has none (or the object is null).
    static const char* FindText(const NiObjectNET* pObject);

    // Borrows the text (null reads as empty): it must outlive the reader.
    explicit CsUserPropReader(const char* szText);

    // The next token, or null at the end of the text. Valid until the next read.
    const char* NextToken();
    // The next token through atoi / atof; 0 when the text has ended.
    int32_t NextInt();
    float NextFloat();
    // The next token through atoi into nValue; false (nValue 0) when the text has ended.
    bool TryNextInt(int32_t& nValue);
    // The next token, or "" when the text has ended. Valid until the next read.
    const char* NextName();

private:
    CsCsvReader m_kReader;
    char m_szToken[64] = {};
};
