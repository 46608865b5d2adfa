#pragma once
// The value of one global shader constant registered with the shader registry: its name, value type
// and an engine-heap data buffer. Game code publishes a new value every frame by name
// (NiShaderRegistry::SetGlobalConstant); shaders read the buffer.
//
// TRAP: the buffer only ever grows. A smaller value overwrites the front of the buffer and the
// constant keeps reporting the larger size.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiShaderGlobalConstant : public NiRefObject {
public:
    // Keeps the name and type, then SetData(size, data).
    NiShaderGlobalConstant(const NiSharedString& name, uint32_t attributeType, uint32_t size, const void* data);
    ~NiShaderGlobalConstant() override;  // frees the buffer, releases the name

    // A larger size replaces the buffer (the old value is dropped); a buffer of the held size is
    // allocated when there is none; then `size` bytes of a non-null `data` are copied in.
    void SetData(uint32_t size, const void* data);

    const NiSharedString& GetName() const { return m_kName; }
    uint32_t GetAttributeType() const { return m_uiAttributeType; }
    uint32_t GetDataSize() const { return m_uiDataSize; }
    const void* GetData() const { return m_pvData; }

private:
    NiSharedString m_kName;
    uint32_t m_uiAttributeType;
    uint32_t m_uiDataSize = 0;
    void* m_pvData = nullptr;
};

using NiShaderGlobalConstantPtr = NiPointer<NiShaderGlobalConstant>;
