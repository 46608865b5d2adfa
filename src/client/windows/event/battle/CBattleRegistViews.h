#pragma once
// The five views of the battle registration screen (CBattleRegister). Each is a script UI over the room
// that observes the battle model and shows one part of its registration block; none keeps registration
// state of its own, every decision goes back to the model. Step 0 shows the type selection, step 1 the
// other four.
//
// Files: CBattleTypeSelectUI.cpp, CBattleRegistBackUI.cpp, CBattleModeInfoUI.cpp, CBattleMapInfoUI.cpp,
// CBattlePelkoListUI.cpp.

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cScriptUI.h"
#include "client/windows/event/battle/CBattleSystemContents.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace UI {
class UIEventMng;
}
class cButton;
class cGridListBox;
class cImage;
class cSprite;

// The frame every view shares: bound to content 30 for its notifications, built once, asked for the
// mouse (0 while hidden), its script content deleted with it.
class CBattleRegistView : public cScriptUI, public IUIContentObserver<CBattleSystemContents>
{
public:
    ~CBattleRegistView() override;

    // The model with the view registered for its notifications; false without one.
    bool Bind() { return m_kContents.Bind() != nullptr; }
    virtual void Build() = 0;
    // 1 when the view took the mouse.
    int UpdateMouse() { return IsVisible() ? CheckMouse() : 0; }

protected:
    explicit CBattleRegistView(std::vector<int> kNotifyIDs) : m_kContents(this, std::move(kNotifyIDs)) {}
    virtual int CheckMouse() = 0;

    ContentsBinding<CBattleSystemContents> m_kContents;
};

// Step 0: the battle types as a grid of pictures, "select" (enabled only for type 1) and "close".
class CBattleTypeSelectUI final : public CBattleRegistView
{
public:
    static constexpr int kCellWidth = 317;
    static constexpr int kCellHeight = 457;
    static constexpr int kCellGap = 5;
    static constexpr int kWideGrid = 961;

    struct sBattleTypeData : public CUSTOMDATA
    {
        explicit sBattleTypeData(uint32_t nType) : nType(nType) {}
        uint32_t nType;
    };

    CBattleTypeSelectUI() : CBattleRegistView({BN_STEP_CHANGED}) {}
    // The grid's width for n types: 961 above two, else 322 n - 5.
    static int GridWidth(int nTypes);

    void Build() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    cGridListBox* GetGrid() const { return m_pGrid; }
    cButton* GetSelectButton() const { return m_pSelect; }
    cButton* GetCloseButton() const { return m_pClose; }

    void OnTypeSelected(UI::UIEventMng* pSender, void* pArgument);
    void OnSelect(UI::UIEventMng* pSender, void* pArgument);
    void OnClose(UI::UIEventMng* pSender, void* pArgument);

protected:
    int CheckMouse() override;

private:
    void BuildGrid(const std::list<uint32_t>& kTypes, int nHeight);

    cGridListBox* m_pGrid = nullptr;
    cButton* m_pSelect = nullptr;
    cButton* m_pClose = nullptr;
};

// Step 1: the versus picture between the mode arrows, "back" and "register".
class CBattleRegistBackUI final : public CBattleRegistView
{
public:
    CBattleRegistBackUI() : CBattleRegistView({BN_STEP_CHANGED, BN_MODE_CHANGED, BN_REGIST_FAILED}) {}

    void Build() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    cImage* GetVersus() const { return m_pVersus; }
    cButton* GetLeftArrow() const { return m_pLeft; }
    cButton* GetRightArrow() const { return m_pRight; }
    cButton* GetBackButton() const { return m_pBack; }
    cButton* GetRegisterButton() const { return m_pRegister; }

    void OnPrevMode(UI::UIEventMng* pSender, void* pArgument);
    void OnNextMode(UI::UIEventMng* pSender, void* pArgument);
    void OnBack(UI::UIEventMng* pSender, void* pArgument);
    void OnRegister(UI::UIEventMng* pSender, void* pArgument);

protected:
    int CheckMouse() override;

private:
    void ShowMode();

    cImage* m_pVersus = nullptr;
    cButton* m_pLeft = nullptr;
    cButton* m_pRight = nullptr;
    cButton* m_pBack = nullptr;
    cButton* m_pRegister = nullptr;
};

