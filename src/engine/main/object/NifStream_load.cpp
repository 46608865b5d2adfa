// NifStream loading: header, tables, the read, link and completion passes, links and groups.
#include "engine/main/object/NifStream.h"

#include "engine/main/object/NiFileLocator.h"
#include "engine/main/geometry/NiGeometryDataGroup.h"
#include "engine/main/object/NifStreamLock.h"
#include "engine/system/EngineFile.h"
#include "engine/system/EnginePath.h"
#include "engine/system/EngineServices.h"
#include "engine/system/EngineString.h"
#include "engine/main/object/NiMemoryByteStream.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t SKIP_FLAG = 0x8000;
constexpr uint32_t HEADER_LINE_STORED = 127;

} // namespace

bool NifStream::LoadFile(const char* path)
{
    EngineStrcpy(m_acFileName, sizeof(m_acFileName), path ? path : "");
    StandardizePath(m_acFileName);
    m_pkFileLocator->SetReferencePath(m_acFileName);

    NiBufferedFile* file = CreateEngineFile(m_acFileName, NI_FILE_READ, FILE_BUFFER_SIZE);
    if (!file || !file->IsGood()) {
        delete file;
        SetError(NIF_ERROR_CANNOT_OPEN, "Cannot open file.");
        return false;
    }
    // The whole file in one read, then a load from memory: one transfer instead of one per field. A
    // file too large for one allocation is read through the file as it goes.
    const uint32_t size = file->GetFileSize();
    void* bytes = size > 0 ? NiMemAlloc(size) : nullptr;
    if (!bytes) {
        const bool loaded = LoadFromStream(file, size, m_acFileName);
        delete file;
        return loaded;
    }
    // A read cut short ends the bytes where the file ended for the reader, as the stream would.
    const uint32_t read = file->Read(bytes, size);
    delete file;
    NiMemoryByteStream stream(bytes, read);
    const bool loaded = LoadFromMemory(stream, m_acFileName);
    NiMemFree(bytes);
    return loaded;
}

bool NifStream::LoadBuffer(const void* bytes, uint32_t size)
{
    NiMemoryByteStream stream(bytes, size);
    return LoadFromMemory(stream, "");
}

bool NifStream::LoadFromMemory(NiMemoryByteStream& stream, const char* displayName)
{
    m_pkDirectInput = &stream;
    m_pucDirectRead = reinterpret_cast<const unsigned char*>(stream.GetBuffer());
    const bool loaded = LoadFromStream(&stream, stream.GetEnd(), displayName);
    m_pkDirectInput = nullptr;
    m_pucDirectRead = nullptr;
    return loaded;
}

void NifStream::StopDirectReads()
{
    if (!m_pucDirectRead || !m_pkDirectInput) {
        return;
    }
    const auto* start = reinterpret_cast<const unsigned char*>(m_pkDirectInput->GetBuffer());
    const int64_t offset = (m_pucDirectRead - start) - static_cast<int64_t>(m_pkDirectInput->GetBufferPosition());
    // A position at the very end cannot be sought to; nothing is left to read there anyway.
    m_pkDirectInput->SeekRelative(static_cast<int>(offset));
    m_pucDirectRead = nullptr;
}

bool NifStream::LoadStream(NiByteStream* stream)
{
    // A file knows how much it holds, and counts read from it are bounded by that (an image file
    // handed over by the image loader, say); other streams get the cap for unknown sizes.
    uint64_t knownSize = UNKNOWN_SIZE;
    if (auto* file = dynamic_cast<NiBufferedFile*>(stream); file && file->IsGood()) {
        const uint64_t size = file->GetFileSize();
        if (size >= file->GetPosition()) {
            knownSize = size - file->GetPosition();
        }
    }
    return LoadFromStream(stream, knownSize, "");
}

bool NifStream::LoadFromStream(NiByteStream* stream, uint64_t knownSize, const char* displayName)
{
    if (!stream || !stream->IsGood()) {
        return false;
    }
    m_pkInput = stream;
    m_ullInputLeft = knownSize;
    m_ullBlockLeft = UNKNOWN_SIZE;
    m_ullDeclaredLeft = knownSize == UNKNOWN_SIZE ? MAX_DECLARED_BYTES : std::max(knownSize, MAX_DECLARED_BYTES);
    m_bReadError = false;
    m_pcLoadName = displayName;
    const bool loaded = ReadObjects();
    m_pcLoadName = "";
    stream->SetEndianSwap(false);
    m_pkInput = nullptr;
    m_ullInputLeft = UNKNOWN_SIZE;
    m_ullBlockLeft = UNKNOWN_SIZE;
    return loaded;
}

