#pragma once
// Reads and writes NIF files: one header, the type, size, string and group tables, the object blocks
// and the list of top objects.
//
// Loading creates every object of a file through the class registry, lets each read its own block,
// then resolves links between objects (second pass) and lets each finish (third pass), and hands the
// caller the top objects. Saving collects the graph below the top objects in registration order,
// which fixes each object's position (its link id), and writes everything out.
//
// A NIF file is outside input. Every count, length, index and link read is checked against what the
// file and the tables hold; an object may not read past its recorded block size, and one that reads
// less is re-synchronised to the next block (with a warning in the error text). Reads after the
// first failure return zeros; the load then fails with NIF_ERROR_MALFORMED and releases what it made.
//
// LoadFile reads the whole file in one transfer and, like LoadBuffer, parses the bytes in memory,
// copying each field in place; LoadStream reads through the stream it is given, field by field.
//
// Typical use: construct on the stack, LoadFile, take GetTopObjectAt(0) into a NiPointer, let the
// stream go. One stream is used by one thread; different streams load at the same time on loader
// threads. The class registry and the post-load callbacks are process-wide and locked for that.

#include "engine/main/object/NiObject.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NifVersion.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTStlAllocator.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class NiByteStream;
class NiFileLocator;
class NiMemoryByteStream;
class NiGeometryDataGroup;
class NiTexture;
class NiTexturePalette;

class NifStream : public NiMemObject {
public:
    using CreateFunction = NiObject* (*)();
    using PostLoadCallback = void (*)(NifStream& stream, NiObject* topObject);

    enum Error : uint32_t {
        NIF_ERROR_NONE = 0,
        NIF_ERROR_CANNOT_OPEN = 1,          // "Cannot open file."
        NIF_ERROR_NOT_NIF = 2,              // "Not a NIF file"
        NIF_ERROR_TOO_OLD = 3,              // "NIF version is too old."
        NIF_ERROR_UNKNOWN_VERSION = 4,      // "Unknown NIF version." / "Unknown NIF user defined version."
        NIF_ERROR_NO_CREATE_FUNCTION = 5,   // "<class>: cannot find create function."
        NIF_ERROR_ENDIAN_MISMATCH = 6,      // "Endian mismatch."
        NIF_ERROR_MALFORMED = 7,            // a count, length, index, link or block the file cannot hold
    };

    static constexpr uint32_t NULL_LINK = 0xFFFFFFFFu;
    static constexpr uint32_t FILE_BUFFER_SIZE = 32768;
    static constexpr uint32_t MAX_TYPE_NAME = 255;   // type names are shorter than 256 bytes
    static constexpr uint32_t TEXT_SIZE = 260;       // file name and error text buffers
    static constexpr char HEADER_LINE[] = "Brindeck File Format, Version 20.3.0.9\n";

    NifStream();
    virtual ~NifStream();
    NifStream(const NifStream&) = delete;
    NifStream& operator=(const NifStream&) = delete;

    // --- loading and saving ---
    // A load replaces the previous load's top objects and string table. A load that fails in the
    // header keeps them; a later failure leaves the stream with no top objects.
    // False at once (no code) when the stream is not good. A file (NiBufferedFile) bounds what its
    // counts may claim by the bytes it still holds, as LoadFile and LoadBuffer do.
    virtual bool LoadStream(NiByteStream* stream);
    virtual bool LoadBuffer(const void* bytes, uint32_t size);
    virtual bool LoadFile(const char* path);
    virtual bool SaveStream(NiByteStream* stream);
    // The bytes are an engine allocation that the caller frees with NiMemFree.
    virtual bool SaveBuffer(char*& bytes, uint32_t& size);
    virtual bool SaveFile(const char* path);
    // Byte order of later saves (little-endian by default); the header records it.
    void SetSaveAsLittleEndian(bool littleEndian) { m_ucWriteEndian = littleEndian ? 1 : 0; }
    bool GetSaveAsLittleEndian() const { return m_ucWriteEndian == 1; }

    void InsertTopObject(NiObject* object);  // adds a reference; a save writes the graph below
    void RemoveAllTopObjects();
    uint32_t GetTopObjectCount() const { return static_cast<uint32_t>(m_kTopObjects.size()); }
    NiObject* GetTopObjectAt(uint32_t index) const;  // null when out of range

