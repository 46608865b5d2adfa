#pragma once
// The frame every option page shares (sound 68, key bindings 69, graphics 70, interface 71, rating 72):
// a 446 x 595 movable window with a title, a close button, an OK button and a scroll bar around a list of
// typed option items (section titles, drop-down lists, sliders, check-box groups and key-binding
// buttons). The frame owns the items, draws at most 15 of them from the scroll position, routes the mouse
// to those rows, keeps an open drop-down list above the rows below it and gives every page the same way
// back to the option hub (BackToMainOption). A page fills the list in its Create from the settings and
// decides what OK, close and a changed item do; each of its overrides of OnOk and OnCancel ends with
// BackToMainOption.
//
// Every visible word goes through TranslateKorToEng first, so the pages hold Korean literals.
//
// Files: cOptionBase.cpp (frame, item list, life), cOptionItems.cpp (building the items, their values,
// device resets and release), cOptionBase_render.cpp (the frame and each kind's row), cOptionBase_mouse.cpp
// (the mouse pass and each kind's input rules).

#include "client/ui/cBaseWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cButton;
class cCheckBox;
class cComboBox;
class cScrollBar;
class cSlider;
class cSprite;
class cText;

class cOptionBase : public cBaseWindow
{
public:
    static constexpr int kWidth = 446;
    static constexpr int kHeight = 595;
    static constexpr int kRowsShown = 15;
    static constexpr CsPoint kFirstRow{35, 87};  // the first row's origin in the window
    static constexpr int kRowStep = 29;
    static constexpr int kTitleBand = 27;          // the strip that drags the window
    static constexpr int kLabelPoints = 9;
    static constexpr int kTitlePoints = 11;
    static constexpr int kEndTextPoints = 7;
    static constexpr int kTooltipPoints = 9;
    static constexpr float kGrey = 0.98f;
    static constexpr int kSilent = 23;  // controls that play no click sound

    enum eKIND : int { KIND_TITLE = 0, KIND_CHECK_RADIO = 1, KIND_COMBO = 2, KIND_SLIDER = 3, KIND_CHECK_BOX = 4 };

    struct sOP_BASE;
    struct sOP_TITLE;
    struct sOP_CHECK_RADIO;
    struct sOP_COMBO;
    struct sOP_SLIDER;
    struct sOP_CHECK_BOX;

    cOptionBase();
    ~cOptionBase() override;  // the items

    // --- the virtual operations cOptionBase adds, in slot order ---
    // The frame, only the first time the window is created (BeginCreate); false when it already was.
    virtual bool InitBase(const wchar_t* szTitle, int nOpenValue);
    virtual void OnOk() { BackToMainOption(); }      // the OK button
    virtual void OnCancel() { BackToMainOption(); }  // the close button and Esc
    virtual void OnItemChanged(sOP_BASE* pItem) { (void)pItem; }  // a combo chose a new entry

    // --- cBaseWindow's operations ---
    void Destroy() override;  // the frame's controls, then ClearItems
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    bool OnEscape() override;  // OnCancel; handled
    void OnFlowChange() override { Close(false); }

    // --- the item list; each add builds the item's controls and appends it ---
    sOP_TITLE* AddTitle(const wchar_t* szText, int nID);
    sOP_CHECK_RADIO* AddCheckRadio(const wchar_t* szLabel, const wchar_t* szValue, int nGroup, int nID);
    // Entry i: text i (translated here), colour i (r, g, b), value i. The entry whose value is the current
    // value is selected; none when no entry carries it.
    sOP_COMBO* AddCombo(const wchar_t* szLabel, int nCount, const wchar_t* const aTexts[], const float aColours[][3],
                        const int aValues[], int nCurrent, int nID);
    sOP_SLIDER* AddSlider(const wchar_t* szLabel, int nMin, int nMax, int nStep, int nCurrent, const wchar_t* szLeft,
                          const wchar_t* szRight, int nID);
    // Box i starts checked when value i is non-zero; 1 to 3 boxes.
    sOP_CHECK_BOX* AddCheckBox(const wchar_t* szLabel, int nCount, const wchar_t* const aTexts[], const int aValues[],
                               bool bAllowedInBattle, bool bExclusive, int nID);
    // The first item of the kind with the id, or null.
    sOP_COMBO* FindCombo(int nID) const;
    sOP_SLIDER* FindSlider(int nID) const;
    sOP_CHECK_BOX* FindCheckBox(int nID) const;
    void ClearItems();
    // Closes the page without sound and opens the hub (67, sub id 0, open value 0, with sound).
    void BackToMainOption();
    // An item of the kind (null outside 0-4), and its release after its Delete.
    static sOP_BASE* CreateItem(int nKind);
    static void DeleteItem(sOP_BASE* pItem);
    // The scroll range (0, item count); pages call it when their list is complete.
    void SetScrollToItems();

