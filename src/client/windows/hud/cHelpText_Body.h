#pragma once
// The help window's body: the selected record's pictures and text blocks, clipped to the mask area
// through the stencil buffer (the invisible mask writes reference 1, pictures and the video background
// draw only where it stands), scrolled by 15 pixels a step with the scroll bar or the up button. A text
// line of link kind 1 jumps to another topic; a video element only takes the click.

#include "client/table/CsHelp.h"
#include "client/ui/UITypes.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>

class cWindow;

class cHelpText_Body : public NiMemObject
{
public:
    static constexpr int kStepPixels = 15;
    static constexpr int kOriginX = 105, kOriginY = 40;
    static constexpr int kWidth = 253, kHeight = 426;
    static constexpr uint16_t kMaskStencilFlags = 0x7101;     // always passes, writes the reference
    static constexpr uint16_t kPictureStencilFlags = 0x2001;  // passes where the reference stands
    static constexpr uint32_t kStencilReference = 1;

    // One shown help element.
    struct sBODY_BASE : public NiMemObject
    {
        explicit sBODY_BASE(const CsHelp::sELEMENT* pElement) : pElement(pElement) {}
        virtual ~sBODY_BASE() = default;
        virtual void Render(int x, int y, cSprite* pVideoBG) = 0;
        virtual void ResetDevice() {}
        const CsHelp::sELEMENT* pElement;
    };
    struct sBODY_STR : public sBODY_BASE
    {
        explicit sBODY_STR(const CsHelp::sSTRING* pString);
        void Render(int x, int y, cSprite* pVideoBG) override;
        void ResetDevice() override { kLines.ResetDevice(); }
        const CsHelp::sSTRING& String() const { return *static_cast<const CsHelp::sSTRING*>(pElement); }
        cStringList kLines;
    };
    struct sBODY_IMAGE : public sBODY_BASE
    {
        sBODY_IMAGE(const CsHelp::sIMAGE* pImage, NiStencilProperty* pStencil);
        void Render(int x, int y, cSprite* pVideoBG) override;
        void ResetDevice() override;
        const CsHelp::sIMAGE& Image() const { return *static_cast<const CsHelp::sIMAGE*>(pElement); }
        bool IsVideo() const { return Image().nClickable == kVideo; }
        std::unique_ptr<cSprite> pSprite; // pictures only
    };
    static constexpr int32_t kVideo = 1;  // an image element's kind

    // Where a link leads.
    struct sJUMP
    {
        int32_t nTopic = 0;
        int32_t nScroll = 0;
    };

    cHelpText_Body() = default;
    ~cHelpText_Body();
    cHelpText_Body(const cHelpText_Body&) = delete;
    cHelpText_Body& operator=(const cHelpText_Body&) = delete;

    // The mask, the video background, the scroll bar and the up button, on the window's background.
    void Create(cWindow* pRoot);
    // Clears the body and deletes the controls.
    void Delete();

    // Shows a record's body: false (nothing changes) when it is shown already. Otherwise every element is
    // rebuilt and the body scrolled to the top.
    bool SetBody(const CsHelp::sPAGE* pPage);
    // Deletes every element (the media player stops).
    void Clear();
    void SetScrollPos(int nStep);
    int GetScrollPos() const;

    void UpdateScroll();
    // The up button clicked (scrolls to the top): true.
    bool UpdateUpButton();
    // The elements' click test at a point of the body's unscrolled frame: the video that takes it, or the
    // first link line holding it. True when taken; a link fills the jump.
    bool TestLinks(CsPoint kPoint, bool& bJump, sJUMP& kJump) const;
    // From the window's position.
    void Render(int x, int y);
    void ResetDevice();

    const CsHelp::sPAGE* GetPage() const { return m_pPage; }
    int GetElementCount() const { return m_nCount; }
    int GetElementCapacity() const { return m_nCapacity; }
    sBODY_BASE* GetElement(int n) const { return n >= 0 && n < m_nCount ? m_ppElements[n].get() : nullptr; }
    cSprite* GetMask() const { return m_pMask.get(); }
    cSprite* GetVideoBG() const { return m_pVideoBG.get(); }
    cScrollBar* GetScrollBar() const { return m_pScrollBar.get(); }
    cButton* GetUpButton() const { return m_pUpButton.get(); }

private:
    void AddElement(std::unique_ptr<sBODY_BASE> pElement);
    bool HasElementOf(const CsHelp::sELEMENT* pElement) const;

    const CsHelp::sPAGE* m_pPage = nullptr;
    // One slot at first, doubling when full.
    std::unique_ptr<std::unique_ptr<sBODY_BASE>[]> m_ppElements;
    int m_nCount = 0;
    int m_nCapacity = 0;
    NiStencilPropertyPtr m_spMaskStencil;
    NiStencilPropertyPtr m_spPictureStencil;
    std::unique_ptr<cSprite> m_pMask;
    std::unique_ptr<cSprite> m_pVideoBG;
    std::unique_ptr<cScrollBar> m_pScrollBar;
    std::unique_ptr<cButton> m_pUpButton;
};
