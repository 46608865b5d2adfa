/*
 * Holds one implementation of a binary shader and moves it to and from a binary stream.
 * Requirements and render states are created when a caller first asks for them, so a null pointer
 * means none were given. Passes sit in an array whose slots may be empty, and loops over it allow
 * for null. SaveBinary and LoadBinary walk the same fields in the same order, with the stream's
 * version deciding which ones a read expects. Passes are read after the requirements because they
 * can add to them.
 */
#include "engine/shaderlib/NSBImplementation.h"

#include "engine/shaderlib/NSBStream.h"

#include <limits>

NSBImplementation::NSBImplementation()
    : m_kVertexMaps(NSBPass::PROGRAM_VERTEX), m_kGeometryMaps(NSBPass::PROGRAM_GEOMETRY),
      m_kPixelMaps(NSBPass::PROGRAM_PIXEL), m_kPasses(4, 1)
{
}

NSBImplementation::~NSBImplementation()
{
    // Empty slots hold null, which delete accepts, so no test is needed.
    for (unsigned int i = 0; i < m_kPasses.GetSize(); ++i) {
        delete m_kPasses.GetAt(i);
    }
}

NSBRequirements* NSBImplementation::GetRequirements()
{
    if (!m_pkRequirements) {
        m_pkRequirements.reset(new NSBRequirements);
    }
    return m_pkRequirements.get();
}

NSBStateGroup* NSBImplementation::GetRenderStateGroup()
{
    if (!m_pkRenderStateGroup) {
        m_pkRenderStateGroup.reset(new NSBStateGroup);
    }
    return m_pkRenderStateGroup.get();
}

NSBConstantMapList* NSBImplementation::GetConstantMaps(uint32_t program)
{
    switch (program) {
    case NSBPass::PROGRAM_VERTEX: return &m_kVertexMaps;
    case NSBPass::PROGRAM_PIXEL: return &m_kPixelMaps;
    case NSBPass::PROGRAM_GEOMETRY: return &m_kGeometryMaps;
    default: return nullptr;
    }
}

// An existing pass is returned whatever `create` says. The highest index that can be created is
// 65533, which keeps the array's size within 16 bits.
NSBPass* NSBImplementation::GetPass(unsigned int index, bool create)
{
    if (index < m_kPasses.GetSize() && m_kPasses.GetAt(index)) {
        return m_kPasses.GetAt(index);
    }
    if (!create || index >= std::numeric_limits<uint16_t>::max() - 1u) {
        return nullptr;
    }
    // The array must grow before SetAt can store beyond its allocation: with 4 slots allocated,
    // index 5 resizes it to 6.
    if (index >= m_kPasses.GetAllocatedSize()) {
        m_kPasses.SetSize(index + 1);
    }
    auto* pass = new NSBPass;
    m_kPasses.SetAt(index, pass);
    return pass;
}

bool NSBImplementation::ReleaseCachedShader()
{
    // Read before the pointer is cleared, since afterwards the answer is lost.
    const bool held = m_spCachedShader.Get() != nullptr;
    m_spCachedShader = nullptr;
    return held;
}

// --- binary shader files ---

bool NSBImplementation::SaveBinary(NSBStream& stream) const
{
    if (!stream.WriteString(GetName()) || !stream.WriteString(GetDescription()) ||
        !stream.WriteString(GetClassName()) || !stream.WriteUInt(m_uiIndex)) {
        return false;
    }
    // Tests the pointer directly, because GetRequirements would create a record just by being
    // asked.
    if (!stream.WriteUInt(m_pkRequirements ? 1u : 0u) || (m_pkRequirements && !m_pkRequirements->SaveBinary(stream))) {
        return false;
    }
    if (!NSBUserDefinedDataSet::SaveOptional(stream, m_spUserDefinedDataSet) || !stream.WriteString(GetPackingDef()) ||
        !stream.SaveStateGroup(m_pkRenderStateGroup.get())) {
        return false;
    }
    if (!m_kPixelMaps.SaveBinary(stream) || !m_kVertexMaps.SaveBinary(stream) || !m_kGeometryMaps.SaveBinary(stream)) {
        return false;
    }
    // Only filled slots are counted and written, so gaps vanish: passes in slots 0 and 2 give a
    // count of 2 and read back as slots 0 and 1.
    uint32_t passCount = 0;
    for (unsigned int i = 0; i < m_kPasses.GetSize(); ++i) {
        passCount += m_kPasses.GetAt(i) ? 1 : 0;
    }
    if (!stream.WriteUInt(passCount)) {
        return false;
    }
    for (unsigned int i = 0; i < m_kPasses.GetSize(); ++i) {
        if (m_kPasses.GetAt(i) && !m_kPasses.GetAt(i)->SaveBinary(stream)) {
            return false;
        }
    }
    return stream.WriteBool(m_bSoftwareVP);
}

