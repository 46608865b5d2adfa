#pragma once
// The event data of the scripted scenes, read once at start-up from "Data\EventData.dat" (archive 0 when
// its index holds the path, else the loose file): per event id its six header values and its actors,
// each actor a 180-byte block (a 76-byte part and a 104-byte part) with its list of actions. This layer
// only stores them; the event player gives them meaning (the first header value is the map id, byte 9
// of the record enables the event, byte 10 lets it run again).
//
// The file comes from outside: every count is checked against the bytes left, and an action of a type
// without a known size makes the file malformed (the reader would lose its place): the table then stays
// empty and Load answers false. A missing loose file shows one "CsMessage" box.

#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CEventDataMng
{
public:
    static constexpr const char* kFilePath = "Data\\EventData.dat";
    static constexpr int kArchive = 0;
    static constexpr size_t kActorFirstBytes = 76;
    static constexpr size_t kActorSecondBytes = 104;
    static constexpr size_t kHeaderValues = 6;

    // One action, stored whole: {uint32 type, uint32 value, the rest}.
    struct sACTION : public NiMemObject
    {
        std::vector<uint8_t> kBytes;
        uint32_t GetType() const;
        uint32_t GetValue() const;
    };
    struct sACTOR : public NiMemObject
    {
        uint8_t aFirst[kActorFirstBytes] = {};
        uint8_t aSecond[kActorSecondBytes] = {};
        std::vector<std::unique_ptr<sACTION>> kActions;
    };
    struct sEVENT : public NiMemObject
    {
        uint32_t nEventID = 0;
        uint32_t anHeader[kHeaderValues] = {};
        std::vector<std::unique_ptr<sACTOR>> kActors;

        uint32_t GetMapID() const { return anHeader[0]; }
        bool IsEnabled() const { return ((anHeader[1] >> 8) & 0xFF) != 0; }    // byte 9 of the record
        bool IsRepeatable() const { return ((anHeader[1] >> 16) & 0xFF) != 0; } // byte 10
    };

    CEventDataMng() = default;
    ~CEventDataMng() { Clear(); }
    CEventDataMng(const CEventDataMng&) = delete;
    CEventDataMng& operator=(const CEventDataMng&) = delete;

    // Reads the file over an empty table; false (table empty) when it is missing or malformed.
    bool Load();
    // Parses a file's bytes over an empty table; false (table empty) when they are malformed.
    bool LoadFromBytes(const std::vector<uint8_t>& kBytes);
    // Frees every event with its actors and actions.
    void Clear();

    const sEVENT* FindEvent(uint32_t nEventID) const; // null when absent
    size_t GetCount() const { return m_kEvents.size(); }
    const std::map<uint32_t, std::unique_ptr<sEVENT>>& GetEvents() const { return m_kEvents; }

    // The stored size of an action of a type (its 8-byte head included); 0 for an unknown type.
    static size_t ActionSize(uint32_t nType);

private:
    std::map<uint32_t, std::unique_ptr<sEVENT>> m_kEvents;
};

// The one table of the game: created and loaded by the global initialisation, cleared and deleted by the
// global shutdown.
extern CEventDataMng* g_pEventDataMng;
