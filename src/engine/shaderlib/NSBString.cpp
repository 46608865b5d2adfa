/*
 * Owns a text by passing every change through NSBStream::CopyString, which frees the buffer for
 * null.
 */
#include "engine/shaderlib/NSBString.h"

#include "engine/shaderlib/NSBStream.h"

NSBString::~NSBString()
{
    Clear();
}

void NSBString::Set(const char* text)
{
    m_uiBufferSize = NSBStream::CopyString(m_pcText, m_uiBufferSize, text);
}
