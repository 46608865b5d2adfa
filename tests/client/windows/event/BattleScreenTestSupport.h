#pragma once
// The set-up of the battle registration and result screen tests: the battle model's fixture with the rich
// text's element pools, a cursor the test moves, the item and text tooltips and the screens' UI texts.

#include "BattleSystemTestSupport.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/ICursorHost.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "support/windows/WindowsTestSupport.h"

#include <memory>

namespace test {

class BattleScreenTest : public BattleSystemTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The cursor at the point with the button state.
    void Mouse(CsPoint kPoint, int nState);
    // Over, down and up at the control's centre, each a frame of the mouse check.
    template <class TCheck>
    void Click(const cWindow* pControl, TCheck kCheck);
    static CsPoint Centre(const cWindow* pControl);
    cTooltip* Tooltip() const { return m_pTooltips->GetTooltip(); }

    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<UITextTable> m_pTexts;

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
};

template <class TCheck>
void BattleScreenTest::Click(const cWindow* pControl, TCheck kCheck)
{
    const CsPoint kAt = Centre(pControl);
    for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        Mouse(kAt, nState); // a button takes a press only after the pointer was over it
        kCheck();
        m_pCursor->EndFrame();
    }
}

} // namespace test
