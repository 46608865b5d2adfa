#pragma once
// A shadow map of a point light: six faces, each drawn by a render click of its own.

#include "engine/main/render/NiShadowMap.h"

#include <cassert>

class NiShadowCubeMap : public NiShadowMap {
public:
    static const NiRunTimeType ms_kRTTI;
    static constexpr unsigned int FACE_COUNT = 6;

    NiShadowCubeMap() : NiShadowMap(TYPE_CUBE_MAP) {}

    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    NiShadowRenderClick& GetFaceClick(unsigned int face) { assert(face < FACE_COUNT); return m_akFaces[face]; }
    const NiShadowRenderClick& GetFaceClick(unsigned int face) const
    {
        assert(face < FACE_COUNT);
        return m_akFaces[face];
    }

private:
    NiShadowRenderClick m_akFaces[FACE_COUNT];
};

using NiShadowCubeMapPtr = NiPointer<NiShadowCubeMap>;