bool NSBImplementation::LoadBinary(NSBStream& stream)
{
    if (!stream.ReadString(m_kName) || !stream.ReadString(m_kDescription)) {
        return false;
    }
    if (stream.IsAtLeast(NSBStream::VERSION_CLASS_NAME) && !stream.ReadString(m_kClassName)) {
        return false;
    }
    uint32_t requirementsPresent = 0;
    if (!stream.ReadUInt(m_uiIndex) || !stream.ReadUInt(requirementsPresent)) {
        return false;
    }
    if (requirementsPresent == 1) {
        // Loaded into a local owner first, so a failed read frees the record and leaves the member
        // as it was.
        std::unique_ptr<NSBRequirements> requirements(new NSBRequirements);
        if (!requirements->LoadBinary(stream)) {
            return false;
        }
        m_pkRequirements = std::move(requirements);
    }
    if (stream.IsAtLeast(NSBStream::VERSION_USER_DATA) &&
        !NSBUserDefinedDataSet::LoadOptional(stream, m_spUserDefinedDataSet)) {
        return false;
    }
    if (!stream.ReadString(m_kPackingDef) || !stream.LoadStateGroup(m_pkRenderStateGroup)) {
        return false;
    }
    if (stream.IsAtLeast(NSBStream::VERSION_GEOMETRY)) {
        if (!m_kPixelMaps.LoadBinary(stream) || !m_kVertexMaps.LoadBinary(stream) || !m_kGeometryMaps.LoadBinary(stream)) {
            return false;
        }
    } else if (!m_kPixelMaps.LoadOptionalMap(stream) || !m_kVertexMaps.LoadOptionalMap(stream)) {
        return false;
    }
    if (!LoadPasses(stream)) {
        return false;
    }
    // Files older than this field succeed without reading it, and the flag keeps the value it had.
    return !stream.IsAtLeast(NSBStream::VERSION_SOFTWARE_VP) || stream.ReadBool(m_bSoftwareVP);
}

bool NSBImplementation::LoadPasses(NSBStream& stream)
{
    constexpr uint32_t kPassBytes = 40;  // the fewest bytes a pass of any version takes
    uint32_t count = 0;
    if (!stream.ReadCount(count, kPassBytes)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<NSBPass> pass(new NSBPass);
        // The array takes at most 65534 passes. A pass that fails to load or exceeds that is freed
        // by its unique_ptr; earlier ones stay in the array.
        if (!pass->LoadBinary(stream) || m_kPasses.GetSize() >= std::numeric_limits<uint16_t>::max() - 1u) {
            return false;
        }
        m_kPasses.Add(pass.release());
    }
    RequireSoftwareVPOfPasses();
    return true;
}

// One pass that asks is enough, so the search stops there. False means either that no pass asks or
// that the requirements already existed and were only marked.
bool NSBImplementation::RequireSoftwareVPOfPasses()
{
    for (unsigned int i = 0; i < m_kPasses.GetSize(); ++i) {
        if (m_kPasses.GetAt(i) && m_kPasses.GetAt(i)->GetSoftwareVP()) {
            // Must be evaluated before GetRequirements, which fills the pointer.
            const bool made = !m_pkRequirements;
            GetRequirements()->SetSoftwareVPRequired(true);
            return made;
        }
    }
    return false;
}
