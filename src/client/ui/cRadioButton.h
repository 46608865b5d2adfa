#pragma once
// A group of check boxes of which at most one is checked. The group object is itself node 0; the add
// operations make further nodes (each a complete cRadioButton used only as a check box), owned by the
// group. A click on a node selects it, unchecks the others, turns the selected label to the normal text
// colour and the previous one's to a dimmer grey, and fires the group's UI event 0 with the new node.
//
// A selected index outside the nodes (SetCheckIndex accepts any) counts as no selection.

#include "client/ui/cCheckBox.h"
#include "client/ui/cPtrArray.h"

class cRadioButton : public cCheckBox
{
public:
    static constexpr float LABEL_SELECTED = 0.98f;
    static constexpr float LABEL_OTHER = 0.833f;  // 0.98 x 0.85

    cRadioButton() = default;
    ~cRadioButton() override;  // Delete

    // --- virtual operations of the bases ---
    int GetType() const override { return CT_RADIOBUTTON; }
    void Delete() override;  // deletes nodes 1 onward and frees the array
    void Render() override;  // every node's check-box draw, when the group is visible
    void ResetDevice() override;  // every node's check-box reset
    void SetAlpha(float a) override;  // every node's
    // -1 nothing, -2 a node is being pressed or the selected node was clicked again, 4 selection changed.
    int Update_ForMouse() override;
    // --- its own ---
    // Node i at (x + i * step x, y + i * step y).
    virtual void SetNodePositions(int x, int y, int nStepX, int nStepY);

    // --- the group (node 0) ---
    using cCheckBox::Init;
    void InitTexture(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nCellWidth, int nCellHeight,
                     const char* pcFile, bool bScale);
    void InitType(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle, cText::sTEXTINFO* pInfo,
                  bool bScale);
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pText);

    // --- further nodes: the group's parent, and (but for the text form) its scale flag ---
    cRadioButton* AddNodeTexture(int x, int y, int nWidth, int nHeight, int nCellWidth, int nCellHeight,
                                 const char* pcFile);
    cRadioButton* AddNodeType(int x, int y, int nWidth, int nHeight, int nStyle, cText::sTEXTINFO* pInfo);
    cRadioButton* AddNodeText(int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pText);

    // Selects a node by program; with bFire and a valid index, fires event 0 with the node.
    void SetCheckIndex(int nIndex, bool bFire);
    cRadioButton* GetSelectedNode() const;  // null when nothing (valid) is selected
    int GetCheckIndex() const { return m_nSelected; }
    int GetNodeCount() const { return m_kNodes.GetSize(); }
    cRadioButton* GetNode(int nIndex) const;  // null outside the nodes

private:
    void AppendSelf();
    cRadioButton* Append(cRadioButton* pNode);

    int m_nSelected = -1;
    cPtrArray m_kNodes;  // cRadioButton*; node 0 is this group
};
