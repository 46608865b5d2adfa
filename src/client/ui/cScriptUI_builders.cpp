// The builder family of the control container: each makes one control, initialises it, appends it to
// the control list and returns it.

#include "client/ui/cScriptUI.h"

#include "client/ui/cAniButton.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"

// Creates the texts and controls of a container and hands them to the lists that own them, texts
// to m_kTexts and controls through Append to m_kControls, so a caller only borrows the returned
// pointer. BuilderParent turns bParent into either m_pRoot or null, and most builders pass the
// inverse of the same flag as the scale argument. m_pRoot is read at the moment of the call, so
// the background has to exist before a parented control is added. Click sounds and cell sizes that
// an initialiser does not take are set after it, before the control is appended.
cText* cScriptUI::AddTitle(const wchar_t* pText, int x, int y, int nFontSize, float r, float g, float b)
{
    // A container has one title: a further call only swaps the string, with null shown as empty
    // text, and ignores the position, font size and colour passed with it.
    if (m_pTitle != nullptr) {
        m_pTitle->SetText(pText != nullptr ? pText : L"");
        return m_pTitle;
    }
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nFontSize, r, g, b);
    kInfo.SetText(pText);
    kInfo.uAlign = cText::ALIGN_CENTER;
    // The text is centred on its x, so half the container width is added: with a width of 300 and
    // x 0 the anchor is 150, and x merely shifts it from the middle. The size is read here once,
    // so it must be set before the title is added.
    m_pTitle = AddText(&kInfo, x + m_ptSize.x / 2, y + 7, true);
    return m_pTitle;
}

cText* cScriptUI::AddText(const cText::sTEXTINFO* pInfo, int x, int y, bool bParent)
{
    // Without a description nothing is allocated or listed, and the caller must be ready for null.
    if (pInfo == nullptr)
        return nullptr;
    cText* pText = new cText;
    pText->Init(BuilderParent(bParent), x, y, *pInfo, !bParent);
    // Texts are kept apart from the controls, so a text is removed with DeleteText; DeleteControl
    // searches the other list.
    m_kTexts.push_back(pText);
    return pText;
}

cButton* cScriptUI::AddButton(int x, int y, int nWidth, int nHeight, int nCellX, int nCellY,
                              const char* pcTexture, int nSound, bool bParent)
{
    cButton* pButton = new cButton;
    pButton->Init(BuilderParent(bParent), x, y, nWidth, nHeight, pcTexture, !bParent);
    pButton->SetTexToken(nCellX, nCellY);
    pButton->SetClickSound(nSound);
    return Append(pButton);
}

cButton* cScriptUI::AddButtonType(int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pLabel,
                                  int nSound, int nLabelX, int nLabelY, bool bParent)
{
    cButton* pButton = new cButton;
    // InitTypeString takes the scale flag before the label offsets, whereas this builder takes
    // bParent last. A swapped order would still compile, because bool and int convert silently.
    pButton->InitTypeString(BuilderParent(bParent), x, y, nWidth, nHeight, nStyle, pLabel, !bParent, nLabelX,
                            nLabelY);
    pButton->SetClickSound(nSound);
    return Append(pButton);
}

cButton* cScriptUI::AddButtonTypeText(int x, int y, int nWidth, int nHeight, int nStyle, cText::sTEXTINFO* pInfo,
                                      int nSound, int nLabelX, int nLabelY, bool bParent)
{
    cButton* pButton = new cButton;
    // The label comes from the caller's text description, which carries its own font and colour;
    // the pointer is handed on unchecked.
    pButton->InitType(BuilderParent(bParent), x, y, nWidth, nHeight, nStyle, pInfo, !bParent, nLabelX, nLabelY);
    pButton->SetClickSound(nSound);
    return Append(pButton);
}

cAniButton* cScriptUI::AddAniButton(int x, int y, int nWidth, int nHeight, int nCellX, int nCellY,
                                    const char* pcTexture, int nSound, bool bParent)
{
    cAniButton* pButton = new cAniButton;
    pButton->Init(BuilderParent(bParent), x, y, nWidth, nHeight, pcTexture, !bParent, 1.0f, 1.0f, 1.0f);
    pButton->SetCellSize(nCellX, nCellY);
    pButton->SetClickSound(nSound);
    return Append(pButton);
}