bool NifStream::ReadHeader()
{
    m_pkInput->SetEndianSwap(false);

    char line[HEADER_LINE_STORED + 1];
    uint32_t stored = 0;
    while (stored < HEADER_LINE_STORED) {
        uint8_t c = 0;
        if (!ReadRaw(&c, 1, 1) || c == '\n') {
            break;
        }
        if (c != '\r') {
            line[stored++] = static_cast<char>(c);
        }
    }
    line[stored] = '\0';
    if (m_bReadError || !std::strstr(line, "File Format")) {
        m_bReadError = false;
        SetError(NIF_ERROR_NOT_NIF, "Not a NIF file");
        return false;
    }

    uint32_t version = 0;
    Read(version);
    if (m_bReadError) {
        return false;
    }
    if (version < NIF_VERSION_OLDEST_READ) {
        SetError(NIF_ERROR_TOO_OLD, "NIF version is too old.");
        return false;
    }
    if (version > NIF_VERSION_CURRENT) {
        SetError(NIF_ERROR_UNKNOWN_VERSION, "Unknown NIF version.");
        return false;
    }

    uint8_t endian = 1;
    if (version >= NIF_VERSION_20_0_0_3) {
        Read(endian);
    }
    if (endian != 1) {
        if (EngineSwapDisallowed()) {
            SetError(NIF_ERROR_ENDIAN_MISMATCH, "Endian mismatch.");
            return false;
        }
        SafeFormat(m_acLastErrorText, sizeof(m_acLastErrorText), "Warning: %s has to be endian swapped.\n",
                   m_pcLoadName);
    }

    uint32_t userVersion = 0;
    if (version >= NIF_VERSION_10_0_1_8) {
        Read(userVersion);
    }
    if (userVersion > 0) {
        SetError(NIF_ERROR_UNKNOWN_VERSION, "Unknown NIF user defined version.");
        return false;
    }

    uint32_t objectCount = 0;
    Read(objectCount);
    if (m_bReadError) {
        return false;
    }
    // Each object has at least its 16-bit type index in the header.
    if (static_cast<uint64_t>(objectCount) * 2 > GetAllocationLimit()) {
        SetReadError("the object count is larger than the file can hold.");
        return false;
    }
    m_uiFileVersion = version;
    m_uiUserVersion = userVersion;
    m_ucReadEndian = endian;
    m_kObjects.assign(objectCount, NiObjectPtr());
    if (endian != 1) {
        StopDirectReads();  // swapped values go through the stream's swapping reads
    }
    m_pkInput->SetEndianSwap(endian != 1);
    return true;
}

void NifStream::ClearPreviousLoad()
{
    NiCriticalSectionLock lock(NifStreamLock());
    m_kTopObjects.clear();
    m_kStrings.clear();
    m_kStringIndex.clear();
    m_kBlockSizes.clear();
}

void NifStream::ReleaseLoadState()
{
    NiCriticalSectionLock lock(NifStreamLock());
    m_kObjects.clear();
    m_kReplaced.clear();
    m_spReplacedReader = nullptr;
    m_kLinkIds.clear();
    m_kLinkCounts.clear();
    m_kObjectLinkIdStart.clear();
    m_kObjectLinkCountStart.clear();
    m_uiLinkIdCursor = 0;
    m_uiLinkCountCursor = 0;
    for (size_t i = 1; i < m_kGroups.size(); ++i) {
        if (m_kGroups[i]) {
            m_kGroups[i]->ReleaseUser();  // the stream's own use; arrays carved from it keep it alive
        }
    }
    m_kGroups.assign(1, nullptr);
}

