#include "engine/shaderlib/NSBPass.h"

#include <limits>

namespace {

constexpr unsigned int kMaxSlots = std::numeric_limits<uint16_t>::max() - 1u;

// The element at `index` of a pass's owned array; missing ones up to `index` are made with `make`
// (given their index) when `create` is set.
template <class T, class Make>
T* GetOrCreateSlot(NiTPrimitiveArray<T*>& array, unsigned int index, bool create, Make make)
{
    if (index < array.GetSize() && array.GetAt(index)) {
        return array.GetAt(index);
    }
    if (!create || index >= kMaxSlots) {
        return nullptr;
    }
    if (index >= array.GetAllocatedSize()) {
        array.SetSize(index + 1);
    }
    for (unsigned int i = array.GetSize(); i < index; ++i) {
        array.SetAt(i, make(i));
    }
    T* element = make(index);
    array.SetAt(index, element);
    return element;
}

template <class T>
void DeleteAll(NiTPrimitiveArray<T*>& array)
{
    for (unsigned int i = 0; i < array.GetSize(); ++i) {
        delete array.GetAt(i);
    }
    array.RemoveAll();
}

} // namespace

NSBPass::NSBPass()
    : m_kVertexMaps(PROGRAM_VERTEX), m_kGeometryMaps(PROGRAM_GEOMETRY), m_kPixelMaps(PROGRAM_PIXEL)
{
}

NSBPass::~NSBPass()
{
    DeleteAll(m_kStages);
    DeleteAll(m_kTextures);
}

NSBStateGroup* NSBPass::GetRenderStateGroup()
{
    if (!m_pkRenderStateGroup) {
        m_pkRenderStateGroup.reset(new NSBStateGroup);
    }
    return m_pkRenderStateGroup.get();
}

NSBPass::Program* NSBPass::FindProgram(uint32_t program)
{
    return program < PROGRAM_COUNT ? &m_akPrograms[program] : nullptr;
}

const NSBPass::Program* NSBPass::FindProgram(uint32_t program) const
{
    return program < PROGRAM_COUNT ? &m_akPrograms[program] : nullptr;
}

const char* NSBPass::GetProgramFile(uint32_t program, uint32_t platform) const
{
    const Program* found = FindProgram(program);
    return (found && platform < FILE_PLATFORM_COUNT) ? found->m_akFiles[platform].Get() : nullptr;
}

void NSBPass::SetProgramFile(uint32_t program, uint32_t platform, const char* file)
{
    if (Program* found = FindProgram(program); found && platform < FILE_PLATFORM_COUNT) {
        found->m_akFiles[platform].Set(file);
    }
}

const char* NSBPass::GetProgramEntryPoint(uint32_t program) const
{
    const Program* found = FindProgram(program);
    return found ? found->m_kEntryPoint.Get() : nullptr;
}

void NSBPass::SetProgramEntryPoint(uint32_t program, const char* entryPoint)
{
    if (Program* found = FindProgram(program)) {
        found->m_kEntryPoint.Set(entryPoint);
    }
}

const char* NSBPass::GetProgramShaderTarget(uint32_t program) const
{
    const Program* found = FindProgram(program);
    return found ? found->m_kShaderTarget.Get() : nullptr;
}

void NSBPass::SetProgramShaderTarget(uint32_t program, const char* target)
{
    if (Program* found = FindProgram(program)) {
        found->m_kShaderTarget.Set(target);
    }
}

bool NSBPass::HasProgram(uint32_t program) const
{
    const Program* found = FindProgram(program);
    if (!found) {
        return false;
    }
    for (const NSBString& file : found->m_akFiles) {
        if (file.IsSet()) {
            return true;
        }
    }
    return false;
}

NSBConstantMapList* NSBPass::GetConstantMaps(uint32_t program)
{
    switch (program) {
    case PROGRAM_VERTEX: return &m_kVertexMaps;
    case PROGRAM_PIXEL: return &m_kPixelMaps;
    case PROGRAM_GEOMETRY: return &m_kGeometryMaps;
    default: return nullptr;
    }
}

NSBTextureStage* NSBPass::GetStage(unsigned int index, bool create)
{
    return GetOrCreateSlot(m_kStages, index, create, [](unsigned int stageIndex) {
        auto* stage = new NSBTextureStage;
        stage->SetStage(stageIndex);
        return stage;
    });
}

NSBTexture* NSBPass::GetTexture(unsigned int index, bool create)
{
    return GetOrCreateSlot(m_kTextures, index, create, [](unsigned int textureIndex) {
        auto* texture = new NSBTexture;
        texture->SetStage(textureIndex);
        return texture;
    });
}