    // --- state the items and the pages read ---
    const std::vector<sOP_BASE*>& GetItems() const { return m_kItems; }
    int GetScrollPos() const;
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }
    cButton* GetOkButton() const { return m_pOkButton; }
    cButton* GetCloseButton() const { return m_pCloseButton; }
    sOP_CHECK_RADIO* GetPendingRadio() const { return m_pPendingRadio; }
    void SetPendingRadio(sOP_CHECK_RADIO* pItem) { m_pPendingRadio = pItem; }
    sOP_COMBO* GetOpenCombo() const { return m_pOpenCombo; }
    sOP_COMBO* GetNextOpenCombo() const { return m_pNextOpenCombo; }
    void SetNextOpenCombo(sOP_COMBO* pItem) { m_pNextOpenCombo = pItem; }
    void SetOpenCombo(sOP_COMBO* pItem) { m_pOpenCombo = m_pNextOpenCombo = pItem; }
    // Where the open combo's row is drawn (its row stores it; it is drawn after the rest).
    void SetOpenComboPos(CsPoint kPos) { m_ptOpenCombo = kPos; }

protected:
    // The items drawn and routed: [scroll position, + 15) within the list.
    size_t FirstShownRow() const;
    size_t EndShownRow() const;

private:
    template <class T> T* Append(T* pItem);
    template <class T> T* Find(int nKind, int nID) const;
    void ResetItems();

    std::vector<sOP_BASE*> m_kItems;  // owned
    sOP_CHECK_RADIO* m_pPendingRadio = nullptr;
    sOP_COMBO* m_pNextOpenCombo = nullptr;
    sOP_COMBO* m_pOpenCombo = nullptr;
    CsPoint m_ptOpenCombo;
    cButton* m_pCloseButton = nullptr;  // in the controls, which own them
    cButton* m_pOkButton = nullptr;
    cScrollBar* m_pScrollBar = nullptr;
};

// --- the item kinds ---

struct cOptionBase::sOP_BASE : public NiMemObject
{
    sOP_BASE() = default;
    virtual ~sOP_BASE();
    sOP_BASE(const sOP_BASE&) = delete;
    sOP_BASE& operator=(const sOP_BASE&) = delete;

    // --- the virtual operations, in slot order ---
    virtual int GetType() const = 0;
    virtual void Delete();  // frees the controls
    virtual void Update(float fElapsed) { (void)fElapsed; }
    virtual void Update_ForMouse() {}
    virtual void Render(int x, int y);  // the row's origin
    virtual void ResetDevice();

    cOptionBase* pOwner = nullptr;
    int nID = 0;
    std::unique_ptr<cText> pLabel;
};

struct cOptionBase::sOP_TITLE : public sOP_BASE
{
    int GetType() const override { return KIND_TITLE; }
    void Render(int x, int y) override;
};

struct cOptionBase::sOP_CHECK_RADIO : public sOP_BASE
{
    int GetType() const override { return KIND_CHECK_RADIO; }
    void Delete() override;
    void Update_ForMouse() override;
    void Render(int x, int y) override;
    void ResetDevice() override;
    // The press button goes out (the item stays where it is in the list).
    void Release();

    int nGroup = 0;
    std::unique_ptr<cCheckBox> pButton;
    std::unique_ptr<cText> pValue;
};

struct cOptionBase::sOP_COMBO : public sOP_BASE
{
    int GetType() const override { return KIND_COMBO; }
    void Delete() override;
    void Update_ForMouse() override;
    void Render(int x, int y) override;
    void ResetDevice() override;
    // The combo exists and an entry whose value differs from the initial value is chosen.
    bool IsChanged() const;
    // The chosen entry's value; the initial value while no entry is chosen.
    int GetValue() const;
    // Draws the label and the combo (its list included) at the row's origin.
    void RenderRow(int x, int y);

    std::unique_ptr<cComboBox> pCombo;
    int nInitial = 0;
};

struct cOptionBase::sOP_SLIDER : public sOP_BASE
{
    int GetType() const override { return KIND_SLIDER; }
    void Delete() override;
    void Update_ForMouse() override;
    void Render(int x, int y) override;
    void ResetDevice() override;
    int GetValue() const;      // position + minimum
    void SetValue(int nValue);  // clamped into the range

    std::unique_ptr<cSlider> pSlider;
    std::unique_ptr<cSprite> pBar;
    int nInitial = 0;
    std::unique_ptr<cText> pLeft;
    std::unique_ptr<cText> pRight;
    CsPoint ptTooltip;
    wchar_t szValue[8] = {};
};

struct cOptionBase::sOP_CHECK_BOX : public sOP_BASE
{
    static constexpr int kMaxBoxes = 3;

    int GetType() const override { return KIND_CHECK_BOX; }
    void Delete() override;
    void Update_ForMouse() override;
    void Render(int x, int y) override;
    void ResetDevice() override;
    bool IsChecked(int nBox) const;

    int nCount = 0;
    uint8_t bExclusive = 0;
    uint8_t bAllowedInBattle = 0;
    std::array<std::unique_ptr<cCheckBox>, kMaxBoxes> apBox;
    std::array<std::unique_ptr<cText>, kMaxBoxes> apText;
};
