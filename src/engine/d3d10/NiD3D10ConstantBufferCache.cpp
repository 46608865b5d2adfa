/*
 * Remembers which constant buffer belongs in which slot of the three shader stages and puts off
 * the device calls. Binding a map resolves its slot, stores the buffer and marks a bit;
 * SendToDevice later turns the marked bits into calls and clears them. A slot keeps its buffer
 * until another replaces it or the cache is destroyed.
 */
#include "engine/d3d10/NiD3D10ConstantBufferCache.h"

#include "engine/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/d3d10/NiD3D10ShaderProgram.h"

#include <cstring>

NiD3D10ConstantBufferCache::~NiD3D10ConstantBufferCache()
{
    for (auto& stage : m_apkBuffers) {
        for (ID3D10Buffer*& buffer : stage) {
            if (buffer) {
                buffer->Release();
                buffer = nullptr;
            }
        }
    }
}

void NiD3D10ConstantBufferCache::BindConstantMap(const NiD3D10ShaderProgram* program,
                                                 const NiD3D10ShaderConstantMap* map)
{
    NiD3D10ConstantBufferHolder* holder = map ? map->GetBufferHolder() : nullptr;
    ID3D10Buffer* buffer = holder && holder->m_spStream ? holder->m_spStream->GetBuffer() : nullptr;
    if (!program || !buffer || program->GetProgramType() >= STAGE_COUNT) {
        return;
    }
    int32_t slot = holder->m_iBufferIndex;
    if (slot == -1) {
        const char* name = map->GetBufferName().IsNull() || !*map->GetBufferName()
                               ? "$Globals"
                               : static_cast<const char*>(map->GetBufferName());
        // The position of the name in the program's list is the slot, and the first match wins.
        // Without a match slot stays -1 and the range check below turns the map away.
        for (uint32_t i = 0; i < program->GetConstantBufferCount(); ++i) {
            const NiSharedString candidate = program->GetConstantBufferName(i);
            if (!candidate.IsNull() && std::strcmp(candidate, name) == 0) {
                slot = static_cast<int32_t>(i);
                break;
            }
        }
    }
    if (slot < 0 || slot >= static_cast<int32_t>(SLOT_COUNT)) {
        return;
    }
    ID3D10Buffer*& occupant = m_apkBuffers[program->GetProgramType()][slot];
    // The slot's reference keeps the old buffer alive, so a new buffer cannot reuse its address
    // and be mistaken for it.
    if (occupant == buffer) {
        return;
    }
    buffer->AddRef();
    if (occupant) {
        occupant->Release();
    }
    occupant = buffer;
    // Filling slot 3 of the pixel stage, for example, sets bit 3 (value 8) in m_auiChanged[1].
    m_auiChanged[program->GetProgramType()] |= 1u << slot;
}

ID3D10Buffer* NiD3D10ConstantBufferCache::GetBuffer(uint32_t programType, uint32_t slot) const
{
    return programType < STAGE_COUNT && slot < SLOT_COUNT ? m_apkBuffers[programType][slot] : nullptr;
}

void NiD3D10ConstantBufferCache::SendToDevice(ID3D10Device* device)
{
    // Returning here leaves the change bits set, so the bindings go out with a later call.
    if (!device) {
        return;
    }
    using Setter = void (STDMETHODCALLTYPE ID3D10Device::*)(UINT, UINT, ID3D10Buffer* const*);
    // Program types: 0 vertex, 1 pixel, 2 geometry.
    constexpr Setter kSetters[STAGE_COUNT] = {&ID3D10Device::VSSetConstantBuffers, &ID3D10Device::PSSetConstantBuffers,
                                             &ID3D10Device::GSSetConstantBuffers};
    for (uint32_t stage = 0; stage < STAGE_COUNT; ++stage) {
        for (uint32_t slot = 0; slot < SLOT_COUNT; ++slot) {
            if ((m_auiChanged[stage] & (1u << slot)) != 0) {
                (device->*kSetters[stage])(slot, 1, &m_apkBuffers[stage][slot]);
            }
        }
        m_auiChanged[stage] = 0;
    }
}
