#pragma once
#include <cstdint>

// What the lobby screens need of the layers above them (the windows and the application). The
// application installs its implementation at start-up (SetLobbyHost) and removes it at shutdown; tests
// install fakes. Every operation has a default that answers as if the service were absent, so callers
// never test for it. Operations join as the lobby screens that call them land. Main thread only.

class ILobbyHost
{
public:
    virtual ~ILobbyHost() = default;

    // --- tooltips (absent: nothing is shown) ---
    // A plain-text tooltip for the control at (x, y) with an area of nWidth x nHeight.
    virtual void SetTextTooltip(int /*x*/, int /*y*/, int /*nWidth*/, int /*nHeight*/, const wchar_t* /*szText*/,
                                int /*nFontSize*/)
    {
    }
    // A tooltip of a kind (29 a skill, 30 a partner's evolution form) with its main and sub id and a data
    // value, nTooltipWidth pixels wide.
    virtual void SetTooltip(int /*x*/, int /*y*/, int /*nWidth*/, int /*nHeight*/, int /*nTooltipWidth*/,
                            int /*nKind*/, int /*nMainID*/, int /*nSubID*/, int /*nData*/)
    {
    }

    // --- the in-game controller's world build, called in this order by the loading screen (absent:
    // nothing is done) ---
    virtual void ClearMap() {}                    // release the current map's world state
    virtual void EnterMap(uint32_t /*nMapID*/) {} // load and enter the map (posts map-load progress)
    virtual void LoadMapNpcs() {}                 // create the map's non-player characters
    virtual void OnMapLoaded(uint32_t /*nMapID*/) {} // apply the entered map's settings
    // The character loader's list of map objects: emptied before a map load, refilled from the loaded
    // terrain after it (absent: nothing).
    virtual void ClearMapObjects() {}
    virtual void RefillMapObjects() {}
    // The player's view-range option, 0 to 12 (absent: 3).
    virtual int GetViewRangeOption() const { return 3; }
    // A portal move without a server: the player's position becomes (x, y) on the map just entered, the
    // old one kept as the previous one (absent: nothing).
    virtual void MovePlayerTo(int32_t /*x*/, int32_t /*y*/) {}

    // The server time (seconds) from which the player's tamer may move to another server; 0 for none
    // (absent: 0).
    virtual uint32_t GetRelocateTimeStamp() const { return 0; }
};

// The installed hooks, or the ones that answer "absent".
ILobbyHost& GetLobbyHost();
// Installs hooks (null restores the defaults) and returns the ones they replace (or null). The hooks must
// outlive their installation.
ILobbyHost* SetLobbyHost(ILobbyHost* pHooks);
