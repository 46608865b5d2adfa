#pragma once
// The achievement window (type 106, "Achieve"): a category tree on the left; on the right the
// achievements of the chosen sub category (the completed ones, then the open ones listed while open,
// under a mask) or the titles the player has earned, with the button that starts the full re-check of
// AchieveContents (content 29) and the one that applies the chosen title. It reads the content's sets in
// place and observes nothing. Files: cAchieve.cpp (building, input), cAchieve_views.cpp (the two views,
// rows, tooltips).

#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/character/AchieveContents.h"

#include <cstdint>
#include <vector>

class cButton;
class cListBox;
class cScrollBar;
class cSprite;
class cString;
class cTreeBox;

class cAchieve : public cBaseWindow, public IUIContentObserver<AchieveContents>
{
public:
    static constexpr int kWindowType = AchieveContents::kWindowType;
    static constexpr int kX = 150;
    static constexpr int kY = 100;
    static constexpr int kWidth = 562;
    static constexpr int kHeight = 527;
    static constexpr int kTitleView = 4;     // the main number of the title item
    static constexpr int kAchieveRowPitch = 110;
    static constexpr int kTitleRowPitch = 30;
    static constexpr int kMsgBusy = 20050;

    // The tree items' user data: a sub category (main, sub), or the title item (4, 0).
    struct sCategotyType : public CUSTOMDATA
    {
        sCategotyType(int32_t nMainIn, int32_t nSubIn) : nMain(nMainIn), nSub(nSubIn) {}
        int32_t nMain;
        int32_t nSub;
    };
    // The list rows' user data: the row index (0 for achievement rows) and the achievement id.
    struct sDispTitleSeq : public CUSTOMDATA
    {
        sDispTitleSeq(int32_t nRowIn, int32_t nIDIn) : nRow(nRowIn), nID(nIDIn) {}
        int32_t nRow;
        int32_t nID;
    };

    cAchieve() = default;
    ~cAchieve() override;

    // --- cBaseWindow ---
    bool BindContents() override;  // content 29, no notification
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float*) override;
    int Update_ForMouse() override;
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }
    bool OnEscape() override;

    // --- IUIContentObserver ---
    void Notify(const int&, ContentsStream&) override {}

    // --- the views (cAchieve_views.cpp) ---
    // What a tree item opens: the title view for main 4, else the achievements of (main, sub).
    void SelectCategory(int32_t nMain, int32_t nSub);
    void BuildAchieveView(int32_t nMain, int32_t nSub);
    void BuildTitleView();
    // A title row chosen: its mask shown, the others hidden, apply enabled when it differs from the
    // content's title.
    void SelectTitleRow(int32_t nRow, int32_t nID);
    // The tooltip of a hovered achievement, when it qualifies.
    void ShowAchieveTooltip(const CsAchieveMng::sINFO& kInfo, bool bCompleted) const;
    // The apply button: 20050 while the tamer is busy, else packet 15 and the window closes.
    void ApplyTitle();
    // The check button only marks the re-check as wanted: the re-check may close this window.
    void RequestRecheck() { m_bRecheckWanted = true; }

    int32_t GetSelectedView() const { return m_nSelectedView; }
    int32_t GetSelectedTitleRow() const { return m_nSelectedTitleRow; }
    int32_t GetSelectedTitle() const { return m_nSelectedTitle; }
    int32_t GetPoints() const { return m_nPoints; }
    const std::wstring& GetCountText() const { return m_strCountText; }
    const std::wstring& GetPointText() const { return m_strPointText; }
    cButton* GetCheckButton() const { return m_pCheckButton; }
    cButton* GetApplyButton() const { return m_pApplyButton; }
    cButton* GetCloseButton() const { return m_pCloseButton; }
    cTreeBox* GetTree() const { return m_pTree; }
    cListBox* GetList() const { return m_pList; }
    const std::vector<cSprite*>& GetTitleMasks() const { return m_kTitleMasks; }
    // The sprite masks of the achievement rows, in row order (null for a completed row).
    const std::vector<cSprite*>& GetRowMasks() const { return m_kRowMasks; }

private:
    void BuildHeader();
    void BuildTree();
    void OnTreeSelect(UI::UIEventMng*, void* pArgument);
    void OnCloseClick(UI::UIEventMng*, void*);
    void OnCheckClick(UI::UIEventMng*, void*);
    void OnApplyClick(UI::UIEventMng*, void*);
    void AddAchieveRow(const CsAchieveMng::sINFO& kInfo, bool bOpen);
    void AddTitleRow(int32_t nRow, int32_t nID, const std::wstring& strTitle, uint32_t nIcon);
    void OnListMouse();

    ContentsBinding<AchieveContents> m_kContents{this, {}}; // the registry's
    cButton* m_pCloseButton = nullptr;
    cButton* m_pCheckButton = nullptr;
    cButton* m_pApplyButton = nullptr;
    cTreeBox* m_pTree = nullptr;
    cListBox* m_pList = nullptr;
    cScrollBar* m_pScrollBar = nullptr;
    cSprite* m_pLastSprite = nullptr;
    std::vector<cSprite*> m_kTitleMasks;  // owned by their rows
    std::vector<cSprite*> m_kRowMasks;
    int32_t m_nSelectedView = 0;
    int32_t m_nSelectedTitleRow = -1;
    int32_t m_nSelectedTitle = 0;
    int32_t m_nPoints = 0;
    std::wstring m_strCountText;
    std::wstring m_strPointText;
    bool m_bRecheckWanted = false;
};