cSprite* cScriptUI::AddSprite(int x, int y, int nWidth, int nHeight, const char* pcTexture, bool bParent)
{
    cSprite* pSprite = new cSprite;
    // The three ones are the neutral colour, so the texture keeps its own; AddSpriteColor is the
    // variant that tints.
    pSprite->Init(BuilderParent(bParent), x, y, nWidth, nHeight, pcTexture, !bParent, 1.0f, 1.0f, 1.0f);
    return Append(pSprite);
}

cSprite* cScriptUI::AddSpriteColor(int x, int y, int nWidth, int nHeight, const char* pcTexture, bool bParent,
                                   float r, float g, float b, bool bInterfaceFolder)
{
    cSprite* pSprite = new cSprite;
    // Here bParent stands before the colour and has no default, unlike in the other builders, so
    // calls cannot be converted between the two by just appending arguments.
    pSprite->Init(BuilderParent(bParent), x, y, nWidth, nHeight, pcTexture, !bParent, r, g, b, bInterfaceFolder);
    return Append(pSprite);
}

cCheckBox* cScriptUI::AddCheckBox(int x, int y, int nWidth, int nHeight, int nCellX, int nCellY,
                                  const char* pcTexture, int nSound, bool bParent)
{
    cCheckBox* pBox = new cCheckBox;
    pBox->Init(BuilderParent(bParent), x, y, nWidth, nHeight, pcTexture, !bParent);
    pBox->SetTexToken(nCellX, nCellY);
    pBox->SetClickSound(nSound);
    return Append(pBox);
}

cCheckBox* cScriptUI::AddCheckBoxType(int x, int y, int nWidth, int nHeight, int nStyle, const wchar_t* pLabel,
                                      int nSound, bool bParent)
{
    cCheckBox* pBox = new cCheckBox;
    pBox->InitTypeString(BuilderParent(bParent), x, y, nWidth, nHeight, nStyle, pLabel);
    pBox->SetClickSound(nSound);
    return Append(pBox);
}

cRadioButton* cScriptUI::AddRadioButton(int x, int y, int nWidth, int nHeight, int nCellX, int nCellY,
                                        const char* pcTexture, bool bParent)
{
    cRadioButton* pRadio = new cRadioButton;
    // The cell size goes straight into the initialiser, so no separate cell call follows as it
    // does for the check box.
    pRadio->InitTexture(BuilderParent(bParent), x, y, nWidth, nHeight, nCellX, nCellY, pcTexture, !bParent);
    return Append(pRadio);
}

cRadioButton* cScriptUI::AddRadioButtonType(int x, int y, int nWidth, int nHeight, int nStyle,
                                            cText::sTEXTINFO* pInfo, bool bParent)
{
    cRadioButton* pRadio = new cRadioButton;
    pRadio->InitType(BuilderParent(bParent), x, y, nWidth, nHeight, nStyle, pInfo, !bParent);
    return Append(pRadio);
}

cRadioButton* cScriptUI::AddRadioButtonString(int x, int y, int nWidth, int nHeight, int nStyle,
                                              const wchar_t* pLabel, bool bParent)
{
    cRadioButton* pRadio = new cRadioButton;
    pRadio->Init(BuilderParent(bParent), x, y, nWidth, nHeight, nStyle, pLabel);
    return Append(pRadio);
}

cScrollBar* cScriptUI::AddScrollBar(int nStyle, int x, int y, int nWidth, int nHeight, int nButtonWidth,
                                    int nButtonHeight, int nWheelLeft, int nWheelTop, int nWheelRight,
                                    int nWheelBottom, int nRenderCount, bool bParent)
{
    cScrollBar* pBar = new cScrollBar;
    // The wheel rectangle is passed in the same frame as x and y; the bar makes it relative to
    // itself. An unknown style still yields a listed, non-null bar, only one without parts.
    pBar->Init(nStyle, BuilderParent(bParent), x, y, nWidth, nHeight, nButtonWidth, nButtonHeight, nWheelLeft,
               nWheelTop, nWheelRight, nWheelBottom, nRenderCount, !bParent);
    return Append(pBar);
}

cPopUp* cScriptUI::AddPopUp(int x, int y, int nWidth, int nHeight, int nCornerWidth, int nCornerHeight,
                            const char* pcSetName, const char* pcExtension, bool bParent)
{
    cPopUp* pFrame = new cPopUp;
    pFrame->Init(BuilderParent(bParent), x, y, nWidth, nHeight, nCornerWidth, nCornerHeight, pcSetName,
                 pcExtension, !bParent);
    return Append(pFrame);
}
