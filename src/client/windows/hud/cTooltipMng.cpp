/*
 * Owns three tooltips, the main one, a comparison one and a right-hand one, and passes update,
 * drawing and device resets on to them. The constructor publishes the object through
 * g_pTooltipMng, but the tooltips exist only after Create.
 */
#include "client/windows/hud/cTooltipMng.h"

#include "client/windows/hud/cToolTip_Right.h"
#include "client/windows/hud/cTooltip.h"

cTooltipMng* g_pTooltipMng = nullptr;

cTooltipMng::cTooltipMng()
{
    g_pTooltipMng = this;
}

cTooltipMng::~cTooltipMng()
{
    delete m_pTooltip;
    delete m_pCompare;
    delete m_pRight;
    // The global is cleared only if it still points here, so a newer manager stays registered.
    if (g_pTooltipMng == this)
        g_pTooltipMng = nullptr;
}

void cTooltipMng::Create()
{
    m_pTooltip = new cTooltip;
    m_pTooltip->Create();
    m_pCompare = new cTooltip;
    m_pCompare->Create();
    m_pRight = new cToolTip_Right;
    m_pRight->Create();
}

void cTooltipMng::Update(float fDeltaTime)
{
    for (cTooltip* pTooltip : {m_pTooltip, m_pCompare, static_cast<cTooltip*>(m_pRight)}) {
        if (pTooltip != nullptr)
            pTooltip->Update(fDeltaTime);
    }
}

void cTooltipMng::Render()
{
    if (m_pTooltip != nullptr) {
        m_pTooltip->Render();
        if (m_pCompare != nullptr) {
            // The main tooltip must be drawn first, because the comparison is placed from the
            // position it reports afterwards.
            const CsPoint kDrawn = m_pTooltip->GetDrawnPos();
            m_pCompare->RenderBeside(kDrawn.x, kDrawn.y, false);
        }
    }
    if (m_pRight != nullptr)
        m_pRight->Render();
}

void cTooltipMng::ResetDevice()
{
    for (cTooltip* pTooltip : {m_pTooltip, m_pCompare, static_cast<cTooltip*>(m_pRight)}) {
        if (pTooltip != nullptr)
            pTooltip->ResetDevice();
    }
}
