#pragma once
// The user-defined data of a binary shader, an implementation or a pass: an ordered set of named
// blocks. Shared by reference between the shader records and the runtime shader built from them.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/shaderlib/NSBUserDefinedDataBlock.h"
#include "engine/system/NiTLinkedList.h"

class NSBStream;

class NSBUserDefinedDataSet : public NiRefObject {
public:
    NSBUserDefinedDataSet();
    ~NSBUserDefinedDataSet() override;  // releases the blocks

    // The block whose name equals `name` ignoring case. When there is none and `create` is set, a
    // new block of that name is appended and returned; otherwise null. Asking to create a block
    // that exists returns the existing one and reports a warning.
    NSBUserDefinedDataBlock* GetBlock(const char* name, bool create);

    unsigned int GetBlockCount() const { return m_kBlocks.GetSize(); }
    // Iteration in order: the first block, then each next one; null at the end.
    NSBUserDefinedDataBlock* GetFirstBlock();
    NSBUserDefinedDataBlock* GetNextBlock();

    // --- the virtual operations added here: binary shader files. A u32 block count, then the
    // blocks (NSBUserDefinedDataBlock), appended as they are when read. The first block that fails
    // stops the set and is reported (an error when reading, a warning when writing). ---
    virtual bool SaveBinary(NSBStream& stream) const;
    virtual bool LoadBinary(NSBStream& stream);

    // The optional set of a shader, an implementation or a pass: a presence flag, then the set.
    // Flag 0 releases `set`; a set read whole replaces it; a set that fails is dropped and `set`
    // kept.
    static bool SaveOptional(NSBStream& stream, const NSBUserDefinedDataSet* set);
    static bool LoadOptional(NSBStream& stream, NiPointer<NSBUserDefinedDataSet>& set);

private:
    NiTLinkedList<NSBUserDefinedDataBlockPtr> m_kBlocks;
    NiTListIterator m_kIterator = nullptr;
};

using NSBUserDefinedDataSetPtr = NiPointer<NSBUserDefinedDataSet>;
