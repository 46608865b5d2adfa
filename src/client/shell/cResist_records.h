#pragma once
// The per-account and per-character settings records of cResist, each the whole image of its file under
// "UserData\" (the common form of GlobalSettingsFile.h: an 8-byte header {version, size of the data},
// then the data; little-endian, UTF-16 texts padded with zeros, "b" fields one byte 0 or 1). Offsets in
// the comments count from the start of the file. The key bindings are in sMACRO_KEY.h, the global record
// in shared/GlobalSettingsFile.h.

#include "shared/GlobalSettingsFile.h"

#include <cstddef>
#include <cstdint>

// "UserData\<account>\AccountG.arf": the server entered last.
struct sACCOUNT_G
{
    static constexpr uint32_t kVersion = 256;
    static constexpr uint32_t kDataSize = 72;
    static constexpr int kServerNameLength = 34; // 33 units and the ending 0

    void SetDefaults(); // server 0, no name

    sRESIST_HEADER header;
    int32_t nServerID;                       // 8
    wchar_t szServerName[kServerNameLength]; // 12: compared without regard to case with the server list
};
static_assert(sizeof(sACCOUNT_G) == sizeof(sRESIST_HEADER) + sACCOUNT_G::kDataSize);
static_assert(offsetof(sACCOUNT_G, nServerID) == 8);
static_assert(offsetof(sACCOUNT_G, szServerName) == 12);

// "UserData\<account>\<server>\AccountS.arf": the character selected last on the server.
struct sACCOUNT_S
{
    static constexpr uint32_t kVersion = 256;
    static constexpr uint32_t kDataSize = 4;

    void SetDefaults(); // no slot (-1)

    sRESIST_HEADER header;
    int32_t nLastSlot; // 8: character slot; -1 none
};
static_assert(sizeof(sACCOUNT_S) == sizeof(sRESIST_HEADER) + sACCOUNT_S::kDataSize);
static_assert(offsetof(sACCOUNT_S, nLastSlot) == 8);

// "UserData\<account>\<server>\<character hash>\AccountC.arf": the character's own options.
struct sACCOUNT_C
{
    static constexpr uint32_t kVersion = 272;
    static constexpr uint32_t kDataSize = 32;
    static constexpr int kQuestSlotCount = 20;

    void SetDefaults(); // every quest shown, free camera at distance step 4, rotation speed 1.3

    sRESIST_HEADER header;
    uint8_t aQuestShown[kQuestSlotCount]; // 8: quest tracker, one flag per quest slot
    uint32_t nCameraFixed;                // 28: camera rotation, 0 free, 1 fixed
    uint32_t nCameraDistance;             // 32: distance step 0 to 4
    float fCameraRotationSpeed;           // 36: automatic rotation speed, 0.2 to 2.3
};
static_assert(sizeof(sACCOUNT_C) == sizeof(sRESIST_HEADER) + sACCOUNT_C::kDataSize);
static_assert(offsetof(sACCOUNT_C, aQuestShown) == 8);
static_assert(offsetof(sACCOUNT_C, nCameraFixed) == 28);
static_assert(offsetof(sACCOUNT_C, nCameraDistance) == 32);
static_assert(offsetof(sACCOUNT_C, fCameraRotationSpeed) == 36);

// One page of a quick-slot set: eight entries and the page's in-use flag (68 bytes).
struct sQUICKSLOT
{
    static constexpr int kSlotCount = 8;
    static constexpr uint32_t kEmptyID = 0x1FFFF;

    struct sENTRY
    {
        uint32_t nKind; // 0 empty, 1 item, 2 skill
        uint32_t nID;   // kEmptyID when empty
    };

    sENTRY aSlot[kSlotCount];
    uint8_t bInUse;
    uint8_t aPad[3];
};
static_assert(sizeof(sQUICKSLOT::sENTRY) == 8);
static_assert(sizeof(sQUICKSLOT) == 68);
static_assert(offsetof(sQUICKSLOT, bInUse) == 64);

