#pragma once
// The screen resolutions and anti-aliasing levels the player may choose (g_pResolution): listed once at
// start-up, after the device exists, and never rebuilt. Build also corrects the stored choices of the
// global settings when this machine cannot honour them. The settings (ValidateResolution) and the
// graphics option page read it. The adapter is reached through IDisplayAdapter, which the top of the
// client implements over Direct3D 9 (CreateResolution). Main thread only.

#include <cstdint>
#include <map>
#include <vector>

// One display mode, laid out as Direct3D 9's (width, height, refresh rate, format).
struct sDISPLAY_MODE
{
    uint32_t Width;
    uint32_t Height;
    uint32_t RefreshRate;
    uint32_t Format;
};

class cResolution
{
public:
    // What Build asks of the default adapter, all in the 32-bit X8R8G8B8 format.
    class IDisplayAdapter
    {
    public:
        virtual ~IDisplayAdapter() = default;
        virtual uint32_t GetModeCount() = 0;
        virtual bool GetMode(uint32_t nIndex, sDISPLAY_MODE& kMode) = 0;
        // Whether a windowed hardware device renders with that many samples (0: no multisampling).
        virtual bool SupportsMultiSample(uint32_t nSamples) = 0;
    };

    static constexpr uint32_t kMinWidth = 1024;
    static constexpr uint32_t kMinHeight = 768;
    // The code of a multisample level as the settings store it: (samples - 1) x 65536; 0 for none.
    static constexpr uint32_t MultiSampleCode(uint32_t nSamples) { return nSamples < 2 ? 0 : (nSamples - 1) * 65536; }

    cResolution() = default;
    ~cResolution(); // ReleaseModes

    cResolution(const cResolution&) = delete;
    cResolution& operator=(const cResolution&) = delete;

    // Lists the modes of at least 1024 x 768 in the adapter's order, one per size (the first refresh
    // rate enumerated); resets the stored resolution when the list lacks it; maps the supported
    // multisample levels (8, 6, 4, 2 samples, then none); and replaces a stored anti-aliasing level the
    // map lacks by the lowest supported level above none (none when there is no such level).
    void Build(IDisplayAdapter& kAdapter);

    const sDISPLAY_MODE* GetMode(int nIndex) const;             // null past the end
    const sDISPLAY_MODE* FindMode(int nWidth, int nHeight) const; // the first of that size, or null
    int GetModeIndex(int nWidth, int nHeight) const;              // -1 when missing
    int GetModeCount() const { return static_cast<int>(m_kModes.size()); }
    void ReleaseModes();

    // Multisample level code -> 1, for the levels the adapter supports.
    const std::map<uint32_t, uint8_t>& GetMultiSampleMap() const { return m_kMultiSample; }

private:
    std::vector<sDISPLAY_MODE> m_kModes;
    std::map<uint32_t, uint8_t> m_kMultiSample;
};

// Null outside the application's start-up .. shutdown.
extern cResolution* g_pResolution;
