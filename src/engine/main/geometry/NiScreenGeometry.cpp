/*
 * Clones the shape by filling a fresh object through CopyMembers, and defines its RTTI.
 */
#include "engine/main/geometry/NiScreenGeometry.h"

NI_IMPLEMENT_RTTI(NiScreenGeometry, NiTriShape);

NiObject* NiScreenGeometry::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiScreenGeometry();
    CopyMembers(copy, context);
    return copy;
}
