/*
 * Answers type questions by walking the chain of base types and comparing addresses.
 */
#include "engine/main/object/NiRunTimeType.h"

#include "engine/main/object/NiObject.h"

// A null `type` gives false. The cost grows with the depth of the class below this one.
bool NiRunTimeType::IsBaseOf(const NiRunTimeType* type) const
{
    for (; type; type = type->m_pkBase) {
        if (type == this) {
            return true;
        }
    }
    return false;
}

bool NiIsExactKind(const NiRunTimeType& type, const NiObject* object)
{
    return object && object->GetType() == &type;
}

bool NiIsKindOf(const NiRunTimeType& type, const NiObject* object)
{
    return object && type.IsBaseOf(object->GetType());
}

NiObject* NiTypeCast(const NiRunTimeType& type, NiObject* object)
{
    return NiIsKindOf(type, object) ? object : nullptr;
}
