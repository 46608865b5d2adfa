#pragma once
// Three growable lists of constant maps, one per program type (0 vertex, 1 pixel, 2 geometry), as a
// pass and a shader keep them, and the per-draw update that binds each map to its program's slot.

#include "engine/d3d10/NiD3D10ShaderConstantMap.h"

#include <cstdint>
#include <vector>

class NiD3D10ConstantBufferCache;
class NiD3D10ShaderProgram;

class NiD3D10ConstantMapLists {
public:
    using MapList = std::vector<NiD3D10ShaderConstantMapPtr>;

    // The list grows to reach `index`; a type out of range is ignored.
    void Set(uint32_t programType, uint32_t index, NiD3D10ShaderConstantMap* map);
    uint32_t GetCount(uint32_t programType) const;
    NiD3D10ShaderConstantMap* Get(uint32_t programType, uint32_t index) const;  // null past the end
    const MapList& Of(uint32_t programType) const;  // empty for a type out of range

    // Every map of that type updates its buffer for the draw and, with a cache, is bound to the
    // program's stage.
    void UpdateAndBind(uint32_t programType, const NiD3D10ShaderProgram* program,
                       const NiD3D10ShaderConstantMap::DrawInputs& inputs, NiD3D10ConstantBufferCache* cache) const;

private:
    MapList m_kLists[3];
};
