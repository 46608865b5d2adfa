#pragma once
// The creature encyclopedia's model (content 28): one entry per creature family (an evolution tree of the
// evolution table) with the forms the player has opened, the best level, size and enhancement values
// reached with it, whether the family is complete and whether its completion reward was collected; and
// the decks, sets of creatures of which the player may switch on one at a time for its three effects.
//
// The server sends the recorded data once on request (events 149 and 153) and the partner objects and
// packet handlers report new progress as game events (152, 154, 156-159). The entries and decks are
// built from the tables the first time a deck event (150 or 151) arrives. The encyclopedia window
// (cEncyclopedia, type 141) observes notifications 0 and 1; the buff window and the deck tooltips ask
// for the used deck's effects through the query events 161-169. One instance, made by the contents
// registry. Files: EncyclopediaContents.cpp (events), EncyclopediaContents_build.cpp (building, grades).

#include "client/network/CarePayloads.h"
#include "client/network/GamePayloads.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/CsEvolutionMng.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One slot of a family's evolution tree as the encyclopedia shows it.
struct sBOOK_SLOT
{
    enum eSTATE : int32_t { STATE_OPENED = 0, STATE_CLOSED = 2, STATE_NONE = 3 };

    int32_t nCreatureID = -1;    // the form; -1 for no slot
    uint16_t nSlotNumber = 0;    // from the tree
    int32_t nState = STATE_NONE;
    int32_t nIconLeft = 0;       // the icon's rectangle inside a family row
    int32_t nIconTop = 0;
    uint8_t nIconRight = 0;      // left + 32 and top + 32, kept in a byte
    uint8_t nIconBottom = 0;
    std::string strIcon;         // icon texture path

    bool Exists() const { return nCreatureID != -1 && nState != STATE_NONE; }
};

// One family's entry.
struct sBOOK_INFO
{
    static constexpr int kSlotCount = 17;  // slots 0 to 16 of the tree

    int32_t nFamilyID = 0;      // the tree's key (the creature of its slot 1)
    std::array<sBOOK_SLOT, kSlotCount> aSlot;
    uint8_t nGroup = 0;         // index of the display name's initial group
    uint32_t nNameRank = 0;     // rank of the full name among all families (unique per family)
    uint16_t nSize = 0;         // best size reached, in percent
    uint8_t nGrade = 0;         // enhancement grade 0-4 of the stored values
    uint8_t nAT = 0;            // stored enhancement values
    uint8_t nCT = 0;
    uint8_t nBL = 0;
    uint8_t nEV = 0;
    uint8_t nLevel = 0;         // best level reached; 0 = not registered yet
    uint8_t nSlotCount = 0;     // slots that exist in the tree
    uint8_t bComplete = 0;      // every existing slot is opened
    uint8_t bRewarded = 0;      // the completion reward was collected
    std::wstring strName;       // full name from the creature explanation table
};

// One creature of a deck.
struct sDECK_MEMBER
{
    int32_t nFamilyID = 0;
    int32_t nSecond = 0;        // the composition record's second value
    int32_t nCreatureID = 0;
    uint8_t bObtained = 0;      // written by the window
    uint8_t bDistinct = 1;      // the first member of the deck with this creature
    std::string strIcon;
};

// One deck and its three effects.
struct sDECK_INFO
{
    static constexpr int kEffectCount = 3;

    uint16_t nID = 0;
    uint8_t bComplete = 0;      // every member obtained (written by the window)
    uint8_t bInUse = 0;
    uint8_t nDistinctCount = 0;
    std::array<uint16_t, kEffectCount> anActivation{};  // 1 always, 2 at once when triggered, 3 for a time
    std::array<uint16_t, kEffectCount> anTrigger{};     // 1 normal attack, 2 skill attack
    std::array<uint16_t, kEffectCount> anEffect{};      // effect kind 1-6
    std::array<uint16_t, kEffectCount> anValue{};       // percent
    std::array<int32_t, kEffectCount> anChance{};       // hundredths of a percent
    std::array<int32_t, kEffectCount> anDuration{};     // seconds (activation 3)
    std::wstring strName;
    std::vector<sDECK_MEMBER> vecMember;               // in table order
};

