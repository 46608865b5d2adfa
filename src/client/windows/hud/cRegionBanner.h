#pragma once
// The banner of the map or region the player has just entered: the window manager's part
// PART_BANNER_PLAYER makes the one keeper, g_pRegionBanner, updates it and draws it when no achievement
// banner drew. A new name fades the current banner out while the new one fades in; a banner still
// fading out when a third name arrives is deleted at once.

#include "client/ui/IInterfaceHost.h"
#include "client/ui/UITypes.h"
#include "client/windows/hud/cBannerRecord.h"

#include <memory>
#include <string>
struct sINTERFACE_PART_HANDLERS;

class cRegionBanner
{
public:
    // RegisterWindow's role: the window manager's part (handlers in BannerWindows.cpp).
    static constexpr int kInterfacePart = UI::PART_BANNER_PLAYER;
    static sINTERFACE_PART_HANDLERS PartHandlers();
    enum eKIND : int32_t { KIND_MAP = 0, KIND_REGION = 1 };
    static constexpr size_t kMaxName = 259;
    static constexpr int kPointSize = 19;
    static constexpr float kHoldTime = 1.5f;
    static constexpr int kPictureWidth = 1024;

    cRegionBanner() = default;
    ~cRegionBanner() = default;
    cRegionBanner(const cRegionBanner&) = delete;
    cRegionBanner& operator=(const cRegionBanner&) = delete;

    // An empty name or the last name again does nothing. Otherwise the previous banner is deleted, the
    // current one becomes the previous one and fades out, and a banner of the name and kind starts
    // fading in (a kind other than 0 and 1 has no picture and is never drawn).
    void SetRegionName(const std::wstring& kName, int32_t nKind);
    void Update(float fElapsed);
    // The previous banner, then the current one (kinds 0 and 1); true when one was drawn.
    bool Render();

    // Where the picture stands on a screen: right-aligned to W when W is at most 1024, else centred.
    static CsPoint GetPicturePos(int nScreenWidth, int nScreenHeight);

    const sBANNER_RECORD* GetCurrent() const { return m_pCurrent.get(); }
    const sBANNER_RECORD* GetPrevious() const { return m_pPrevious.get(); }
    const std::wstring& GetLastName() const { return m_kLastName; }

private:
    std::wstring m_kLastName;
    std::unique_ptr<sBANNER_RECORD> m_pCurrent;
    std::unique_ptr<sBANNER_RECORD> m_pPrevious;
};

extern cRegionBanner* g_pRegionBanner;
