#pragma once
// The evolution exchange store's model (content 43): a shop run by certain NPCs that trades between
// partners and items. On the partner tab (1) the player gives items and money and receives a new partner,
// which must be named; on the item tab (2) the player gives one of the kept mercenary partners (a partner
// of a creature at or above a least level) with items and money and receives an item.
//
// Talking to the NPC (event 409) loads its exchanges from the extra exchange table, keeps for every
// material whether the player owns it, and opens the store window (cExtraEvolutionUI, type 146). The
// "get" action checks money and materials and asks through box 30703; the partner tab then asks for a
// name (412 -> the naming dialog -> 413 -> packet 3239), the item tab for the stored partner (several
// qualify: notification 3 and the selection overlay -> box 30701) and the account's confirmation text
// (411 -> notification 1 -> packet 3240). The answers (414, 415) and inventory changes (30, while open)
// re-test the materials; the model keeps no waiting state.
//
// Observer notifications: 0 the owned flags were re-tested; 1 ask for the confirmation text; 2 the
// confirmation finished or was cancelled; 3 choose among the stored partners {int32 creature id, int32
// least level}; 4 close the partner selection.
//
// Secrets: the typed confirmation text is wiped right after the send and never logged.
// Files: cEvolutionStoreContents.cpp (events, requests, closing), cEvolutionStoreContents_materials.cpp
// (the exchanges, the owned flags, the material checks and the candidates).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CNpc;
struct sCHAR_INFO;

class cEvolutionStoreContents : public IUIContentSubject<cEvolutionStoreContents>
{
public:
    static constexpr int kContentsID = CONTENTS_EVOLUTION_STORE;
    static constexpr int kWindowType = WT_EXTRA_EVOLUTION;
    static constexpr uint16_t kTabPartner = 1;
    static constexpr uint16_t kTabItem = 2;
    static constexpr uint16_t kModeAll = 1;   // every material of both lists
    static constexpr uint16_t kModeAny = 2;   // at least one main and one sub material
    static constexpr int32_t kKindItem = 1;
    static constexpr int32_t kKindPartner = 2;
    // The stored partners the protocol can name: packet 3240 carries slots 1-3 (index + 1).
    static constexpr int32_t kOfferableSlots = 3;

    enum eNOTIFY : int {
        NOTIFY_REFRESH = 0,
        NOTIFY_ASK_CONFIRMATION = 1,
        NOTIFY_CONFIRMATION_DONE = 2,
        NOTIFY_CHOOSE_PARTNER = 3,   // {int32 creature id, int32 least level}
        NOTIFY_CLOSE_SELECTION = 4,
    };

    // The messages the model prints.
    static constexpr int kMsgNoMoney = 11003;
    static constexpr int kMsgItemMissing = 30650;    // the material's name
    static constexpr int kMsgPartnerMissing = 30702; // the material's name
    static constexpr int kMsgConfirmExchange = 30703; // the exchange's name twice; values (tab kind, id)
    static constexpr int kMsgConfirmPartner = 30701;  // value the stored index
    static constexpr int kMsgInventoryFull = 30501;
    static constexpr int kMsgNoPartnerSlot = 20007;

    // One material of an exchange.
    struct sMaterialData
    {
        int32_t bOwned = 0;      // set by RefreshConditions
        std::string strIcon;     // partner materials: the creature's small portrait
        int32_t nID = 0;         // item id (kind 1) or creature id (kind 2)
        int32_t nAmount = 0;     // kind 1: the count needed; kind 2: the partner's least level
        int32_t nKind = 0;       // kKindItem or kKindPartner
        std::wstring strName;
    };
    // One offered exchange; inside a tab it is known by (obtained id, mode).
    struct sExchangeData
    {
        std::wstring strName;    // the creature (partner tab) or the item (item tab) received
        std::string strIcon;     // partner tab: the creature's small portrait; else empty
        int32_t nObtainedID = 0;
        uint32_t nMoney = 0;
        uint16_t nMode = 0;
        std::vector<sMaterialData> kMain;
        std::vector<sMaterialData> kSub;  // always items
    };
    // A stored partner the selection offers.
    struct sPartnerCandidate
    {
        int32_t nStoredIndex = 0;
        std::string strIcon;
    };
    // The payload of event 413 is the naming dialog's {int32 creature id, wide name}.

