/*
 * Supplies buffer tests with a recorded Direct3D 9 device, engine meshes and the vertex bytes to
 * compare. NumberedMesh fills plain vectors, MakeMesh or ReplaceArrays copies them into engine
 * memory, and the two readers fetch bytes either from a live buffer or from the device's log. The
 * device pointer is borrowed from the window, so a RecordedRealDevice has to stay alive while its
 * device is in use.
 */
#include "BufferTestSupport.h"

#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <cstring>

namespace test {

// Each early return leaves the device pointer null and a reason in m_error, so callers check
// IsValid before they use Device.
RecordedRealDevice::RecordedRealDevice()
{
    IDirect3D9* real = Direct3DCreate9(D3D_SDK_VERSION);
    if (!real) {
        m_error = "Direct3DCreate9 failed on this display";
        return;
    }
    m_d3d = ComRef<FakeDirect3D9>::Adopt(FakeDirect3D9::PassThrough(real));
    real->Release();
    TestD3D9Device::Options options;
    // The window must create its device through the recording proxy, or LastDevice below would not
    // find it.
    options.d3d = m_d3d.Get();
    m_window = std::make_unique<TestD3D9Device>(options);
    if (!m_window->IsValid()) {
        m_error = "no Direct3D 9 device: " + m_window->Error();
        return;
    }
    m_pkDevice = m_d3d->LastDevice();
}

namespace {

// An empty vector becomes null, which stands for an array that is left out. Nothing here frees the
// copy; the pointer goes on to the mesh data.
template <class T> T* CopyToEngine(const std::vector<T>& values)
{
    if (values.empty()) {
        return nullptr;
    }
    auto* copy = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::copy(values.begin(), values.end(), copy);
    return copy;
}

}  // namespace

NiPointer<NiTriShapeData> MakeMesh(const MeshArrays& arrays)
{
    // Counts are cut to 16 bits, so a mesh must stay within 65535 vertices.
    const auto count = static_cast<uint16_t>(arrays.positions.size());
    // Texture sets are laid end to end: with two sets of 3 vertices, the second begins at index 3.
    // Each set must therefore be as long as the positions.
    std::vector<NiPoint2> textures;
    for (const auto& set : arrays.textureSets) {
        textures.insert(textures.end(), set.begin(), set.end());
    }
    // Seven vertices give 7 / 3 = 2 triangles with indices 0 to 5, and vertex 6 stays unused.
    const auto triangles = static_cast<uint16_t>(count / 3);
    std::vector<uint16_t> list(size_t(triangles) * 3);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i] = static_cast<uint16_t>(i);
    }
    return NiPointer<NiTriShapeData>(new NiTriShapeData(
        count, CopyToEngine(arrays.positions), CopyToEngine(arrays.normals), CopyToEngine(arrays.colors),
        CopyToEngine(textures), static_cast<uint16_t>(arrays.textureSets.size()), arrays.nbtMethod, triangles,
        CopyToEngine(list)));
}

void ReplaceArrays(NiGeometryData& data, const MeshArrays& arrays)
{
    std::vector<NiPoint2> textures;
    for (const auto& set : arrays.textureSets) {
        textures.insert(textures.end(), set.begin(), set.end());
    }
    data.Replace(static_cast<uint16_t>(arrays.positions.size()), CopyToEngine(arrays.positions),
                 CopyToEngine(arrays.normals), CopyToEngine(arrays.colors), CopyToEngine(textures),
                 static_cast<uint16_t>(arrays.textureSets.size()), arrays.nbtMethod);
}

MeshArrays NumberedMesh(uint16_t count, bool normals, bool colors, uint16_t textureSets, float base)
{
    MeshArrays arrays;
    for (uint16_t i = 0; i < count; ++i) {
        // With base 0, vertex 2 gets position (2.25, 2.5, 2.75) and normal (-2, 4, 1).
        const float v = base + float(i);
        arrays.positions.emplace_back(v + 0.25f, v + 0.5f, v + 0.75f);
        if (normals) {
            arrays.normals.emplace_back(-v, v * 2.0f, 1.0f);
        }
        if (colors) {
            arrays.colors.emplace_back(0.0f, 1.0f, 0.5f, 1.0f);
        }
    }
    for (uint16_t set = 0; set < textureSets; ++set) {
        std::vector<NiPoint2> coordinates;
        for (uint16_t i = 0; i < count; ++i) {
            // With base 0, vertex 2 of set 1 gets (1 + 0.375, 20 + 2) = (1.375, 22).
            coordinates.emplace_back(base + float(set) + 0.125f * float(i + 1), float(set + 1) * 10.0f + float(i));
        }
        arrays.textureSets.push_back(coordinates);
    }
    return arrays;
}

std::vector<uint8_t> ReadVertexBuffer(IDirect3DVertexBuffer9* buffer, uint32_t offset, uint32_t size)
{
    std::vector<uint8_t> bytes;
    void* data = nullptr;
    // A null buffer or a failed lock gives an empty result, so callers should check the size
    // before reading values.
    if (buffer && SUCCEEDED(buffer->Lock(offset, size, &data, D3DLOCK_READONLY)) && data) {
        bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        buffer->Unlock();
    }
    return bytes;
}

std::vector<uint8_t> LastUnlockedVertices(RecordingDevice* device)
{
    const auto calls = device->Log().Calls("VertexBuffer::Unlock");
    return calls.empty() ? std::vector<uint8_t>() : calls.back().data;
}

}  // namespace test
