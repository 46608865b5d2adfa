#pragma once
// The loot rule pop-up (type 107, "Division"): the small list from which the party leader picks the
// loot rule (opened with 0) or the item grade the rule applies to (opened with 1), each list ending in a
// cancel line. The party model opens it from the party menu (closing an open one first) and closes it
// on a party reset. A press on a line asks the model's guarded request (which refuses a player outside a
// party, a member who does not lead and a trading player, and sends nothing for the rule in force), then
// the pop-up closes. It observes no notification.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"

#include <memory>

class CPartyContents;
class cPopUp;
class cSprite;

class cDivision : public cBaseWindow, public IUIContentObserver<CPartyContents>
{
public:
    static constexpr int kWindowType = WT_DIVISION;
    static constexpr const char* kWindowName = "Division";
    static constexpr int kX = 255;
    static constexpr int kY = 25;
    static constexpr int kMargin = 20;   // the window is the lines' size plus this
    static constexpr int kLineGap = 5;
    static constexpr int kHitWidth = 255; // each line's hit box, from (x + 5, y + 7)
    static constexpr int kHitHeight = 18;
    static constexpr int kBarHeight = 22;
    static constexpr float kBarAlpha = 0.5f;

    // The lines' values.
    enum eVALUE : int {
        VALUE_BASIC = 0,
        VALUE_FREE = 1,
        VALUE_ORDER = 2,
        VALUE_RANDOM = 3,
        VALUE_CANCEL = 4,
        VALUE_GRADE_FIRST = 5, // 5-8: grade rules 1-4
        VALUE_GRADE_LAST = 8,
    };

    cDivision();
    ~cDivision() override;

    // --- cBaseWindow ---
    bool BindContents() override; // content 31, no notification
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    // Builds the lines and the controls on every call: the grade list for a non-zero value, else the rules.
    void Create(int nValue) override;
    void Update(float*) override {}
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver ---
    void Notify(const int&, ContentsStream&) override {}

    const cStringList& GetLines() const { return m_kLines; }
    cPopUp* GetFrame() const { return m_pFrame.get(); }
    cSprite* GetHighlightBar() const { return m_pBar.get(); }
    CsPoint GetHighlightPos() const { return m_ptHover; }
    bool IsHovering() const { return m_bHover; }

private:
    void AddRuleLines();
    void AddGradeLines();
    void AddCancelLine();
    // The model's request of a line's value (none for the cancel line).
    void Choose(int nValue);

    ContentsBinding<CPartyContents> m_kContents; // the registry's
    cStringList m_kLines;
    std::unique_ptr<cPopUp> m_pFrame;
    std::unique_ptr<cSprite> m_pBar;
    CsPoint m_ptHover;
    bool m_bHover = false;
};