// The payloads of the progress events the content reads. The network posts events 149 (sENCYCLOPEDIA_ENTRY),
// 150 (sENCYCLOPEDIA_VALUE: deck id, switched on), 154 (sENCHANT_VALUES: AT, BL, CT, EV), 157 (sHATCH_OUT) and
// 158 (a uint32 family id); the partner objects post the others with the records below.
using sBOOK_DECK_USE = ::sENCYCLOPEDIA_VALUE;  // 150: a deck switched on or off (deck 0: every deck off)
struct sBOOK_SLOT_OPENED   // 152
{
    uint32_t nFamilyID = 0;
    int32_t nSlotNumber = 0;
};
using sBOOK_ENCHANT = ::sENCHANT_VALUES;       // 154
struct sBOOK_LEVEL         // 156
{
    uint32_t nFamilyID = 0;
    int32_t nLevel = 0;
};
struct sBOOK_SIZE          // 159: the size x 100 in the low 16 bits of the second word
{
    uint32_t nFamilyID = 0;
    uint16_t nSize = 0;
};

class EncyclopediaContents : public IUIContentSubject<EncyclopediaContents>
{
public:
    static constexpr int kContentsID = CONTENTS_ENCYCLOPEDIA;
    static constexpr int32_t kNoDeck = static_cast<int32_t>(0x80000000u);
    static constexpr int kWindowType = WT_ENCYCLOPEDIA;
    static constexpr int kGroupCount = 9;
    static constexpr int kSystemLineCode = 3339;

    enum eEVENT : int {
        EVENT_ENTRY = net::GE_ENCYCLOPEDIA_ENTRY,         // sENCYCLOPEDIA_ENTRY
        EVENT_USE_DECK = net::GE_ENCYCLOPEDIA_VALUE,      // sBOOK_DECK_USE
        EVENT_TOOLTIP_DECK = 151,                         // int32_t deck id
        EVENT_SLOT_OPENED = 152,                          // sBOOK_SLOT_OPENED
        EVENT_RECEIVED = net::GE_ENCYCLOPEDIA_OPENED,     // none
        EVENT_ENCHANT = net::GE_ENCHANT_VALUES,           // sBOOK_ENCHANT
        EVENT_EFFECT_FIRED = net::GE_ENCYCLOPEDIA_OPTION, // int32_t effect index
        EVENT_LEVEL = 156,                                // sBOOK_LEVEL
        EVENT_PARTNER_JOINED = net::GE_HATCH_OUT,         // sHATCH_OUT
        EVENT_REWARDED = net::GE_ENCYCLOPEDIA_REWARD,     // uint32_t family id
        EVENT_SIZE = 159,                                 // sBOOK_SIZE
        EVENT_RESET = 160,                                // none
        EVENT_ASK_USE_DECK = 161,                         // int32_t* out
        EVENT_ASK_RECEIVED = 162,                         // uint8_t* out
        EVENT_ASK_NO_DECK = net::GE_ENCYCLOPEDIA_ASK,     // uint8_t* out
        EVENT_ASK_ACTIVATION = 164,                       // {int32_t index, uint16_t answer}
        EVENT_ASK_TRIGGER = 165,                          // {int32_t index, uint16_t answer}
        EVENT_ASK_CHANCE = 166,                           // {int32_t index, int32_t answer}
        EVENT_ASK_EFFECT = 167,                           // {int32_t index, uint16_t answer}
        EVENT_ASK_VALUE = 168,                            // {int32_t index, uint16_t answer}
        EVENT_ASK_DURATION = 169,                         // {int32_t index, int32_t answer}
    };
    enum eNOTIFY : int { NOTIFY_BOOK_CHANGED = 0, NOTIFY_DECK_CHANGED = 1 };

    using BookMap = std::map<int32_t, std::unique_ptr<sBOOK_INFO>>;
    using DeckMap = std::map<int32_t, std::unique_ptr<sDECK_INFO>>;
    using GroupMap = std::map<std::wstring, std::wstring>;

