#pragma once
// Helpers of the constant-map and program tests: a program that records what a map hands it
// instead of writing registers, and the staging area's registers as floats.

#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderConstantStaging.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace test {

// One value a map set: the entry's key, the registers as four floats each, and for arrays the
// element count, registers per element and index list.
struct CapturedConstant {
    std::string key;
    uint32_t registers = 0;
    std::vector<float> values;
    bool array = false;
    uint32_t elements = 0;
    uint32_t perElement = 0;
    std::vector<uint16_t> indexList;
};

class CapturingProgram : public NiD3DVertexShader {
public:
    CapturingProgram() : NiD3DVertexShader(nullptr) {}

    bool SetShaderConstant(NiShaderConstantEntry* entry, const void* value, uint32_t registerCount) override
    {
        CapturedConstant set;
        set.key = entry->GetKey().CStr() ? entry->GetKey().CStr() : "";
        set.registers = registerCount ? registerCount : (entry->GetRegisterCount() ? entry->GetRegisterCount() : 1);
        // The maps hand in 64-byte buffers; an entry's own data is read no further than its size.
        const uint32_t available = value ? 64u : entry->GetDataSize();
        const void* source = value ? value : entry->GetData();
        const uint32_t bytes = std::min(set.registers * 16, available);
        set.values.assign(set.registers * 4, 0.0f);
        if (source) {
            std::memcpy(set.values.data(), source, bytes);
        }
        sets.push_back(set);
        return !refuse;
    }
    bool SetShaderConstantArray(NiShaderConstantEntry* entry, const void* data, uint32_t elementCount,
                                uint32_t registersPerElement, const uint16_t* indexList) override
    {
        CapturedConstant set;
        set.key = entry->GetKey().CStr() ? entry->GetKey().CStr() : "";
        set.array = true;
        set.elements = elementCount;
        set.perElement = registersPerElement;
        set.registers = elementCount * registersPerElement;
        const auto* floats = static_cast<const float*>(data ? data : entry->GetData());
        if (floats && !indexList) {
            set.values.assign(floats, floats + size_t(set.registers) * 4);
        }
        if (indexList) {
            set.indexList.assign(indexList, indexList + elementCount);
        }
        sets.push_back(set);
        return !refuse;
    }

    const CapturedConstant* Find(const std::string& key) const
    {
        for (const CapturedConstant& set : sets) {
            if (set.key == key) {
                return &set;
            }
        }
        return nullptr;
    }

    std::vector<CapturedConstant> sets;
    bool refuse = false;
};

// The staging area's register `index` of `file` as four floats (or four 32-bit words).
inline std::vector<float> StagedRegister(NiDX9Renderer* renderer, NiDX9ShaderConstantStaging::RegisterFile file,
                                         uint32_t index)
{
    const NiDX9ShaderConstantStaging* staging = renderer->GetRenderState()->GetConstantStaging();
    const auto* floats = static_cast<const float*>(staging->GetRegisters(file));
    return std::vector<float>(floats + size_t(index) * 4, floats + size_t(index) * 4 + 4);
}

// The staging area's dirty range of a file as "first-end".
inline std::string DirtyRange(NiDX9Renderer* renderer, NiDX9ShaderConstantStaging::RegisterFile file)
{
    uint32_t first = 0;
    uint32_t end = 0;
    renderer->GetRenderState()->GetConstantStaging()->GetDirtyRange(file, first, end);
    return first >= end ? std::string("empty") : std::to_string(first) + "-" + std::to_string(end);
}

// Empties every dirty range (uploading what was written) and zeroes nothing.
inline void CommitStaging(NiDX9Renderer* renderer)
{
    renderer->GetRenderState()->GetConstantStaging()->Commit();
}

} // namespace test