// Step 1: the selected mode's conditions (tickets, entries, partner, level) and its reward grids.
class CBattleModeInfoUI final : public CBattleRegistView
{
public:
    struct sRewardItemData : public CUSTOMDATA
    {
        explicit sRewardItemData(uint32_t nItemID) : nItemID(nItemID) {}
        uint32_t nItemID;
    };

    CBattleModeInfoUI() : CBattleRegistView({BN_STEP_CHANGED, BN_MODE_CHANGED}) {}

    void Build() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    // The reward grids emptied and the visibility set; the rows filled from the selected mode when shown.
    void Refresh(bool bShow);
    // The UI text key of the type's name: team for 1, defence for 2, none (empty name) for any other type.
    static const char* TypeNameKey(uint32_t nType);

    cText* GetTypeName() const { return m_pTypeName; }
    cText* GetTickets() const { return m_pTickets; }
    cText* GetEntries() const { return m_pEntries; }
    cText* GetPartnerName() const { return m_pPartner; }
    cText* GetJoinText() const { return m_pJoin; }
    cText* GetLevel() const { return m_pLevel; }
    cGridListBox* GetWinGrid() const { return m_pWinGrid; }
    cGridListBox* GetLoseGrid() const { return m_pLoseGrid; }

protected:
    int CheckMouse() override;

private:
    // A row's label at (115, y); answers where its value starts.
    int AddRowLabel(int y, const char* pcKey);
    cText* AddValue(int x, int y);
    cGridListBox* AddRewardGrid(int x, int y);
    static void FillRewards(cGridListBox& kGrid, const std::vector<CBattleSystemContents::sReward>& kRewards);
    // The item tooltip of the reward cell under the cursor; whether the cursor is over the grid.
    static bool CheckRewardGrid(cGridListBox* pGrid);

    cText* m_pTypeName = nullptr;
    cText* m_pTickets = nullptr;
    cText* m_pEntries = nullptr;
    cText* m_pPartner = nullptr;
    cText* m_pJoin = nullptr;
    cText* m_pLevel = nullptr;
    cGridListBox* m_pWinGrid = nullptr;
    cGridListBox* m_pLoseGrid = nullptr;
};

// Step 1: the selected mode's map picture and name.
class CBattleMapInfoUI final : public CBattleRegistView
{
public:
    CBattleMapInfoUI() : CBattleRegistView({BN_STEP_CHANGED, BN_MODE_CHANGED}) {}

    void Build() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    void Refresh();

    cText* GetMapName() const { return m_pName; }
    cSprite* GetPicture() const { return m_pPicture; }
    const std::string& GetPicturePath() const { return m_strPicture; }

protected:
    int CheckMouse() override { return 0; }

private:
    cText* m_pName = nullptr;
    cSprite* m_pPicture = nullptr;
    std::string m_strPicture;
};

// Step 1: the creatures that may take part, as they were when the screen was built, two rows at a time.
class CBattlePelkoListUI final : public CBattleRegistView
{
public:
    static constexpr int kPageRows = 2;

    struct sPelkoData : public CUSTOMDATA
    {
        sPelkoData(uint32_t nType, std::wstring strName) : nType(nType), strName(std::move(strName)) {}
        uint32_t nType;
        std::wstring strName;
    };

    CBattlePelkoListUI() : CBattleRegistView({BN_STEP_CHANGED}) {}

    void Build() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    cGridListBox* GetGrid() const { return m_pGrid; }
    cButton* GetLeftArrow() const { return m_pLeft; }
    cButton* GetRightArrow() const { return m_pRight; }
    int GetScrollRow() const { return m_nRow; }

    // The first shown row moved by the delta; nothing when that row lies outside the grid's rows.
    void Scroll(int nDelta);
    void OnLeft(UI::UIEventMng* pSender, void* pArgument);
    void OnRight(UI::UIEventMng* pSender, void* pArgument);

protected:
    int CheckMouse() override;

private:
    cGridListBox* m_pGrid = nullptr;
    cButton* m_pLeft = nullptr;
    cButton* m_pRight = nullptr;
    int m_nRow = 0;
};
