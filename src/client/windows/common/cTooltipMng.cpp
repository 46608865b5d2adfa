/*
 * Owns the three tooltips behind one global pointer and passes the per-frame update, draw and
 * device reset on to them, skipping the ones that Create has not made yet.
 */
#include "client/windows/common/cTooltipMng.h"

#include "client/windows/common/cToolTip_Right.h"
#include "client/windows/common/cTooltip.h"

cTooltipMng* g_pTooltipMng = nullptr;

cTooltipMng::cTooltipMng()
{
    g_pTooltipMng = this;
}

cTooltipMng::~cTooltipMng()
{
    // Clears the global only while it still points here, so destroying an older manager leaves a
    // newer one registered.
    if (g_pTooltipMng == this)
        g_pTooltipMng = nullptr;
}

void cTooltipMng::Create()
{
    m_pTooltip = std::make_unique<cTooltip>();
    m_pTooltip->Create();
    m_pCompare = std::make_unique<cTooltip>();
    m_pCompare->Create();
    m_pRight = std::make_unique<cToolTip_Right>();
    m_pRight->Create();
}

void cTooltipMng::Update(float fDeltaTime)
{
    for (cTooltip* pTooltip : {m_pTooltip.get(), m_pCompare.get(), static_cast<cTooltip*>(m_pRight.get())}) {
        if (pTooltip != nullptr)
            pTooltip->Update(fDeltaTime);
    }
}

void cTooltipMng::Render()
{
    if (m_pTooltip != nullptr) {
        m_pTooltip->Render();
        if (m_pCompare != nullptr) {
            // Read after the main tooltip's Render, because the compare tooltip is placed from the
            // position that draw used.
            const CsPoint kDrawn = m_pTooltip->GetDrawnPos();
            m_pCompare->RenderBeside(kDrawn.x, kDrawn.y, false);
        }
    }
    if (m_pRight != nullptr)
        m_pRight->Render();
}

void cTooltipMng::ResetDevice()
{
    for (cTooltip* pTooltip : {m_pTooltip.get(), m_pCompare.get(), static_cast<cTooltip*>(m_pRight.get())}) {
        if (pTooltip != nullptr)
            pTooltip->ResetDevice();
    }
}
