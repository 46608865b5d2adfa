#pragma once
// A growable narrow text with shared, reference-counted storage and copy-on-write: the material code
// builds descriptions, code texts and whole shader programs in it piece by piece.
//
// Copies share one buffer; a string that is about to write characters first makes sure it owns its
// buffer alone. Buffers grow (never shrink) through Reserve. A string without storage (GetText()
// null) is empty.
//
// The buffer is one engine block (NiMemAlloc): {size of the whole block, reference count, length}
// in front of the zero-terminated characters; the room for characters is size - 12, terminator
// included. Block sizes come from RoundSize.
//
// Threads: the count is interlocked, so strings sharing a buffer may be copied and destroyed on
// different threads; one string object must not be changed from two threads at once.

#include <cstdint>

class NiSharedString;

class NiTextString {
public:
    explicit NiTextString(uint32_t capacity);  // empty text in a buffer for max(capacity, 1) characters
    NiTextString(const char* text = nullptr);  // null: no storage
    explicit NiTextString(const NiSharedString& text);
    NiTextString(const NiTextString& other);   // shares the buffer
    ~NiTextString();

    // The decimal ("%d") text of a value. Not a constructor: NiTextString(256) asks for room.
    static NiTextString FromInt(int value);

    // Shares the other's buffer (nothing when already shared).
    NiTextString& operator=(const NiTextString& other);
    // A copy of `text`; null drops the storage. A sole owner reuses its buffer when the text fits;
    // a string that shares its buffer takes a new one and leaves the others theirs.
    NiTextString& operator=(const char* text);

    const char* GetText() const { return m_pcText; }  // null without storage
    operator const char*() const { return m_pcText; }
    uint32_t Length() const;
    bool IsEmpty() const { return Length() == 0; }
    uint32_t GetCapacity() const;  // characters the buffer holds, terminator included; 0 without storage

    // Byte-wise (unsigned) comparison: -1, 0 or 1. With one side null: the other side's first
    // character as a signed char, negated when this string is the null side; both null give 0.
    int Compare(const char* text) const;

    // Makes room for `count` more characters. False when they already fit; otherwise the text moves
    // into a new buffer of its own (the only owner) and the result is true. False also when the
    // allocation fails: the old buffer stays.
    bool Reserve(uint32_t count);
    // Reserve, then, unless that moved the text, an unshared copy when the buffer is shared or
    // `force` is set.
    void MakeWritable(uint32_t count, bool force);

    // Appends a copy; null or "" changes nothing. The string's own text (or a part of it) may be
    // appended.
    void Append(const char* text);
    NiTextString& operator+=(const char* text) { Append(text); return *this; }
    NiTextString& operator+=(const NiTextString& text) { Append(text.m_pcText); return *this; }
    NiTextString& operator+=(const NiSharedString& text);

    // The block size for a request of `bytes` (header, characters and terminator): 32, 64, 128,
    // 255, 512 or 1024 below those sizes, bytes + 1 from 1024 on.
    static uint32_t RoundSize(uint32_t bytes);

    // Strings sharing this string's buffer, this one included; 0 without storage.
    int32_t GetRefCount() const;
    uint32_t GetBlockSize() const;  // 0 without storage

private:
    struct Header;

    static Header* HeaderOf(const char* text);
    // A buffer with count 1 for `length` characters, its text empty; null when the allocation fails.
    static char* NewBuffer(uint32_t length);
    static char* NewBufferWithCapacity(uint32_t length, const char* text, uint32_t textLength);
    static void AddRef(char* text);
    static void Release(char* text);  // the last reference frees the block

    void Duplicate();                 // an unshared copy of the same size
    bool Contains(const char* text) const;  // `text` points into this string's characters

    char* m_pcText = nullptr;
};
