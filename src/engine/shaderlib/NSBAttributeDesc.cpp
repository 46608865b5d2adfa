#include "engine/shaderlib/NSBAttributeDesc.h"

bool NSBAttributeDesc::GetPoint4OrColor(float value[4]) const
{
    if (GetAttributeType() != ATTRIB_TYPE_COLOR) {
        return GetPoint4(value);
    }
    NiColorRGBA color;
    GetColor(color);
    value[0] = color.r;
    value[1] = color.g;
    value[2] = color.b;
    value[3] = color.a;
    return true;
}

uint32_t NSBAttributeDesc::GetArrayElementSize(uint32_t elementType)
{
    switch (elementType) {
    case 12:
        return 32;
    case 13:
        return 48;
    case ATTRIB_TYPE_FLOAT: case ATTRIB_TYPE_POINT2: case ATTRIB_TYPE_POINT3: case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_MATRIX3: case ATTRIB_TYPE_MATRIX4:
        return GetValueSize(elementType);
    default:
        return 0;
    }
}
