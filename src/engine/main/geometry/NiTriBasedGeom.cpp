/*
 * Gives triangle geometry its typed view of the model data, and the kind check that a derived
 * class runs from its link pass with its own data type.
 */
#include "engine/main/geometry/NiTriBasedGeom.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiTriBasedGeom, NiGeometry);

NiTriBasedGeomData* NiTriBasedGeom::GetTriangleData() const
{
    return NiTypeCastTo<NiTriBasedGeomData>(GetModelData());
}

void NiTriBasedGeom::ResolveDataLink(NifStream& stream, const NiRunTimeType& dataType)
{
    NiGeometry::ResolveLinks(stream);
    // Geometry without data is accepted.
    if (GetModelData() && !NiIsKindOf(dataType, GetModelData())) {
        stream.SetReadError("geometry linked to data of another kind.");
    }
}

void NiTriBasedGeom::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiGeometry::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
