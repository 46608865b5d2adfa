#pragma once
// A binary shader file (".NSB") being written or read, with the record helpers that every
// binary-shader record uses (both renderers read the same records).
//
// Encoding: every number goes through the file with its component size, so a file whose byte order
// differs from the machine's is swapped component by component (the file's endian switch, set by
// NSBShader from the byte-order byte). u32, f32 and bool (u32, non-zero is true) are 4 bytes; u16
// is 2; texts and raw data are bytes and never swapped.
//   text: u32 length L, then L bytes without terminator; L = 0 stands for a null (or empty) text.
//   data: u32 size S, then S bytes.
//   optional record: u32 presence flag, then the record only when the flag is not 0.
//
// A file is outside input. A reader checks every count and length against the bytes the file still
// holds (BytesLeft) before it allocates by it, and any short read fails the record; the first
// failing record fails the whole load.
//
// The version belongs to the stream: readers consult GetVersion (the version of the file being
// read, set by NSBShader after the header), writers always write VERSION_CURRENT.

#include "engine/system/NiBufferedFile.h"

#include <cstdint>
#include <memory>

class NSBStateGroup;
class NSBString;

class NSBStream {
public:
    static constexpr uint32_t MAGIC = 0x0062736E;  // "nsb" and a zero byte, read as a little-endian u32
    static constexpr uint32_t VERSION_FIRST = 0x00010001;    // one program name for every platform
    static constexpr uint32_t VERSION_CURRENT = 0x00010015;  // what the writer writes
    // Versions that add a field ("from"), for the record readers.
    static constexpr uint32_t VERSION_PIXEL_ENTRY_POINT = 0x00010002;   // pixel entry point and target
    static constexpr uint32_t VERSION_PLATFORM_LISTS = 0x00010004;      // constant-map platform lists
    static constexpr uint32_t VERSION_CLASS_NAME = 0x00010005;          // implementation class name
    static constexpr uint32_t VERSION_USER_DATA = 0x00010006;           // user-defined data sets
    static constexpr uint32_t VERSION_SOFTWARE_VP = 0x00010007;         // software vertex processing
    static constexpr uint32_t VERSION_XENON = 0x00010008;               // XENON file names and lists
    static constexpr uint32_t VERSION_OBJECT_TEXTURE_FLAGS = 0x00010009;
    static constexpr uint32_t VERSION_BYTE_ORDER = 0x00010010;          // the byte-order byte
    static constexpr uint32_t VERSION_BINORMAL_TANGENT_UV = 0x00010011;
    static constexpr uint32_t VERSION_PS3 = 0x00010012;                 // PS3 file names and lists
    static constexpr uint32_t VERSION_GEOMETRY = 0x00010013;  // geometry programs, D3D10, map lists
    static constexpr uint32_t VERSION_TEXTURES = 0x00010014;            // pass textures

    // Reads or writes records of `version` through `file`. A reader captures the file's size here.
    explicit NSBStream(NiBufferedFile& file, uint32_t version = VERSION_CURRENT);
    NSBStream(const NSBStream&) = delete;
    NSBStream& operator=(const NSBStream&) = delete;

    uint32_t GetVersion() const { return m_uiVersion; }
    void SetVersion(uint32_t version) { m_uiVersion = version; }
    bool IsAtLeast(uint32_t version) const { return m_uiVersion >= version; }
    // Bytes between the file's position and its end.
    uint32_t BytesLeft() const;

    // --- numbers; each false on a short transfer ---
    bool ReadUInt(uint32_t& value);
    bool WriteUInt(uint32_t value);
    bool ReadFloat(float& value) { return ReadFloats(&value, 1); }
    bool WriteFloat(float value) { return WriteFloats(&value, 1); }
    bool ReadFloats(float* values, uint32_t count);
    bool WriteFloats(const float* values, uint32_t count);
    bool ReadBool(bool& value);  // u32, any non-zero value is true
    bool WriteBool(bool value);  // 1 or 0
    bool ReadUShort(uint16_t& value);
    bool WriteUShort(uint16_t value);
    bool ReadByte(uint8_t& value);
    bool WriteByte(uint8_t value);
    // A u32 count of records that take at least `minimumBytes` each in the file; false when the
    // rest of the file cannot hold that many.
    bool ReadCount(uint32_t& count, uint32_t minimumBytes);

    // --- texts ---
    // Reads a text into the engine-heap buffer `text` (size `bufferSize`): length 0, or a text that
    // ends at once, frees it (null, size 0); otherwise it is replaced by a new buffer of length + 1
    // bytes. False, with the old text kept, when the file holds fewer bytes than the length.
    bool ReadString(char*& text, uint32_t& bufferSize);
    bool ReadString(NSBString& text);
    bool WriteString(const char* text);  // null or "" as length 0
    // Copies `source` into the engine-heap buffer `text` whose size is `bufferSize` bytes. A null or
    // empty source frees the buffer (text null) and returns 0. Otherwise the buffer is kept when the
    // source and its terminator fit, else replaced by one of exactly that size; returns the size of
    // the buffer now in use.
    static uint32_t CopyString(char*& text, uint32_t bufferSize, const char* source);

    // --- raw data; `componentSize` 4 swaps the bytes as 4-byte numbers, 1 never ---
    // A new engine-heap block (NiMemAlloc, the caller frees it) of the size read, null for size 0.
    // False, with nothing allocated, when the file holds fewer bytes than the size.
    bool ReadData(void*& data, uint32_t& size, uint32_t componentSize = 1);
    bool WriteData(const void* data, uint32_t size, uint32_t componentSize = 1);

    // --- optional state groups ---
    // A presence flag and, when it is not 0, a state group that replaces `group`. Flag 0 leaves
    // `group` as it is. False when the group fails; it is then freed and `group` unchanged.
    bool LoadStateGroup(std::unique_ptr<NSBStateGroup>& group);
    bool SaveStateGroup(const NSBStateGroup* group);  // flag 0 for null

private:
    bool Read(void* data, uint32_t bytes, uint32_t componentSize);
    bool Write(const void* data, uint32_t bytes, uint32_t componentSize);

    NiBufferedFile& m_kFile;
    uint32_t m_uiVersion;
    uint32_t m_uiFileSize;
};
