/*
 * Adds to the triangle shape a typed way to reach its screen data, a clone filled by CopyMembers
 * and a debug header, leaving everything else to NiTriShape.
 */
#include "engine/main/geometry/NiScreenElements.h"

NI_IMPLEMENT_RTTI(NiScreenElements, NiTriShape);

NiScreenElementsData* NiScreenElements::GetScreenData() const
{
    return NiTypeCastTo<NiScreenElementsData>(GetModelData());
}

NiObject* NiScreenElements::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiScreenElements();
    CopyMembers(copy, context);
    return copy;
}

void NiScreenElements::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTriShape::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