// "UserData\<account>\<server>\<character hash>\CenterBar.cs": the centre quick bar.
struct sCENTER_BAR
{
    static constexpr uint32_t kVersion = 256;
    static constexpr uint32_t kDataSize = 108;
    static constexpr int kSlotCount = 12; // two rows of six

    void SetDefaults(); // empty slots, hidden, alpha 0.5, no extra bar

    sRESIST_HEADER header;
    sQUICKSLOT::sENTRY aSlot[kSlotCount]; // 8: kind 0 empty, 1 filled
    uint8_t bShown;                       // 104
    uint8_t aPad105[3];
    float fAlpha;            // 108: 0.0 to 1.0
    uint8_t bExtraQuickSlot; // 112: the extra quick-slot bar is shown
    uint8_t aPad113[3];
};
static_assert(sizeof(sCENTER_BAR) == sizeof(sRESIST_HEADER) + sCENTER_BAR::kDataSize);
static_assert(offsetof(sCENTER_BAR, aSlot) == 8);
static_assert(offsetof(sCENTER_BAR, bShown) == 104);
static_assert(offsetof(sCENTER_BAR, fAlpha) == 108);
static_assert(offsetof(sCENTER_BAR, bExtraQuickSlot) == 112);

// "UserData\<account>\<server>\<character hash>\GameEvent.arf": the one-time game events the character
// has completed, one bit per event id 1 to 1000.
struct sGAME_EVENT
{
    static constexpr uint32_t kVersion = 256;
    static constexpr uint32_t kDataSize = 128;
    static constexpr int kWordCount = 32;
    static constexpr int kLastEventID = 1000;

    void SetDefaults(); // nothing done

    // Id n is bit (n - 1) mod 32 of word (n - 1) / 32. Ids outside 1 to 1000 are neither set nor done.
    void MarkDone(int nEventID);
    bool IsDone(int nEventID) const;

    sRESIST_HEADER header;
    uint32_t aDone[kWordCount]; // 8
};
static_assert(sizeof(sGAME_EVENT) == sizeof(sRESIST_HEADER) + sGAME_EVENT::kDataSize);
static_assert(offsetof(sGAME_EVENT, aDone) == 8);

// "UserData\<account>\DT_<model key>.arf": the user's own texts for the partner creature's speech, one
// file per creature model. The installation's defaults are files of the same form in
// "Data\NP\DefaultTalk\".
struct sPELKO_TALK
{
    static constexpr uint32_t kVersion = 256;
    static constexpr uint32_t kDataSize = 26400;
    static constexpr int kEntryCount = 100;
    static constexpr int kTextLength = 128; // 127 units and the ending 0
    static constexpr int32_t kDefaultChance = 10;

    struct sENTRY
    {
        int32_t nTalkID; // 0: a free entry
        wchar_t szText[kTextLength];
        int32_t nChance; // in tenths, 0 to 10: the share of times the text is spoken
    };

    void SetDefaults(); // every entry free, empty, chance 10

    // Replaces the text (cut to 127 units) and chance of the entry with the id, else fills the first free
    // entry. False, and nothing changes, when the id has no entry and none is free.
    bool SetEntry(int32_t nTalkID, const wchar_t* szText, int32_t nChance);
    // The first entry with the id, or null.
    const sENTRY* FindEntry(int32_t nTalkID) const;

    sRESIST_HEADER header;
    sENTRY aEntry[kEntryCount]; // 8
};
static_assert(sizeof(sPELKO_TALK::sENTRY) == 264);
static_assert(offsetof(sPELKO_TALK::sENTRY, szText) == 4);
static_assert(offsetof(sPELKO_TALK::sENTRY, nChance) == 260);
static_assert(sizeof(sPELKO_TALK) == sizeof(sRESIST_HEADER) + sPELKO_TALK::kDataSize);
static_assert(offsetof(sPELKO_TALK, aEntry) == 8);
