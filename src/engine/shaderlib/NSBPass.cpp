/*
 * Stores what one rendering pass needs and moves it to and from binary shader files. Programs are
 * reached through FindProgram, whose null result makes the getters return null and the setters do
 * nothing for an unknown program number. Stages and textures sit in arrays of owned raw pointers,
 * which are filled on request through GetOrCreateSlot or in file order through AppendSlot, and
 * freed by the destructor. SaveBinary writes a single layout, while LoadBinary also follows the
 * older ones by asking the stream for its version. Both must handle the fields in exactly the same
 * order, as nothing in a pass record marks where a field begins.
 */
#include "engine/shaderlib/NSBPass.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBStream.h"
#include "engine/system/EnginePath.h"

#include <limits>
#include <memory>

namespace {

// This is 65534, so index + 1 in GetOrCreateSlot still fits in 16 bits.
constexpr unsigned int kMaxSlots = std::numeric_limits<uint16_t>::max() - 1u;

// The element at `index` of a pass's owned array; missing ones up to `index` are made with `make`
// (given their index) when `create` is set.
template <class T, class Make>
T* GetOrCreateSlot(NiTPrimitiveArray<T*>& array, unsigned int index, bool create, Make make)
{
    // An existing element is returned whatever `create` says. An empty slot below the array's size
    // counts as missing and is handled further down.
    if (index < array.GetSize() && array.GetAt(index)) {
        return array.GetAt(index);
    }
    if (!create || index >= kMaxSlots) {
        return nullptr;
    }
    // Room is made before the writes below, which go up to `index`.
    if (index >= array.GetAllocatedSize()) {
        array.SetSize(index + 1);
    }
    // Starts at the current size, so with 2 elements and index 4 it makes 2 and 3, and 4 is made
    // after the loop. When `index` lies below the size the loop does nothing, and other empty
    // slots there stay empty.
    for (unsigned int i = array.GetSize(); i < index; ++i) {
        array.SetAt(i, make(i));
    }
    T* element = make(index);
    array.SetAt(index, element);
    return element;
}

// Appends an element read from a file; the array takes it over, or it is freed when the array is
// full.
template <class T>
bool AppendSlot(NiTPrimitiveArray<T*>& array, std::unique_ptr<T>& element)
{
    // On this path the caller's unique_ptr still owns the element and frees it.
    if (array.GetSize() >= kMaxSlots) {
        return false;
    }
    array.Add(element.release());
    return true;
}

// Non-empty slots of an array, then their records, in slot order.
template <class T>
bool SaveSlots(NSBStream& stream, const NiTPrimitiveArray<T*>& array)
{
    // The count must match the records that follow, because the loader reads exactly that many.
    // Empty slots leave no trace in the file: with slots 0 and 2 filled the count is 2, and
    // loading puts the records in slots 0 and 1.
    uint32_t count = 0;
    for (unsigned int i = 0; i < array.GetSize(); ++i) {
        count += array.GetAt(i) ? 1 : 0;
    }
    if (!stream.WriteUInt(count)) {
        return false;
    }
    for (unsigned int i = 0; i < array.GetSize(); ++i) {
        if (array.GetAt(i) && !array.GetAt(i)->SaveBinary(stream)) {
            return false;
        }
    }
    return true;
}

// Empty slots need no test, as deleting null does nothing. The array is emptied afterwards so that
// no dangling pointers remain in it.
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

// Just these two arrays hold raw owning pointers; the other members clean up after themselves.
NSBPass::~NSBPass()
{
    DeleteAll(m_kStages);
    DeleteAll(m_kTextures);
}

// Merely asking creates a group, which SaveBinary then passes on instead of null. Use
// FindRenderStateGroup to look without creating one.
NSBStateGroup* NSBPass::GetRenderStateGroup()
{
    if (!m_pkRenderStateGroup) {
        m_pkRenderStateGroup.reset(new NSBStateGroup);
    }
    return m_pkRenderStateGroup.get();
}

// The one range check for program numbers; the accessors below depend on its null result before
// they touch m_akPrograms.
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
    // A bad program or platform number is ignored without a report.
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

// Only file names count: a program with just an entry point or a shader target is reported as
// absent.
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

// --- binary shader files ---

namespace {

// The order of the programs in the file. Saving and loading both walk this array, so changing it
// would make existing files unreadable.
constexpr uint32_t kSaveOrder[] = {NSBPass::PROGRAM_PIXEL, NSBPass::PROGRAM_VERTEX, NSBPass::PROGRAM_GEOMETRY};

} // namespace

// Writes the file names in FILE_* order, then the entry point and the target, stopping at the
// first failed write. LoadProgram mirrors it step by step.
bool NSBPass::SaveProgram(NSBStream& stream, const Program& program)
{
    for (const NSBString& file : program.m_akFiles) {
        if (!stream.WriteString(file.Get())) {
            return false;
        }
    }
    return stream.WriteString(program.m_kEntryPoint.Get()) && stream.WriteString(program.m_kShaderTarget.Get());
}

bool NSBPass::LoadProgram(NSBStream& stream, Program& program)
{
    for (NSBString& file : program.m_akFiles) {
        if (!stream.ReadString(file)) {
            return false;
        }
    }
    return stream.ReadString(program.m_kEntryPoint) && stream.ReadString(program.m_kShaderTarget);
}

// Reads the text layouts used before VERSION_GEOMETRY, where the number of file names depends on
// the version. Outside VERSION_FIRST the D3D10 name is left as it was, since these layouts don't
// hold one.
bool NSBPass::LoadOlderProgram(NSBStream& stream, Program& program, bool pixel)
{
    if (stream.GetVersion() == NSBStream::VERSION_FIRST) {
        // One file name for every platform.
        if (!stream.ReadString(program.m_akFiles[FILE_DX9])) {
            return false;
        }
        // Runs from XENON through D3D10, so after this all four platforms name the same file.
        for (uint32_t platform = FILE_XENON; platform < FILE_PLATFORM_COUNT; ++platform) {
            program.m_akFiles[platform].Set(program.m_akFiles[FILE_DX9].Get());
        }
    } else {
        // Files below VERSION_XENON have two more texts in front of the DX9 name. They are read
        // just to move the stream past them.
        NSBString dropped;
        if (!stream.IsAtLeast(NSBStream::VERSION_XENON) && (!stream.ReadString(dropped) || !stream.ReadString(dropped))) {
            return false;
        }
        // (The D3D10 name came with the six-text form of VERSION_GEOMETRY.)
        if (!stream.ReadString(program.m_akFiles[FILE_DX9]) ||
            (stream.IsAtLeast(NSBStream::VERSION_XENON) && !stream.ReadString(program.m_akFiles[FILE_XENON])) ||
            (stream.IsAtLeast(NSBStream::VERSION_PS3) && !stream.ReadString(program.m_akFiles[FILE_PS3]))) {
            return false;
        }
    }
    // Pixel programs in these files end here. Reading on would take the bytes of the constant map
    // that follows for an entry point.
    if (pixel && !stream.IsAtLeast(NSBStream::VERSION_PIXEL_ENTRY_POINT)) {
        return true;
    }
    return stream.ReadString(program.m_kEntryPoint) && stream.ReadString(program.m_kShaderTarget);
}

// There is no version test here: the newest layout is written whatever version a pass was loaded
// from.
bool NSBPass::SaveBinary(NSBStream& stream) const
{
    if (!stream.WriteString(GetName()) || !NSBUserDefinedDataSet::SaveOptional(stream, m_spUserDefinedDataSet) ||
        !stream.SaveStateGroup(m_pkRenderStateGroup.get())) {
        return false;
    }
    for (uint32_t program : kSaveOrder) {
        // Chosen by hand because GetConstantMaps is not const and this method is.
        const NSBConstantMapList& maps = program == PROGRAM_PIXEL    ? m_kPixelMaps
                                         : program == PROGRAM_VERTEX ? m_kVertexMaps
                                                                     : m_kGeometryMaps;
        if (!SaveProgram(stream, m_akPrograms[program]) || !maps.SaveBinary(stream)) {
            return false;
        }
    }
    return stream.WriteBool(m_bSoftwareVP) && SaveSlots(stream, m_kStages) && SaveSlots(stream, m_kTextures);
}

// Expects a freshly made pass, because stages and textures are appended to those already there. On
// failure the fields read so far stay set, so the pass should be discarded.
bool NSBPass::LoadBinary(NSBStream& stream)
{
    if (!stream.ReadString(m_kName)) {
        return false;
    }
    // A field newer than the file has no bytes in it, so it must be skipped rather than read as
    // empty.
    if (stream.IsAtLeast(NSBStream::VERSION_USER_DATA) &&
        !NSBUserDefinedDataSet::LoadOptional(stream, m_spUserDefinedDataSet)) {
        return false;
    }
    if (!stream.LoadStateGroup(m_pkRenderStateGroup)) {
        return false;
    }
    // In the older branch the geometry program and its maps are not touched, and the pixel program
    // still comes before the vertex program.
    if (stream.IsAtLeast(NSBStream::VERSION_GEOMETRY)) {
        for (uint32_t program : kSaveOrder) {
            NSBConstantMapList* maps = GetConstantMaps(program);
            if (!LoadProgram(stream, m_akPrograms[program]) || !maps->LoadBinary(stream)) {
                return false;
            }
        }
    } else if (!LoadOlderProgram(stream, m_akPrograms[PROGRAM_PIXEL], true) ||
               !m_kPixelMaps.LoadOptionalMap(stream) ||
               !LoadOlderProgram(stream, m_akPrograms[PROGRAM_VERTEX], false) ||
               !m_kVertexMaps.LoadOptionalMap(stream)) {
        return false;
    }
    if (!stream.ReadBool(m_bSoftwareVP) || !LoadStages(stream)) {
        return false;
    }
    if (stream.IsAtLeast(NSBStream::VERSION_TEXTURES) && !LoadTextures(stream)) {
        return false;
    }
    // Comes last, when the names of every layout are in place, including those copied from a
    // VERSION_FIRST name.
    return CheckProgramFiles();
}

bool NSBPass::LoadStages(NSBStream& stream)
{
    constexpr uint32_t kStageBytes = 96;  // every field but the object texture flags, texts empty
    uint32_t count = 0;
    if (!stream.ReadCount(count, kStageBytes)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<NSBTextureStage> stage(new NSBTextureStage);
        // If either step fails, the unique_ptr frees this stage, while those already appended
        // belong to the pass and go with it.
        if (!stage->LoadBinary(stream) || !AppendSlot(m_kStages, stage)) {
            return false;
        }
    }
    return true;
}

bool NSBPass::LoadTextures(NSBStream& stream)
{
    // Handed to ReadCount as the size of one record, like kStageBytes above.
    constexpr uint32_t kTextureBytes = 14;
    uint32_t count = 0;
    if (!stream.ReadCount(count, kTextureBytes)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<NSBTexture> texture(new NSBTexture);
        if (!texture->LoadBinary(stream) || !AppendSlot(m_kTextures, texture)) {
            return false;
        }
    }
    return true;
}

// Looks at all platforms, not only the one in use, so a single refused name fails the whole load.
// Unset names are skipped; entry points and targets are not file names and aren't checked.
bool NSBPass::CheckProgramFiles() const
{
    for (const Program& program : m_akPrograms) {
        for (const NSBString& file : program.m_akFiles) {
            if (file.IsSet() && !IsConfinedPath(file.Get())) {
                NiShaderRegistry::ReportError(1, 0,
                                              "* ERROR: NSBPass::LoadBinary\n"
                                              "    Program file %s refused: a program file name may not be\n"
                                              "    absolute, name a drive or contain \"..\"\n",
                                              file.Get());
                return false;
            }
        }
    }
    return true;
}
