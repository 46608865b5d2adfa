/*
 * Collects shader constants in memory and sends them to the device in one contiguous range per
 * register file. Create sizes and zeroes the arrays; the six setters all go through Write, which
 * checks bounds, copies and widens the file's range; Commit passes the non-empty ranges to Upload
 * and empties them. Registers lying between two separate writes are sent as well, with whatever
 * the array holds, which is why the arrays start zeroed and Commit leaves their contents alone.
 */
#include "engine/dx9/NiDX9ShaderConstantStaging.h"

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

namespace {

// One float or integer register is four 4-byte values. The same number serves as the alignment of
// the arrays.
constexpr uint32_t kVectorBytes = 16;
// The size of a Windows BOOL, which is an int and not a C++ bool.
constexpr uint32_t kBoolBytes = 4;

// The major number is in bits 8 to 15 of the version: 0xFFFE0300, vertex shader 3.0, gives 3.
uint32_t Major(DWORD version)
{
    return D3DSHADER_VERSION_MAJOR(version);
}

} // namespace

// Takes a reference on the device, which the destructor gives back, but none on the manager, which
// must outlive its use here. With a null device the files are still sized and writable, but Commit
// uploads nothing.
NiDX9ShaderConstantStaging* NiDX9ShaderConstantStaging::Create(NiDX9RenderStateManager* manager,
                                                               IDirect3DDevice9* device, const D3DCAPS9& caps)
{
    auto* staging = new NiDX9ShaderConstantStaging;
    staging->m_pkManager = manager;
    if (device) {
        device->AddRef();
        staging->m_pkDevice = device;
    }

    DWORD behavior = 0;
    D3DDEVICE_CREATION_PARAMETERS parameters;
    if (device && SUCCEEDED(device->GetCreationParameters(&parameters))) {
        behavior = parameters.BehaviorFlags;
    }
    // When there is no device or the query fails, behavior stays 0 and the device counts as pure
    // hardware, so the software register count is not used.
    const bool pureHardware = (behavior & (D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING)) == 0;

    File* files = staging->m_akFiles;
    files[VERTEX_FLOAT].m_uiCount = caps.MaxVertexShaderConst;
    if (caps.MaxVertexShaderConst == 0 && !pureHardware) {
        files[VERTEX_FLOAT].m_uiCount = SOFTWARE_VERTEX_FLOATS;
        staging->m_bSoftwareConstants = true;
    }
    switch (Major(caps.VertexShaderVersion)) {
    case 2:
        files[VERTEX_INT].m_uiCount = 16;
        files[VERTEX_BOOL].m_uiCount = caps.VS20Caps.DynamicFlowControlDepth != 0 ? 16 : 0;
        break;
    case 3:
        files[VERTEX_INT].m_uiCount = 16;
        files[VERTEX_BOOL].m_uiCount = 16;
        break;
    // Other models keep the initial count of 0 for these files, so Write refuses any non-empty
    // write to them.
    default:
        break;
    }
    switch (Major(caps.PixelShaderVersion)) {
    case 1:
        files[PIXEL_FLOAT].m_uiCount = 8;
        break;
    case 2:
        files[PIXEL_FLOAT].m_uiCount = 32;
        files[PIXEL_INT].m_uiCount = 16;
        files[PIXEL_BOOL].m_uiCount = caps.PS20Caps.DynamicFlowControlDepth != 0 ? 16 : 0;
        break;
    case 3:
        files[PIXEL_FLOAT].m_uiCount = 224;
        files[PIXEL_INT].m_uiCount = 16;
        files[PIXEL_BOOL].m_uiCount = 16;
        break;
    default:
        break;
    }

    for (uint32_t f = 0; f < FILE_COUNT; ++f) {
        File& file = files[f];
        file.m_uiRegisterSize = (f == VERTEX_BOOL || f == PIXEL_BOOL) ? kBoolBytes : kVectorBytes;
        const size_t bytes = size_t(file.m_uiCount) * file.m_uiRegisterSize;
        // A file without registers still gets 16 bytes, so a null result can only mean that the
        // allocation failed. 224 float registers take 3584 bytes, 16 booleans take 64.
        file.m_pvData = NiMemAlignedAlloc(bytes ? bytes : kVectorBytes, kVectorBytes);
        if (file.m_pvData) {
            std::memset(file.m_pvData, 0, bytes ? bytes : kVectorBytes);
        } else {
            // With a count of 0, Write turns down every non-empty write before it could use the
            // null pointer.
            file.m_uiCount = 0;
        }
        // Must come after the count is final, because the empty range is expressed through it.
        staging->ResetRange(RegisterFile(f));
    }
    return staging;
}

NiDX9ShaderConstantStaging::~NiDX9ShaderConstantStaging()
{
    for (File& file : m_akFiles) {
        NiMemAlignedFree(file.m_pvData);
        file.m_pvData = nullptr;
    }
    if (m_pkDevice) {
        m_pkDevice->Release();
        m_pkDevice = nullptr;
    }
}

