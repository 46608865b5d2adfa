#pragma once
// A rendered texture with six square faces: the scene is drawn into each face buffer in turn (the
// current face's buffer is what GetBuffer answers, so a render-target group built from it draws into
// that face), and the whole cube is then sampled. Faces in Direct3D's order: +X, -X, +Y, -Y, +Z, -Z.

#include "engine/main/image/NiRenderedTexture.h"

#include <cstdint>

class NiRenderedCubeMap;
using NiRenderedCubeMapPtr = NiPointer<NiRenderedCubeMap>;

class NiRenderedCubeMap : public NiRenderedTexture {
    NI_DECLARE_RTTI

public:
    static constexpr uint32_t FACE_COUNT = 6;

    ~NiRenderedCubeMap() override;  // releases the face buffers

    // A cube map with six new face buffers of `size` x `size`, made drawable by the renderer. Null
    // without a renderer, for a size of 0, or when the renderer fails.
    static NiRenderedCubeMapPtr Create(uint32_t size, NiRenderer* renderer,
                                       const FormatPrefs& prefs = g_kDefaultTexturePrefs);

    uint32_t GetWidth() const override { return m_uiSize; }
    uint32_t GetHeight() const override { return m_uiSize; }

    Ni2DBuffer* GetBuffer() const override;  // the current face's
    Ni2DBuffer* GetFaceBuffer(uint32_t face) const;  // null past the last face
    uint32_t GetCurrentCubeFace() const { return m_uiCurrentFace; }
    bool SetCurrentCubeFace(uint32_t face);  // false (nothing changed) past the last face

    // The NiRenderedTexture lines, then the "NiRenderedCubeMap" header.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiRenderedCubeMap() = default;

private:
    Ni2DBufferPtr m_aspFaceBuffers[FACE_COUNT];
    uint32_t m_uiSize = 0;
    uint32_t m_uiCurrentFace = 0;
};
