// NifStream saving: registration of the graph, header, tables, blocks, top objects and block sizes.
#include "engine/main/object/NifStream.h"

#include "engine/main/object/NiFileLocator.h"
#include "engine/main/geometry/NiGeometryDataGroup.h"
#include "engine/main/object/NiMemoryByteStream.h"
#include "engine/main/object/NifStreamLock.h"
#include "engine/system/EngineFile.h"
#include "engine/system/EnginePath.h"
#include "engine/system/EngineString.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

constexpr uint32_t MAX_TYPE_INDEX = 0x7FFF;  // bit 15 is the skip flag

} // namespace

bool NifStream::SaveFile(const char* path)
{
    EngineStrcpy(m_acFileName, sizeof(m_acFileName), path ? path : "");
    StandardizePath(m_acFileName);
    m_pkFileLocator->SetReferencePath(m_acFileName);

    NiBufferedFile* file = CreateEngineFile(m_acFileName, NI_FILE_WRITE, FILE_BUFFER_SIZE);
    if (!file || !file->IsGood()) {
        delete file;
        return false;
    }
    bool saved = SaveStream(file);
    // Flush stands first in the expression so that it runs even after a failed save; either
    // failure makes the result false.
    saved = file->Flush() && saved;
    delete file;
    return saved;
}

bool NifStream::SaveBuffer(char*& bytes, uint32_t& size)
{
    // Both outputs are reset first, so a failed save leaves null and 0 behind.
    bytes = nullptr;
    size = 0;
    NiMemoryByteStream stream;
    if (!SaveStream(&stream)) {
        return false;
    }
    // The length is the end of the data, not the current position, because PatchSizes leaves the
    // stream just behind the size table. It is read before Detach hands the bytes over.
    size = stream.GetEnd();
    bytes = stream.Detach();
    return true;
}

bool NifStream::SaveStream(NiByteStream* stream)
{
    if (!stream || !stream->IsGood()) {
        return false;
    }
    m_pkOutput = stream;
    // Counting starts at 0 for each save, so the positions used by the size table are relative to
    // where the stream stood on entry.
    m_ullWritten = 0;
    m_bWriteError = false;
    const bool saved = WriteObjects();
    m_pkOutput = nullptr;
    return saved && stream->IsGood();
}

bool NifStream::RegisterSaveString(const NiSharedString& text)
{
    if (text.IsNull() || m_kStringIndex.count(text.CStr())) {
        return true;
    }
    // The string takes the first null slot, or a new one at the end, and its slot number goes into
    // the index. Registering "a", "b", "a" gives 0 and 1, and the third call changes nothing.
    uint32_t index = 0;
    for (; index < m_kStrings.size() && !m_kStrings[index].IsNull(); ++index) {
    }
    if (index == m_kStrings.size()) {
        m_kStrings.push_back(text);
    } else {
        m_kStrings[index] = text;
    }
    m_kStringIndex[text.CStr()] = index;
    return true;
}

bool NifStream::RegisterSaveObject(NiObject* object)
{
    // False means null or already registered. A caller can stop descending there, which keeps
    // shared objects single and ends cycles.
    if (!object || m_kSaveMap.count(object)) {
        return false;
    }
    // The link id is the size before the append, so it equals the object's position in m_kObjects:
    // the third object gets 2. Blocks are written in that same order.
    m_kSaveMap[object] = static_cast<uint32_t>(m_kObjects.size());
    m_kObjects.emplace_back(object);
    return true;
}

uint32_t NifStream::GetLinkIdOf(const NiObject* object) const
{
    if (!object) {
        return NULL_LINK;
    }
    const auto it = m_kSaveMap.find(object);
    // An object that was never registered is written like a null link, without an error.
    return it == m_kSaveMap.end() ? NULL_LINK : it->second;
}

void NifStream::WriteLinkId(const NiObject* object)
{
    Write(GetLinkIdOf(object));
}

void NifStream::RegisterTopObjects()
{
    for (const NiObjectPtr& top : m_kTopObjects) {
        // Null entries register nothing, yet WriteTopObjects still counts them and writes
        // NULL_LINK for each, so the list keeps its length and order.
        if (top) {
            top->RegisterForSave(*this);
        }
    }
}

void NifStream::WriteHeader()
{
    // Everything up to the object count is written unswapped; swapping for the tables and blocks
    // is switched on only at the end of this method.
    m_pkOutput->SetEndianSwap(false);
    WriteRaw(HEADER_LINE, sizeof(HEADER_LINE) - 1, 1);
    Write(NIF_VERSION_CURRENT);
    Write(m_ucWriteEndian);
    Write(uint32_t{0});  // user version
    Write(static_cast<uint32_t>(m_kObjects.size()));
    m_pkOutput->SetEndianSwap(m_ucWriteEndian != 1);
}

uint32_t NifStream::WriteSizePlaceholders()
{
    const uint32_t position = static_cast<uint32_t>(m_ullWritten);
    // Block sizes are known only once the blocks are written, so zeros of the same total length
    // hold the place until PatchSizes overwrites them.
    const std::vector<uint32_t> zeros(m_kObjects.size(), 0);
    WriteArray(zeros.data(), static_cast<uint32_t>(zeros.size()));
    return position;
}

