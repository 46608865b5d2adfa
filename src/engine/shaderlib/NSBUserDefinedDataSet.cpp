#include "engine/shaderlib/NSBUserDefinedDataSet.h"

#include "engine/main/NiShaderRegistry.h"
#include "engine/system/EngineString.h"

NSBUserDefinedDataSet::NSBUserDefinedDataSet() = default;

NSBUserDefinedDataSet::~NSBUserDefinedDataSet() = default;

NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetBlock(const char* name, bool create)
{
    for (NiTListIterator pos = m_kBlocks.GetHeadPos(); pos;) {
        NSBUserDefinedDataBlock* block = m_kBlocks.GetNext(pos);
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
    return block;
}

NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetFirstBlock()
{
    m_kIterator = m_kBlocks.GetHeadPos();
    return GetNextBlock();
}

NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetNextBlock()
{
    return m_kIterator ? m_kBlocks.GetNext(m_kIterator).Get() : nullptr;
}
