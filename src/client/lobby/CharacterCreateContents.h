#pragma once
// The character creation model (content 6) behind the two creation screens: tamer creation (flow 6,
// CCharacterCreate) and partner creation (flow 7, CPelkoCreate). It builds the lists of the tamers and
// partners offered from the creation table and the other game tables, keeps the current choices and the
// two models shown, checks names, sends the name check and the create request to the gate server and
// takes their answers.
//
// Game events, subscribed in this order: 13 (name check answer), 18 (create answer).
// Notifications to the windows (ints): 0 (tamer id) a tamer was chosen; 1 (partner id, creature id) a
// partner form was chosen.
//
// The selected tamer and partner are -1 after construction and 0 after Reset; neither ever goes out in
// a request (every step refuses "0 or below" with 10027).
//
// Files: CharacterCreateContents.cpp (life, choices, models, names, answers, leaving),
// CharacterCreateContents_lists.cpp (the tamer and partner lists from the tables).

#include "client/lobby/LobbyContents.h"
#include "client/shell/contents/eContentsID.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class CTamer;
class CPelko;

class CharacterCreateContents : public LobbyContents<CharacterCreateContents, CONTENTS_CHARACTER_CREATE>
{
public:
    enum eNOTIFY : int {
        NOTIFY_TAMER = 0,
        NOTIFY_PARTNER = 1,
    };
    // Message codes.
    static constexpr int kMsgWaiting = 10019;
    static constexpr int kMsgBadLength = 10021;
    static constexpr int kMsgRefused = 10022;
    static constexpr int kMsgNoFreeSlot = 10023;
    static constexpr int kMsgResult10 = 10025;
    static constexpr int kMsgNothingChosen = 10027;
    static constexpr int kMsgBadText = 10029;
    // Name rule: 3 to 12 wide characters.
    static constexpr int kNameMinLength = 3;
    static constexpr int kNameMaxLength = 12;
    static constexpr size_t kNameChars = 64;
    // Where the models stand before the lobby camera (x scaled by 1024 / screen width).
    static constexpr float kModelX = -110.0f;
    static constexpr float kModelZ = -110.0f;
    static constexpr float kModelHeading = -0.5f;
    static constexpr float kTamerFadeTime = 0.1f;
    static constexpr float kPartnerFadeTime = 0.3f;
    static constexpr float kMaxPartnerHeight = 250.0f;
    // Create answers with a message of their own.
    static constexpr int kResultSuccess = 0;
    static constexpr int kResultRefused = 9;
    static constexpr int kResultTen = 10;

    struct sSkillEntry
    {
        int nIconID = 0;
        int nSkillID = 0;
        std::wstring strName;
        std::wstring strDescription;
    };
    using SkillList = std::vector<sSkillEntry>;

    // Base-value kinds of a tamer (what each stands for is the tables' matter).
    enum eBASE_KIND : int { BASE_KIND_D = 2, BASE_KIND_E = 3, BASE_KIND_A = 4, BASE_KIND_B = 5 };

    struct sTamerEntry
    {
        int nID = 0;
        uint8_t nCreatable = 0;
        std::string strVoice;
        std::wstring strName;
        std::wstring strDescription;
        std::wstring strSeason;
        SkillList kSkills;
        int nIconIndex = 0;
        std::map<int, int> kBaseValues; // kind -> value
        std::vector<int> kCostumes;     // costume item ids
    };

    // One form of a partner.
    struct sEvolutionEntry
    {
        // The code (0 reads 1) and its name from the base table.
        void SetEvolutionType(int nType);
        // The attribute (0 reads 1) and its dictionary name; empty outside 1 to 5.
        void SetAttribute(int nAttribute);

        std::wstring strName;
        std::string strEvolutionIcon;
        int nCreatureID = 0;
        int nEvolutionType = 1;
        std::wstring strEvolutionTypeName;
        int nAttribute = 1;
        std::wstring strAttributeName;
        SkillList kSkills;
    };

    struct sPartnerEntry
    {
        int nID = 0;
        uint8_t nCreatable = 0;
        std::string strVoice;
        std::string strPortrait;
        std::wstring strDescription;
        std::vector<sEvolutionEntry> kEvolutions;
    };

    using TamerList = std::vector<sTamerEntry>;
    using PartnerList = std::vector<sPartnerEntry>;

    CharacterCreateContents(); // subscribes to game events 13 and 18
    ~CharacterCreateContents() override;

    // --- lists (CharacterCreateContents_lists.cpp) ---
    void BuildTamerList();
    void BuildPartnerList();
    static void FillTamerTexts(sTamerEntry& kEntry);
    static void FillTamerBaseValues(sTamerEntry& kEntry);
    static void FillPartnerTexts(sPartnerEntry& kEntry);
    static void FillEvolutions(sPartnerEntry& kEntry);
    const TamerList& GetTamerList() const { return m_kTamers; }
    const PartnerList& GetPartnerList() const { return m_kPartners; }
    const sTamerEntry* FindTamer(int nID) const;
    const sPartnerEntry* FindPartner(int nID) const;
    const sEvolutionEntry* FindEvolution(int nPartnerID, int nCreatureID) const;

    // --- choices and models ---
    void SelectTamer(int nTamerID);
    void SelectPartner(int nPartnerID, int nCreatureID);
    // Puts the costume (0: none) on the tamer model as part 5.
    void ChangeCostume(int nItemID);
    void UpdateTamerModel(float fFrameTime);
    void UpdatePartnerModel(float fFrameTime);
    void RenderPartnerModel();
    CTamer* GetTamerModel() const { return m_pTamerModel; }
    CPelko* GetPartnerModel() const { return m_pPartnerModel; }
    int GetSelectedTamer() const { return m_nSelectedTamer; }
    int GetSelectedPartner() const { return m_nSelectedPartner; }

    // --- names and requests ---
    // Nothing chosen: 10027; a name the rules refuse: their message; else the name check (1302). The
    // name is kept when the check goes out; a check not sent leaves the kept name as it was (the gate
    // client does not repeat a name within its interval, and the check still out answers for it).
    void CheckTamerName(const wchar_t* szName);
    // No partner: 10027; a refused name; no free slot: 10023; else the create request (1303) and the
    // waiting box 10019. True when the request went out.
    bool CreateCharacter(const wchar_t* szPartnerName);
    // The forbidden words, then 3 to 12 characters of ASCII letters, numerals and underscore: true, or
    // the message of the failure (10029 or 10021) and false.
    static bool CheckNameRules(const wchar_t* szName);
    std::wstring GetTamerName() const { return m_szTamerName.data(); }
    std::wstring GetPartnerName() const { return m_szPartnerName.data(); }

    // --- game events ---
    void OnNameCheckResult(void* pPayload); // 13: uint32*
    void OnCreateResult(void* pPayload);    // 18: uint32*

    // --- leaving ---
    // Input method off, Reset, then back to character selection (popping to it when it is stacked).
    void Back();
    // Names cleared, choices 0, both models deleted, both lists cleared.
    void Reset();

private:
    void NotifyInts(int nNotifyID, std::initializer_list<int> kValues);
    void DeleteTamerModel();
    void DeletePartnerModel();

    std::array<wchar_t, kNameChars> m_szTamerName{};
    std::array<wchar_t, kNameChars> m_szPartnerName{};
    int m_nSelectedTamer = -1;
    int m_nSelectedPartner = -1;
    CTamer* m_pTamerModel = nullptr;   // owned through the character manager
    CPelko* m_pPartnerModel = nullptr;
    TamerList m_kTamers;
    PartnerList m_kPartners;
};
