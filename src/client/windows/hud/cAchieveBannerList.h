#pragma once
// The banners of achievements the player has just completed, shown one at a time in the order they came:
// the window manager's part PART_BANNER_QUEUE makes the one list, g_pAchieveBannerList, updates it and
// draws it before the region banner (which is drawn only when no achievement banner drew). The next
// banner fades in while the one before it fades out. A banner entering its hold attaches the
// achievement effect to the player's tamer.

#include "client/ui/IInterfaceHost.h"
#include "client/windows/hud/cBannerRecord.h"

#include <list>
#include <memory>
#include <string>
struct sINTERFACE_PART_HANDLERS;

class cAchieveBannerList
{
public:
    // RegisterWindow's role: the window manager's part (handlers in BannerWindows.cpp).
    static constexpr int kInterfacePart = UI::PART_BANNER_QUEUE;
    static sINTERFACE_PART_HANDLERS PartHandlers();
    static constexpr const char* kPicture = "Region\\Achieve.tga";
    static constexpr int kPictureWidth = 700;
    static constexpr int kPictureHeight = 94;
    static constexpr int kPointSize = 23;
    static constexpr float kHoldTime = 3.0f;
    static constexpr const char* kEffect = "system\\achievement0001.nif";

    cAchieveBannerList() = default;
    ~cAchieveBannerList() = default;
    cAchieveBannerList(const cAchieveBannerList&) = delete;
    cAchieveBannerList& operator=(const cAchieveBannerList&) = delete;

    // An empty text adds nothing; otherwise a banner (alpha 0, fading in) joins the end of the list.
    void AddBanner(const std::wstring& kText);
    // Walks from the oldest: a banner fading out lets the walk go on, a finished one is removed, one
    // fading in or holding stops the walk.
    void Update(float fElapsed);
    // The banners the update walk reaches, oldest first; true when one was drawn.
    bool Render();

    const std::list<std::unique_ptr<sBANNER_RECORD>>& GetBanners() const { return m_kBanners; }

private:
    std::list<std::unique_ptr<sBANNER_RECORD>> m_kBanners;
};

extern cAchieveBannerList* g_pAchieveBannerList;
