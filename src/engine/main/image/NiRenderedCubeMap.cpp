/*
 * Keeps one square buffer per cube face behind a single rendered texture. Create builds all the
 * faces, then has the renderer add its own data. SetCurrentCubeFace picks the face that GetBuffer
 * returns, and an out-of-range face leaves that choice unchanged.
 */
#include "engine/main/image/NiRenderedCubeMap.h"

#include "engine/main/render/NiRenderer.h"

NI_IMPLEMENT_RTTI(NiRenderedCubeMap, NiRenderedTexture);

NiRenderedCubeMap::~NiRenderedCubeMap()
{
    for (Ni2DBufferPtr& buffer : m_aspFaceBuffers) {
        buffer = nullptr;
    }
}

NiRenderedCubeMapPtr NiRenderedCubeMap::Create(uint32_t size, NiRenderer* renderer, const FormatPrefs& prefs)
{
    if (!renderer || size == 0) {
        return nullptr;
    }
    NiRenderedCubeMapPtr cubeMap = new NiRenderedCubeMap();
    cubeMap->m_kFormatPrefs = prefs;
    cubeMap->m_uiSize = size;
    for (Ni2DBufferPtr& buffer : cubeMap->m_aspFaceBuffers) {
        buffer = Ni2DBuffer::Create(size, size);
    }
    // Runs last so that the preferences, size and face buffers are already set when the renderer
    // gets the map. On failure the local smart pointer gives up its reference on return.
    if (!renderer->CreateRenderedCubeMapRendererData(cubeMap)) {
        return nullptr;
    }
    return cubeMap;
}

Ni2DBuffer* NiRenderedCubeMap::GetBuffer() const
{
    return m_aspFaceBuffers[m_uiCurrentFace];
}

Ni2DBuffer* NiRenderedCubeMap::GetFaceBuffer(uint32_t face) const
{
    return face < FACE_COUNT ? m_aspFaceBuffers[face] : nullptr;
}

bool NiRenderedCubeMap::SetCurrentCubeFace(uint32_t face)
{
    if (face >= FACE_COUNT) {
        return false;
    }
    m_uiCurrentFace = face;
    return true;
}

void NiRenderedCubeMap::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiRenderedTexture::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