    uint32_t GetLastError() const { return m_uiLastError; }  // neither is cleared by later operations
    const char* GetLastErrorText() const { return m_acLastErrorText; }
    uint32_t GetFileVersion() const { return m_uiFileVersion; }
    uint32_t GetUserVersion() const { return m_uiUserVersion; }
    const char* GetFileName() const { return m_acFileName; }
    NiFileLocator* GetFileLocator() const { return m_pkFileLocator; }

    // --- the stream's texture palette: textures of the files it loads, by file name ---
    void SetTexture(const char* name, NiTexture* texture);
    NiTexture* GetTexture(const char* name, const NiTexture* asking) const;  // null when none

    // "a.b.c.d" (at most 15 characters, each part 0-255) packed; 0 for any other text.
    static uint32_t ParseVersionString(const char* text);

    // --- class registry and post-load callbacks (process-wide) ---
    // Registry calls are valid between CreateRegistry and DestroyRegistry (core library start-up and
    // shutdown); they may run while other threads load.
    static void CreateRegistry();
    static void DestroyRegistry();
    static bool RegistryExists();
    // Inserts or replaces; the name is copied. Returns 0, or -1 when there is no registry or no name.
    // (Not called RegisterClass/UnregisterClass: <windows.h> defines those names as macros.)
    static int RegisterStreamableClass(const char* name, CreateFunction create);
    static bool UnregisterStreamableClass(const char* name);
    static CreateFunction FindCreateFunction(const char* name);  // null when not registered
    static void AddPostLoadCallback(PostLoadCallback callback);  // first empty slot, else appended
    static void RemovePostLoadCallback(PostLoadCallback callback);

    // --- reading, for NiObject::LoadFromStream (little-endian unless the file says otherwise) ---
    void ReadBytes(void* data, uint32_t size);  // raw bytes, never swapped
    void Read(bool& value);                     // one byte; any non-zero byte is true
    void Read(uint8_t& value);
    void Read(uint16_t& value);
    void Read(int16_t& value);
    void Read(uint32_t& value);
    void Read(int32_t& value);
    void Read(float& value);
    void ReadArray(uint16_t* values, uint32_t count);
    void ReadArray(uint32_t* values, uint32_t count);
    void ReadArray(int32_t* values, uint32_t count);
    void ReadArray(float* values, uint32_t count);
    // A uint32 count of elements that take at least `elementBytes` each in the file. False (count 0,
    // read error set) when the rest of the block or file cannot hold them: check before allocating.
    bool ReadCount(uint32_t& count, uint32_t elementBytes);
    // The same check for a count read earlier (when its element size was only known later).
    bool CheckCount(uint32_t count, uint32_t elementBytes);
    void ReadString(NiSharedString& text);        // length + bytes, interned; length < 1: null
    void ReadSharedString(NiSharedString& text);  // table index (20.1.0.1+), else a string as above
    char* ReadCString();                          // NiMemAlloc'd copy with terminator, or null; caller frees

    void ReadLinkId();                    // one link, resolved in the link pass
    void ReadLinkIdArray();               // a count, then that many links
    void PushLinkCount(uint32_t count);   // a count the class read itself
    NiObject* GetNextLinkedObject();      // link pass: the next recorded link's object (null link: null)
    uint32_t GetNextLinkId();             // link pass: the next recorded count
    NiObject* ReadLinkedObject();         // reads a link and returns its object at once
    // Plain links: a class that keeps a linked object without a reference (skin bones, palette
    // entries, unaffected nodes, a collision object's owner) resolves it through these instead. The
    // load holds every such object until its end and fails as malformed when the graph and the top
    // objects do not own one of them then: no loaded object may point at one the load frees.
    NiObject* GetNextPlainLinkedObject();  // link pass, as GetNextLinkedObject
    NiObject* ReadPlainLinkedObject();     // read pass, as ReadLinkedObject
    NiGeometryDataGroup* GetGroupById(uint32_t id);  // 0: null; an id beyond the table is a read error
    uint32_t GetGroupId(const NiGeometryDataGroup* group) const;  // 0 when not in the table

