/*
 * Stores a piece of shader code and decides by text search whether it serves a given language,
 * platform and target.
 */
#include "engine/material/NiFragmentCodeBlock.h"

#include <cctype>
#include <cstring>

NiFragmentCodeBlock::NiFragmentCodeBlock() : m_kText(256u) {}

NiFragmentCodeBlock::~NiFragmentCodeBlock() = default;

void NiFragmentCodeBlock::SetText(const char* text)
{
    m_kText = text;
}

bool NiFragmentCodeBlock::Matches(const NiSharedString& language, const NiSharedString& platform,
                                  const NiSharedString& target) const
{
    return ContainsNoCase(m_kPlatform, platform) && ContainsNoCase(m_kLanguage, language) &&
           ContainsNoCase(m_kTarget, target);
}

bool NiFragmentCodeBlock::ContainsNoCase(const NiSharedString& held, const NiSharedString& wanted)
{
    // Tested before the empty check, so an empty string still matches its own handle.
    if (!held.IsNull() && held == wanted) {
        return true;
    }
    if (held.IsNull() || wanted.IsNull() || wanted.GetLength() == 0) {
        return false;
    }
    const char* text = held.CStr();
    const size_t heldLength = std::strlen(text);
    const size_t wantedLength = std::strlen(wanted.CStr());
    // Adding to start, instead of subtracting the lengths, avoids unsigned wraparound when the
    // wanted text is the longer one; the loop body then never runs.
    for (size_t start = 0; start + wantedLength <= heldLength; ++start) {
        size_t i = 0;
        // tolower is undefined for most negative values, which a plain char may hold, hence the
        // casts.
        while (i < wantedLength && std::tolower(static_cast<unsigned char>(text[start + i])) ==
                                       std::tolower(static_cast<unsigned char>(wanted.CStr()[i]))) {
            ++i;
        }
        if (i == wantedLength) {
            return true;
        }
    }
    return false;
}
