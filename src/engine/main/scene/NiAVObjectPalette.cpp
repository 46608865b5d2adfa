/*
 * Supplies the run-time type of the abstract palette and a debug listing that adds just the class
 * name, not the entries.
 */
#include "engine/main/scene/NiAVObjectPalette.h"

NI_IMPLEMENT_RTTI(NiAVObjectPalette, NiObject);

void NiAVObjectPalette::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
