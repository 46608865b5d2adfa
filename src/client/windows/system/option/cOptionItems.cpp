// cOptionBase's items: building them (the add operations), their values, device resets and release.
// Their controls are made unparented and unscaled: the rows place them where they are drawn.
#include "client/windows/system/option/cOptionBase.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cSlider.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"

#include <algorithm>

namespace {

// Builds the rows of an option page, reads the player's choices back from their controls, and
// resets or frees those controls. An add operation gets an item from CreateItem, fills in its id,
// texts and controls, then passes it to Append for the frame's list. The controls have no parent
// window to look after them, so each item passes device resets on to its own and drops them in
// Delete. Combos and sliders also keep the value they started with, which GetValue returns when
// the control has no answer.
constexpr float kTitleColour[3] = {247.0f / 255.0f, 211.0f / 255.0f, 153.0f / 255.0f};
// Shared by key buttons, combos and sliders. Drawn 175 pixels into a row that starts at x 35, a
// control spans x 210 to 405 of the 446 pixel window.
constexpr CsPoint kControlSize{195, 27};
// The bar is drawn at 184 in the row and the slider at 175, so 177 pixels leave 9 free at both
// ends of the 195 pixel slider.
constexpr CsPoint kBarSize{177, 4};
constexpr int kBoxSize = 17;

// A dictionary word (an empty text has no row and stays empty).
const wchar_t* Word(const wchar_t* szKorean)
{
    // Null is turned into an empty text here, so callers may leave out a label or a slider's end
    // text.
    return szKorean != nullptr && *szKorean != L'\0' ? TranslateKorToEng(szKorean) : L"";
}

std::unique_ptr<cText> MakeLabel(const wchar_t* szKorean, int nPoints, uint32_t uAlign = cText::ALIGN_LEFT)
{
    return MakeOwnedText(nullptr, 0, 0, Word(szKorean), nPoints, cOptionBase::kGrey, cOptionBase::kGrey,
                         cOptionBase::kGrey, uAlign);
}

void ResetText(const std::unique_ptr<cText>& pText)
{
    // Box texts past nCount are never made, and Delete empties the rest, so null is an ordinary
    // case.
    if (pText != nullptr)
        pText->ResetDevice();
}

} // namespace

// --- building ---

cOptionBase::sOP_TITLE* cOptionBase::AddTitle(const wchar_t* szText, int nID)
{
    // The cast relies on CreateItem returning the struct that matches the kind constant; the two
    // must change together.
    auto* pItem = static_cast<sOP_TITLE*>(CreateItem(KIND_TITLE));
    pItem->nID = nID;
    pItem->pLabel = MakeOwnedText(nullptr, 0, 0, Word(szText), kTitlePoints, kTitleColour[0], kTitleColour[1],
                                  kTitleColour[2], cText::ALIGN_LEFT);
    return Append(pItem);
}

// The value text is centred because its row draws it at x 272, about the middle of the button that
// spans 175 to 370.
cOptionBase::sOP_CHECK_RADIO* cOptionBase::AddCheckRadio(const wchar_t* szLabel, const wchar_t* szValue, int nGroup,
                                                         int nID)
{
    auto* pItem = static_cast<sOP_CHECK_RADIO*>(CreateItem(KIND_CHECK_RADIO));
    pItem->nID = nID;
    pItem->nGroup = nGroup;
    pItem->pButton = std::make_unique<cCheckBox>();
    pItem->pButton->Init(nullptr, 0, 0, kControlSize.x, kControlSize.y, "MainOption\\Base\\Check.tga", false);
    pItem->pButton->SetTexToken(kControlSize.x, kControlSize.y);
    pItem->pLabel = MakeLabel(szLabel, kLabelPoints);
    // The value is a key name or a figure, shown as it is.
    pItem->pValue = MakeOwnedText(nullptr, 0, 0, szValue != nullptr ? szValue : L"", kLabelPoints, kGrey, kGrey,
                                  kGrey, cText::ALIGN_CENTER);
    return Append(pItem);
}

