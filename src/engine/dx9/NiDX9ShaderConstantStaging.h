#pragma once
// System-memory copies of the six shader-constant register files (vertex and pixel float, integer and
// boolean registers). Shader programs write their constants here; just before each draw call the
// renderer commits, which uploads each file's written range [first, end) with one device call, at most
// six calls per draw however many constants were set.
//
// The render-state manager creates and owns the one staging object. Register counts come from the
// device capabilities at creation. Register contents survive a commit, so a later write of part of a
// file uploads only that part; they are not re-sent after a device reset unless written again.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9RenderStateManager;

class NiDX9ShaderConstantStaging : public NiRefObject {
public:
    // In storage order. Commit uploads in another order: see Commit.
    enum RegisterFile : uint32_t {
        VERTEX_FLOAT,
        PIXEL_FLOAT,
        VERTEX_INT,
        PIXEL_INT,
        VERTEX_BOOL,
        PIXEL_BOOL,
        FILE_COUNT,
    };
    static constexpr uint32_t SOFTWARE_VERTEX_FLOATS = 8192;

    // Register counts by shader model: vertex floats from MaxVertexShaderConst (8192 software
    // registers when that is 0 on a mixed or software device), pixel floats 8/32/224 for models 1/2/3,
    // integers 0/16/16, booleans 0/16 with dynamic flow control in model 2/16; other models 0.
    // `manager` answers whether software vertex processing is on; it may be null.
    static NiDX9ShaderConstantStaging* Create(NiDX9RenderStateManager* manager, IDirect3DDevice9* device,
                                              const D3DCAPS9& caps);
    ~NiDX9ShaderConstantStaging() override;

    // --- the writes of the shader programs: false (nothing copied) when start + count exceeds the
    // file; otherwise the values are copied and the file's dirty range grows to cover them ---
    bool SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count);   // 4 floats each
    bool SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count);
    bool SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count); // 4 ints each
    bool SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count);
    bool SetVertexShaderConstantB(uint32_t start, const BOOL* data, uint32_t count);    // 1 BOOL each
    bool SetPixelShaderConstantB(uint32_t start, const BOOL* data, uint32_t count);

    // Uploads every written range, in the order vertex F, pixel F, vertex B, pixel B, vertex I,
    // pixel I, and empties the ranges. With software vertex constants, the vertex float range is
    // dropped unuploaded while the manager reports hardware vertex processing.
    void Commit();

    uint32_t GetRegisterCount(RegisterFile file) const { return m_akFiles[file].m_uiCount; }
    // The range written since the last commit; empty when first >= end.
    void GetDirtyRange(RegisterFile file, uint32_t& first, uint32_t& end) const;
    bool UsesSoftwareVertexConstants() const { return m_bSoftwareConstants; }
    const void* GetRegisters(RegisterFile file) const { return m_akFiles[file].m_pvData; }

    void SetRenderStateManager(NiDX9RenderStateManager* manager) { m_pkManager = manager; }

private:
    struct File {
        void* m_pvData = nullptr;  // 16-byte aligned, zeroed
        uint32_t m_uiFirst = 0;
        uint32_t m_uiEnd = 0;
        uint32_t m_uiCount = 0;
        uint32_t m_uiRegisterSize = 0;  // bytes
    };

    NiDX9ShaderConstantStaging() = default;
    bool Write(RegisterFile file, uint32_t start, const void* data, uint32_t count);
    void ResetRange(RegisterFile file);
    static bool Upload(IDirect3DDevice9* device, RegisterFile file, uint32_t first, const void* data, uint32_t count);

    File m_akFiles[FILE_COUNT];
    IDirect3DDevice9* m_pkDevice = nullptr;  // counted
    NiDX9RenderStateManager* m_pkManager = nullptr;
    bool m_bSoftwareConstants = false;
};

using NiDX9ShaderConstantStagingPtr = NiPointer<NiDX9ShaderConstantStaging>;
