/*
 * Keeps named data blocks in insertion order and reads or writes them as a counted list. The
 * list's smart pointers own the blocks, and callers get plain pointers that stay valid while a
 * block is held. The optional forms put a presence flag before the set and are what a record with
 * a possibly null set uses.
 */
#include "engine/shaderlib/NSBUserDefinedDataSet.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBStream.h"
#include "engine/system/EngineString.h"

NSBUserDefinedDataSet::NSBUserDefinedDataSet() = default;

NSBUserDefinedDataSet::~NSBUserDefinedDataSet() = default;

NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetBlock(const char* name, bool create)
{
    for (NiTListIterator pos = m_kBlocks.GetHeadPos(); pos;) {
        NSBUserDefinedDataBlock* block = m_kBlocks.GetNext(pos);
        // Names differing only in case are one block, so asking for "Fog" finds "FOG".
        if (EngineStrEqualNoCase(block->GetName(), name)) {
            if (create) {
                NiShaderRegistry::ReportError(1, 1,
                                              "* WARNING: NSBUserDefinedDataSet::GetBlock\n"
                                              "    Block %s already in set\n"
                                              "    Create was true - POTENTIAL OVERWRITE ISSUE!\n",
                                              name);
            }
            return block;
        }
    }
    if (!create) {
        return nullptr;
    }
    NSBUserDefinedDataBlockPtr block = new NSBUserDefinedDataBlock(name);
    m_kBlocks.AddTail(block);
    // The list's reference keeps the block alive once the local pointer is released here.
    return block;
}

// The cursor is a member, so one set supports one such walk at a time: a nested walk would move
// the outer one. GetBlock and SaveBinary use local positions and leave it alone.
NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetFirstBlock()
{
    m_kIterator = m_kBlocks.GetHeadPos();
    return GetNextBlock();
}

NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetNextBlock()
{
    // Null both at the end and before the first GetFirstBlock call.
    return m_kIterator ? m_kBlocks.GetNext(m_kIterator).Get() : nullptr;
}

bool NSBUserDefinedDataSet::SaveBinary(NSBStream& stream) const
{
    if (!stream.WriteUInt(m_kBlocks.GetSize())) {
        return false;
    }
    for (NiTListIterator pos = m_kBlocks.GetHeadPos(); pos;) {
        const NSBUserDefinedDataBlock* block = m_kBlocks.GetNext(pos);
        if (!block->SaveBinary(stream)) {
            NiShaderRegistry::ReportError(1, 1,
                                          "* ERROR: NSBUserDefinedDataSet::SaveBinary\n"
                                          "    Failed to write block %s!\n",
                                          block->GetName() ? block->GetName() : "");
            return false;
        }
    }
    return true;
}

bool NSBUserDefinedDataSet::LoadBinary(NSBStream& stream)
{
    // Three u32 values of 4 bytes each. With 100 bytes left, a count of 8 (96 bytes) is accepted
    // and 9 (108 bytes) is refused before any block is made.
    constexpr uint32_t kBlockBytes = 12;  // an empty name, a program type and an empty main list
    uint32_t count = 0;
    if (!stream.ReadCount(count, kBlockBytes)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        NSBUserDefinedDataBlockPtr block = new NSBUserDefinedDataBlock;
        if (!block->LoadBinary(stream)) {
            NiShaderRegistry::ReportError(1, 0,
                                          "* ERROR: NSBUserDefinedDataSet::LoadBinary\n"
                                          "    Failed to read block %2d of %2d\n",
                                          static_cast<int>(i), static_cast<int>(count));
            return false;
        }
        // A block joins the set only after it is read whole; blocks appended before a later
        // failure remain, which is why LoadOptional reads into a fresh set.
        m_kBlocks.AddTail(block);
    }
    return true;
}

bool NSBUserDefinedDataSet::SaveOptional(NSBStream& stream, const NSBUserDefinedDataSet* set)
{
    if (!set) {
        return stream.WriteUInt(0);
    }
    return stream.WriteUInt(1) && set->SaveBinary(stream);
}

bool NSBUserDefinedDataSet::LoadOptional(NSBStream& stream, NiPointer<NSBUserDefinedDataSet>& set)
{
    uint32_t present = 0;
    if (!stream.ReadUInt(present)) {
        return false;
    }
    // Any other value means that a set follows.
    if (present == 0) {
        set = nullptr;
        return true;
    }
    NiPointer<NSBUserDefinedDataSet> loaded = new NSBUserDefinedDataSet;
    if (!loaded->LoadBinary(stream)) {
        return false;
    }
    set = loaded;
    return true;
}
