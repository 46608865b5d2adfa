/*
 * Gives LOD data its runtime type record and a stateless base equality.
 */
#include "engine/main/geometry/NiLODData.h"

NI_IMPLEMENT_RTTI(NiLODData, NiObject);

bool NiLODData::IsEqualTo(const NiObject* /*other*/) const
{
    return true;
}
