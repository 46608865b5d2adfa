#pragma once
// The renderer's vertex and index buffers for the data of one drawable: a geometry data object, a
// skin partition or a screen texture. The renderer creates, purges and deletes it; the engine only
// keeps the pointer and asks ContainsVertexData.
//
// The Direct3D 9 renderer's one subclass serves all three owners, so a shader or packer reading
// buffer data need not know which kind of object it came from.

#include "engine/system/NiMemObject.h"

class NiGeometryRendererData : public NiMemObject {
public:
    virtual ~NiGeometryRendererData() = default;
    // Whether the packed buffers hold this kind of vertex data (NiGeometryData::VertexDataKind).
    virtual bool ContainsVertexData(unsigned int kind) const = 0;
};
