#pragma once
// The friend recommendation event window (window type 109, "RecommendEvent"): a tree with the friends
// the player recommended, the friend who recommended him and the goals of the selected friend, each goal
// with a reward button (0 in progress, 1 reward ready, 2 received). While the model is in a registration
// state the window shows only the naming dialog (purpose 125). It observes notifications 0 (a goal
// state) and 1 (a rename) of CRecommendEvent_Contents.
//
// Files: cRecommendEvent.cpp (building, input, drawing, notifications), cRecommendEvent_tree.cpp (the
// lines of the tree and the goal texts).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"

#include <string>

class CRecommendEvent_Contents;
class cButton;
class cScrollBar;
class cSprite;
class cTreeBox;
class cTreeBoxItem;

class cRecommendEvent : public cBaseWindow, public IUIContentObserver<CRecommendEvent_Contents>
{
public:
    static constexpr int kWindowType = WT_RECOMMEND_EVENT;
    static constexpr int kDesignX = 484;
    static constexpr int kDesignY = 200;
    static constexpr int kWidth = 384;
    static constexpr int kHeight = 345;

    // What a category, friend or goal-root node holds.
    struct sRecommendData : public CUSTOMDATA
    {
        enum eTYPE : int { TYPE_CATEGORY = 1, TYPE_FRIEND = 2, TYPE_GOAL_ROOT = 3 };
        sRecommendData(int nTypeIn, std::wstring strNameIn = {}) : nType(nTypeIn), strName(std::move(strNameIn)) {}
        int nType;
        std::wstring strName; // friend nodes only
    };
    // What a goal line's reward button holds: the goal's position + 1.
    struct sAchieveTreeItemInfo : public CUSTOMDATA
    {
        explicit sAchieveTreeItemInfo(int nGoalIn) : nGoal(nGoalIn) {}
        int nGoal;
    };

    cRecommendEvent();
    ~cRecommendEvent() override;

    // The description of the kind's goal at the position for the friend: the dictionary text of the
    // goal's kind and type used as a format with (value) or (name, value), shown as it stands when its
    // directives do not match. Empty for another kind or type; false when the goal is missing.
    static bool GetGoalText(const CRecommendEvent_Contents& kModel, int nKind, int nPosition,
                            const std::wstring& strName, std::wstring& kOut);

    // --- cBaseWindow ---
    bool BindContents() override; // notifications 0 and 1
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override;
    void OnFlowChange() override { Close(false); }

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- what the tests look at ---
    cTreeBox* GetTree() const { return m_pTree; }
    cTreeBoxItem* GetGoalRoot() const { return m_pGoalRoot; }
    cButton* GetCloseButton() const { return m_pClose; }
    cSprite* GetSelectBar() const { return m_pSelectBar; }
    // The goal line of the node id (the goal's position), null without one.
    cTreeBoxItem* FindGoalLine(int nPosition) const;
    // The reward button of a goal line, null without one.
    static cButton* GetRewardButton(const cTreeBoxItem& kLine);
    // The text of a line (its first text element).
    static std::wstring GetLineText(const cTreeBoxItem& kLine);

private:
    bool IsRegistering() const;
    // --- the tree (cRecommendEvent_tree.cpp) ---
    cTreeBoxItem* AddCategory(const wchar_t* szKey, int nType);
    void AddFriendLine(cTreeBoxItem& kCategory, const std::wstring& strName);
    void BuildGoalLines(const std::wstring& strName);
    void RewriteGoalLines(const std::wstring& strName);
    void RewriteGoalLine(cTreeBoxItem& kLine, int nKind, int nPosition, const std::wstring& strName, int nState);
    void RenameFriendLines(const std::wstring& strOld, const std::wstring& strNew);

    void OnClose(UI::UIEventMng* pSender, void* pArgument);
    void OnTreeButton(UI::UIEventMng* pSender, void* pArgument);
    void OnTreeSelect(UI::UIEventMng* pSender, void* pArgument);
    void OnTreeToggle(UI::UIEventMng* pSender, void* pArgument);
    void OnTreeHover(UI::UIEventMng* pSender, void* pArgument);
    void OnTreeHoverEnd(UI::UIEventMng* pSender, void* pArgument);
    // The bar on the node's line: its text position less the window's and (5, 3).
    void PlaceBar(cSprite& kBar, const cTreeBoxItem& kNode);

    ContentsBinding<CRecommendEvent_Contents> m_kContents; // the registry's
    cTreeBox* m_pTree = nullptr;        // in the controls, which own it
    cScrollBar* m_pScroll = nullptr;    // the tree's
    cButton* m_pClose = nullptr;        // in the controls
    cSprite* m_pSelectBar = nullptr;    // in the controls
    cSprite* m_pHoverBar = nullptr;     // in the controls
    cTreeBoxItem* m_pGoalRoot = nullptr; // the tree's
    cTreeBoxItem* m_pSelected = nullptr; // the tree's
};
