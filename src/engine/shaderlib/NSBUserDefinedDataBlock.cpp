/*
 * Extends a constant map with a name and with entries whose keys are unique when added through the
 * short AddEntry. That method looks the key up, has the base class create the entry, and appends
 * it to the main list. In a file the name precedes the map's own record.
 */
#include "engine/shaderlib/NSBUserDefinedDataBlock.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBStream.h"

NSBUserDefinedDataBlock::NSBUserDefinedDataBlock(const char* name) : NSBConstantMap(PROGRAM_VERTEX)
{
    m_kName.Set(name);
}

bool NSBUserDefinedDataBlock::AddEntry(const char* key, uint32_t flags, uint32_t dataSize, uint32_t dataStride,
                                       const void* data, bool copyData)
{
    // The messages print the key with %s, which must not receive null.
    const char* shownKey = key ? key : "";
    if (GetEntry(key)) {
        NiShaderRegistry::ReportError(1, 1,
                                      "* ERROR: NSBUserDefinedDataBlock::AddEntry\n"
                                      "    Failed to add entry %s\n"
                                      "    It already exists!\n",
                                      shownKey);
        return false;
    }
    // The fixed arguments are extra 0, no register (0xFFFFFFFF), a register count of 1 and no
    // variable name.
    NiShaderConstantEntryPtr entry =
        CreateEntry(key, flags, 0, 0xFFFFFFFF, 1, nullptr, dataSize, dataStride, data, copyData);
    if (!entry) {
        NiShaderRegistry::ReportError(1, 1,
                                      "* ERROR: NSBUserDefinedDataBlock::AddEntry\n"
                                      "    Failed to create entry %s\n",
                                      shownKey);
        return false;
    }
    AppendToMain(entry);
    return true;
}

bool NSBUserDefinedDataBlock::SaveBinary(NSBStream& stream) const
{
    // The qualified call runs the base version; an unqualified one would call this override again
    // without end.
    return stream.WriteString(GetName()) && NSBConstantMap::SaveBinary(stream);
}

bool NSBUserDefinedDataBlock::LoadBinary(NSBStream& stream)
{
    return stream.ReadString(m_kName) && NSBConstantMap::LoadBinary(stream);
}
