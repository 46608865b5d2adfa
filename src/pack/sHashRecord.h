#pragma once
// The resource archive pair: "<base>.hf" (index) and "<base>.pf" (data). The layout is shared with the
// launcher and with installed data files, byte for byte, little-endian.
//
// Index ".hf":  u32 version (16), u32 count, then count sHashRecord of 24 bytes.
// Data  ".pf":  u32 version (16 when written, never checked), u32 reserved (0), then file contents at
//               the offsets the index names. Bytes outside the file records' ranges are never read.
//
// Rules for every writer of an index: count equals the records that follow; one file record per key
// (the later one wins on load); offset >= 8 and offset + size inside the data file; size <= capacity,
// and [offset, offset + capacity) belongs to that file alone.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kPackVersion = 16;
constexpr uint32_t kPackHeaderSize = 8;          // both files start with {u32 version, u32 count/reserved}
constexpr uint32_t kPackMaxArchivePath = 259;    // bytes of an archive path, without the terminator

// Only the lowest byte of `kind` is examined; writers store the whole word.
enum ePackRecordKind : uint32_t {
    PACK_RECORD_FILE = 1,       // a file's bytes
    PACK_RECORD_FREE_SPACE = 2, // a region the appending writer may reuse
};

struct sHashRecord
{
    uint32_t kind;     // ePackRecordKind in the low byte; any other value: ignored by readers
    uint32_t size;     // bytes of the file
    uint32_t capacity; // bytes reserved at `offset`, never less than `size`
    uint32_t key;      // PackPathHash of the file's path, relative to the program folder
    uint64_t offset;   // absolute offset in the data file of the file's first byte

    uint8_t KindByte() const { return static_cast<uint8_t>(kind & 0xFF); }
};

static_assert(sizeof(sHashRecord) == 24, "index records are 24 bytes in the file");
static_assert(offsetof(sHashRecord, size) == 4 && offsetof(sHashRecord, capacity) == 8 &&
                  offsetof(sHashRecord, key) == 12 && offsetof(sHashRecord, offset) == 16,
              "index record fields sit at their file offsets");

// Header the appending writer puts in the data file before each new copy of a file's bytes (readers
// never look at it; the record's offset points just past it):
//   260 bytes  the archive path, each byte XORed with kPackEntryPathKey, padded with rand() bytes
//   u32        0
//   u32        length of the archive path in bytes
constexpr uint32_t kPackEntryPathBytes = 260;
constexpr uint32_t kPackEntryHeaderSize = 268;
constexpr uint8_t kPackEntryPathKey = 0x5A;