// The three arrays run in parallel and need nCount entries each. With values 0, 1, 2 and a current
// value of 7 nothing is selected: GetValue returns 7 and IsChanged is false.
cOptionBase::sOP_COMBO* cOptionBase::AddCombo(const wchar_t* szLabel, int nCount, const wchar_t* const aTexts[],
                                              const float aColours[][3], const int aValues[], int nCurrent, int nID)
{
    auto* pItem = static_cast<sOP_COMBO*>(CreateItem(KIND_COMBO));
    pItem->nID = nID;
    pItem->nInitial = nCurrent;
    pItem->pLabel = MakeLabel(szLabel, kLabelPoints);
    pItem->pCombo = std::make_unique<cComboBox>();
    pItem->pCombo->Init(nullptr, 0, 0, 0, kControlSize.x, kControlSize.y, kLabelPoints, 0, true, false, false);
    for (int i = 0; i < nCount; ++i)
        pItem->pCombo->AddItem(Word(aTexts[i]), aValues[i], aColours[i][0], aColours[i][1], aColours[i][2]);
    // A current value no entry carries selects nothing: the initial value stays what the page reads back
    // until the player chooses, so OK never writes the "no entry" answer into the settings.
    if (std::find(aValues, aValues + nCount, nCurrent) != aValues + nCount)
        pItem->pCombo->SetCurSelData(nCurrent);
    return Append(pItem);
}

cOptionBase::sOP_SLIDER* cOptionBase::AddSlider(const wchar_t* szLabel, int nMin, int nMax, int nStep, int nCurrent,
                                                const wchar_t* szLeft, const wchar_t* szRight, int nID)
{
    auto* pItem = static_cast<sOP_SLIDER*>(CreateItem(KIND_SLIDER));
    pItem->nID = nID;
    pItem->nInitial = nCurrent;
    pItem->pBar = MakeOwnedSprite(nullptr, 0, 0, kBarSize.x, kBarSize.y, "Control_G\\Slider\\BarBG.tga");
    pItem->pSlider = std::make_unique<cSlider>();
    pItem->pSlider->Init(nullptr, 0, 0, kControlSize.x, kControlSize.y, false);
    // The range has to be set before the value, which is clamped into it.
    pItem->pSlider->SetRange(nMin, nMax);
    pItem->pSlider->m_nStep = nStep;
    pItem->pSlider->SetCurValue(nCurrent);
    pItem->pLabel = MakeLabel(szLabel, kLabelPoints);
    pItem->pLeft = MakeLabel(szLeft, kEndTextPoints);
    pItem->pRight = MakeLabel(szRight, kEndTextPoints);
    return Append(pItem);
}

cOptionBase::sOP_CHECK_BOX* cOptionBase::AddCheckBox(const wchar_t* szLabel, int nCount, const wchar_t* const aTexts[],
                                                     const int aValues[], bool bAllowedInBattle, bool bExclusive,
                                                     int nID)
{
    auto* pItem = static_cast<sOP_CHECK_BOX*>(CreateItem(KIND_CHECK_BOX));
    pItem->nID = nID;
    // apBox and apText hold three entries and later loops index them up to nCount, so the clamp
    // keeps them in bounds: a count of 5 builds 3 boxes.
    pItem->nCount = std::clamp(nCount, 0, sOP_CHECK_BOX::kMaxBoxes);
    pItem->bExclusive = bExclusive ? 1 : 0;
    pItem->bAllowedInBattle = bAllowedInBattle ? 1 : 0;
    pItem->pLabel = MakeLabel(szLabel, kLabelPoints);
    for (int i = 0; i < pItem->nCount; ++i) {
        auto pBox = std::make_unique<cCheckBox>();
        // The doubled separator is the name the archive knows (its lookup skips separators anyway).
        pBox->Init(nullptr, 0, 0, kBoxSize, kBoxSize, "MainOption\\Graphic\\\\Option_Graphic_Check.tga", false);
        pBox->SetTexToken(kBoxSize, kBoxSize);
        // Start values are taken as given, even for an exclusive group; the one-checked rule is
        // applied only on clicks.
        pBox->SetCheck(aValues[i] != 0);
        pItem->apBox[static_cast<size_t>(i)] = std::move(pBox);
        pItem->apText[static_cast<size_t>(i)] = MakeLabel(aTexts[i], kLabelPoints, cText::ALIGN_CENTER);
    }
    return Append(pItem);
}

