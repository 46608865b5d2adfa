#pragma once
// A shadow map as the shadow generators see it: its kind and the render click that draws it. The
// shadow manager keeps the maps no generator uses in its free lists.
//
// This program never creates a shadow manager, so only what the generators' operations touch is
// here: the map's type word and, per render click, the flag that asks for the map to be drawn
// again and a state word. The texture and the drawing belong to the renderer.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiRunTimeType.h"

#include <cstdint>

// What the shadow code touches of the render click that draws one map (or one cube face).
struct NiShadowRenderClick {
    static constexpr uint32_t MARKED_FOR_RENDERING = 0x10;  // flag: draw the map again

    uint32_t m_uiFlags = 0;
    uint32_t m_uiState = 0;  // cleared when the map goes back to the manager

    bool IsMarkedForRendering() const { return (m_uiFlags & MARKED_FOR_RENDERING) != 0; }
    void MarkForRendering() { m_uiFlags |= MARKED_FOR_RENDERING; }
};

class NiShadowMap : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;

    enum MapType : uint32_t {
        TYPE_MAP = 0,       // one texture, one click
        TYPE_CUBE_MAP = 1,  // NiShadowCubeMap: six faces, one click each
    };

    NiShadowMap() = default;  // TYPE_MAP
    ~NiShadowMap() override = default;

    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }

    uint32_t GetMapType() const { return m_uiMapType; }
    NiShadowRenderClick& GetRenderClick() { return m_kClick; }  // of a plain map
    const NiShadowRenderClick& GetRenderClick() const { return m_kClick; }

protected:
    explicit NiShadowMap(uint32_t mapType) : m_uiMapType(mapType) {}

private:
    uint32_t m_uiMapType = TYPE_MAP;
    NiShadowRenderClick m_kClick;
};

using NiShadowMapPtr = NiPointer<NiShadowMap>;
