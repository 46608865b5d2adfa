/*
 * Formats a view volume as one line of debug text in a buffer sized from the label; a null label
 * prints as empty.
 */
#include "engine/main/math/NiFrustum.h"

#include "engine/system/EngineServices.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

char* NiFrustum::GetDebugString(const char* label) const
{
    const char* text = label ? label : "";
    const size_t size = std::strlen(text) + 80;
    char* line = static_cast<char*>(NiMemAlloc(size));
    if (line) {
        // The projection flag is widened to match %u, so the default volume ends in O=0.
        SafeFormat(line, size, "%s = (N=%g,F=%g,L=%g,R=%g,T=%g,B=%g,O=%u)", text, static_cast<double>(m_fNear),
                   static_cast<double>(m_fFar), static_cast<double>(m_fLeft), static_cast<double>(m_fRight),
                   static_cast<double>(m_fTop), static_cast<double>(m_fBottom), static_cast<unsigned int>(m_bOrtho));
    }
    return line;
}
