#pragma once
// The Direct3D 9 renderer's kind of persistent source-texture data: the engine's class with a type of
// its own. While a Direct3D 9 renderer lives, the stream loader makes this class for every
// "NiPersistentSrcTextureRendererData" block (the renderer registers the create function at creation
// and puts the engine's back when it goes), and files store it under the engine's name.

#include "engine/main/image/NiPersistentSrcTextureRendererData.h"

class NiDX9PersistentSrcTextureRendererData : public NiPersistentSrcTextureRendererData {
    NI_DECLARE_STREAMABLE(NiDX9PersistentSrcTextureRendererData)

public:
    NiDX9PersistentSrcTextureRendererData() = default;

    // Makes the stream loader create this class for "NiPersistentSrcTextureRendererData" blocks.
    static void RegisterCreateFunction();

    const NiRunTimeType* GetStreamType() const override;  // the engine class's: files keep its name
};
