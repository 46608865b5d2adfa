// CTamerUser's place on the map: the region it stands in (zone map, opened regions, the region's music
// and its notices) and the weather at its position.
#include "client/world/characters/CTamerUser.h"

#include "client/network/GameRules.h"
#include "client/object/CsC_World.h"
#include "client/shell/ClientTick.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsWeatherMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "client/world/scenes/cTalkScene.h"

#include <cwchar>
#include <iterator>
#include <string>

namespace {

constexpr int32_t kRegionKeyPerMap = 100;
// The weather effects by table kind.
constexpr int32_t kEffectSnow = 0;
constexpr int32_t kEffectRain = 1;
constexpr int32_t kWeatherOff = -1;
constexpr int32_t kBannerMap = 0;
constexpr int32_t kBannerRegion = 1;

// A table's name, which a record read from a file need not end.
template <size_t N> std::wstring TableName(const wchar_t (&szName)[N])
{
    return std::wstring(szName, wcsnlen(szName, N));
}

// The place's banner: the map's name the first time a region is found after entering the map, then a
// named region's name when the tamer enters it (outside every region the map's own name stays).
void AnnounceRegion(uint32_t nMapID, int32_t nRegion, bool bFirst)
{
    const auto nMap = static_cast<int32_t>(nMapID);
    if (bFirst) {
        if (const CsMapListMng::sMAP* pMap = g_pMapListMng != nullptr ? g_pMapListMng->FindMap(nMap) : nullptr)
            GetWorldHost().SetRegionName(TableName(pMap->szName).c_str(), kBannerMap);
        return;
    }
    if (nRegion < 0 || g_pMapRegionMng == nullptr)
        return;
    const CsMapRegionMng::RegionList& kRegions = g_pMapRegionMng->GetRegionList(nMap);
    if (static_cast<size_t>(nRegion) < kRegions.size())
        GetWorldHost().SetRegionName(TableName(kRegions[static_cast<size_t>(nRegion)].szName).c_str(), kBannerRegion);
}

} // namespace

void CTamerUser::UpdateRegion()
{
    CsC_World& kWorld = CsC_GetWorld();
    CsC_World::sMAP_REGION kFound;
    const int32_t nRegion = kWorld.GetMapRegion(m_vPos.x, m_vPos.y, kFound);
    if (nRegion == kNoRegion)
        return;
    m_nRegionID = nRegion;
    if (kFound.pMap == m_apRegion[0] && kFound.pRegion == m_apRegion[1])
        return;
    m_apRegion[0] = kFound.pMap;
    m_apRegion[1] = kFound.pRegion;

    const uint32_t nMapID = kWorld.GetMapID();
    GetWorldHost().SetZoneMapRegion(nMapID, nRegion);
    if (g_pDataMng != nullptr) {
        g_pDataMng->GetMapOpen().OpenRegion(nRegion);
        g_pDataMng->GetQuest().OnRegionEnter(static_cast<int32_t>(nMapID), nRegion);
    }
    // The music starts at once on entering the world; afterwards only a region with other music
    // changes it, fading (outside every region the map's plays). While a boss has appeared its music
    // keeps playing instead; the region's is remembered for when the boss is gone.
    const void* pMusicRecord = kFound.pRegion != nullptr ? kFound.pRegion : kFound.pMap;
    if ((m_bFirstRegion != 0 || pMusicRecord != m_pRegionRecord) && g_pSoundMgr != nullptr) {
        const char* szBossMusic = GetWorldHost().GetBossMusic();
        const char* szMusic = szBossMusic != nullptr ? szBossMusic : kFound.szMusic;
        if (szMusic != nullptr)
            g_pSoundMgr->PlayMusic(szMusic, m_bFirstRegion != 0 ? 0.0f : CSoundMgr::kMusicFadeTime);
    }
    AnnounceRegion(nMapID, nRegion, m_bFirstRegion != 0);
    m_bFirstRegion = 0;
    m_pRegionRecord = pMusicRecord;
    m_szRegionMusic = kFound.szMusic;
    // Outside every region (-1) there is no region whose notices or scene could wait.
    if (nRegion < 0)
        return;
    GetWorldHost().HandleRegionNotices(static_cast<int32_t>(nMapID) * kRegionKeyPerMap + nRegion);
    // A region's story scene plays once per map entry: it is taken off the index.
    if (g_pTalkScene != nullptr)
        if (const int32_t nSceneID = g_pTalkScene->TakeRegionScene(nMapID, nRegion))
            g_pTalkScene->Start(nSceneID);
}

void CTamerUser::UpdateWeather()
{
    if (g_pWeatherMng == nullptr)
        return;
    const uint32_t nNow = GetClientTick();
    if (nNow - g_pWeatherMng->GetLastCheckTime() < g_pWeatherMng->GetCheckInterval())
        return;
    g_pWeatherMng->SetLastCheckTime(nNow);

    CsC_World& kWorld = CsC_GetWorld();
    const CsWeatherMng::sPHASE* pPhase =
        CsWeatherMng::GetPhase(g_pWeatherMng->GetZoneList(static_cast<int32_t>(kWorld.GetMapID())),
                               static_cast<uint32_t>(net::GetGameServerTime()), static_cast<int32_t>(m_vPos.x),
                               static_cast<int32_t>(m_vPos.y));
    const uint8_t nKind = pPhase != nullptr ? pPhase->nKind : static_cast<uint8_t>(CsWeatherMng::KIND_CLEAR);
    switch (nKind) {
    case CsWeatherMng::KIND_SNOW:
        kWorld.SetWeatherEffect(kEffectSnow, pPhase->nLevel);
        return;
    case CsWeatherMng::KIND_RAIN:
        if (g_pSoundMgr != nullptr && (m_pRainSound == nullptr || !g_pSoundMgr->IsOwnSound(m_pRainSound)))
            m_pRainSound = g_pSoundMgr->PlaySound(kRainSound);
        kWorld.SetWeatherEffect(kEffectRain, pPhase->nLevel);
        return;
    default:
        kWorld.SetWeatherEffect(kWeatherOff, 0);
        if (g_pSoundMgr != nullptr && m_pRainSound != nullptr && g_pSoundMgr->IsOwnSound(m_pRainSound))
            g_pSoundMgr->StopSound(m_pRainSound);
        m_pRainSound = nullptr;
        return;
    }
}
