#pragma once
// Textures by file name, so that blocks naming one texture file share one texture. Each NifStream
// owns one (without the global search) for the textures of the files it loads.
//
// With the global search on, a name that is not mapped is also looked for among all live source
// textures (by file name, ignoring case). See NiTexture's trap on the global list.

#include "engine/main/object/NiRefObject.h"
#include "engine/main/image/NiTexture.h"
#include "engine/system/NiTStringMap.h"

class NiTexturePalette : public NiRefObject {
public:
    explicit NiTexturePalette(bool searchGlobalTextureList = false);
    ~NiTexturePalette() override;

    // Stores or replaces the texture of a name (the name is copied). A null name is ignored.
    void SetTexture(const char* name, NiTexture* texture);
    // The mapped texture, else (global search on) the first live source texture other than `asking`
    // whose file name equals `name` ignoring case, else null.
    NiTexture* GetTexture(const char* name, const NiTexture* asking) const;

    bool GetSearchGlobalTextureList() const { return m_bSearchGlobalTextureList; }
    void SetSearchGlobalTextureList(bool search) { m_bSearchGlobalTextureList = search; }

private:
    NiTStringPointerMap<NiTexturePtr> m_kTextures;
    bool m_bSearchGlobalTextureList;
};

using NiTexturePalettePtr = NiPointer<NiTexturePalette>;
