#pragma once
// The scene objects a binary shader reads values from (lights, texture effects): each a name, an
// object-mapping type and an index among the objects of that type. Names are unique ignoring case.

#include "engine/shaderlib/NSBString.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>

class NSBObjectTable : public NiMemObject {
public:
    class ObjectDesc : public NiMemObject {
    public:
        ObjectDesc(const char* name, int32_t type, int32_t index) : m_iType(type), m_iIndex(index)
        {
            m_kName.Set(name);
        }
        const char* GetName() const { return m_kName.Get(); }
        int32_t GetType() const { return m_iType; }
        int32_t GetIndex() const { return m_iIndex; }

    private:
        NSBString m_kName;
        int32_t m_iType;
        int32_t m_iIndex;
    };

    NSBObjectTable() = default;
    ~NSBObjectTable();  // frees the descriptions
    NSBObjectTable(const NSBObjectTable&) = delete;
    NSBObjectTable& operator=(const NSBObjectTable&) = delete;

    bool AddObject(const char* name, int32_t type, int32_t index);  // false when the name is taken
    ObjectDesc* GetObjectByName(const char* name) const;            // ignoring case; null when absent
    unsigned int GetObjectCount() const { return m_kObjects.GetSize(); }
    // Iteration in order: the first description, then each next one; null at the end.
    ObjectDesc* GetFirstObject();
    ObjectDesc* GetNextObject();

private:
    NiTLinkedList<ObjectDesc*> m_kObjects;
    NiTListIterator m_kIterator = nullptr;
};
