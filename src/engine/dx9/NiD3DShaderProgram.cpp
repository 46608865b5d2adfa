/*
 * Keeps a program's names, byte code and renderer binding, and passes constant values on to the
 * renderer's staging area. Each constructed program enters one process-wide list, which
 * SetD3DRendererForAll walks under a lock to rebind the live programs together. Constant values go
 * from SetAssembledConstant or SetAssembledConstantArray through the Write functions, which choose
 * the vertex or pixel registers by program type. A program with no render-state manager has no
 * staging area, so its writes are refused.
 */
#include "engine/dx9/NiD3DShaderProgram.h"

#include "engine/dx9/NiD3DRendererFields.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderConstantStaging.h"
#include "engine/main/render/NiShaderAttributeInfo.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

NI_IMPLEMENT_RTTI(NiD3DShaderProgram, NiGPUProgram);

namespace {

// Starts at 1 to keep 0 out of use. The atomic increment gives programs constructed on different
// threads different numbers.
std::atomic<uint32_t> s_uiNextSerial{1};

// Programs may be made on loader threads, so the list of live programs has its own lock.
struct LivePrograms {
    std::mutex m_kLock;
    std::vector<NiD3DShaderProgram*> m_kPrograms;
    // The last renderer given to SetD3DRendererForAll. The constructor does not read it: a new
    // program is bound to the renderer passed in.
    NiDX9Renderer* m_pkRenderer = nullptr;
};

LivePrograms& Live()
{
    static LivePrograms* s_pkLive = new LivePrograms;  // never freed: programs may outlive static teardown
    return *s_pkLive;
}

void StoreText(std::string& field, const char* text)
{
    field = text ? text : "";
}

// Turns empty text into null, the counterpart of StoreText turning null into empty. The pointer
// refers to the field's own buffer, so it lasts only until the field is next changed or destroyed.
const char* ReadText(const std::string& field)
{
    return field.empty() ? nullptr : field.c_str();
}

} // namespace

NiD3DShaderProgram::NiD3DShaderProgram(NiDX9Renderer* renderer, ProgramType type)
    : NiGPUProgram(type), m_uiSerial(s_uiNextSerial++)
{
    LivePrograms& live = Live();
    // Binding and listing happen under one lock, so a concurrent SetD3DRendererForAll either
    // finishes before this program is bound or finds it in the list and rebinds it.
    std::lock_guard<std::mutex> lock(live.m_kLock);
    SetD3DRenderer(renderer);
    live.m_kPrograms.push_back(this);
}

NiD3DShaderProgram::~NiD3DShaderProgram()
{
    LivePrograms& live = Live();
    std::lock_guard<std::mutex> lock(live.m_kLock);
    // Leaves the list under the lock before the device is let go, so a rebind on another thread
    // cannot reach a program that is being destroyed.
    live.m_kPrograms.erase(std::remove(live.m_kPrograms.begin(), live.m_kPrograms.end(), this),
                           live.m_kPrograms.end());
    SetD3DRenderer(nullptr);
}

void NiD3DShaderProgram::SetD3DRendererForAll(NiDX9Renderer* renderer)
{
    LivePrograms& live = Live();
    std::lock_guard<std::mutex> lock(live.m_kLock);
    live.m_pkRenderer = renderer;
    // The lock is held for the whole walk and is not recursive: nothing called from here may
    // create or destroy a program, or call GetBoundRenderer.
    for (NiD3DShaderProgram* program : live.m_kPrograms) {
        program->SetD3DRenderer(renderer);
    }
}

NiDX9Renderer* NiD3DShaderProgram::GetBoundRenderer()
{
    LivePrograms& live = Live();
    std::lock_guard<std::mutex> lock(live.m_kLock);
    return live.m_pkRenderer;
}

uint32_t NiD3DShaderProgram::GetLiveProgramCount()
{
    LivePrograms& live = Live();
    std::lock_guard<std::mutex> lock(live.m_kLock);
    return static_cast<uint32_t>(live.m_kPrograms.size());
}

void NiD3DShaderProgram::SetD3DRenderer(NiDX9Renderer* renderer)
{
    // Takes no lock itself, because the constructor, the destructor and SetD3DRendererForAll call
    // it while holding the list's lock. Device, renderer and render-state manager are handed over
    // together so that they stay a matching set.
    NiD3DSetRendererFields(renderer, m_pkD3DDevice, m_pkD3DRenderer, m_pkD3DRenderState);
}

// --- names and code ---

uint32_t NiD3DShaderProgram::GetVariableCount()
{
    return 0;
}

const char* NiD3DShaderProgram::GetVariableName(uint32_t)
{
    return nullptr;
}

const char* NiD3DShaderProgram::GetName() const
{
    return ReadText(m_kName);
}

void NiD3DShaderProgram::SetName(const char* name)
{
    StoreText(m_kName, name);
}

const char* NiD3DShaderProgram::GetShaderProgramFileName() const
{
    return ReadText(m_kFileName);
}

void NiD3DShaderProgram::SetShaderProgramFileName(const char* fileName)
{
    StoreText(m_kFileName, fileName);
}

