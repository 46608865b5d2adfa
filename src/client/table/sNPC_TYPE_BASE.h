#pragma once
// The function records of NPCs: what an NPC does when the player talks to it, one polymorphic record per
// NPC chosen by its type number (CreateNpcTypeRecord). Types 1, 8, 9 and 12 (shops), 14 (element shop),
// 16 (team match) and 19 (special event) carry a list of item ids; type 3 (portal) a list of
// destinations with their requirements; the others nothing beyond their type number. Type 17 and any
// number outside 0-24 have no record.
//
// The records are built by the NPC table's loader and read-only afterwards.

#include "client/table/CsItemMng.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct sNPC_TYPE_BASE {
    explicit sNPC_TYPE_BASE(int32_t nType) : m_nType(nType) {}
    virtual ~sNPC_TYPE_BASE() = default;

    // A new record of the same class and type number with copies of its lists.
    virtual std::unique_ptr<sNPC_TYPE_BASE> Clone() const = 0;
    // Empties the record's list; nothing for the classes without one.
    virtual void Clear() {}
    // Does nothing in every class.
    virtual void Idle() {}

    int32_t m_nType;  // the NPC type number

protected:
    sNPC_TYPE_BASE(const sNPC_TYPE_BASE&) = default;
    sNPC_TYPE_BASE& operator=(const sNPC_TYPE_BASE&) = default;
};

// The function record of an NPC type number; null for 17 and for numbers outside 0-24.
std::unique_ptr<sNPC_TYPE_BASE> CreateNpcTypeRecord(int32_t nType);

// Gives a class its Clone: a copy of the whole record, lists included.
template <typename TDerived, typename TBase = sNPC_TYPE_BASE> struct sNPC_TYPE_OF : TBase {
    using TBase::TBase;
    std::unique_ptr<sNPC_TYPE_BASE> Clone() const override
    {
        return std::make_unique<TDerived>(static_cast<const TDerived&>(*this));
    }
};

// The ordered list of item ids that the shop-like records hold (data order = display order).
struct sNPC_ITEM_LIST : sNPC_TYPE_BASE {
    using sNPC_TYPE_BASE::sNPC_TYPE_BASE;

    void Clear() override { m_listItemID.clear(); }

    void AddItem(int32_t nItemID) { m_listItemID.push_back(nItemID); }
    // The id at a position counted from 0, or 0 past either end.
    int32_t GetItemID(int32_t nIndex) const;
    // The first position of the id, or -1.
    int32_t FindItemIndex(int32_t nItemID) const;
    // The item table's record of the id at a position; null past either end, for an id the item table
    // does not have, or without an item table.
    const CsItemMng::sINFO* GetItemRecord(int32_t nIndex) const;
    int32_t GetItemCount() const { return static_cast<int32_t>(m_listItemID.size()); }

    std::vector<int32_t> m_listItemID;
};

// Types 1, 8, 9 and 12: shops; constructed with the type number.
struct sNPC_TYPE_TRADE final : sNPC_TYPE_OF<sNPC_TYPE_TRADE, sNPC_ITEM_LIST> {
    explicit sNPC_TYPE_TRADE(int32_t nType) : sNPC_TYPE_OF(nType) {}
};
// Type 14: element shop.
struct sNPC_TYPE_EXCHANGE final : sNPC_TYPE_OF<sNPC_TYPE_EXCHANGE, sNPC_ITEM_LIST> {
    explicit sNPC_TYPE_EXCHANGE(int32_t nType) : sNPC_TYPE_OF(nType) {}
};
// Type 16: team match; the items it accepts.
struct sNPC_TYPE_VANTOR_MATCHING final : sNPC_TYPE_OF<sNPC_TYPE_VANTOR_MATCHING, sNPC_ITEM_LIST> {
    explicit sNPC_TYPE_VANTOR_MATCHING(int32_t nType) : sNPC_TYPE_OF(nType) {}
};
// Type 19: special event. Event type 1 is a plain event NPC; 2 lists its event items.
struct sNPC_TYPE_SPECIAL_EVENT final : sNPC_TYPE_OF<sNPC_TYPE_SPECIAL_EVENT, sNPC_ITEM_LIST> {
    sNPC_TYPE_SPECIAL_EVENT() : sNPC_TYPE_OF(19) {}
    int32_t m_nEventType = 0;
};

