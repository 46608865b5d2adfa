#pragma once
// The map windows' shared model (content 13): whether the small map and the zone map write region
// names, and the party as the maps read it (through a party adapter bound to content 31 whenever the
// registry connects its contents). It keeps no map data: images, extents and placements come from the
// tables and the loaded map. It subscribes to nothing and never notifies; the mini map, the small map
// and the zone map bind to it. One instance, made by the contents registry.

#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/PartyRecords.h"
#include "client/shell/contents/eContentsID.h"

#include <memory>

class AdaptPartySystem;

class CMapContents : public IUIContentSubject<CMapContents>
{
public:
    static constexpr int kContentsID = CONTENTS_MAP;

    CMapContents();
    ~CMapContents() override; // leaves the game events and the router, deletes the adapter

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem* pRegistry) override; // a new adapter over content 31
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    bool IsShowRegionName() const { return m_bShowRegionName; }
    void SetShowRegionName(bool bShow) { m_bShowRegionName = bShow; }
    // The party record of the bound party content; null without an adapter or a bound content.
    const party::sPARTY_INFO* GetPartyInfo() const;

private:
    bool m_bShowRegionName = true;
    std::unique_ptr<AdaptPartySystem> m_pParty;
};