// --- values ---

bool cOptionBase::sOP_COMBO::IsChanged() const
{
    // Choosing another entry and then the first one again counts as unchanged, since values are
    // compared, not clicks.
    return pCombo != nullptr && pCombo->HasCurItem() && pCombo->GetCurSelData() != nInitial;
}

int cOptionBase::sOP_COMBO::GetValue() const
{
    return pCombo != nullptr && pCombo->HasCurItem() ? pCombo->GetCurSelData() : nInitial;
}

int cOptionBase::sOP_SLIDER::GetValue() const
{
    // The slider counts its position from the range minimum: with a minimum of 10, position 15
    // reads as 25.
    return pSlider != nullptr ? pSlider->GetCurValue() + pSlider->GetRangeMin() : nInitial;
}

void cOptionBase::sOP_SLIDER::SetValue(int nValue)
{
    if (pSlider != nullptr)
        pSlider->SetCurValue(nValue);
}

bool cOptionBase::sOP_CHECK_BOX::IsChecked(int nBox) const
{
    // The range test must come first, as it guards the array access; a box that doesn't exist
    // reads as unchecked.
    return nBox >= 0 && nBox < nCount && apBox[static_cast<size_t>(nBox)] != nullptr &&
           apBox[static_cast<size_t>(nBox)]->IsCheck();
}

// Only the button changes here. The frame's pending pointer still names this item until the caller
// replaces or clears it.
void cOptionBase::sOP_CHECK_RADIO::Release()
{
    if (pButton != nullptr)
        pButton->SetCheck(false);
}

// --- device resets and release ---

cOptionBase::sOP_BASE::~sOP_BASE() = default;

// Overrides call this first to free the label, then free their own controls. Resetting an empty
// pointer does nothing, so a repeated Delete is harmless.
void cOptionBase::sOP_BASE::Delete()
{
    pLabel.reset();
}

void cOptionBase::sOP_BASE::ResetDevice()
{
    ResetText(pLabel);
}

void cOptionBase::sOP_CHECK_RADIO::Delete()
{
    sOP_BASE::Delete();
    pButton.reset();
    pValue.reset();
}

void cOptionBase::sOP_CHECK_RADIO::ResetDevice()
{
    sOP_BASE::ResetDevice();
    if (pButton != nullptr)
        pButton->ResetDevice();
    ResetText(pValue);
}

void cOptionBase::sOP_COMBO::Delete()
{
    sOP_BASE::Delete();
    pCombo.reset();
}

void cOptionBase::sOP_COMBO::ResetDevice()
{
    sOP_BASE::ResetDevice();
    if (pCombo != nullptr)
        pCombo->ResetDevice();
}

// After this GetValue falls back to nInitial, so a page must read the slider before its items are
// deleted.
void cOptionBase::sOP_SLIDER::Delete()
{
    sOP_BASE::Delete();
    pSlider.reset();
    pBar.reset();
    pLeft.reset();
    pRight.reset();
}

void cOptionBase::sOP_SLIDER::ResetDevice()
{
    sOP_BASE::ResetDevice();
    if (pSlider != nullptr)
        pSlider->ResetDevice();
    if (pBar != nullptr)
        pBar->ResetDevice();
    ResetText(pLeft);
    ResetText(pRight);
}

// nCount keeps its value, so code that loops over the boxes depends on its null tests from here
// on.
void cOptionBase::sOP_CHECK_BOX::Delete()
{
    sOP_BASE::Delete();
    for (auto& pBox : apBox)
        pBox.reset();
    for (auto& pText : apText)
        pText.reset();
}

void cOptionBase::sOP_CHECK_BOX::ResetDevice()
{
    sOP_BASE::ResetDevice();
    for (auto& pBox : apBox)
        if (pBox != nullptr)
            pBox->ResetDevice();
    for (auto& pText : apText)
        ResetText(pText);
}
