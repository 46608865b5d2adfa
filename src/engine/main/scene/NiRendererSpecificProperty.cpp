/*
 * Clones and lists a property without data: the clone copies only what NiProperty holds, and the
 * listing adds one header line.
 */
#include "engine/main/scene/NiRendererSpecificProperty.h"

NI_IMPLEMENT_RTTI(NiRendererSpecificProperty, NiProperty);

NiObject* NiRendererSpecificProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiRendererSpecificProperty();
    CopyMembers(copy, context);
    return copy;
}

void NiRendererSpecificProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