bool NiDX9ShaderConstantStaging::Write(RegisterFile file, uint32_t start, const void* data, uint32_t count)
{
    File& f = m_akFiles[file];
    // Added in 64 bits: in 32 bits, start 0xFFFFFFFF with count 2 would wrap to 1 and pass. A
    // count of 0 within bounds succeeds, even with null data, and leaves the range alone.
    if (uint64_t(start) + count > f.m_uiCount) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    if (!data) {
        return false;
    }
    std::memcpy(static_cast<uint8_t*>(f.m_pvData) + size_t(start) * f.m_uiRegisterSize, data,
                size_t(count) * f.m_uiRegisterSize);
    // The range only grows. Four registers from 10 give [10, 14); two more from 20 make it [10,
    // 22), so 14 to 19 are sent too.
    if (start < f.m_uiFirst) {
        f.m_uiFirst = start;
    }
    if (start + count > f.m_uiEnd) {
        f.m_uiEnd = start + count;
    }
    return true;
}

bool NiDX9ShaderConstantStaging::SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count)
{
    return Write(VERTEX_FLOAT, start, data, count);
}

bool NiDX9ShaderConstantStaging::SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count)
{
    return Write(PIXEL_FLOAT, start, data, count);
}

bool NiDX9ShaderConstantStaging::SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count)
{
    return Write(VERTEX_INT, start, data, count);
}

bool NiDX9ShaderConstantStaging::SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count)
{
    return Write(PIXEL_INT, start, data, count);
}

bool NiDX9ShaderConstantStaging::SetVertexShaderConstantB(uint32_t start, const BOOL* data, uint32_t count)
{
    return Write(VERTEX_BOOL, start, data, count);
}

bool NiDX9ShaderConstantStaging::SetPixelShaderConstantB(uint32_t start, const BOOL* data, uint32_t count)
{
    return Write(PIXEL_BOOL, start, data, count);
}

// Empty is stored as first = count and end = 0, so the first write sets both ends through Write's
// ordinary comparisons.
void NiDX9ShaderConstantStaging::ResetRange(RegisterFile file)
{
    m_akFiles[file].m_uiFirst = m_akFiles[file].m_uiCount;
    m_akFiles[file].m_uiEnd = 0;
}

void NiDX9ShaderConstantStaging::GetDirtyRange(RegisterFile file, uint32_t& first, uint32_t& end) const
{
    first = m_akFiles[file].m_uiFirst;
    end = m_akFiles[file].m_uiEnd;
}

// The count is in registers: four values each for float and integer files, one BOOL each for
// boolean files.
bool NiDX9ShaderConstantStaging::Upload(IDirect3DDevice9* device, RegisterFile file, uint32_t first,
                                        const void* data, uint32_t count)
{
    switch (file) {
    case VERTEX_FLOAT:
        return SUCCEEDED(device->SetVertexShaderConstantF(first, static_cast<const float*>(data), count));
    case PIXEL_FLOAT:
        return SUCCEEDED(device->SetPixelShaderConstantF(first, static_cast<const float*>(data), count));
    case VERTEX_INT:
        return SUCCEEDED(device->SetVertexShaderConstantI(first, static_cast<const int*>(data), count));
    case PIXEL_INT:
        return SUCCEEDED(device->SetPixelShaderConstantI(first, static_cast<const int*>(data), count));
    case VERTEX_BOOL:
        return SUCCEEDED(device->SetVertexShaderConstantB(first, static_cast<const BOOL*>(data), count));
    case PIXEL_BOOL:
        return SUCCEEDED(device->SetPixelShaderConstantB(first, static_cast<const BOOL*>(data), count));
    default:
        return false;
    }
}

void NiDX9ShaderConstantStaging::Commit()
{
    // Dropped values stay in the array but are no longer marked, so they reach the device only
    // once a later write's range covers them.
    if (m_bSoftwareConstants && m_pkManager && !m_pkManager->GetSoftwareVertexProcessing()) {
        ResetRange(VERTEX_FLOAT);
    }
    static constexpr RegisterFile kUploadOrder[] = {VERTEX_FLOAT, PIXEL_FLOAT, VERTEX_BOOL,
                                                    PIXEL_BOOL,   VERTEX_INT,  PIXEL_INT};
    for (RegisterFile file : kUploadOrder) {
        const File& f = m_akFiles[file];
        if (f.m_uiFirst < f.m_uiEnd && m_pkDevice) {
            Upload(m_pkDevice, file, f.m_uiFirst,
                   static_cast<const uint8_t*>(f.m_pvData) + size_t(f.m_uiFirst) * f.m_uiRegisterSize,
                   f.m_uiEnd - f.m_uiFirst);
        }
        // Done whether or not the upload succeeded or a device exists; a failed range is not sent
        // again by itself.
        ResetRange(file);
    }
}