    EncyclopediaContents();            // subscribes to events 149-169, in order
    ~EncyclopediaContents() override;  // removes its subscriptions

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override {}
    void OnGameLeave() override {}
    void OnGameCovered(const int&) override {}
    void OnGameUncovered(const int&) override {}

    // --- building (EncyclopediaContents_build.cpp) ---
    // The groups, every family's entry with its slots, group and name rank, and no deck in use; only
    // while there are no entries.
    void BuildBookInfo();
    // The decks from the creature table's deck sheets, walked side by side; only while there are none.
    void BuildDeckInfo();

    // --- the rules ---
    // Grade 0-4 from the second largest of the four values.
    static int GetEnchantGrade(int nAT, int nCT, int nBL, int nEV);
    // Grade 0-4 of a size in percent.
    static int GetSizeGrade(int nSize);
    // A family the creature table's exception sheet keeps out of the lists and the statistics.
    static bool IsExceptedFamily(int32_t nFamilyID);
    // The index (0-3 in argument order) of the largest (flag 0) or second largest (flag 1) value; ties go
    // to the lower index.
    static int GetTopStatIndex(int nSecond, int nValue0, int nValue1, int nValue2, int nValue3);
    // True when the new values beat the stored ones (event 154).
    static bool IsBetterEnchant(int nOldAT, int nOldCT, int nOldBL, int nOldEV, int nAT, int nCT, int nBL, int nEV);

    // Switches a deck on or off (deck 0: every deck off); tells the window (notification 1) while shown.
    void SetUseDeck(int32_t nDeckID, bool bInUse);

    sBOOK_INFO* FindBookInfo(int32_t nFamilyID) const;  // null when the family has no entry
    sDECK_INFO* FindDeckInfo(int32_t nDeckID) const;    // null when the deck has no record
    int32_t GetUseDeck() const { return m_nUseDeck; }
    int32_t GetTooltipDeck() const { return m_nTooltipDeck; }
    bool IsReceived() const { return m_bReceived != 0; }

    // Read in place by the windows (which also write the decks' complete and obtained flags).
    GroupMap m_mapGroup;   // initial groups: upper-bound key -> label
    BookMap m_mapBook;     // family id -> entry
    DeckMap m_mapDeck;     // deck id -> deck

private:
    void OnEntry(void* pPayload);
    void OnUseDeck(void* pPayload);
    void OnTooltipDeck(void* pPayload);
    void OnSlotOpened(void* pPayload);
    void OnReceived(void* pPayload);
    void OnEnchant(void* pPayload);
    void OnEffectFired(void* pPayload);
    void OnLevel(void* pPayload);
    void OnPartnerJoined(void* pPayload);
    void OnRewarded(void* pPayload);
    void OnSize(void* pPayload);
    void OnReset(void* pPayload);
    void OnAskUseDeck(void* pPayload);
    void OnAskReceived(void* pPayload);
    void OnAskNoDeck(void* pPayload);
    void OnAskActivation(void* pPayload);
    void OnAskTrigger(void* pPayload);
    void OnAskChance(void* pPayload);
    void OnAskEffect(void* pPayload);
    void OnAskValue(void* pPayload);
    void OnAskDuration(void* pPayload);

    // Entries and decks, when still empty.
    void BuildAll();
    void NotifyBookChanged();
    // The deck a query's index names (below 100 the deck in use, else the tooltip deck) and the effect
    // index (index mod 100); null when there is no such deck or the effect index is outside 0-2.
    const sDECK_INFO* QueryDeck(int32_t nIndex, int& nEffect) const;
    // Answers a query record {int32 index, answer} with the field's value for the effect of the deck the
    // index names; leaves the answer as it is when there is no such deck or effect.
    template <class T>
    void AnswerQuery(void* pPayload, std::array<T, sDECK_INFO::kEffectCount> sDECK_INFO::*pField) const;
    void BuildGroups();
    // The entry of the family whose evolution tree is kTree.
    void BuildEntry(int32_t nFamilyID, const CsEvolutionMng::sEVO_INFO& kTree, sBOOK_INFO& kEntry) const;
    void RankNames();

    int32_t m_nUseDeck = 0;
    int32_t m_nTooltipDeck = 0;
    uint8_t m_bReceived = 0;
};