void NiD3DShaderProgram::SetCode(uint32_t size, const void* code)
{
    // Either a null pointer or a zero size drops the stored code; GetCode then gives null and
    // GetCodeSize 0.
    if (!code || size == 0) {
        m_kCode.clear();
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(code);
    // The source must not point into m_kCode itself, since assign may overwrite or free that
    // memory while copying.
    m_kCode.assign(bytes, bytes + size);
}

// --- constants ---

bool NiD3DShaderProgram::SetShaderConstant(NiShaderConstantEntry*, const void*, uint32_t)
{
    return false;
}

bool NiD3DShaderProgram::SetShaderConstantArray(NiShaderConstantEntry*, const void*, uint32_t, uint32_t,
                                                const uint16_t*)
{
    return false;
}

void NiD3DShaderProgram::ReleaseDeviceObject() {}

bool NiD3DShaderProgram::RecreateDeviceObject()
{
    // Nothing is rebuilt here. With the base HasShaderHandle this is false; a derived program that
    // overrides it reports whether its handle is still there.
    return HasShaderHandle();
}

NiDX9ShaderConstantStaging* NiD3DShaderProgram::GetStaging() const
{
    return m_pkD3DRenderState ? m_pkD3DRenderState->GetConstantStaging() : nullptr;
}

bool NiD3DShaderProgram::WriteFloats(uint32_t start, const void* data, uint32_t count) const
{
    NiDX9ShaderConstantStaging* staging = GetStaging();
    if (!staging || !data) {
        return false;
    }
    const auto* floats = static_cast<const float*>(data);
    // Both start and count are in registers of four floats, so data must hold count * 16 bytes.
    return GetProgramType() == PROGRAM_VERTEX ? staging->SetVertexShaderConstantF(start, floats, count)
                                              : staging->SetPixelShaderConstantF(start, floats, count);
}

bool NiD3DShaderProgram::WriteInts(uint32_t start, const void* data, uint32_t count) const
{
    NiDX9ShaderConstantStaging* staging = GetStaging();
    if (!staging || !data) {
        return false;
    }
    const auto* ints = static_cast<const int32_t*>(data);
    return GetProgramType() == PROGRAM_VERTEX ? staging->SetVertexShaderConstantI(start, ints, count)
                                              : staging->SetPixelShaderConstantI(start, ints, count);
}

bool NiD3DShaderProgram::WriteBools(uint32_t start, const void* data, uint32_t count) const
{
    NiDX9ShaderConstantStaging* staging = GetStaging();
    if (!staging || !data) {
        return false;
    }
    // BOOL is a four-byte integer, so an array of one-byte C++ bool must not be passed in.
    const auto* bools = static_cast<const BOOL*>(data);
    return GetProgramType() == PROGRAM_VERTEX ? staging->SetVertexShaderConstantB(start, bools, count)
                                              : staging->SetPixelShaderConstantB(start, bools, count);
}

uint32_t NiD3DShaderProgram::FloatRegisterCount() const
{
    NiDX9ShaderConstantStaging* staging = GetStaging();
    if (!staging) {
        // A count of 0 makes SetAssembledConstantArray skip its elements when there is no staging
        // area.
        return 0;
    }
    return staging->GetRegisterCount(GetProgramType() == PROGRAM_VERTEX ? NiDX9ShaderConstantStaging::VERTEX_FLOAT
                                                                        : NiDX9ShaderConstantStaging::PIXEL_FLOAT);
}

bool NiD3DShaderProgram::SetAssembledConstant(NiShaderConstantEntry* entry, const void* value, uint32_t registerCount)
{
    if (!entry) {
        return false;
    }
    // The entry's own data is the fallback. If that is null as well, the Write function below
    // returns false.
    if (!value) {
        value = entry->GetData();
    }
    // A count from the caller wins, then the entry's, then 1: an entry at register 10 with count 0
    // writes register 10 alone.
    if (registerCount == 0) {
        registerCount = entry->GetRegisterCount() ? entry->GetRegisterCount() : 1;
    }
    const uint32_t start = entry->GetShaderRegister();
    switch (entry->GetAttributeType()) {
    case NiShaderAttributeInfo::ATTRIB_TYPE_BOOL:
        return WriteBools(start, value, registerCount);
    case NiShaderAttributeInfo::ATTRIB_TYPE_UNSIGNEDINT:
        return WriteInts(start, value, registerCount);
    // Attribute types other than the two above go to the float registers.
    default:
        return WriteFloats(start, value, registerCount);
    }
}

bool NiD3DShaderProgram::SetAssembledConstantArray(NiShaderConstantEntry* entry, const void* data,
                                                   uint32_t elementCount, uint32_t registersPerElement,
                                                   const uint16_t* indexList)
{
    if (!entry) {
        return false;
    }
    if (!data) {
        data = entry->GetData();
    }
    if (!data) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Arrays go to the float registers whatever the entry's attribute type, so the float register
    // count is the limit.
    const uint32_t files = FloatRegisterCount();
    const uint64_t first = entry->GetShaderRegister();
    // One register is 16 bytes, so an element of 3 registers takes 48 bytes in the source.
    const size_t elementBytes = size_t(registersPerElement) * 16;
    for (uint32_t i = 0; i < elementCount; ++i) {
        // The index list reorders the source only; destination slots stay consecutive. With 3
        // registers per element and indexList[2] = 7, slot 2 is read from byte 336 and written at
        // first + 6.
        const uint32_t source = indexList ? indexList[i] : i;
        // Computed in 64 bits so that a large register or element count cannot wrap and pass the
        // check below. With first = 200, 3 registers per element and 256 registers, slot 17 covers
        // 251 to 253 and is written; slot 18 would need 254 to 256 and is skipped.
        const uint64_t start = first + uint64_t(i) * registersPerElement;
        // Elements that do not fit the register file are skipped; the rest are still written.
        if (start + registersPerElement > files) {
            continue;
        }
        WriteFloats(static_cast<uint32_t>(start), bytes + elementBytes * source, registersPerElement);
    }
    // True means the entry and its data were present, not that each element was written; results
    // of the single writes are not collected.
    return true;
}
