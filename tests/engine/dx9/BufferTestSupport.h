#pragma once
// Helpers of the vertex/index buffer tests: a real device (Wine's, on a hidden window) behind a
// recording proxy, triangle data made from plain arrays, and reading bytes back from buffers.

#include "support/TestWindow.h"
#include "support/d3d9/ComRef.h"
#include "support/d3d9/FakeDirect3D9.h"
#include "support/d3d9/RecordingDevice.h"

#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/geometry/NiTriShapeData.h"

#include <d3d9.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test {

// Wine's Direct3D 9 device on a hidden window, its calls recorded. Error() says why there is none.
class RecordedRealDevice {
public:
    RecordedRealDevice();
    bool IsValid() const { return m_pkDevice != nullptr; }
    const std::string& Error() const { return m_error; }
    RecordingDevice* Device() const { return m_pkDevice; }

private:
    ComRef<FakeDirect3D9> m_d3d;
    std::unique_ptr<TestD3D9Device> m_window;
    RecordingDevice* m_pkDevice = nullptr;  // the window's reference
    std::string m_error;
};

// The arrays of a triangle-list mesh; empty arrays are left out of the data.
struct MeshArrays {
    std::vector<NiPoint3> positions;
    std::vector<NiPoint3> normals;
    std::vector<NiColorRGBA> colors;
    std::vector<std::vector<NiPoint2>> textureSets;  // each as long as the positions
    uint16_t nbtMethod = 0;  // with a method, the normals are followed by binormals and tangents
};

// Triangle data over the arrays (one triangle per three vertices, the rest unused).
NiPointer<NiTriShapeData> MakeMesh(const MeshArrays& arrays);
// Gives `data` copies of the arrays (NiGeometryData::Replace).
void ReplaceArrays(NiGeometryData& data, const MeshArrays& arrays);
// `count` vertices with distinct values in every array asked for.
MeshArrays NumberedMesh(uint16_t count, bool normals, bool colors, uint16_t textureSets, float base = 0.0f);

// `size` bytes at `offset` of a vertex buffer, read through a read-only lock.
std::vector<uint8_t> ReadVertexBuffer(IDirect3DVertexBuffer9* buffer, uint32_t offset, uint32_t size);
// The data the log recorded at the last unlock of a vertex buffer.
std::vector<uint8_t> LastUnlockedVertices(RecordingDevice* device);

template <class T> T ReadAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size()) {
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    }
    return value;
}

}  // namespace test