void NifStream::FailLoad()
{
    NiCriticalSectionLock lock(NifStreamLock());
    m_kTopObjects.clear();
    // Every object is still held by the load here, so dropping a link frees nothing yet.
    for (size_t i = 0; i < m_kObjects.size(); ++i) {
        if (m_kObjects[i] && !(i < m_kReplaced.size() && m_kReplaced[i])) {
            m_kObjects[i]->DropLinksOfFailedLoad();
        }
    }
    ReleaseLoadState();
    // Last: the objects that kept plain links are gone before the objects they named.
    ReleasePlainLinks();
}

void NifStream::KeepPlainLink(NiObject* target, uint32_t holder)
{
    if (target) {
        m_kPlainLinks.emplace_back(target, holder);
    }
}

void NifStream::ReleasePlainLinks()
{
    NiCriticalSectionLock lock(NifStreamLock());
    m_kPlainLinks.clear();
}

bool NifStream::CheckPlainLinks()
{
    // Each hold here is one reference. A target whose count is no more than the holds on it is owned
    // by nothing else, so it would die with them. Were any target to die through another object
    // dying, some target owned by holds alone would be among those dying first: finding none proves
    // that every target outlives the load.
    std::unordered_map<const NiObject*, uint32_t> holds;
    for (const auto& link : m_kPlainLinks) {
        ++holds[link.first.Get()];
    }
    for (const auto& link : m_kPlainLinks) {
        const NiObject* target = link.first.Get();
        if (target->GetRefCount() > holds[target]) {
            continue;
        }
        char reason[TEXT_SIZE];
        SafeFormat(reason, sizeof(reason), "object %u links a %s that nothing in the file owns.", link.second,
                   target->GetType()->GetName());
        SetReadError(reason);
        return false;
    }
    return true;
}

bool NifStream::ReadObjects()
{
    if (!ReadHeader()) {
        m_kObjects.clear();
        return false;
    }
    m_uiCurrentObject = m_uiLinkObject = m_uiCompleteObject = 0;
    ClearPreviousLoad();
    // Groups of a load are created by this load; any earlier entries are stale.
    m_kGroups.assign(1, nullptr);

    std::vector<CreateFunction> creators;
    std::vector<std::string> names;
    if (!ReadTypeTable(creators, names) || !CreateObjects(creators, names) || !ReadSizes() || !ReadStringTable() ||
        !ReadGroups() || !ReadPass() || !ReadTopObjects() || !LinkPass()) {
        FailLoad();
        return false;
    }

    for (m_uiCompleteObject = 0; m_uiCompleteObject < m_kObjects.size(); ++m_uiCompleteObject) {
        NiObject* object = m_kObjects[m_uiCompleteObject];
        if (object && !m_kReplaced[m_uiCompleteObject]) {
            object->CompleteLoad(*this);
        }
    }
    if (m_bReadError) {
        FailLoad();
        return false;
    }
    // The load lets go of its objects: what nothing in the graph owns dies here, unless a plain link
    // named it, which fails the file.
    ReleaseLoadState();
    if (!CheckPlainLinks()) {
        FailLoad();
        return false;
    }
    ReleasePlainLinks();

    // Copied so that the callbacks run without the registry lock held.
    const std::vector<PostLoadCallback> callbacks = CopyPostLoadCallbacks();
    if (!callbacks.empty()) {
        for (const NiObjectPtr& top : m_kTopObjects) {
            if (!top) {
                continue;
            }
            for (PostLoadCallback callback : callbacks) {
                callback(*this, top);
            }
        }
    }
    return true;
}

bool NifStream::ReadTypeTable(std::vector<CreateFunction>& creators, std::vector<std::string>& names)
{
    uint16_t typeCount = 0;
    Read(typeCount);
    creators.assign(typeCount, nullptr);
    names.assign(typeCount, std::string());
    for (uint32_t i = 0; i < typeCount && !m_bReadError; ++i) {
        if (!ReadClassName(names[i])) {
            break;
        }
        creators[i] = FindCreateFunction(names[i].c_str());
        if (!creators[i]) {
            SetNoCreateFunctionError(names[i]);
        }
    }
    return !m_bReadError;
}

bool NifStream::ReadClassName(std::string& name)
{
    uint32_t length = 0;
    Read(length);
    if (m_bReadError) {
        return false;
    }
    if (length > MAX_TYPE_NAME) {
        SetReadError("a type name is 256 bytes or longer.");
        return false;
    }
    char text[MAX_TYPE_NAME + 1];
    ReadRaw(text, length, 1);
    if (m_bReadError) {
        return false;
    }
    text[length] = '\0';
    name = text;
    return true;
}

