// NiTriShapeData in NIF files: the triangle list and the normal-sharing groups, whose index lists
// are packed into a chain of index blocks.
#include "engine/main/geometry/NiTriShapeData.h"

#include "engine/main/object/NifStream.h"

#include <algorithm>

// Serves many short index lists from a few allocations. The next free position and the remaining
// count move together, so next free plus remaining marks the end of the buffer. Single lists are
// not handed back; FreeShareGroups frees the whole chain at once.
struct NiTriShapeData::ShareIndexBlock : public NiMemObject {
    uint16_t* m_pusBuffer = nullptr;
    uint16_t* m_pusNextFree = nullptr;
    uint32_t m_uiCapacity = 0;   // in indices
    uint32_t m_uiRemaining = 0;  // in indices
    ShareIndexBlock* m_pkNext = nullptr;
};

// The entries point into the blocks' buffers, so both go together here. The pointers end null and
// the count 0, which lets a load start again from an empty state.
void NiTriShapeData::FreeShareGroups()
{
    while (m_pkShareIndexPool) {
        // The link is read before the delete, because it lies inside the block that goes away.
        ShareIndexBlock* next = m_pkShareIndexPool->m_pkNext;
        NiMemFree(m_pkShareIndexPool->m_pusBuffer);
        delete m_pkShareIndexPool;
        m_pkShareIndexPool = next;
    }
    NiDeleteArray(m_pkNormalShareGroups);
    m_pkNormalShareGroups = nullptr;
    m_usNormalShareGroupCount = 0;
}

// Takes the first block with enough room, starting at the newest, and chains a new one only when
// none has it. Example: with a first block of 10, lists of 6, 6 and 4 leave 4 in it, then open a
// block of 20 and leave 14, then leave 10 in that newer block, although the 4 would also have
// filled the old one.
uint16_t* NiTriShapeData::TakeShareIndices(uint16_t count)
{
    ShareIndexBlock* block = m_pkShareIndexPool;
    while (block && block->m_uiRemaining < count) {
        block = block->m_pkNext;
    }
    if (!block) {
        // Twice the newest block, but never too small for the list that asks.
        const uint32_t doubled = m_pkShareIndexPool ? 2u * m_pkShareIndexPool->m_uiCapacity : 0u;
        block = new ShareIndexBlock;
        block->m_uiCapacity = std::max<uint32_t>(doubled, count);
        block->m_pusBuffer = static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * block->m_uiCapacity));
        // The block is not in the chain yet, so a failed allocation leaves the chain as it was and
        // the caller only sees null.
        if (!block->m_pusBuffer) {
            delete block;
            return nullptr;
        }
        block->m_pusNextFree = block->m_pusBuffer;
        block->m_uiRemaining = block->m_uiCapacity;
        block->m_pkNext = m_pkShareIndexPool;
        m_pkShareIndexPool = block;
    }
    uint16_t* indices = block->m_pusNextFree;
    block->m_pusNextFree += count;
    block->m_uiRemaining -= count;
    return indices;
}

// Problems are reported through the stream's read error, not a return value. The vertex and
// triangle counts must already be loaded, since both serve as limits here.
void NiTriShapeData::LoadTriList(NifStream& stream)
{
    stream.Read(m_uiTriListLength);
    bool present = false;
    stream.Read(present);
    if (stream.HasReadError()) {
        return;
    }
    if (!present || m_uiTriListLength == 0) {
        // Triangle walks, partitioning and drawing take the corners of every counted triangle from
        // the list: a count without one promises what is not there.
        if (m_usTriangles > 0) {
            stream.SetReadError("a triangle count without its triangle list.");
        }
        return;
    }
    // The product is taken in 64 bits: a length of 0x80000000 would give 0 in 32 bits and pass.
    // Testing before the allocation also keeps a damaged length from asking for more memory than
    // the block could fill.
    if (uint64_t{2} * m_uiTriListLength > stream.GetReadBytesLeft()) {
        stream.SetReadError("a triangle list reaches past its block.");
        return;
    }
    // A longer list is accepted, a shorter one is not: 4 triangles need at least 12 indices.
    if (m_uiTriListLength < 3u * m_usTriangles) {
        stream.SetReadError("a triangle list is shorter than its triangle count.");
        return;
    }
    m_pusTriList = static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * m_uiTriListLength));
    if (!m_pusTriList) {
        stream.SetReadError("out of memory for a triangle list.");
        return;
    }
    stream.ReadArray(m_pusTriList, m_uiTriListLength);
    if (std::any_of(m_pusTriList, m_pusTriList + m_uiTriListLength,
                    [this](uint16_t index) { return index >= m_usVertices; })) {
        stream.SetReadError("a triangle names a vertex the data do not have.");
    }
}

