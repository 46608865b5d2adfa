/*
 * Finds textures by name, first in the map and then, if the switch is on, by walking the live
 * texture list under its lock.
 */
#include "engine/main/image/NiTexturePalette.h"

#include "engine/main/image/NiSourceTexture.h"

NiTexturePalette::NiTexturePalette(bool searchGlobalTextureList)
    : m_kTextures(37, true), m_bSearchGlobalTextureList(searchGlobalTextureList)
{
}

NiTexturePalette::~NiTexturePalette() = default;

void NiTexturePalette::SetTexture(const char* name, NiTexture* texture)
{
    if (name) {
        m_kTextures.SetAt(name, texture);
    }
}

NiTexture* NiTexturePalette::GetTexture(const char* name, const NiTexture* asking) const
{
    if (!name) {
        return nullptr;
    }
    NiTexturePtr found;
    // A mapped hit is returned even when it is `asking`; only the list walk skips that texture.
    if (m_kTextures.Lookup(name, found)) {
        return found;
    }
    if (!m_bSearchGlobalTextureList) {
        return nullptr;
    }
    NiCriticalSectionLock lock(NiTexture::GetListLock());
    for (NiTexture* texture = NiTexture::GetListHead(); texture; texture = texture->GetListNext()) {
        // The kind check must come before the cast, since the list also holds textures that are
        // not source textures.
        if (texture != asking && NiIsKindOf(NiSourceTexture::ms_kRTTI, texture) &&
            static_cast<NiSourceTexture*>(texture)->GetFilename().EqualsText(name)) {
            return texture;
        }
    }
    return nullptr;
}