void NifStream::SetNoCreateFunctionError(const std::string& name)
{
    char text[TEXT_SIZE];
    SafeFormat(text, sizeof(text), "%s: cannot find create function.", name.c_str());
    SetError(NIF_ERROR_NO_CREATE_FUNCTION, text);
}

NiObject* NifStream::ReadObjectByName()
{
    std::string name;
    if (!ReadClassName(name)) {
        return nullptr;
    }
    const CreateFunction create = FindCreateFunction(name.c_str());
    NiObject* object = create ? create() : nullptr;
    if (!object) {
        SetNoCreateFunctionError(name);
        return nullptr;
    }
    m_uiCurrentObject = static_cast<uint32_t>(m_kObjects.size());
    m_kObjects.emplace_back(object);  // the load's reference keeps it alive
    m_ullBlockLeft = UNKNOWN_SIZE;    // such files have no block sizes
    object->LoadFromStream(*this);
    m_spReplacedReader = nullptr;
    if (m_bReadError) {
        m_kObjects.pop_back();
        return nullptr;
    }
    return object;
}

bool NifStream::CreateObjects(const std::vector<CreateFunction>& creators, const std::vector<std::string>& names)
{
    const bool hasSkipFlag = m_uiFileVersion >= NIF_VERSION_20_2_0_5;
    for (uint32_t i = 0; i < m_kObjects.size(); ++i) {
        uint16_t rawIndex = 0;
        Read(rawIndex);
        if (m_bReadError) {
            return false;
        }
        uint32_t index = rawIndex;
        const bool skippable = hasSkipFlag && (index & SKIP_FLAG) != 0;
        if (hasSkipFlag) {
            index &= ~SKIP_FLAG;
        }
        if (index >= creators.size()) {
            SetReadError("a type index lies beyond the type table.");
            return false;
        }
        NiObject* object = creators[index] ? creators[index]() : nullptr;
        if (object) {
            m_kObjects[i] = object;
            continue;
        }
        if (creators[index]) {
            SetNoCreateFunctionError(names[index]);  // a create function that made nothing counts as a missing one
        }
        if (!skippable) {
            return false;  // the code-5 error of the type table stands
        }
    }
    return true;
}

bool NifStream::ReadSizes()
{
    m_kBlockSizes.clear();
    if (m_uiFileVersion < NIF_VERSION_20_2_0_5) {
        return true;
    }
    m_kBlockSizes.assign(m_kObjects.size(), 0);
    ReadArray(m_kBlockSizes.data(), static_cast<uint32_t>(m_kBlockSizes.size()));
    return !m_bReadError;
}

bool NifStream::ReadStringTable()
{
    if (m_uiFileVersion < NIF_VERSION_20_1_0_1) {
        return true;
    }
    uint32_t count = 0;
    if (!ReadCount(count, 4)) {
        return false;
    }
    uint32_t longest = 0;
    Read(longest);
    if (m_bReadError) {
        return false;
    }
    if (longest > GetAllocationLimit()) {
        SetReadError("the longest string is longer than the file.");
        return false;
    }
    std::vector<char> buffer;
    m_kStrings.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {  // 32-bit: files may hold more than 65535 strings
        uint32_t length = 0;
        Read(length);
        if (m_bReadError) {
            return false;
        }
        if (length > longest) {
            SetReadError("a string of the table is longer than the declared longest.");
            return false;
        }
        if (buffer.empty()) {
            buffer.resize(static_cast<size_t>(longest) + 1);  // allocated once, on first use
        }
        if (!ReadRaw(buffer.data(), length, 1)) {
            return false;
        }
        buffer[length] = '\0';
        m_kStrings.emplace_back(buffer.data());
    }
    return true;
}