bool NifStream::PatchSizes(uint32_t position)
{
    // Distance from the end of the output back to the table: with 1000 bytes written and the table
    // at 200, the seek is -800. SeekRelative takes an int, hence the limit. Nothing may be written
    // after this method, since the stream is left inside the output.
    const uint64_t back = m_ullWritten - position;
    if (back > static_cast<uint64_t>(INT_MAX)) {
        m_bWriteError = true;
        return false;
    }
    m_pkOutput->SeekRelative(-static_cast<int>(back));
    if (!m_pkOutput->IsGood()) {
        m_bWriteError = true;
        return false;
    }
    WriteArray(m_kBlockSizes.data(), static_cast<uint32_t>(m_kBlockSizes.size()));
    return true;
}

void NifStream::WriteTopObjects()
{
    Write(static_cast<uint32_t>(m_kTopObjects.size()));
    for (const NiObjectPtr& top : m_kTopObjects) {
        WriteLinkId(top);
    }
}

bool NifStream::WriteObjects()
{
    // The string table of a save holds exactly what the saved objects register.
    m_kStrings.clear();
    m_kStringIndex.clear();
    m_kSaveMap.clear();
    m_kObjects.clear();
    // Slot 0 stands for "no group", so real groups start at 1 and GetGroupId gives 0 for a group
    // not yet listed.
    m_kGroups.assign(1, nullptr);

    // This must come before any output: it fills the object and string tables whose counts and
    // contents precede the blocks.
    RegisterTopObjects();
    const uint32_t objectCount = static_cast<uint32_t>(m_kObjects.size());
    m_kBlockSizes.assign(objectCount, 0);
    m_uiFileVersion = NIF_VERSION_CURRENT;
    m_uiUserVersion = 0;

    // Types in order of first appearance.
    std::unordered_map<std::string, uint32_t> typeIndex;
    std::vector<const char*> typeNames;
    std::vector<uint16_t> objectTypes(objectCount, 0);
    bool ok = true;
    for (uint32_t i = 0; i < objectCount; ++i) {
        const char* name = m_kObjects[i]->GetStreamType()->GetName();
        // emplace leaves an existing entry alone, so objects of types A, B, A get the indices 0,
        // 1, 0 and typeNames holds A and B.
        auto [it, inserted] = typeIndex.emplace(name, static_cast<uint32_t>(typeNames.size()));
        if (inserted) {
            typeNames.push_back(name);
        }
        if (it->second > MAX_TYPE_INDEX || std::strlen(name) > MAX_TYPE_NAME) {
            ok = false;  // the format cannot describe it
            break;
        }
        // The skip flag shares the 16 bits with the index: type 3 with the flag set is stored as
        // 0x8003.
        objectTypes[i] = static_cast<uint16_t>(it->second | (m_kObjects[i]->MaySkipOnLoad() ? 0x8000u : 0u));
    }

    // Groups in order of first appearance; each group's recorded size becomes the sum over its objects.
    for (uint32_t i = 0; ok && i < objectCount; ++i) {
        NiGeometryDataGroup* group = m_kObjects[i]->GetLoadGroup();
        if (group && GetGroupId(group) == 0) {
            // The old size is dropped once, when the group is first met; the next loop then adds
            // up its objects, so 40 and 60 give 100.
            group->SetSize(0);
            m_kGroups.push_back(group);
        }
    }
    for (uint32_t i = 0; ok && i < objectCount; ++i) {
        if (NiGeometryDataGroup* group = m_kObjects[i]->GetLoadGroup()) {
            group->SetSize(group->GetSize() + m_kObjects[i]->GetLoadGroupSize());
        }
    }

    // A type that cannot be described leaves the stream untouched, because nothing has been
    // written up to here.
    if (ok) {
        WriteHeader();
        Write(static_cast<uint16_t>(typeNames.size()));
        for (const char* name : typeNames) {
            WriteString(name);
        }
        WriteArray(objectTypes.data(), objectCount);

        const uint32_t sizePosition = WriteSizePlaceholders();

        uint32_t longest = 0;
        for (const NiSharedString& text : m_kStrings) {
            longest = std::max(longest, text.GetLength());
        }
        Write(static_cast<uint32_t>(m_kStrings.size()));
        Write(longest);
        for (const NiSharedString& text : m_kStrings) {
            Write(text.GetLength());
            // The length goes in front and no terminating zero follows.
            WriteRaw(text.CStr(), text.GetLength(), 1);
        }

        // The reserved slot 0 is neither counted nor written.
        Write(static_cast<uint32_t>(m_kGroups.size() - 1));
        for (size_t g = 1; g < m_kGroups.size(); ++g) {
            Write(m_kGroups[g]->GetSize());
        }

        for (uint32_t i = 0; i < objectCount; ++i) {
            const uint64_t start = m_ullWritten;
            m_kObjects[i]->SaveToStream(*this);
            const uint64_t size = m_ullWritten - start;
            // The size field has 32 bits. A larger block marks the whole save as failed, though
            // the loop runs on.
            if (size > UINT32_MAX) {
                m_bWriteError = true;
            }
            m_kBlockSizes[i] = static_cast<uint32_t>(size);
        }

        WriteTopObjects();
        // The result can be ignored, as each failure in there also sets m_bWriteError, which is
        // tested next.
        PatchSizes(sizePosition);
        ok = !m_bWriteError;
    }

    // Success and failure both pass through here, so the object, link and group tables are emptied
    // either way. The strings and block sizes stay until the next save.
    NiCriticalSectionLock lock(NifStreamLock());
    m_kObjects.clear();
    m_kSaveMap.clear();
    m_kGroups.assign(1, nullptr);
    return ok;
}
