/*
 * Derives a control's absolute position from its local one and answers hit tests from the result.
 * Init, SetPos, SetParent and ResetDevice all end in CalcClient, which stores what CalcAbsolutePos
 * returns. GetRect, IsInside and CheckMouse read that stored position and the size, so they are
 * only as fresh as the last recalculation.
 */
#include "client/ui/cWindow.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"

namespace {

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;

// truncate(f(value / design) x screen): the quotient rounded to float, the product formed in extended
// precision (80-bit long double here), truncated toward zero.
int ScaleFromDesign(int nValue, int nDesign, int nScreen)
{
    // volatile: the quotient really is rounded to float on x87 builds, where excess precision would
    // otherwise carry into the product.
    volatile float fQuotient = static_cast<float>(nValue) / static_cast<float>(nDesign);
    // A local x of 100 on a screen 1920 wide gives 0.09765625 x 1920 = 187.5, so 187; -100 gives
    // -187.
    const long double dProduct = static_cast<long double>(fQuotient) * static_cast<long double>(nScreen);
    return static_cast<int>(dProduct);
}

} // namespace

cWindow::~cWindow()
{
    delete m_pUserData;
}

void cWindow::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale)
{
    m_pParent = pParent;
    m_bScale = bScale;
    m_ptSize = {nWidth, nHeight};
    m_ptLocal = {x, y};
    // Comes last because it reads the parent, the scale flag and the local position stored above.
    CalcClient();
}

void cWindow::Update(float*)
{
}

void cWindow::SetEnable(bool)
{
}

void cWindow::SetPos(int x, int y)
{
    m_ptLocal = {x, y};
    CalcClient();
}

void cWindow::ResetDevice()
{
    // Reset a parent before its children: the sum uses the parent's stored absolute position as it
    // stands.
    CalcClient();
}

void cWindow::SetPosReset(int x, int y)
{
    m_ptLocal = {x, y};
    // Goes through the virtual call, so a derived control's own ResetDevice runs as well, which
    // SetPos does not do.
    ResetDevice();
}

CsRect cWindow::GetRect() const
{
    return {m_ptClient.x, m_ptClient.y, m_ptClient.x + m_ptSize.x, m_ptClient.y + m_ptSize.y};
}

bool cWindow::IsInside(const CsPoint& kPoint) const
{
    const CsRect kRect = GetRect();
    return kRect.left <= kPoint.x && kPoint.x <= kRect.right && kRect.top <= kPoint.y && kPoint.y <= kRect.bottom;
}

int cWindow::CheckMouse() const
{
    if (g_pCursor == nullptr)
        return CCursor::OUTSIDE;
    return g_pCursor->CheckClickBox(m_ptClient.x, m_ptClient.y, m_ptSize.x, m_ptSize.y);
}

void cWindow::MoveBy(int dx, int dy)
{
    m_ptLocal.x += dx;
    m_ptLocal.y += dy;
}

void cWindow::SetParent(cWindow* pParent)
{
    m_pParent = pParent;
    CalcClient();
}

void cWindow::PlayClickSound() const
{
    PlayInterfaceSound(m_nClickSound);
}

void cWindow::SetUserData(CUSTOMDATA* pUserData)
{
    // Attaching the same record again must not reach the delete, or the control would keep a
    // pointer to freed memory.
    if (pUserData == m_pUserData)
        return;
    delete m_pUserData;
    m_pUserData = pUserData;
}

CsPoint cWindow::CalcAbsolutePos(const CsPoint& kLocal, bool bScale, const cWindow* pParent)
{
    CsPoint kResult = kLocal;
    if (bScale) {
        // Only the control's own offset is scaled. The parent's position is already in screen
        // pixels and is added afterwards, so it is not scaled twice.
        kResult.x = ScaleFromDesign(kLocal.x, kDesignWidth, g_nScreenWidth);
        kResult.y = ScaleFromDesign(kLocal.y, kDesignHeight, g_nScreenHeight);
    }
    if (pParent != nullptr) {
        kResult.x += pParent->m_ptClient.x;
        kResult.y += pParent->m_ptClient.y;
    }
    return kResult;
}