bool NifStream::ReadGroups()
{
    if (m_uiFileVersion < NIF_VERSION_5_0_0_6) {
        return true;
    }
    uint32_t count = 0;
    if (!ReadCount(count, 4)) {
        return false;
    }
    std::vector<uint32_t> sizes(count);
    ReadArray(sizes.data(), count);
    if (m_bReadError) {
        return false;
    }
    // A group holds arrays that the blocks after this table read, so all groups together can never
    // be larger than what is left of the file.
    uint64_t total = 0;
    for (uint32_t size : sizes) {
        total += size;
    }
    if (total > GetAllocationLimit()) {
        SetReadError("the data groups are larger than the file.");
        return false;
    }
    for (uint32_t size : sizes) {
        NiGeometryDataGroup* group = NiGeometryDataGroup::Create(size);
        if (!group) {
            SetReadError("out of memory for a data group.");
            return false;
        }
        m_kGroups.push_back(group);
    }
    return true;
}

bool NifStream::ReadPass()
{
    const bool sized = !m_kBlockSizes.empty();
    if (sized && m_ullInputLeft != UNKNOWN_SIZE) {
        uint64_t total = 0;
        for (uint32_t size : m_kBlockSizes) {
            total += size;
        }
        if (total > m_ullInputLeft) {
            SetReadError("the block sizes add up to more than the file holds.");
            return false;
        }
    }
    m_kObjectLinkIdStart.assign(m_kObjects.size() + 1, 0);
    m_kObjectLinkCountStart.assign(m_kObjects.size() + 1, 0);
    m_kReplaced.assign(m_kObjects.size(), false);

    for (m_uiCurrentObject = 0; m_uiCurrentObject < m_kObjects.size(); ++m_uiCurrentObject) {
        const uint32_t i = m_uiCurrentObject;
        m_kObjectLinkIdStart[i] = static_cast<uint32_t>(m_kLinkIds.size());
        m_kObjectLinkCountStart[i] = static_cast<uint32_t>(m_kLinkCounts.size());
        // The load's slot holds it; one that replaces itself (ReplaceCurrentObject) is held by
        // m_spReplacedReader until its read is done.
        NiObject* const object = m_kObjects[i];
        if (!object) {
            // Only files with block sizes can carry skippable objects.
            if (!sized) {
                SetReadError("an object without a class in a file without block sizes.");
                return false;
            }
            SkipBytes(m_kBlockSizes[i]);
            if (m_bReadError) {
                return false;
            }
            continue;
        }
        m_ullBlockLeft = sized ? m_kBlockSizes[i] : UNKNOWN_SIZE;
        object->LoadFromStream(*this);
        if (m_bReadError) {
            return false;
        }
        if (sized && m_ullBlockLeft > 0) {
            const uint64_t unread = m_ullBlockLeft;
            m_ullBlockLeft = UNKNOWN_SIZE;
            SkipBytes(unread);
            if (m_bReadError) {
                return false;
            }
            char text[TEXT_SIZE];
            SafeFormat(text, sizeof(text), "Warning: object %u (%s) left %u bytes of its block unread.\n", i,
                       object->GetType()->GetName(), static_cast<uint32_t>(unread));
            EngineStrcpy(m_acLastErrorText, sizeof(m_acLastErrorText), text);
        }
        m_ullBlockLeft = UNKNOWN_SIZE;
        m_spReplacedReader = nullptr;
    }
    m_kObjectLinkIdStart[m_kObjects.size()] = static_cast<uint32_t>(m_kLinkIds.size());
    m_kObjectLinkCountStart[m_kObjects.size()] = static_cast<uint32_t>(m_kLinkCounts.size());
    return true;
}

bool NifStream::ReadTopObjects()
{
    uint32_t count = 0;
    if (!ReadCount(count, 4)) {
        return false;
    }
    m_kTopObjects.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t link = NULL_LINK;
        Read(link);
        if (!CheckLink(link)) {
            return false;
        }
        m_kTopObjects.emplace_back(ObjectAtLink(link));
    }
    return true;
}

bool NifStream::LinkPass()
{
    m_bInLinkPass = true;
    for (m_uiLinkObject = 0; m_uiLinkObject < m_kObjects.size(); ++m_uiLinkObject) {
        NiObject* object = m_kObjects[m_uiLinkObject];
        if (!object || m_kReplaced[m_uiLinkObject]) {
            continue;
        }
        const uint32_t i = m_uiLinkObject;
        m_uiLinkIdCursor = m_kObjectLinkIdStart[i];
        m_uiLinkCountCursor = m_kObjectLinkCountStart[i];
        object->ResolveLinks(*this);
        if (m_bReadError) {
            break;
        }
        // Every class takes exactly the links and counts its load recorded; a mismatch would hand
        // every later object the wrong links.
        if (m_uiLinkIdCursor != m_kObjectLinkIdStart[i + 1] || m_uiLinkCountCursor != m_kObjectLinkCountStart[i + 1]) {
            char reason[TEXT_SIZE];
            SafeFormat(reason, sizeof(reason), "object %u (%s) resolved other links than it read.", i,
                       object->GetType()->GetName());
            SetReadError(reason);
            break;
        }
    }
    m_bInLinkPass = false;
    return !m_bReadError;
}

