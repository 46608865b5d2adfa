/*
 * Keeps the size and format preferences given at construction, and extends the base class's debug
 * strings with a header naming this class.
 */
#include "engine/main/image/NiDynamicTexture.h"

NI_IMPLEMENT_RTTI(NiDynamicTexture, NiTexture);

NiDynamicTexture::NiDynamicTexture(uint32_t width, uint32_t height, const FormatPrefs& prefs)
    : m_uiWidth(width), m_uiHeight(height)
{
    m_kFormatPrefs = prefs;
}

NiDynamicTexture::~NiDynamicTexture() = default;

void NiDynamicTexture::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTexture::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
