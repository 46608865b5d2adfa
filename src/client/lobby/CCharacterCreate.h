#pragma once
// The tamer creation window (flow 6): the grid of tamer portraits, the chosen tamer's model, name with
// season, description, skills and four base values, the costumes to try on when the tamer has some,
// and the main part with the name field. Create sends the typed name for checking.
//
// The flow creates it, binds it (notification 0) and builds it only when the binding succeeded; per frame
// it calls UpdateMouse, Update, the window's own script, RenderModel and RenderParts, and OnKeyMessage for
// each key message.
//
// Files: CCharacterCreate.cpp (life, notification, showing a tamer, frame, mouse),
// CCharacterCreate_build.cpp (the layout, the tamer grid and the costume list).

#include "client/lobby/CharacterCreateWindow.h"

#include <string>
#include <vector>

class cImage;
class cText;

class CCharacterCreate : public CharacterCreateWindow
{
public:
    static constexpr int kTamerItemWidth = 94;
    static constexpr int kTamerItemHeight = 99;
    static constexpr int kCostumeItemWidth = 52;
    static constexpr int kCostumeItemHeight = 51;
    static constexpr int kCostumeFontSize = 12;
    static constexpr float kDimmed = 0.3f;
    // The tamer part's place on the screen: W - 530, (H - 592) / 2.
    static constexpr int kTamerPartFromRight = 530;
    static constexpr int kTamerPartHeight = 592;
    static constexpr int kTamerGridX = 70;
    static constexpr int kTamerGridY = 23;

    struct sTamerInfo : public CUSTOMDATA
    {
        sTamerInfo(int nID, uint8_t nFlag) : nTamerID(nID), nCreatable(nFlag) {}
        int nTamerID;
        uint8_t nCreatable;
    };
    using sSkillInfo = CharacterCreateWindow::sSkillInfo;
    // On a costume item's button: the costume (0 the take-off item) and the tamer.
    struct sCostumeInfo : public CUSTOMDATA
    {
        sCostumeInfo(int nItem, int nTamer) : nCostumeID(nItem), nTamerID(nTamer) {}
        int nCostumeID;
        int nTamerID;
    };
    // On a costume item: the name its tooltip shows.
    struct sCostumeName : public CUSTOMDATA
    {
        explicit sCostumeName(std::wstring strText) : strName(std::move(strText)) {}
        std::wstring strName;
    };

    CCharacterCreate() : CharacterCreateWindow(CharacterCreateContents::NOTIFY_TAMER) {}
    ~CCharacterCreate() override; // ReleaseParts

    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- layout (CCharacterCreate_build.cpp) ---
    void Create();
    void CreateCostumePart();
    void CreateTamerPart();
    void FillTamerGrid();
    void FillCostumes(int nTamerID, const std::vector<int>& kCostumes);

    // --- a tamer ---
    void ShowTamer(int nTamerID);
    void FillSkills(const CharacterCreateContents::SkillList& kSkills);
    void FillBaseValues(const std::map<int, int>& kValues);

    // --- frame and input ---
    int UpdateMouse();
    // With the cursor over a costume item, the text tooltip of its name.
    void ShowCostumeTooltip();
    void OnCreateButton(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr) override;
    void Update(float fFrameTime);
    void RenderModel();
    void RenderParts();
    void ReleaseParts();

    // --- UI events ---
    void OnTamerPicked(UI::UIEventMng* pSender, void* pArgument);   // tamer grid, event 3
    void OnCostumeButton(UI::UIEventMng* pSender, void* pArgument); // costume grid, event 10
    void OnArrowLeft(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnArrowRight(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);

    cScriptUI& GetTamerPart() { return m_kTamerPart; }
    cScriptUI& GetCostumePart() { return m_kCostumePart; }
    cGridListBox* GetTamerGrid() const { return m_pTamerGrid; }
    cGridListBox* GetSkillGrid() const { return m_pSkillGrid; }
    cGridListBox* GetCostumeGrid() const { return m_pCostumeGrid; }
    cText* GetNameText() const { return m_pNameText; }
    cText* GetDescriptionText() const { return m_pDescriptionText; }
    cText* GetValueText(int nPosition) const { return m_apValueText[static_cast<size_t>(nPosition)]; }

private:
    cScriptUI m_kTamerPart;
    cButton* m_pArrowLeft = nullptr; // owned by the tamer part
    cButton* m_pArrowRight = nullptr;
    cGridListBox* m_pTamerGrid = nullptr;
    cText* m_pNameText = nullptr;
    cText* m_pDescriptionText = nullptr;
    cGridListBox* m_pSkillGrid = nullptr;
    std::array<cText*, 4> m_apValueText{};
    cScriptUI m_kCostumePart;
    cGridListBox* m_pCostumeGrid = nullptr; // owned by the costume part
};