bool NifStream::CheckLink(uint32_t link)
{
    if (m_bReadError) {
        return false;
    }
    if (link != NULL_LINK && link >= m_kObjects.size()) {
        char reason[TEXT_SIZE];
        SafeFormat(reason, sizeof(reason), "a link to object %u lies beyond the %u objects.", link,
                   static_cast<uint32_t>(m_kObjects.size()));
        SetReadError(reason);
        return false;
    }
    return true;
}

NiObject* NifStream::ObjectAtLink(uint32_t link) const
{
    return (link != NULL_LINK && link < m_kObjects.size()) ? m_kObjects[link].Get() : nullptr;
}

void NifStream::ReadLinkId()
{
    uint32_t link = NULL_LINK;
    Read(link);
    if (CheckLink(link)) {
        m_kLinkIds.push_back(link);
    }
}

void NifStream::ReadLinkIdArray()
{
    uint32_t count = 0;
    if (!ReadCount(count, 4)) {
        return;
    }
    PushLinkCount(count);
    for (uint32_t i = 0; i < count && !m_bReadError; ++i) {
        ReadLinkId();
    }
}

void NifStream::PushLinkCount(uint32_t count)
{
    m_kLinkCounts.push_back(count);
}

NiObject* NifStream::GetNextLinkedObject()
{
    const uint32_t end = m_bInLinkPass ? m_kObjectLinkIdStart[m_uiLinkObject + 1] : 0;
    if (m_uiLinkIdCursor >= end) {
        SetReadError("an object resolved more links than it read.");
        return nullptr;
    }
    return ObjectAtLink(m_kLinkIds[m_uiLinkIdCursor++]);
}

uint32_t NifStream::GetNextLinkId()
{
    const uint32_t end = m_bInLinkPass ? m_kObjectLinkCountStart[m_uiLinkObject + 1] : 0;
    if (m_uiLinkCountCursor >= end) {
        SetReadError("an object resolved more link counts than it read.");
        return 0;
    }
    return m_kLinkCounts[m_uiLinkCountCursor++];
}

NiObject* NifStream::ReadLinkedObject()
{
    uint32_t link = NULL_LINK;
    Read(link);
    return CheckLink(link) ? ObjectAtLink(link) : nullptr;
}

NiObject* NifStream::GetNextPlainLinkedObject()
{
    NiObject* target = GetNextLinkedObject();
    KeepPlainLink(target, m_uiLinkObject);
    return target;
}

NiObject* NifStream::ReadPlainLinkedObject()
{
    NiObject* target = ReadLinkedObject();
    KeepPlainLink(target, m_uiCurrentObject);
    return target;
}

NiGeometryDataGroup* NifStream::GetGroupById(uint32_t id)
{
    if (id == 0) {
        return nullptr;
    }
    if (id >= m_kGroups.size()) {
        SetReadError("a data group id lies beyond the group table.");
        return nullptr;
    }
    return m_kGroups[id];
}

uint32_t NifStream::GetGroupId(const NiGeometryDataGroup* group) const
{
    if (!group) {
        return 0;
    }
    for (size_t i = 1; i < m_kGroups.size(); ++i) {
        if (m_kGroups[i] == group) {
            return static_cast<uint32_t>(i);
        }
    }
    return 0;
}

void NifStream::ReplaceCurrentObject(NiObject* object)
{
    if (m_uiCurrentObject < m_kObjects.size() && m_uiCurrentObject < m_kReplaced.size()) {
        if (!m_spReplacedReader) {
            m_spReplacedReader = m_kObjects[m_uiCurrentObject];  // the reader, until its read ends
        }
        m_kObjects[m_uiCurrentObject] = object;
        m_kReplaced[m_uiCurrentObject] = true;
    }
}
