#pragma once
// The constant buffers bound per stage (vertex, geometry, pixel): 15 slots each, one reference per
// occupied slot. A constant map is bound at its buffer's index among the program's constant
// buffers; a map that does not know its index yet is matched by name ("$Globals" for a nameless map).
// The device sees the table when a draw sends it (SendToDevice): only the slots that changed since.

#include <d3d10.h>

#include <cstdint>

class NiD3D10ShaderConstantMap;
class NiD3D10ShaderProgram;

class NiD3D10ConstantBufferCache {
public:
    static constexpr uint32_t STAGE_COUNT = 3;
    static constexpr uint32_t SLOT_COUNT = 15;

    NiD3D10ConstantBufferCache() = default;
    ~NiD3D10ConstantBufferCache();  // releases every slot
    NiD3D10ConstantBufferCache(const NiD3D10ConstantBufferCache&) = delete;
    NiD3D10ConstantBufferCache& operator=(const NiD3D10ConstantBufferCache&) = delete;

    // Nothing without program, map, the map's buffer or its Direct3D buffer, or a slot for it.
    void BindConstantMap(const NiD3D10ShaderProgram* program, const NiD3D10ShaderConstantMap* map);
    // The buffer in a slot of a program type's stage (0 vertex, 1 pixel, 2 geometry); null past the end.
    ID3D10Buffer* GetBuffer(uint32_t programType, uint32_t slot) const;
    // Binds each slot whose buffer changed since the last call at that slot of its stage
    // (VSSetConstantBuffers and its twins, one slot per call). Nothing without a device.
    void SendToDevice(ID3D10Device* device);

private:
    ID3D10Buffer* m_apkBuffers[STAGE_COUNT][SLOT_COUNT] = {};
    uint32_t m_auiChanged[STAGE_COUNT] = {};  // bit s: slot s not yet sent
};