void NiTriShapeData::LoadShareGroups(NifStream& stream)
{
    uint16_t count = 0;
    stream.Read(count);
    if (count == 0 || stream.HasReadError()) {
        return;
    }
    // Each entry stores at least its own two-byte length, so 2 x count is the least the groups can
    // take up.
    if (uint64_t{2} * count > stream.GetReadBytesLeft()) {
        stream.SetReadError("normal-sharing groups reach past their block.");
        return;
    }
    m_pkNormalShareGroups = NiNewArray<NormalShareGroup>(count);
    m_usNormalShareGroupCount = count;
    // The first block holds as many indices as there are entries; later ones double.
    auto* first = new ShareIndexBlock;
    first->m_uiCapacity = count;
    first->m_pusBuffer = static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * count));
    first->m_pusNextFree = first->m_pusBuffer;
    // Without a buffer the block counts as full, so TakeShareIndices passes over it and tries a
    // block of its own.
    first->m_uiRemaining = first->m_pusBuffer ? count : 0;
    m_pkShareIndexPool = first;

    for (uint16_t i = 0; i < count && !stream.HasReadError(); ++i) {
        uint16_t length = 0;
        stream.Read(length);
        // The entry keeps its defaults, count 0 and a null pointer. This also covers a failed
        // length read, after which the loop condition ends the walk.
        if (length == 0) {
            continue;
        }
        if (uint64_t{2} * length > stream.GetReadBytesLeft()) {
            stream.SetReadError("a normal-sharing list reaches past its block.");
            return;
        }
        uint16_t* indices = TakeShareIndices(length);
        if (!indices) {
            stream.SetReadError("out of memory for normal-sharing lists.");
            return;
        }
        stream.ReadArray(indices, length);
        m_pkNormalShareGroups[i].m_usCount = length;
        m_pkNormalShareGroups[i].m_pusIndices = indices;
        // The error set here stops the loop at its next test.
        if (std::any_of(indices, indices + length, [this](uint16_t index) { return index >= m_usVertices; })) {
            stream.SetReadError("a normal-sharing list names a vertex the data do not have.");
        }
    }
}

// The old arrays go first because the loaders below overwrite the pointers without freeing them.
// The base load has to precede both, as they test against its counts.
void NiTriShapeData::LoadFromStream(NifStream& stream)
{
    NiMemFree(m_pusTriList);
    m_pusTriList = nullptr;
    FreeShareGroups();
    NiTriBasedGeomData::LoadFromStream(stream);
    LoadTriList(stream);
    LoadShareGroups(stream);
}

// Writes in exactly the order the loaders read: list length, presence flag, list, group count,
// then each group's length and indices. An empty group is just its length 0. A change here needs
// the same change in the loaders.
void NiTriShapeData::SaveToStream(NifStream& stream)
{
    NiTriBasedGeomData::SaveToStream(stream);
    stream.Write(m_uiTriListLength);
    stream.Write(m_pusTriList != nullptr);
    if (m_pusTriList) {
        stream.WriteArray(m_pusTriList, m_uiTriListLength);
    }
    stream.Write(m_usNormalShareGroupCount);
    for (uint16_t i = 0; i < m_usNormalShareGroupCount; ++i) {
        const NormalShareGroup& group = m_pkNormalShareGroups[i];
        stream.Write(group.m_usCount);
        stream.WriteArray(group.m_pusIndices, group.m_usCount);
    }
}
