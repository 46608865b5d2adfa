#pragma once
// Reads comma-separated fields from a text; a line feed also ends a field. The reader borrows the
// text: it must stay alive and unchanged while fields are read.

#include <cstddef>

class CsCsvReader
{
public:
    CsCsvReader();

    // Binds a zero-terminated text and rewinds to its start.
    void Init(const char* szText);

    // Copies the next field into `szOut` (the ',' or line feed that ends it is consumed, not copied)
    // and returns `szOut`; null when the end of the text is reached with no character read.
    // A field longer than `outSize` - 1 characters is cut; the rest of it is skipped.
    char* NextField(char* szOut, size_t outSize);
    template <size_t N> char* NextField(char (&szOut)[N]) { return NextField(szOut, N); }

private:
    const char* m_szText;
    size_t m_length;
    size_t m_position;
};
