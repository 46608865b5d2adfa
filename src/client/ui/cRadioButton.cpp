/*
 * Runs a group of radio buttons that share one selected index. The group object is itself node 0
 * of its list: an init method enters it there and has to run before further nodes are added, which
 * the group then owns. Each added node also lists itself, so the loops call the base-class
 * versions by name; calling the radio button's own version on a node would recurse without end. A
 * click, through Update_ForMouse, or code, through SetCheckIndex, moves the selection, updating
 * checks, label greys and m_nSelected before the event is fired.
 */
#include "client/ui/cRadioButton.h"

cRadioButton::~cRadioButton()
{
    Delete();
}

void cRadioButton::Delete()
{
    // Starts at 1 because node 0 is this object, which must not delete itself. In an added node
    // the list holds only the node, so nothing is deleted there.
    for (int32_t i = 1; i < m_kNodes.GetSize(); ++i)
        delete m_kNodes.GetAt<cRadioButton>(i);
    m_kNodes.RemoveAll();
}

// Returns null for an index out of range, including the -1 that stands for no selection, which is
// why GetSelectedNode needs no test of its own.
cRadioButton* cRadioButton::GetNode(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_kNodes.GetSize())
        return nullptr;
    return m_kNodes.GetAt<cRadioButton>(nIndex);
}

// To run once per object, unless Delete comes between: a second entry would sit at index 1 or
// later, where Delete would destroy the object from within.
void cRadioButton::AppendSelf()
{
    m_kNodes.Add(this);
    m_nSelected = -1;
}

// Takes ownership of pNode: if the list cannot grow, the node is deleted and the caller gets null.
cRadioButton* cRadioButton::Append(cRadioButton* pNode)
{
    if (!m_kNodes.Add(pNode)) {
        delete pNode;
        return nullptr;
    }
    // Every added node resets the selected index, so choose the initial selection after the last
    // one.
    m_nSelected = -1;
    return pNode;
}

void cRadioButton::InitTexture(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nCellWidth,
                               int nCellHeight, const char* pcFile, bool bScale)
{
    cCheckBox::Init(pParent, x, y, nWidth, nHeight, pcFile, bScale);
    SetTexToken(nCellWidth, nCellHeight);
    AppendSelf();
}

void cRadioButton::InitType(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle,
                            cText::sTEXTINFO* pInfo, bool bScale)
{
    cCheckBox::InitType(pParent, x, y, nWidth, nHeight, nStyle, pInfo, bScale);
    AppendSelf();
}

void cRadioButton::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pText)
{
    cCheckBox::InitTypeString(pParent, x, y, nWidth, nHeight, nStyle, pText);
    AppendSelf();
}

cRadioButton* cRadioButton::AddNodeTexture(int x, int y, int nWidth, int nHeight, int nCellWidth, int nCellHeight,
                                           const char* pcFile)
{
    auto* pNode = new cRadioButton;
    // The new node gets the group's parent window, not the group, as its parent, so its position
    // does not build on the group's.
    pNode->InitTexture(m_pParent, x, y, nWidth, nHeight, nCellWidth, nCellHeight, pcFile, m_bScale);
    return Append(pNode);
}

cRadioButton* cRadioButton::AddNodeType(int x, int y, int nWidth, int nHeight, int nStyle, cText::sTEXTINFO* pInfo)
{
    auto* pNode = new cRadioButton;
    pNode->InitType(m_pParent, x, y, nWidth, nHeight, nStyle, pInfo, m_bScale);
    return Append(pNode);
}

cRadioButton* cRadioButton::AddNodeText(int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pText)
{
    auto* pNode = new cRadioButton;
    pNode->Init(m_pParent, x, y, nWidth, nHeight, nStyle, pText);
    return Append(pNode);
}

cRadioButton* cRadioButton::GetSelectedNode() const
{
    return GetNode(m_nSelected);
}

// Choosing the current index again does nothing and fires no event. An index without a node, such
// as -1, unchecks the enabled nodes and fires nothing.
void cRadioButton::SetCheckIndex(int nIndex, bool bFire)
{
    if (nIndex == m_nSelected)
        return;
    for (int32_t i = 0; i < m_kNodes.GetSize(); ++i) {
        cRadioButton* const pNode = m_kNodes.GetAt<cRadioButton>(i);
        if (pNode->GetState() == STATE_DISABLED) {
            pNode->SetTextColor(LABEL_OTHER, LABEL_OTHER, LABEL_OTHER);
            continue;
        }
        pNode->SetCheck(i == nIndex);
        const float fGrey = i == nIndex ? LABEL_SELECTED : LABEL_OTHER;
        pNode->SetTextColor(fGrey, fGrey, fGrey);
    }
    m_nSelected = nIndex;
    if (bFire) {
        if (cRadioButton* pNode = GetNode(nIndex))
            FireUIEvent(0, pNode);
    }
}

// Returns 4 when the selection changed, -2 while a press is running or when the selected node was
// clicked again, and -1 otherwise. A result of 4 from a node ends the loop, so later nodes are not
// updated in that call.
int cRadioButton::Update_ForMouse()
{
    if (!m_bVisible)
        return -1;
    bool bPressRunning = false;
    for (int32_t i = 0; i < m_kNodes.GetSize(); ++i) {
        cRadioButton* const pNode = m_kNodes.GetAt<cRadioButton>(i);
        const int r = pNode->cCheckBox::Update_ForMouse();
        if (r == 2 || r == 3) {
            bPressRunning = true;
            continue;
        }
        if (r != 4)
            continue;
        // Comes before the test for the same index, so that clicking the selected node leaves it
        // checked.
        for (int32_t j = 0; j < m_kNodes.GetSize(); ++j) {
            cRadioButton* const pOther = m_kNodes.GetAt<cRadioButton>(j);
            if (pOther->GetState() != STATE_DISABLED)
                pOther->SetCheck(j == i);
        }
        if (i == m_nSelected)
            return -2;
        // Has to precede the assignment to m_nSelected, through which the previous node is found.
        if (cRadioButton* pPrevious = GetSelectedNode())
            pPrevious->SetTextColor(LABEL_OTHER, LABEL_OTHER, LABEL_OTHER);
        pNode->SetTextColor(LABEL_SELECTED, LABEL_SELECTED, LABEL_SELECTED);
        m_nSelected = i;
        FireUIEvent(0, pNode);
        return 4;
    }
    return bPressRunning ? -2 : -1;
}

void cRadioButton::Render()
{
    if (!m_bVisible)
        return;
    for (int32_t i = 0; i < m_kNodes.GetSize(); ++i)
        m_kNodes.GetAt<cRadioButton>(i)->cCheckBox::Render();
}

void cRadioButton::ResetDevice()
{
    for (int32_t i = 0; i < m_kNodes.GetSize(); ++i)
        m_kNodes.GetAt<cRadioButton>(i)->cCheckBox::ResetDevice();
}

void cRadioButton::SetAlpha(float a)
{
    for (int32_t i = 0; i < m_kNodes.GetSize(); ++i)
        m_kNodes.GetAt<cRadioButton>(i)->cSprite::SetAlpha(a);
}

void cRadioButton::SetNodePositions(int x, int y, int nStepX, int nStepY)
{
    // Node 0, the group itself, lands on (x, y). With x 10 and nStepX 50 the nodes stand at 10,
    // 60, 110.
    for (int32_t i = 0; i < m_kNodes.GetSize(); ++i)
        m_kNodes.GetAt<cRadioButton>(i)->cSprite::SetPos(x + i * nStepX, y + i * nStepY);
}
