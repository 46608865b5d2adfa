#pragma once
// Which quick-slot set one of the player's characters shows. The sets are the settings object's
// records (cResist's quick-slot map, keyed by a name and saved with the character's settings); a holder
// points at the record in use and makes one with default contents the first time its character needs
// it. The data manager keeps six: 0 the tamer, 1-3 the partner users (partner index + 1), 5 the extra
// bar; 4 is not used.
//
// Pages of a record: the tamer uses page 0, a partner the page of its current evolution slot (0-16),
// the extra bar page 17. Stored sets are found by name, so a partner named like its tamer shares the
// tamer's set. Main thread only.

#include "client/shell/cResist.h"

#include <cstdint>
#include <memory>

class CsC_AvObject;

class cQuickSlotHolder
{
public:
    static constexpr int32_t kTamerPage = 0;
    static constexpr int32_t kPartnerPageCount = 17; // evolution slots 0-16
    static constexpr int32_t kExtraPage = 17;
    // The page the extra bar shows (its eight entries start at byte 144 of the record); the defaults
    // set up page 17, which no bar shows.
    static constexpr int32_t kExtraBarPage = 2;
    static constexpr wchar_t kExtraSuffix[] = L"_A"; // the extra bar's record: the tamer's name + this
    // The items the default sets put into entries 6 and 7.
    static constexpr uint32_t kTamerItems[2] = { 21001, 21501 };
    static constexpr uint32_t kPartnerItems[2] = { 21108, 21608 };

    cQuickSlotHolder() = default;
    cQuickSlotHolder(const cQuickSlotHolder&) = delete;
    cQuickSlotHolder& operator=(const cQuickSlotHolder&) = delete;

    // Binds the holder to the record of the player's tamer (class 13), one of the player's partners
    // (class 11) or, with null, the extra bar, which is then handed to the quick-slot window. A record
    // not kept yet gets its defaults; a partner's record gets them for a page not set up yet. Any other
    // object, or no settings object, binds nothing.
    void Assign(CsC_AvObject* pUser);
    // A new record under the tamer's name: page 0 with skills 2, 1, 0, 3, the list's entries 4 and 5
    // where they exist and are not passive, items 21001 and 21501 in entries 6 and 7.
    void CreateTamerDefaults(CsC_AvObject* pTamer);
    // The partner's current page of the holder's record: skill i in entry i for each of its skills,
    // items 21108 and 21608 in entries 6 and 7; the record is then kept under the partner's name. An
    // evolution slot outside 0-16 sets up nothing.
    void CreatePartnerDefaults(CsC_AvObject* pPartner);
    // A new record under the tamer's name + "_A" whose page 17 is set up with eight empty entries.
    void CreateExtraDefaults();

    cResist::sCHAR_QUICKSLOT* GetRecord() const { return m_pRecord; }
    CsC_AvObject* GetUser() const { return m_pUser; }
    // The page the character's bar shows now; null when unbound or (a partner) outside 0-16.
    sQUICKSLOT* GetCurrentPage() const;

private:
    enum eOWNER : int32_t { OWNER_NONE, OWNER_TAMER, OWNER_PARTNER, OWNER_EXTRA };

    // Keeps the record in cResist's map under the name and points at it.
    void Keep(const wchar_t* szName, std::unique_ptr<cResist::sCHAR_QUICKSLOT> pRecord);

    cResist::sCHAR_QUICKSLOT* m_pRecord = nullptr;
    // A partner's new record before its defaults are written; until then it is in no map.
    std::unique_ptr<cResist::sCHAR_QUICKSLOT> m_pUnlisted;
    CsC_AvObject* m_pUser = nullptr;
    eOWNER m_eOwner = OWNER_NONE;
};
