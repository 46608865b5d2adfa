/*
 * Streams a four-float colour and formats it as text. Load and save must keep the same component
 * order, or stored colours change channels.
 */
#include "engine/main/math/NiColorRGBA.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

void NiColorRGBA::LoadBinary(NifStream& stream)
{
    stream.Read(r);
    stream.Read(g);
    stream.Read(b);
    stream.Read(a);
}

void NiColorRGBA::SaveBinary(NifStream& stream) const
{
    stream.Write(r);
    stream.Write(g);
    stream.Write(b);
    stream.Write(a);
}

char* NiColorRGBA::DebugString(const char* label) const
{
    const char* text = label ? label : "";
    const size_t size = std::strlen(text) + 80;
    char* line = static_cast<char*>(NiMemAlloc(size));
    if (line) {
        // A component in 0..1 prints as five characters, 0.5 as 0.500, so the text after the label
        // then takes 28 characters.
        SafeFormat(line, size, "%s = (%5.3f,%5.3f,%5.3f,%5.3f)", text, static_cast<double>(r),
                   static_cast<double>(g), static_cast<double>(b), static_cast<double>(a));
    }
    return line;
}
