#pragma once
// The event reward board (window type 160, "RewardEventUI"): a menu on the left switches between the
// daily page (today's play-time stages) and the monthly page (the attendance calendar); the accept
// button leads to where the rewards are collected (the server reward window on the daily tab, the cash
// shop storage on the monthly tab). The main bar's event button opens and closes it (event 142 of the
// event model); it is dragged by its top strip and closed by Esc.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"

#include <memory>

class EventContents;
class cButton;
class cRewardDailyUI;
class cRewardMonthlyUI;
class cTreeBox;

class cRewardEventUI : public cBaseWindow, public IUIContentObserver<EventContents>
{
public:
    static constexpr int kWindowType = WT_REWARD_EVENT;
    static constexpr int kWidth = 803;
    static constexpr int kHeight = 615;
    static constexpr int kDragStrip = 47;
    enum eTAB : int { TAB_DAILY = 0, TAB_MONTHLY = 1 };

    cRewardEventUI();
    ~cRewardEventUI() override;

    // --- cBaseWindow ---
    bool BindContents() override; // the model, without notifications (the pages observe it)
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override; // the board's controls and the pages'
    bool OnEscape() override;

    // --- IUIContentObserver ---
    void Notify(const int&, ContentsStream&) override {}

    // Tab 0 shows and refreshes the daily page, tab 1 the monthly page.
    void SelectTab(int nTab);
    int GetTab() const { return m_nTab; }
    cRewardDailyUI* GetDailyPage() const { return m_pDaily.get(); }
    cRewardMonthlyUI* GetMonthlyPage() const { return m_pMonthly.get(); }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetAcceptButton() const { return m_pAccept; }
    cButton* GetSecondCloseButton() const { return m_pClose2; }
    cTreeBox* GetMenu() const { return m_pMenu; }

private:
    void AddMenuEntry(int nID, const char* pcLabelKey);
    void OnClose(UI::UIEventMng* pSender, void* pArgument);
    void OnAccept(UI::UIEventMng* pSender, void* pArgument);
    void OnMenuSelect(UI::UIEventMng* pSender, void* pArgument);

    ContentsBinding<EventContents> m_kContents; // the registry's
    int m_nTab = TAB_DAILY;
    cButton* m_pClose = nullptr;
    cButton* m_pAccept = nullptr;
    cButton* m_pClose2 = nullptr;
    cTreeBox* m_pMenu = nullptr;
    std::unique_ptr<cRewardDailyUI> m_pDaily;
    std::unique_ptr<cRewardMonthlyUI> m_pMonthly;
};
