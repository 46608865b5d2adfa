#pragma once
// The character selection screen's content (content 5): the account's character slots on the chosen
// server, each with the tamer, partner and pet models of its character, and the selected slot. It takes
// the gate server's answers (character list, new character, deletion, selection), sends the start and
// delete requests and tells its window what changed. The records and their models exist from the
// character list until the window goes (ClearSlots).
//
// Game events, subscribed in this order: 19 (delete answer), 21 (deletion confirmed), 15 (character
// list), 20 (selection accepted), 17 (character added), 16 (first empty slot asked).
// Notifications to the window (ints): 0 show the delete question; 1 (slot) its character was deleted;
// 2 (slot, -1 none) the selection changed; 3 (slot) a new character was added there.
//
// The typed delete confirmation is a secret for editions that ask for a password: it is handed to the
// gate client only, never kept or logged here.
//
// Files: CharacterSelectContents.cpp (life, queries, start, create, delete), CharacterSelectContents_events.cpp
// (the game events), CharacterSelectContents_slot.cpp (the slot record and its models),
// CharacterSelectContents_date.cpp (the deletion date).

#include "client/lobby/LobbyContents.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <list>
#include <string>

class CsC_AvObject;
class CsC_PartObject;
struct sGateCharacterEntry;

class CharacterSelectContents : public LobbyContents<CharacterSelectContents, CONTENTS_CHARACTER_SELECT>
{
public:
    enum eNOTIFY : int {
        NOTIFY_DELETE_QUESTION = 0,
        NOTIFY_DELETED = 1,
        NOTIFY_SELECTION = 2,
        NOTIFY_ADDED = 3,
    };
    // Message codes.
    static constexpr int kMsgWaiting = 10019;
    static constexpr int kMsgNoFreeSlot = 10023;
    static constexpr int kMsgLockedSlot = 10033;
    static constexpr int kMsgDeleted = 10042;
    static constexpr int kMsgDeleteFailed = 10043;
    static constexpr int kMsgDeleteRefusedPassword = 10044; // password kind 2
    static constexpr int kMsgDeleteRefusedEmail = 10045;    // kind 1
    static constexpr int kMsgDeleteRefusedWord = 10046;     // kind 4
    static constexpr int kMsgDeleteDate = 10049;
    static constexpr int kMsgDeleteNoSlot = 10116;
    static constexpr int kMsgStartNoSlot = 10117;
    // Where the models stand before the lobby camera.
    static constexpr float kTamerX = -115.0f;
    static constexpr float kTamerY = -115.0f;
    static constexpr float kTamerHeading = -0.5f;
    static constexpr float kPelkoX = -20.0f;
    static constexpr float kPelkoY = -110.0f;
    static constexpr float kPelkoHeading = -0.1f;
    // The delete-date text is read within its first 32 characters.
    static constexpr size_t kDateTextChars = 32;

    // One character slot of the chosen server.
    struct sSlotInfo
    {
        explicit sSlotInfo(int nSlotNumber = 0, bool bLockedSlot = false);

        // Copies the entry's fields, looks up the map name and makes the three models.
        void Fill(const sGateCharacterEntry& kEntry);
        // Back to a new record's values (slot number and lock kept); the models are deleted.
        void Clear();
        bool HasCharacter() const { return nTamerType != 0; }
        // The frame of the tamer icon strip for a tamer type: 80003 -> 1, 80002 -> 2, 80004 -> 3 ...
        // 80012 -> 11; any other type 0.
        static int IconIndexOf(uint32_t nTamerType);

        int nSlot = 0;
        int nMapID = 0;
        std::wstring strMapName;
        int nIconIndex = -1;
        std::wstring strTamerName;
        uint32_t nTamerType = 0;
        int nTamerLevel = 1;
        uint8_t bLocked = 0;
        std::wstring strPelkoName;
        uint32_t nPelkoType = 0;
        int nPelkoLevel = 1;
        uint32_t nPetID = 0;
        int nRelocateState = 0; // the list's last word; no list supplies it yet
        CsC_PartObject* pTamer = nullptr; // owned through the character manager
        CsC_AvObject* pPelko = nullptr;
        CsC_AvObject* pPet = nullptr;

    private:
        void MakeModels(const sGateCharacterEntry& kEntry);
        void MakePet();
    };
    using SlotList = std::list<sSlotInfo>;

    CharacterSelectContents(); // subscribes to game events 19, 21, 15, 20, 17 and 16
    ~CharacterSelectContents() override;

    // --- queries ---
    sSlotInfo* FindSlot(int nSlot);
    bool HasAnyCharacter() const;
    bool HasFreeSlot() const;
    // The first record without a character that is not locked; -1 when there is none.
    int GetFirstEmptySlot() const;
    const SlotList& GetSlots() const { return m_kSlots; }
    int GetSelectedSlot() const { return m_nSelectedSlot; }

    // --- actions ---
    // Stores the slot (also -1 or one without a record) and notifies 2 with it.
    void SelectSlot(int nSlot);
    // No record: 10117; locked: 10033; a character: the waiting box and 1305 (false, and no box,
    // without a gate client); an empty open slot: GoToCreate.
    bool StartSelected();
    // With a free slot, pushes the tamer creation flow; else 10023.
    bool GoToCreate();
    // Null text: false; no record: 10116; a character in an open slot: 1304 with the text; else false.
    bool RequestDelete(const wchar_t* szText);
    // The selected record's models, updated and shown.
    void UpdateSelectedModels(double dTime, float fDeltaTime);
    void ClearSlots();

    // --- game events ---
    void SetCharacterList(void* pPayload);    // 15: GateCharacterList
    void OnFirstEmptySlotQuery(void* pPayload); // 16: int*
    void OnCharacterAdded(void* pPayload);    // 17: sCHARACTER_ADDED
    void OnDeleteResult(void* pPayload);      // 19: sCHARACTER_DELETE_RESULT
    void OnSelectSuccess(void* pPayload);     // 20
    void OnDeleteConfirm(void* pPayload);     // 21: notifies 0

    // The record of the selected slot after a deletion: its character's settings go, it is cleared and
    // the window told; the selection ends.
    void RemoveCharacter();
    // Shows 10049 with the date from which the deletion is possible (the server's date plus seven days).
    static void ShowDeleteDate(const char* szText);
    // "year/month/day time" of the date seven days after the given one (the date as read for a month
    // outside 1 to 12).
    static std::string FormatDeleteDate(int nYear, int nMonth, int nDay, const std::string& strTime);

private:
    void NotifyInt(int nNotifyID, int nValue);

    SlotList m_kSlots;
    int m_nSelectedSlot = -1;
};
