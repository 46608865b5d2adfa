#pragma once
// The reading steps every game handler repeats: the fields of a frame read in order and checked once,
// the character an object id names, and a count checked against the bytes left. A handler reads all of
// a message's fixed fields before it acts, so a short frame changes nothing.

#include "client/network/MessageFields.h"

#include "net/packet/cPacket.h"

#include <cstdint>

namespace net {

class IGameCharacter;

// The character of an object id (FindObjectByUID16); null for id 0 or an id without a character.
IGameCharacter* FindObject(uint16_t nUID);

// Reads the fields in order; true when the frame held them all, else false with a log line under
// szFunction (IsShortFrame).
template <typename... T> bool ReadFields(cPacket& kPacket, const char* szFunction, T&... fields)
{
    (kPacket.pop(fields), ...);
    return !IsShortFrame(kPacket, szFunction);
}

// Reads an object id and the fields after it; the character the id names when the frame held every
// field, else null (a short frame with a log line).
template <typename... T> IGameCharacter* ReadObject(cPacket& kPacket, const char* szFunction, T&... fields)
{
    uint16_t nUID = 0;
    if (!ReadFields(kPacket, szFunction, nUID, fields...))
        return nullptr;
    return FindObject(nUID);
}

// One entry of a stat list whose entries are (kind, value) and whose end is a kind of 18 or more (or
// the frame's end). False at the end.
template <typename V> bool NextStatEntry(cPacket& kPacket, const char* szFunction, uint8_t& nKind, V& nValue)
{
    constexpr uint8_t kStatKindEnd = 18;
    if (kPacket.GetReadRemaining() < 1 || !ReadFields(kPacket, szFunction, nKind) || nKind >= kStatKindEnd)
        return false;
    return ReadFields(kPacket, szFunction, nValue);
}

// True when nCount entries of nEntrySize bytes fit in what is left of the frame; else false with a
// log line (the count never drives a read past the frame).
bool CountFits(const cPacket& kPacket, uint32_t nCount, int nEntrySize, const char* szFunction);

} // namespace net
