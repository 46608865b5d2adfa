#pragma once
// The object type key: one 32-bit word that every world character and partner record carries.
//
//   bits  0-11  index    the slot in the object table of the class (0-4095)
//   bits 12-14  class    which object table (eCLASS)
//   bits 15-31  type id  the table record (tamer, partner, monster, NPC or item) the object instances
//
// The lower 15 bits (class and index) are the object's id on this client, the UID; the 16-bit object
// ids of the protocol are exactly these UIDs (bit 15 clear), and id 0 names no object. Construction
// leaves the word as it was (the key is a plain value inside packed records): call Clear first.

#include <cstdint>

class cType
{
public:
    // Which object table a key points into. 0 and 6 name none and are never looked up.
    enum eCLASS : uint32_t {
        NONE = 0,
        PELKO = 1,      // partner creatures (the character manager's partner table)
        TAMER = 2,      // tamers
        ITEM = 3,       // dropped items (the item object table)
        MONSTER = 4,    // monsters
        NPC = 5,        // non-player characters (the NPC manager)
        UNUSED = 6,
        EMPLOYMENT = 7, // hired shop employees
        CLASS_COUNT = 8,
    };

    cType() = default;  // the word is not initialised
    cType& operator=(uint32_t uKey);  // stores a whole key unchanged (keys received from the server)

    // --- reading ---
    uint32_t GetIDX() const { return m_uKey & 0xFFFu; }
    uint32_t GetUID() const { return m_uKey & 0x7FFFu; }
    uint32_t GetClass() const { return (m_uKey >> 12) & 7u; }
    uint32_t GetTypeID() const { return m_uKey >> 15; }  // never negative: an unsigned shift
    uint32_t GetKey() const { return m_uKey; }

    // --- writing ---
    void Clear() { m_uKey = 0; }
    // Replaces index and class; the type id stays.
    void Set(uint32_t uIDX, uint32_t uClass);
    // Replaces index and class from a 16-bit object id (bit 15 and above of the id are dropped); the
    // type id stays.
    void SetUID(uint32_t uUID);
    // Replaces the type id (bits 15-31); index and class stay.
    void SetTypeID(uint32_t uTypeID);

    // --- bare 16-bit ids ---
    static uint32_t GetIDXOfUID(uint32_t uUID) { return uUID & 0xFFFu; }
    // Four bits: for ids made from a key (bit 15 clear) this is the class.
    static uint32_t GetClassOfUID(uint32_t uUID) { return (uUID >> 12) & 0xFu; }

    // A slot index for an object that exists only on this client: raises the counter of (class & 7)
    // and answers its lower 12 bits, so the first index of a class is 1 and the 4096th is 0. The values
    // repeat after 4095 and are not checked against indexes in use. The counters live for the run.
    static uint32_t NewLocalIDX(uint32_t uClass);

private:
    uint32_t m_uKey;
};
static_assert(sizeof(cType) == 4, "the key is stored inside packed records");
