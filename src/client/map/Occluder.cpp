/*
 * Supplies the occluder base's run-time type and a SetShown that does nothing.
 */
#include "client/map/Occluder.h"

NI_IMPLEMENT_RTTI(Occluder, NiObject);

void Occluder::SetShown(bool)
{
}
