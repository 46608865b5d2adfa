/*
 * Walks the text from its start, because whether a byte is a lead or a trail byte depends on the
 * bytes before it.
 */
#include "base/MultiByteCut.h"

#include <windows.h>

size_t WholeCharacterPrefix(const char* pText, size_t uLength, size_t uMaxBytes, unsigned int uCodePage)
{
    if (pText == nullptr)
        return 0;
    size_t uKept = 0;
    while (uKept < uLength) {
        const size_t uStep = IsDBCSLeadByteEx(uCodePage, static_cast<BYTE>(pText[uKept])) ? 2 : 1;
        if (uKept + uStep > uMaxBytes || uKept + uStep > uLength)
            break;
        uKept += uStep;
    }
    return uKept;
}
