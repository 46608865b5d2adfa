#pragma once
// The partner creation window (flow 7): the grid of partner portraits, the chosen partner's evolution
// forms, the form shown as a model with its name, evolution type, attribute and skills, the partner's
// description and voice, and the main part with the name field. Create sends the create request.
//
// The flow creates it, binds it (notification 1) and builds it only when the binding succeeded; per frame
// it calls UpdateMouse, Update, the window's own script, RenderModel and RenderParts, and OnKeyMessage for
// each key message.
//
// Files: CPelkoCreate.cpp (life, notification, picking, frame, mouse), CPelkoCreate_build.cpp (layout,
// the partner grid and the evolution grid).

#include "client/lobby/CharacterCreateWindow.h"

class cImage;
class cText;

class CPelkoCreate : public CharacterCreateWindow
{
public:
    static constexpr int kPartnerItemSize = 72;
    static constexpr int kPortraitSize = 64;
    static constexpr int kEvolutionItemSize = 44;
    static constexpr int kEvolutionIconSize = 32;
    static constexpr int kAttributeIconSize = 36;
    static constexpr int kFormTooltipKind = 30;
    static constexpr float kDimmed = 0.3f;
    static constexpr int kPartnerPartFromRight = 530;
    static constexpr int kPartnerPartHeight = 592;

    struct sPelkoInfo : public CUSTOMDATA
    {
        sPelkoInfo(int nID, uint8_t nFlag) : nPartnerID(nID), nCreatable(nFlag) {}
        int nPartnerID;
        uint8_t nCreatable;
    };
    struct sEvolutionInfo : public CUSTOMDATA
    {
        sEvolutionInfo(int nPartner, int nCreature) : nPartnerID(nPartner), nCreatureID(nCreature) {}
        int nPartnerID;
        int nCreatureID;
    };
    using sSkillInfo = CharacterCreateWindow::sSkillInfo;

    CPelkoCreate() : CharacterCreateWindow(CharacterCreateContents::NOTIFY_PARTNER) {}
    ~CPelkoCreate() override; // ReleaseParts

    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- layout (CPelkoCreate_build.cpp) ---
    void Create();
    void CreatePartnerPart();
    void FillPartnerGrid();
    void FillEvolutions(const CharacterCreateContents::sPartnerEntry& kEntry);

    // --- picking and showing ---
    void OnPartnerPicked(UI::UIEventMng* pSender, void* pArgument);   // partner grid, event 3
    void OnEvolutionPicked(UI::UIEventMng* pSender, void* pArgument); // evolution grid, event 3
    void ShowEvolution(int nPartnerID, int nCreatureID);
    void FillSkills(const CharacterCreateContents::SkillList& kSkills);

    // --- frame and input ---
    int UpdateMouse();
    // With the cursor over a form, the tooltip of kind 30 with the partner and the form's creature.
    void ShowFormTooltip();
    void OnCreateButton(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr) override;
    void Update(float fFrameTime);
    void RenderModel();
    void RenderParts();
    void ReleaseParts();

    cScriptUI& GetPartnerPart() { return m_kPartnerPart; }
    cGridListBox* GetPartnerGrid() const { return m_pPartnerGrid; }
    cGridListBox* GetEvolutionGrid() const { return m_pEvolutionGrid; }
    cGridListBox* GetSkillGrid() const { return m_pSkillGrid; }
    cText* GetNameText() const { return m_pNameText; }
    cText* GetDescriptionText() const { return m_pDescriptionText; }
    cText* GetAttributeText() const { return m_pAttributeText; }
    cImage* GetAttributeIcon() const { return m_pAttributeIcon; }

private:
    cScriptUI m_kPartnerPart;
    cGridListBox* m_pPartnerGrid = nullptr; // owned by the partner part
    cText* m_pNameText = nullptr;
    cText* m_pDescriptionText = nullptr;
    cText* m_pAttributeText = nullptr;
    cImage* m_pAttributeIcon = nullptr;
    cGridListBox* m_pEvolutionGrid = nullptr;
    cGridListBox* m_pSkillGrid = nullptr;
};
