/*
 * Swaps the create function registered under the engine class's name for this class's own, and
 * reports the engine's type when streaming so that saved blocks keep that name.
 */
#include "engine/dx9/NiDX9PersistentSrcTextureRendererData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiDX9PersistentSrcTextureRendererData, NiPersistentSrcTextureRendererData);

void NiDX9PersistentSrcTextureRendererData::RegisterCreateFunction()
{
    const char* name = NiPersistentSrcTextureRendererData::ms_kRTTI.GetName();
    // The existing entry under this name is taken out before the new one goes in.
    NifStream::UnregisterStreamableClass(name);
    NifStream::RegisterStreamableClass(name, CreateObject);
}

const NiRunTimeType* NiDX9PersistentSrcTextureRendererData::GetStreamType() const
{
    return &NiPersistentSrcTextureRendererData::ms_kRTTI;
}
