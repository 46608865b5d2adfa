/*
 * Keeps the source-to-copy and processed maps of one cloning operation and derives the names of
 * copies.
 */
#include "engine/main/object/NiCloneContext.h"

#include <string>

NiCloneContext::NiCloneContext(uint32_t bucketCount)
    : m_kCloneMap(bucketCount), m_kProcessMap(bucketCount)
{
}

void NiCloneContext::RegisterClone(const NiObject* source, NiObject* copy)
{
    m_kCloneMap[source] = copy;
}

NiObject* NiCloneContext::FindClone(const NiObject* source) const
{
    const auto it = m_kCloneMap.find(source);
    // Uses find, not operator[], so a lookup adds no entry.
    return it == m_kCloneMap.end() ? nullptr : it->second;
}

void NiCloneContext::MarkProcessed(const NiObject* object)
{
    m_kProcessMap[object] = true;
}

bool NiCloneContext::IsProcessed(const NiObject* object) const
{
    const auto it = m_kProcessMap.find(object);
    return it != m_kProcessMap.end() && it->second;
}

NiSharedString NiCloneContext::MakeCopyName(const NiSharedString& sourceName) const
{
    switch (m_uiCopyType) {
    case COPY_EXACT:
        return sourceName;
    case COPY_UNIQUE: {
        // A nameless source stays nameless instead of getting a name made of the append character
        // alone.
        if (sourceName.IsNull()) {
            return NiSharedString();
        }
        std::string name(sourceName.CStr(), sourceName.GetLength());
        // With the default character, "Door" becomes "Door$".
        name.push_back(m_cAppendChar);
        return NiSharedString(name.c_str());
    }
    // COPY_NONE and any unknown value give a null name.
    default:
        return NiSharedString();
    }
}