// Type 3: moves the player to one of its destinations.
struct sNPC_TYPE_PORTAL final : sNPC_TYPE_OF<sNPC_TYPE_PORTAL> {
    // A requirement kind as the talk window applies it: 0 none; 1 item (value = item id, count = number
    // held); 2 quest (value = completed quest id); 3 minimum tamer level; 4 money (the three money
    // values of an entry add up); 5 maximum tamer level; 6 minimum partner level; 7 maximum partner level.
    struct sREQUIREMENT {
        int32_t nKind;
        int32_t nValue;
        int32_t nCount;
    };
    // One destination, 40 bytes as stored in "Npc.bin".
    struct sPORTAL {
        int32_t nEntry;  // the entry number, kept as stored
        sREQUIREMENT aRequirement[3];
    };

    sNPC_TYPE_PORTAL() : sNPC_TYPE_OF(3) {}

    // Frees every destination.
    void Clear() override { m_listPortal.clear(); }

    // Appends a zeroed destination and returns it; counts it only when bCount is set (the loaders take
    // the count from the data). The entry stays where it is while more are appended.
    sPORTAL* AddPortal(bool bCount);
    // The destination at a position, or null past either end.
    const sPORTAL* GetPortal(int32_t nIndex) const;

    int32_t m_nPortalCount = 0;  // as the data states it
    int32_t m_nMarkType = 0;     // the overhead marker: 0 or 1
    std::deque<sPORTAL> m_listPortal;
};
static_assert(sizeof(sNPC_TYPE_PORTAL::sPORTAL) == 40);
static_assert(offsetof(sNPC_TYPE_PORTAL::sPORTAL, aRequirement) == 4);
static_assert(offsetof(sNPC_TYPE_PORTAL::sREQUIREMENT, nValue) == 4);
static_assert(offsetof(sNPC_TYPE_PORTAL::sREQUIREMENT, nCount) == 8);

// The types without data of their own: each has its fixed number.
template <typename TDerived, int32_t Type> struct sNPC_TYPE_FIXED : sNPC_TYPE_OF<TDerived> {
    sNPC_TYPE_FIXED() : sNPC_TYPE_OF<TDerived>(Type) {}
};
struct sNPC_TYPE_NONE final : sNPC_TYPE_FIXED<sNPC_TYPE_NONE, 0> {};
struct sNPC_TYPE_OVREL_TRADE final : sNPC_TYPE_FIXED<sNPC_TYPE_OVREL_TRADE, 2> {};         // egg scan and sale
struct sNPC_TYPE_MAKE_TACTICS final : sNPC_TYPE_FIXED<sNPC_TYPE_MAKE_TACTICS, 4> {};       // mercenary creation
struct sNPC_TYPE_ELEMENT_ITEM final : sNPC_TYPE_FIXED<sNPC_TYPE_ELEMENT_ITEM, 5> {};       // element analysis
struct sNPC_TYPE_WAREHOUSE final : sNPC_TYPE_FIXED<sNPC_TYPE_WAREHOUSE, 6> {};
struct sNPC_TYPE_TACTICSHOUSE final : sNPC_TYPE_FIXED<sNPC_TYPE_TACTICSHOUSE, 7> {};       // mercenary storage
struct sNPC_TYPE_CAPSULE_MACHINE final : sNPC_TYPE_FIXED<sNPC_TYPE_CAPSULE_MACHINE, 10> {};
struct sNPC_TYPE_SKILL final : sNPC_TYPE_FIXED<sNPC_TYPE_SKILL, 11> {};                   // tamer training
struct sNPC_TYPE_KEST_PORTAL final : sNPC_TYPE_FIXED<sNPC_TYPE_KEST_PORTAL, 13> {};       // headquarters entrance
struct sNPC_TYPE_GOTCHAMACHINE final : sNPC_TYPE_FIXED<sNPC_TYPE_GOTCHAMACHINE, 15> {};
struct sNPC_TYPE_SPIRIT_EVO final : sNPC_TYPE_FIXED<sNPC_TYPE_SPIRIT_EVO, 18> {};
struct sNPC_TYPE_ITEM_PRODUCTION final : sNPC_TYPE_FIXED<sNPC_TYPE_ITEM_PRODUCTION, 20> {};
struct sNPC_TYPE_BATTLEREGISTRANT final : sNPC_TYPE_FIXED<sNPC_TYPE_BATTLEREGISTRANT, 21> {};
struct sNPC_TYPE_INFINITEWAR_MANAGER final : sNPC_TYPE_FIXED<sNPC_TYPE_INFINITEWAR_MANAGER, 22> {};
struct sNPC_TYPE_INFINITEWAR_NOTICEBOARD final : sNPC_TYPE_FIXED<sNPC_TYPE_INFINITEWAR_NOTICEBOARD, 23> {};
struct sNPC_TYPE_EXTRA_EVOLUTION final : sNPC_TYPE_FIXED<sNPC_TYPE_EXTRA_EVOLUTION, 24> {};
