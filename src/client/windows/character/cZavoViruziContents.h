#pragma once
// The seal collection's model (content 32). A seal is a collectable creature card: for every seal kind
// the collection counts the cards registered, the count gives the kind a grade (0 to 5, grade 5 the
// master seal), the grade one stat bonus, and the bonuses of every kind add up to nine stat totals. One
// master seal may be the leader, shown as a companion beside the player's tamer; seals may be marked as
// favourites.
//
// The catalogue and its grouping by region and map come from the seal table; counts, favourites and the
// leader from the server (events 227-229), unsealing and resealing (230, 231). The seal menu fires 232 and
// 234, the stat tooltips ask 236 and the quantity picker 235. The seal master window (cZavoViruzi, type
// 138) observes notifications 0-2 and reads the maps directly. One instance, made by the contents
// registry. Files: cZavoViruziContents.cpp (events), cZavoViruziContents_build.cpp (grouping, grades,
// totals, the card's paths).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/eGameEvent.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class cZavoViruziContents : public IUIContentSubject<cZavoViruziContents>
{
public:
    static constexpr int kContentsID = CONTENTS_ZAVO_VIRUZI;
    static constexpr int kWindowType = WT_ZAVO_VIRUZI;
    static constexpr int kGradeCount = 6;   // grades 0-5
    static constexpr int kMasterGrade = 5;
    static constexpr int kTotalCount = 9;   // HP, DS, AT, AS, CT, HT, DE, BL, EV

    enum eNOTIFY : int {
        NOTIFY_FAVORITE = 0,   // {int32 seal id, uint8 favourite}
        NOTIFY_COUNT = 1,      // {int32 seal id, uint8 grade changed}
        NOTIFY_TOTALS = 2,     // empty
    };

    // One registered seal kind.
    struct sSealInfo
    {
        virtual ~sSealInfo() = default;
        std::wstring strName;
        int32_t nSealID = 0;
        uint8_t bFavorite = 0;
        int32_t nStatKind = 0;   // the current grade's (grade 0's while the count is 0)
        int32_t nStatValue = 0;  // the current grade's (0 while the count is 0)
        int32_t nCount = 0;
        int32_t nGrade = -1;     // -1 while the count is 0
        int32_t nModelID = 0;
        int32_t nCardID = 0;
    };

    // A map of a region group with the seals listed under it.
    struct sMapInfo
    {
        virtual ~sMapInfo() = default;
        std::wstring strName;   // the area name of the map id
        int32_t nMapID = 0;
        int32_t nSealCount = 0;
        std::map<int32_t, std::wstring> mapSeal;  // seal id -> name
    };

    // A region group of the grouping.
    struct sMapGroup
    {
        virtual ~sMapGroup() = default;
        int32_t nGroupID = 0;   // the region's world-map id
        std::wstring strName;   // the world name of the group id
        int32_t nEntryCount = 0;  // (map, seal) entries added to the group
        std::map<int32_t, sMapInfo> mapMap;  // map id -> map
    };

    // The payloads of the events the content reads (the posters' records; 227 is the protocol's
    // sRIDE_LISTS, 228 its sCARD_VALUE, 229 its sSEAL_CHANGED).
    struct sSEAL_COUNT       // 230, 231, 233
    {
        int32_t nSealID = 0;
        int32_t nCount = 0;
    };
    struct sSTAT_BONUS       // 236: the item-effect stat type in, the bonus out
    {
        int32_t nStatType = 0;
        int32_t nBonus = 0;
    };

    using SealMap = std::map<int32_t, sSealInfo>;
    using GroupMap = std::map<int32_t, sMapGroup>;

    cZavoViruziContents();            // subscribes to events 226-236, in order
    ~cZavoViruziContents() override;  // removes its subscriptions

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override { BuildGroups(); }
    void OnGameLeave() override { Reset(); }
    void OnGameCovered(const int&) override {}
    void OnGameUncovered(const int&) override {}

    // --- building and the rules (cZavoViruziContents_build.cpp) ---
    // The grouping from the seal table's grouping triples, each listed seal registered with count 0;
    // nothing unless the seal and world-map tables exist.
    void BuildGroups();
    // Groups, seals and totals emptied; the selected seal and the leader stay.
    void Reset();
    // The grade of a count of the seal: -1 for 0, else 0-5 by the seal's grade blocks (a negative count
    // is grade 0); -1 when the seal has no table record.
    int32_t GetGrade(int32_t nSealID, int32_t nCount) const;
    // The nine totals from every seal's current stat.
    void RecalcTotals();
    bool HasGroupMap(int32_t nGroupID, int32_t nMapID) const;
    bool IsSealInGroupMap(int32_t nGroupID, int32_t nMapID, int32_t nSealID) const;
    // The name colour of the seal's card item: its grade colour, white without the item.
    std::array<float, 3> GetSealNameColour(int32_t nSealID) const;
    // The card model and face texture of the seal's grade; empty for an unregistered seal.
    std::string GetCardModelPath(int32_t nSealID) const;
    std::string GetPlateTexturePath(int32_t nSealID) const;
    // The natural-element and attribute icons of the seal's creature; empty when a step finds nothing.
    std::string GetNatureIconPath(int32_t nSealID) const;
    std::string GetAttributeIconPath(int32_t nSealID) const;
    std::string GetCreaturePicturePath(int32_t nSealID) const;

    // --- read and written by the window ---
    const SealMap& GetSeals() const { return m_mapSeal; }
    const GroupMap& GetGroups() const { return m_mapGroup; }
    const sSealInfo* FindSeal(int32_t nSealID) const;
    int32_t GetTotal(int nIndex) const { return m_anTotal[static_cast<size_t>(nIndex)]; }
    int32_t GetLeaderCardID() const { return m_nLeaderCardID; }
    int32_t GetSelectedSeal() const { return m_nSelectedSeal; }
    void SetSelectedSeal(int32_t nSealID) { m_nSelectedSeal = nSealID; }

    // A line of the seal collection in the chat (event 35, kind 3339); the text as shown.
    static void PostChatLine(const std::wstring& strText);

private:
    void OnWindowRequest(void* pPayload);   // 226
    void OnMasterData(void* pPayload);      // 227
    void OnFavoriteResult(void* pPayload);  // 228
    void OnLeaderChanged(void* pPayload);   // 229
    void OnUnsealed(void* pPayload);        // 230
    void OnResealed(void* pPayload);        // 231
    void OnSetLeader(void* pPayload);       // 232
    void OnUnsealCheck(void* pPayload);     // 233
    void OnResealMenu(void* pPayload);      // 234
    void OnGetSelected(void* pPayload);     // 235
    void OnGetStatBonus(void* pPayload);    // 236

    sSealInfo* FindSealInfo(int32_t nSealID);
    // The seal id of the table record whose card id it is (0 when none).
    static int32_t SealOfCard(int32_t nCardID);
    // The stat of a grade: the block's kind and value; grade -1: block 0's kind and 0.
    static void GradeStat(int32_t nSealID, int32_t nGrade, int32_t& nKind, int32_t& nValue);
    // The count moved by n (events 230 and 231) and the observers told.
    void ChangeCount(int32_t nSealID, int32_t nDelta);
    void SetFavorite(sSealInfo& kSeal, bool bFavorite);
    void AddEntry(sMapGroup& kGroup, int32_t nMapID, int32_t nSealID);
    void OpenWindow();

    GroupMap m_mapGroup;
    SealMap m_mapSeal;
    int32_t m_nSelectedSeal = 0;
    int32_t m_nLeaderCardID = 0;
    std::array<int32_t, kTotalCount> m_anTotal{};
};
