#pragma once
// The base of the shader-constant maps: the table, per shader program, of which value goes into
// which registers. The renderers' constant maps implement the per-kind entry-adding operations;
// this base answers every one of them with RESULT_NOT_SUPPORTED and changes nothing. InsertEntry is
// the base's for every map: it refuses a duplicate of a stored entry, then the kind picks the
// operation.
//
// An entry's flags word carries its kind in bits 28-31 (KIND_*), its value's attribute type in
// bits 0-7 and, for object entries, the object type in bits 8-15 (see NiShaderIndexTables).

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/render/NiShaderConstantEntry.h"

#include <cstdint>

class NiShaderConstantMap : public NiRefObject {
public:
    // Results of the entry-adding operations; callers treat anything but RESULT_OK as failure.
    static constexpr uint32_t RESULT_OK = 0;
    static constexpr uint32_t RESULT_DUPLICATE = 32;      // same key, flags and extra already present
    static constexpr uint32_t RESULT_NOT_SUPPORTED = 48;
    static constexpr uint32_t RESULT_UNKNOWN = 64;        // unknown kind or mapping name

    // Entry kinds (bits 28-31 of the flags word).
    static constexpr uint32_t KIND_SHIFT = 28;
    static constexpr uint32_t KIND_CONSTANT = 1;
    static constexpr uint32_t KIND_PREDEFINED = 2;
    static constexpr uint32_t KIND_ATTRIBUTE = 3;
    static constexpr uint32_t KIND_GLOBAL = 4;
    static constexpr uint32_t KIND_OPERATOR = 5;
    static constexpr uint32_t KIND_OBJECT = 6;
    static uint32_t GetKind(uint32_t flags) { return flags >> KIND_SHIFT; }
    // The flags word with its kind bits replaced.
    static uint32_t WithKind(uint32_t flags, uint32_t kind) { return (flags & ~(0xFu << KIND_SHIFT)) | (kind << KIND_SHIFT); }

    explicit NiShaderConstantMap(uint32_t programType);  // 0 vertex program, 1 pixel program
    ~NiShaderConstantMap() override;

    uint32_t GetProgramType() const { return m_uiProgramType; }

    // --- the virtual operations added here, in their fixed order ---
    // Any kind: an entry of the same key (any case), flags and extra among GetEntryAtIndex's answers
    // gives RESULT_DUPLICATE and nothing changes; otherwise the kind bits pick the operation below,
    // an unknown kind gives RESULT_UNKNOWN.
    virtual uint32_t InsertEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                 uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                 uint32_t dataStride, const void* data, bool copyData);
    virtual uint32_t InsertPredefinedEntry(const char* key, uint32_t extra, uint32_t shaderRegister,
                                           const char* variableName);
    virtual uint32_t InsertAttributeEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                          uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                          uint32_t dataStride, const void* data, bool copyData);
    virtual uint32_t InsertConstantEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                         uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                         uint32_t dataStride, const void* data, bool copyData);
    virtual uint32_t InsertGlobalEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                       uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                       uint32_t dataStride, const void* data, bool copyData);
    virtual uint32_t InsertOperatorEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                         uint32_t registerCount, const char* variableName);
    virtual uint32_t InsertObjectEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                       const char* variableName);

    // The map's entry slots, empty ones too (none here); what InsertEntry's duplicate test reads.
    virtual uint32_t GetEntryCount() const;
    virtual NiShaderConstantEntry* GetEntryAtIndex(uint32_t index) const;  // null when empty or beyond

private:
    uint32_t m_uiProgramType;
};

using NiShaderConstantMapPtr = NiPointer<NiShaderConstantMap>;
