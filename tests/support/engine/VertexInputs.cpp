/*
 * Builds vertex input lists and reads them back as text; WriteInputs and InputNames agree on the
 * end entry, known by its usage index alone.
 */
#include "support/engine/VertexInputs.h"

#include "engine/main/render/NiShaderDeclaration.h"

namespace test {

NiVertexInputEntry MakeInput(int32_t parameter, uint32_t dataType, uint32_t usage, int32_t usageIndex, uint32_t stream)
{
    NiVertexInputEntry entry;
    entry.Set(stream, parameter, dataType, NiShaderDeclaration::GetUsageName(usage), usageIndex, 0);
    return entry;
}

void WriteInputs(NiVertexInputEntry* entries, const std::vector<NiVertexInputEntry>& inputs)
{
    for (size_t i = 0; i < inputs.size(); ++i) {
        entries[i] = inputs[i];
    }
    // Three inputs fill entries 0 to 2 and the mark goes into entry 3, whose other fields stay as
    // they were.
    entries[inputs.size()].m_iUsageIndex = NiVertexInputEntry::USAGE_INDEX_END;
}

std::vector<std::string> InputNames(const NiVertexInputEntry* entries, uint32_t capacity)
{
    std::vector<std::string> names;
    // The capacity is tested first, so a list without an end entry is never read beyond it.
    for (uint32_t i = 0; i < capacity && entries[i].m_iUsageIndex != NiVertexInputEntry::USAGE_INDEX_END; ++i) {
        const char* usage = entries[i].m_kUsage.CStr();
        names.push_back(std::string(usage ? usage : "(null)") + " " + std::to_string(entries[i].m_iUsageIndex));
    }
    return names;
}

} // namespace test