    // Memory that a record declares without the file having to carry its bytes (the blocks of
    // additional geometry data, which their runs may fill only in part). All such claims of one load
    // share one allowance of MAX_DECLARED_BYTES, or of the file's size when that is larger; false,
    // with a read error, when these bytes no longer fit in it. A save keeps every declared size, so a
    // graph that declares no more than MAX_DECLARED_BYTES loads again after any save.
    bool ReserveDeclaredBytes(uint64_t bytes);
    static constexpr uint64_t MAX_DECLARED_BYTES = 32u << 20;

    bool HasReadError() const { return m_bReadError; }
    // For class code that finds its own data inconsistent; the load then fails. Only the first
    // error's reason is kept.
    void SetReadError(const char* reason);
    uint64_t GetReadBytesLeft() const;  // what the current block (or the file) still holds, if known

    // --- writing, for NiObject::SaveToStream (always little-endian) ---
    void WriteBytes(const void* data, uint32_t size);
    void Write(bool value);  // 0 or 1
    void Write(uint8_t value);
    void Write(uint16_t value);
    void Write(int16_t value);
    void Write(uint32_t value);
    void Write(int32_t value);
    void Write(float value);
    void WriteArray(const uint16_t* values, uint32_t count);
    void WriteArray(const uint32_t* values, uint32_t count);
    void WriteArray(const int32_t* values, uint32_t count);
    void WriteArray(const float* values, uint32_t count);
    void WriteString(const char* text);  // null and "" both write length 0
    void WriteSharedString(const NiSharedString& text);  // table index; NULL_LINK when null or unregistered

    virtual bool RegisterSaveString(const NiSharedString& text);  // always true
    virtual bool RegisterSaveObject(NiObject* object);  // false when already registered
    // Read pass: an object loaded before (a shared texture) takes the place of the object being read,
    // which dies once its LoadFromStream returns. Links to the position reach the replacement; the
    // position is passed over in the link and completion passes, as the replacement has had both.
    virtual void ReplaceCurrentObject(NiObject* object);
    virtual uint32_t GetLinkIdOf(const NiObject* object) const;  // NULL_LINK for null or unregistered
    virtual void WriteLinkId(const NiObject* object);

protected:
    virtual bool ReadHeader();
    virtual void WriteHeader();
    virtual bool ReadObjects();
    virtual bool WriteObjects();
    virtual void RegisterTopObjects();
    virtual bool ReadTopObjects();
    virtual void WriteTopObjects();
    // Files without a type table (older than 5.0.0.1, which ReadHeader refuses) put each block's class
    // name in front of the block. Reads one such block: the name (u32 length below 256, bytes), then the
    // block by the object the name's create function makes, which is appended to the load's objects.
    // Null on a read error, or with error 5 ("<class>: cannot find create function.") for a class
    // without one. For a reader of such files (a subclass's ReadObjects); the loader never calls it.
    virtual NiObject* ReadObjectByName();
    virtual uint32_t WriteSizePlaceholders();  // the output position where the size table starts
    virtual bool PatchSizes(uint32_t position);
    virtual bool ReadSizes();

private:
    // Tables of one entry per object: from the engine allocator, whose kept large blocks spare every
    // load of a big model the first touch of fresh pages.
    template <class T>
    using LoadTable = std::vector<T, NiTStlAllocator<T>>;

    static constexpr uint64_t UNKNOWN_SIZE = UINT64_MAX;
    // What a count read from a stream of unknown size may ask for at most.
    static constexpr uint64_t MAX_UNKNOWN_SIZE_READ = 256u << 20;

