/*
 * Keeps an owned list of named object descriptions, searched linearly and walked through one
 * iterator stored in the table, so two walks at once disturb each other.
 */
#include "engine/shaderlib/NSBObjectTable.h"

#include "engine/system/EngineString.h"

NSBObjectTable::~NSBObjectTable()
{
    while (!m_kObjects.IsEmpty()) {
        delete m_kObjects.RemoveHead();
    }
}

bool NSBObjectTable::AddObject(const char* name, int32_t type, int32_t index)
{
    // The lookup ignores case, so "Light" blocks a later "LIGHT".
    if (GetObjectByName(name)) {
        return false;
    }
    m_kObjects.AddTail(new ObjectDesc(name, type, index));
    return true;
}

NSBObjectTable::ObjectDesc* NSBObjectTable::GetObjectByName(const char* name) const
{
    for (NiTListIterator pos = m_kObjects.GetHeadPos(); pos;) {
        ObjectDesc* object = m_kObjects.GetNext(pos);
        if (EngineStrEqualNoCase(object->GetName(), name)) {
            return object;
        }
    }
    return nullptr;
}

NSBObjectTable::ObjectDesc* NSBObjectTable::GetFirstObject()
{
    m_kIterator = m_kObjects.GetHeadPos();
    return GetNextObject();
}

NSBObjectTable::ObjectDesc* NSBObjectTable::GetNextObject()
{
    // GetNext moves the iterator on; before GetFirstObject it is null, which gives null.
    return m_kIterator ? m_kObjects.GetNext(m_kIterator) : nullptr;
}
