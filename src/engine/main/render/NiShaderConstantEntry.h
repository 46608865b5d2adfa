#pragma once
// One entry of a shader-constant map: which value (by its key and mapping word) goes into which
// registers of a program, with the entry's own data where the value needs some. The renderers'
// constant maps, the binary shader files and the Direct3D 10 code all hold this one record.
//
// The flags word is NiShaderConstantMap's mapping word: the kind in bits 28-31, the attribute type in
// bits 0-7 and, for object entries, the object type in bits 8-15.
//
// Data is either copied into the entry (it then frees it) or referenced: a referenced block must
// outlive the entry, so only hand in bytes whose owner outlives every map the entry is in.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiShaderConstantEntry : public NiRefObject {
public:
    // The register a compiled program resolves from its constant table by the variable name.
    static constexpr uint32_t REGISTER_BY_NAME = 0xFFFFFFFF;

    NiShaderConstantEntry();            // no key, no data, everything 0
    ~NiShaderConstantEntry() override;  // frees owned data

    const NiSharedString& GetKey() const { return m_kKey; }
    void SetKey(const NiSharedString& key) { m_kKey = key; }
    // The predefined or object mapping id resolved from the key (renderer use).
    uint32_t GetInternalID() const { return m_uiInternalID; }
    void SetInternalID(uint32_t id) { m_uiInternalID = id; }
    uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(uint32_t flags) { m_uiFlags = flags; }
    uint32_t GetKind() const { return m_uiFlags >> 28; }
    uint32_t GetAttributeType() const { return m_uiFlags & 0xFF; }
    uint32_t GetExtra() const { return m_uiExtra; }
    void SetExtra(uint32_t extra) { m_uiExtra = extra; }
    uint32_t GetShaderRegister() const { return m_uiShaderRegister; }
    void SetShaderRegister(uint32_t shaderRegister) { m_uiShaderRegister = shaderRegister; }
    uint32_t GetRegisterCount() const { return m_uiRegisterCount; }
    void SetRegisterCount(uint32_t count) { m_uiRegisterCount = count; }
    const NiSharedString& GetVariableName() const { return m_kVariableName; }
    void SetVariableName(const NiSharedString& name) { m_kVariableName = name; }
    // Register and count were taken from a compiled program's constant table (renderer use).
    bool IsResolved() const { return m_bResolved; }
    void SetResolved(bool resolved) { m_bResolved = resolved; }
    // Which program the resolved register belongs to (a program's serial number, 0 for none): one
    // entry may be set into several programs whose tables place it differently.
    uint32_t GetResolvedProgram() const { return m_uiResolvedProgram; }
    void SetResolvedProgram(uint32_t program) { m_uiResolvedProgram = program; }

    // --- data ---
    uint32_t GetDataSize() const { return m_uiDataSize; }
    uint32_t GetDataStride() const { return m_uiDataStride; }
    const void* GetData() const { return m_pvData; }
    bool OwnsData() const { return m_bOwnsData; }
    // Drops the data held (freeing owned bytes), stores size and stride, then either copies `size`
    // bytes of `data` (copy set, data given, size non-zero) and owns them, or refers to `data`.
    // False, with no data left, when the copy cannot be allocated.
    bool SetData(uint32_t size, uint32_t stride, const void* data, bool copy);
    // Takes over an engine-heap block (NiMemAlloc) of `size` bytes, which the entry then frees.
    void AdoptData(uint32_t size, uint32_t stride, void* data);

private:
    void FreeData();

    NiSharedString m_kKey;
    uint32_t m_uiInternalID = 0;
    uint32_t m_uiFlags = 0;
    uint32_t m_uiExtra = 0;
    uint32_t m_uiShaderRegister = 0;
    uint32_t m_uiRegisterCount = 0;
    NiSharedString m_kVariableName;
    uint32_t m_uiDataSize = 0;
    uint32_t m_uiDataStride = 0;
    void* m_pvData = nullptr;
    bool m_bOwnsData = false;
    bool m_bResolved = false;
    uint32_t m_uiResolvedProgram = 0;
};

using NiShaderConstantEntryPtr = NiPointer<NiShaderConstantEntry>;
