// NiScreenGeometryData: the element pool, the NIF stream form (checked against the block), equality
// and debug lines.
#include "engine/main/geometry/NiScreenGeometryData.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiTSet.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiScreenGeometryData, NiTriShapeData);

// Free element records; refilled with a block of the refill size, which then doubles. Data may be
// loaded on loader threads, so it is locked.
class NiScreenGeometryData::ElementPool : public NiMemObject {
public:
    // Refills grow as 8, 16, 32, so three of them provide 56 records.
    static constexpr uint32_t INITIAL_REFILL = 8;

    // Memory is released by block, since the pointers in m_kFree point into the blocks and are not
    // allocations of their own. Records still held by a data object die here as well.
    ~ElementPool()
    {
        for (unsigned int i = 0; i < m_kBlocks.GetSize(); ++i) {
            NiDeleteArray(m_kBlocks.GetAt(i));
        }
    }

    // Hands out a record with null arrays and zero counts: it is either new or was emptied by
    // Give. The caller holds it until it passes it back to Give.
    ScreenElement* Take()
    {
        NiCriticalSectionLock lock(m_kLock);
        if (m_kFree.GetSize() == 0) {
            ScreenElement* block = NiNewArray<ScreenElement>(m_uiRefill);
            m_kBlocks.Add(block);
            // Records are added from last to first, because Take removes from the end of the list;
            // the first record handed out is therefore block[0].
            for (uint32_t i = m_uiRefill; i > 0; --i) {
                m_kFree.Add(block + i - 1);
            }
            m_uiRefill *= 2;
        }
        // The list cannot be empty here, since an empty one was just refilled, so the subtraction
        // does not wrap.
        const unsigned int last = m_kFree.GetSize() - 1;
        ScreenElement* element = m_kFree.GetAt(last);
        m_kFree.RemoveAt(last);
        return element;
    }

    // The element must come from Take and be given back once; a second time would put it in the
    // free list twice and let two owners share it.
    void Give(ScreenElement* element)
    {
        // The arrays are freed before the lock is taken: the record still belongs to the caller at
        // this point, and other threads wait less.
        element->FreeArrays();
        NiCriticalSectionLock lock(m_kLock);
        m_kFree.Add(element);
    }

private:
    NiCriticalSection m_kLock;
    uint32_t m_uiRefill = INITIAL_REFILL;
    NiTPrimitiveSet<ScreenElement*> m_kBlocks;
    NiTPrimitiveSet<ScreenElement*> m_kFree;
};

namespace {

// The pool's own lock is a member of the pool, so it cannot guard the pool's creation or deletion.
NiCriticalSection s_kPoolLock;  // creation and destruction of the pool

// Two null arrays count as equal and a null one never equals a present one; elements are read only
// when both exist.
template <class T>
bool SameArrays(const T* a, const T* b, uint32_t count)
{
    if ((a == nullptr) != (b == nullptr)) {
        return false;
    }
    return !a || std::equal(a, a + count, b);
}

} // namespace

NiScreenGeometryData::ElementPool* NiScreenGeometryData::ms_pkElementPool = nullptr;

// The pointers are cleared because the record lives on in the pool. Its destructor calls this
// again when the block is deleted, and would otherwise free the same arrays twice.
void NiScreenGeometryData::ScreenElement::FreeArrays()
{
    NiMemFree(m_pkVertex);
    NiMemFree(m_pkColor);
    NiMemFree(m_pkTexture);
    m_pkVertex = nullptr;
    m_pkColor = nullptr;
    m_pkTexture = nullptr;
    m_usVertices = 0;
    m_usTextureSets = 0;
}

void NiScreenGeometryData::CreateElementPool()
{
    NiCriticalSectionLock lock(s_kPoolLock);
    // Tested under the lock, so two threads that arrive together cannot both create a pool.
    if (!ms_pkElementPool) {
        ms_pkElementPool = new ElementPool();
    }
}

void NiScreenGeometryData::DestroyElementPool()
{
    NiCriticalSectionLock lock(s_kPoolLock);
    delete ms_pkElementPool;
    // Set back to null so that CreateElementPool can build a new pool later.
    ms_pkElementPool = nullptr;
}

bool NiScreenGeometryData::ElementPoolExists()
{
    return ms_pkElementPool != nullptr;
}

NiScreenGeometryData::NiScreenGeometryData() : m_kElements(4, 4)
{
}

NiScreenGeometryData::~NiScreenGeometryData()
{
    ReleaseElements();
}

// Empties every slot and the list. The pool is touched only for a non-null element, so an object
// without elements can be destroyed when no pool exists.
void NiScreenGeometryData::ReleaseElements()
{
    for (unsigned int i = 0; i < m_kElements.GetSize(); ++i) {
        if (ScreenElement* element = m_kElements.GetAt(i)) {
            ms_pkElementPool->Give(element);
        }
    }
    m_kElements.RemoveAll();
}

const NiScreenGeometryData::ScreenElement* NiScreenGeometryData::GetElement(uint32_t slot) const
{
    return slot < m_kElements.GetSize() ? m_kElements.GetAt(slot) : nullptr;
}

// --- NIF stream ---

