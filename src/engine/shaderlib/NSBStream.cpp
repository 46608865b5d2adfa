#include "engine/shaderlib/NSBStream.h"

#include "engine/system/NiMemObject.h"

#include <cstring>

uint32_t NSBStream::CopyString(char*& text, uint32_t bufferSize, const char* source)
{
    if (!source || !*source) {
        NiMemFree(text);
        text = nullptr;
        return 0;
    }
    const size_t needed = std::strlen(source) + 1;
    if (!text || needed > bufferSize) {
        NiMemFree(text);
        text = static_cast<char*>(NiMemAlloc(needed));
        if (!text) {
            throw NiBadAlloc();
        }
        bufferSize = static_cast<uint32_t>(needed);
    }
    std::memmove(text, source, needed);  // the source may be the buffer itself
    return bufferSize;
}
