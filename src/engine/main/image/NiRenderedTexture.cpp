/*
 * Makes textures whose image is a buffer the renderer draws into, and answers size queries from
 * that same buffer. Create checks the size against the renderer's flags, makes the buffer, and
 * only then asks the renderer for its data, so that step finds the buffer in place.
 */
#include "engine/main/image/NiRenderedTexture.h"

#include "engine/main/render/NiRenderer.h"

NI_IMPLEMENT_RTTI(NiRenderedTexture, NiTexture);

namespace {

bool IsPowerOfTwo(uint32_t value)
{
    // Subtracting 1 clears the lowest set bit and sets those below it, so a single-bit value gives
    // 0: 8 & 7 is 0, but 6 & 5 is 4. Zero would pass that test and is excluded first.
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

NiRenderedTexture::~NiRenderedTexture()
{
    m_spBuffer = nullptr;
}

NiRenderedTexturePtr NiRenderedTexture::Create(uint32_t width, uint32_t height, NiRenderer* renderer,
                                               const FormatPrefs& prefs, uint32_t format)
{
    if (!renderer) {
        return nullptr;
    }
    // Either flag alone lifts the size check. With neither, 256 x 100 is refused because of its
    // height.
    const bool anySize = (renderer->GetFlags() & (NiRenderer::CAPS_NONPOW2_TEXT | NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT)) != 0;
    if (!anySize && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))) {
        return nullptr;
    }
    NiRenderedTexturePtr texture = new NiRenderedTexture();
    texture->m_kFormatPrefs = prefs;
    texture->m_spBuffer = Ni2DBuffer::Create(width, height);
    if (!renderer->CreateRenderedTextureRendererData(texture, format)) {
        return nullptr;
    }
    return texture;
}

uint32_t NiRenderedTexture::GetWidth() const
{
    return m_spBuffer ? m_spBuffer->GetWidth() : 0;
}

uint32_t NiRenderedTexture::GetHeight() const
{
    return m_spBuffer ? m_spBuffer->GetHeight() : 0;
}

Ni2DBuffer* NiRenderedTexture::GetBuffer() const
{
    return m_spBuffer;
}

void NiRenderedTexture::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTexture::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
