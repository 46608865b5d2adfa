/*
 * Stores constant maps by program type and index and, for a draw, refreshes them in index order
 * and offers them to the buffer cache. The lists may have null gaps, which Get returns as null and
 * the update skips.
 */
#include "engine/d3d10/NiD3D10ConstantMapLists.h"

#include "engine/d3d10/NiD3D10ConstantBufferCache.h"

void NiD3D10ConstantMapLists::Set(uint32_t programType, uint32_t index, NiD3D10ShaderConstantMap* map)
{
    if (programType >= 3) {
        return;
    }
    MapList& maps = m_kLists[programType];
    if (index >= maps.size()) {
        maps.resize(index + 1);
    }
    maps[index] = map;
}

uint32_t NiD3D10ConstantMapLists::GetCount(uint32_t programType) const
{
    return static_cast<uint32_t>(Of(programType).size());
}

NiD3D10ShaderConstantMap* NiD3D10ConstantMapLists::Get(uint32_t programType, uint32_t index) const
{
    const MapList& maps = Of(programType);
    return index < maps.size() ? maps[index].Get() : nullptr;
}

// The shared empty list for a bad type spares GetCount, Get and UpdateAndBind a range check of
// their own.
const NiD3D10ConstantMapLists::MapList& NiD3D10ConstantMapLists::Of(uint32_t programType) const
{
    static const MapList s_kNone;
    return programType < 3 ? m_kLists[programType] : s_kNone;
}

void NiD3D10ConstantMapLists::UpdateAndBind(uint32_t programType, const NiD3D10ShaderProgram* program,
                                            const NiD3D10ShaderConstantMap::DrawInputs& inputs,
                                            NiD3D10ConstantBufferCache* cache) const
{
    for (const NiD3D10ShaderConstantMapPtr& map : Of(programType)) {
        if (!map) {
            continue;
        }
        // Updating comes first so that the cache looks up the buffer the map holds afterwards. If
        // two maps resolve to one slot, the later one stays bound.
        map->UpdateConstantBuffer(inputs);
        if (cache) {
            cache->BindConstantMap(program, map);
        }
    }
}
