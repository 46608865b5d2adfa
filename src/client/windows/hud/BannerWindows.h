#pragma once
// The announcement and banner overlays of the HUD: the announcement banner window (type 95, cPublicity)
// with the window factory, and the window manager's parts they live in: the boss scene
// (PART_BOSS_SCENE, back layer the portrait row, front layer the warning), the global announcements
// (PART_GLOBAL_MESSAGE), the achievement banners (PART_BANNER_QUEUE) and the region banner
// (PART_BANNER_PLAYER). Called by RegisterHudWindows.

void RegisterBannerWindows();
