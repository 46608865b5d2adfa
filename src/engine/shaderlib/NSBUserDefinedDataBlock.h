#pragma once
// A named block of application-defined data that travels with a binary shader, an implementation or
// a pass: a constant map whose entries carry the data under their keys.

#include "engine/shaderlib/NSBConstantMap.h"
#include "engine/shaderlib/NSBString.h"

#include <cstdint>

class NSBUserDefinedDataBlock : public NSBConstantMap {
public:
    explicit NSBUserDefinedDataBlock(const char* name = nullptr);  // a vertex-type map

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name) { m_kName.Set(name); }

    using NSBConstantMap::AddEntry;
    // --- the virtual operation added here ---
    // Appends an entry (extra 0, register 0xFFFFFFFF, one register, no variable name). Fails,
    // reporting it, when an entry of that key is there already, whatever its flags.
    virtual bool AddEntry(const char* key, uint32_t flags, uint32_t dataSize, uint32_t dataStride, const void* data,
                          bool copyData);

    // --- binary shader files: the name (text), then the constant map ---
    bool SaveBinary(NSBStream& stream) const override;
    bool LoadBinary(NSBStream& stream) override;

private:
    NSBString m_kName;
};

using NSBUserDefinedDataBlockPtr = NiPointer<NSBUserDefinedDataBlock>;