bool NiScreenGeometryData::LoadElement(NifStream& stream, ScreenElement& element)
{
    // The caller must have set m_usVertices beforehand, since it sizes all three arrays.
    const uint32_t n = element.m_usVertices;
    // Reads a run of floats into a new array, or sets the stream's error and returns null. The
    // count is 64 bits wide because 65535 vertices in 65535 texture sets would need 8589672450
    // floats, more than 32 bits hold. The size is held against the bytes left before allocating.
    auto readFloats = [&](uint64_t floats) -> float* {
        if (floats * sizeof(float) > stream.GetReadBytesLeft()) {
            stream.SetReadError("screen elements reach past their block.");
            return nullptr;
        }
        auto* array = static_cast<float*>(NiMemAlloc(sizeof(float) * static_cast<size_t>(floats)));
        if (!array) {
            stream.SetReadError("out of memory for screen elements.");
            return nullptr;
        }
        stream.ReadArray(array, static_cast<uint32_t>(floats));
        return array;
    };
    bool present = false;
    stream.Read(present);
    if (present && !stream.HasReadError()) {
        element.m_pkVertex = reinterpret_cast<NiPoint2*>(readFloats(uint64_t{2} * n));
    }
    // Reset so that the answer for the positions cannot stand in for the colours.
    present = false;
    stream.Read(present);
    if (present && !stream.HasReadError()) {
        element.m_pkColor = reinterpret_cast<NiColorRGBA*>(readFloats(uint64_t{4} * n));
    }
    // Texture coordinates have no presence flag; a set count of 0 says there are none.
    stream.Read(element.m_usTextureSets);
    if (element.m_usTextureSets != 0 && !stream.HasReadError()) {
        // Two floats per vertex and set: 4 vertices with 2 sets take 16 floats.
        element.m_pkTexture = reinterpret_cast<NiPoint2*>(readFloats(uint64_t{2} * n * element.m_usTextureSets));
    }
    return !stream.HasReadError();
}

void NiScreenGeometryData::LoadFromStream(NifStream& stream)
{
    // The old records go back to the pool first, as the slots are about to be replaced.
    ReleaseElements();
    NiTriShapeData::LoadFromStream(stream);
    stream.Read(m_bPixelAccurate);
    uint32_t slots = 0;
    // Each slot takes at least the two bytes of its vertex count, which is the item size given to
    // bound the slot count.
    if (!stream.ReadCount(slots, sizeof(uint16_t)) || slots == 0) {
        return;
    }
    if (slots > 0xFFFF) {
        stream.SetReadError("too many screen elements.");
        return;
    }
    CreateElementPool();  // loading before the engine made it still works
    m_kElements.SetSize(slots);
    for (uint32_t slot = 0; slot < slots && !stream.HasReadError(); ++slot) {
        uint16_t vertices = 0;
        stream.Read(vertices);
        // An empty slot consists of the 0 alone, so nothing more is read and the slot gets no
        // element.
        if (vertices == 0) {
            continue;
        }
        ScreenElement* element = ms_pkElementPool->Take();
        element->m_usVertices = vertices;
        // The element is stored in its slot before its arrays are read, so that after a failed
        // load ReleaseElements still finds it and returns it to the pool.
        m_kElements.SetAt(slot, element);
        LoadElement(stream, *element);
    }
}

void NiScreenGeometryData::SaveToStream(NifStream& stream)
{
    NiTriShapeData::SaveToStream(stream);
    stream.Write(m_bPixelAccurate);
    stream.Write(static_cast<uint32_t>(m_kElements.GetSize()));
    for (unsigned int slot = 0; slot < m_kElements.GetSize(); ++slot) {
        const ScreenElement* element = m_kElements.GetAt(slot);
        // An element without vertices is written like an empty slot, so it comes back from a load
        // as null.
        if (!element || element->m_usVertices == 0) {
            stream.Write(uint16_t{0});
            continue;
        }
        const uint32_t n = element->m_usVertices;
        stream.Write(element->m_usVertices);
        stream.Write(element->m_pkVertex != nullptr);
        if (element->m_pkVertex) {
            stream.WriteArray(&element->m_pkVertex->x, 2u * n);
        }
        stream.Write(element->m_pkColor != nullptr);
        if (element->m_pkColor) {
            stream.WriteArray(&element->m_pkColor->r, 4u * n);
        }
        // The reader expects coordinates after any count but 0, so the count is written as 0 when
        // there is no array.
        const uint16_t sets = element->m_pkTexture ? element->m_usTextureSets : 0;
        stream.Write(sets);
        if (sets != 0) {
            stream.WriteArray(&element->m_pkTexture->x, 2u * n * sets);
        }
    }
}

bool NiScreenGeometryData::IsEqualTo(const NiObject* other) const
{
    if (!NiTriShapeData::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiScreenGeometryData*>(other);
    if (m_bPixelAccurate != data->m_bPixelAccurate || m_kElements.GetSize() != data->m_kElements.GetSize()) {
        return false;
    }
    for (unsigned int slot = 0; slot < m_kElements.GetSize(); ++slot) {
        const ScreenElement* a = m_kElements.GetAt(slot);
        const ScreenElement* b = data->m_kElements.GetAt(slot);
        // Two empty slots match, while an empty one against an element does not. Past this point
        // both pointers are valid.
        if (!a || !b) {
            if (a != b) {
                return false;
            }
            continue;
        }
        const uint32_t n = a->m_usVertices;
        // The counts are compared before the arrays, because SameArrays reads the same number of
        // entries from both sides.
        if (n != b->m_usVertices || a->m_usTextureSets != b->m_usTextureSets ||
            !SameArrays(a->m_pkVertex, b->m_pkVertex, n) || !SameArrays(a->m_pkColor, b->m_pkColor, n) ||
            !SameArrays(a->m_pkTexture, b->m_pkTexture, n * a->m_usTextureSets)) {
            return false;
        }
    }
    return true;
}

void NiScreenGeometryData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiGeometryData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("m_bPixelAccurate", m_bPixelAccurate));
    strings.Add(DebugStringUInt("Num Elements", m_kElements.GetEffectiveSize()));
}
