#pragma once
// One deep-copy operation: maps each source object to its copy and remembers which objects the
// fix-up pass has processed. The maps hold raw pointers and must not outlive the objects they name.

#include "engine/main/object/NiSharedString.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <unordered_map>

class NiObject;

class NiCloneContext : public NiMemObject {
public:
    // How named objects name their copies.
    enum CopyType : uint32_t {
        COPY_NONE = 0,    // copies have no name
        COPY_EXACT = 1,   // copies share the source's name
        COPY_UNIQUE = 2,  // copies get the source's name followed by the append character
    };

    // Effect relation modes, read by the node's and the dynamic effect's fix-up.
    static constexpr uint32_t EFFECTS_NONE = 0;         // the copy keeps no effects / relations
    static constexpr uint32_t EFFECTS_CLONED_ONLY = 1;  // only effects cloned in the same operation
    static constexpr uint32_t EFFECTS_CLONED_ELSE_SOURCE = 2;

    static constexpr uint32_t DEFAULT_BUCKETS = 37;

    explicit NiCloneContext(uint32_t bucketCount = DEFAULT_BUCKETS);

    // Records (source, copy), replacing an earlier copy of the same source. Every class's member copy
    // starts with this, at the level that first introduces members.
    void RegisterClone(const NiObject* source, NiObject* copy);
    NiObject* FindClone(const NiObject* source) const;  // null when the source has no copy yet

    void MarkProcessed(const NiObject* object);
    bool IsProcessed(const NiObject* object) const;

    // The name a copy of an object named `sourceName` gets under the copy type.
    NiSharedString MakeCopyName(const NiSharedString& sourceName) const;

    uint32_t m_uiCopyType = COPY_NONE;
    uint32_t m_uiEffectRelationMode = EFFECTS_CLONED_ONLY;
    uint32_t m_uiAffectedNodeRelationMode = EFFECTS_CLONED_ONLY;
    char m_cAppendChar = '$';

private:
    std::unordered_map<const NiObject*, NiObject*> m_kCloneMap;
    std::unordered_map<const NiObject*, bool> m_kProcessMap;
};