    using ExchangeList = std::vector<sExchangeData>;

    cEvolutionStoreContents();            // subscribes to events 409-415, in order
    ~cEvolutionStoreContents() override;  // removes every subscription, wipes the confirmation text

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override { ResetData(); }
    void OnGameLeave() override { ResetData(); }

    // --- read by the windows ---
    // The store's title by the NPC's type: 18 "SPRITI_EVOLUTION_WINDOW_TITLE", 24
    // "EXTRA_EVOLUTION_WINDOW_TITLE"; empty otherwise or without an NPC.
    std::wstring GetTitle() const;
    CNpc* GetNpcObject() const { return m_pNpc; }
    int32_t GetNpcID() const { return m_nNpcID; }
    const ExchangeList* GetExchangeList(uint16_t nTab) const;
    const sExchangeData* FindExchange(uint16_t nTab, int32_t nObtainedID, uint16_t nMode) const;
    int32_t GetPendingIndex() const { return m_nPendingIndex; }
    // True while the work buffer of the confirmation text holds nothing.
    bool IsConfirmTextEmpty() const { return m_strConfirmText.empty(); }

    // --- the windows' actions ---
    // The store window's "get" action.
    void RequestExchange(uint16_t nTab, uint16_t nMode, int32_t nObtainedID);
    // Clears the list, then every offerable stored partner of the creature at or above the level.
    void CollectCandidates(int32_t nCreatureID, int32_t nLeastLevel, std::vector<sPartnerCandidate>& kOut) const;
    // A stored partner was picked in the selection.
    void SelectCandidate(int32_t nStoredIndex, int32_t nCreatureID);
    // The confirmation input's OK: sends 3240 with the text; an empty text changes nothing.
    void ConfirmPassword(const std::wstring& strText);
    void CancelPassword();
    void CloseCandidates();
    // Back to closed: the inventory handler removed, the shown bags reopened and enabled, the naming
    // dialog of the store deleted, window 146 closed.
    void CloseStore();
    void ResetData();

    // --- the rules (cEvolutionStoreContents_materials.cpp) ---
    // True when the exchange may proceed; a refusal prints the material's message.
    bool CheckMaterials(const sExchangeData& kExchange) const;
    static bool IsOwned(const sMaterialData& kMaterial);
    void RefreshConditions();
    void LoadExchanges(int32_t nNpcID);

private:
    void OnOpenStore(void* pPayload);        // 409
    void OnCloseStore(void* pPayload);       // 410
    void OnPartnerChosen(void* pPayload);    // 411
    void OnNameRequest(void* pPayload);      // 412
    void OnNameEntered(void* pPayload);      // 413
    void OnPartnerReceived(void* pPayload);  // 414
    void OnSpiritReceived(void* pPayload);   // 415
    void OnInventoryChanged(void* pPayload); // 30, while open

    void NotifyEmpty(int nNotifyID);
    // The stored partner records that may be given, in record order (indexes 0-2 among the open slots).
    static std::vector<int32_t> QualifyingPartners(int32_t nCreatureID, int32_t nLeastLevel);
    void WipeConfirmText();

    int32_t m_nNpcID = 0;
    CNpc* m_pNpc = nullptr;  // not owned
    std::map<uint16_t, ExchangeList> m_mapExchange;
    int32_t m_nPendingIndex = -1;
    std::wstring m_strConfirmText;  // the typed text while it is sent; the sender makes its code-page-949 copy
};