    bool LoadFromStream(NiByteStream* stream, uint64_t knownSize, const char* displayName);
    // A load of bytes held in memory: reads copy them in place (see m_pucDirectRead).
    bool LoadFromMemory(NiMemoryByteStream& stream, const char* displayName);
    void StopDirectReads();  // back to reading through the input stream, at the same position
    static std::vector<PostLoadCallback> CopyPostLoadCallbacks();
    bool ReadTypeTable(std::vector<CreateFunction>& creators, std::vector<std::string>& names);
    bool ReadClassName(std::string& name);  // u32 length below 256 and the bytes; false on a read error
    void SetNoCreateFunctionError(const std::string& name);
    bool CreateObjects(const std::vector<CreateFunction>& creators, const std::vector<std::string>& names);
    bool ReadStringTable();
    bool ReadGroups();
    bool ReadPass();
    bool LinkPass();
    bool CheckLink(uint32_t link);
    uint64_t GetAllocationLimit() const;  // the most bytes a count or length may claim
    NiObject* ObjectAtLink(uint32_t link) const;
    void ClearPreviousLoad();
    void KeepPlainLink(NiObject* target, uint32_t holder);
    bool CheckPlainLinks();   // after the load let go of its objects: every plain target still owned
    void ReleasePlainLinks();
    void ReleaseLoadState();  // objects, link lists, groups: what only lives during a load
    void FailLoad();          // a load that got past the header: nothing it made survives
    bool ReadRaw(void* data, uint32_t size, uint32_t elementSize);
    bool ReadThroughStream(void* data, uint32_t size, uint32_t elementSize);  // ReadRaw's general path
    bool CanReadDirect(uint64_t size) const;
    void CopyDirect(void* data, uint32_t size);
    template <class T>
    void ReadValue(T& value);
    void SkipBytes(uint64_t size);
    void WriteRaw(const void* data, uint32_t size, uint32_t elementSize);
    void SetError(uint32_t code, const char* text);

    // What a load knows of the file and the current block; reads never go beyond either.
    uint64_t m_ullInputLeft = UNKNOWN_SIZE;
    uint64_t m_ullBlockLeft = UNKNOWN_SIZE;
    uint64_t m_ullDeclaredLeft = MAX_DECLARED_BYTES;
    bool m_bReadError = false;
    bool m_bInLinkPass = false;
    uint64_t m_ullWritten = 0;
    bool m_bWriteError = false;

    std::vector<NiGeometryDataGroup*> m_kGroups;  // entry 0 is the empty "no group" entry
    uint32_t m_uiFileVersion = NIF_VERSION_CURRENT;
    uint32_t m_uiUserVersion = 0;
    char m_acFileName[TEXT_SIZE] = {};
    const char* m_pcLoadName = "";  // the path a load names in its endian warning ("" for memory)
    uint8_t m_ucWriteEndian = 1;
    uint8_t m_ucReadEndian = 1;
    NiFileLocator* m_pkFileLocator;
    NiPointer<NiTexturePalette> m_spTexturePalette;
    LoadTable<NiObjectPtr> m_kObjects;  // load: block order (null: skipped); save: registration order
    std::vector<bool> m_kReplaced;        // load: positions whose object was replaced while read
    NiObjectPtr m_spReplacedReader;       // read pass: a replaced object, alive until its read is done
    LoadTable<uint32_t> m_kBlockSizes;
    LoadTable<NiObjectPtr> m_kTopObjects;
    std::vector<NiSharedString> m_kStrings;
    std::unordered_map<const char*, uint32_t> m_kStringIndex;  // save: handle -> table position
    NiByteStream* m_pkInput = nullptr;
    // A load from memory (LoadBuffer, and LoadFile, which reads the whole file first) copies what it
    // reads straight from the bytes instead of making a stream call per field: the next byte to read,
    // null when reads go through the input stream (any other stream, or a file to be byte-swapped).
    // The input's own position is not advanced meanwhile.
    const unsigned char* m_pucDirectRead = nullptr;
    NiMemoryByteStream* m_pkDirectInput = nullptr;  // the input those bytes belong to
    NiByteStream* m_pkOutput = nullptr;
    LoadTable<uint32_t> m_kLinkIds;
    LoadTable<uint32_t> m_kLinkCounts;
    size_t m_uiLinkIdCursor = 0;
    size_t m_uiLinkCountCursor = 0;
    // Load: every plain link's target, held until the end of the load, with the position of the object
    // that links it.
    std::vector<std::pair<NiObjectPtr, uint32_t>> m_kPlainLinks;
    LoadTable<uint32_t> m_kObjectLinkIdStart;     // per object: its first entry of each list
    LoadTable<uint32_t> m_kObjectLinkCountStart;
    std::unordered_map<const NiObject*, uint32_t> m_kSaveMap;
    uint32_t m_uiCurrentObject = 0;
    uint32_t m_uiLinkObject = 0;
    uint32_t m_uiCompleteObject = 0;
    uint32_t m_uiLastError = NIF_ERROR_NONE;
    char m_acLastErrorText[TEXT_SIZE] = {};
};
