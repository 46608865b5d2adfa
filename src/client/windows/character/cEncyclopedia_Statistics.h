#pragma once
// The encyclopedia's statistics (type 142, "EncyclopediaStatistics"): a small panel beside the
// encyclopedia window that sums the player's progress in EncyclopediaContents (content 28): complete
// families, the completion rate, the average and total level, the average size and the stars. The
// encyclopedia's statistics button opens and closes it and its refreshes recompute it (Calculate). It
// closes (with its sound) once the encyclopedia window is no longer shown; Esc closes it silently.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/character/EncyclopediaContents.h"

#include <array>
#include <string>

class cEncyclopedia_Statistics : public cBaseWindow, public IUIContentObserver<EncyclopediaContents>
{
public:
    static constexpr int kWindowType = WT_ENCYCLOPEDIA_STATISTICS;
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 166;
    static constexpr int kOffsetX = 383;   // from the encyclopedia window's position
    static constexpr int kOffsetY = 326;
    static constexpr int kDragWidth = 145;  // the labels' part of the window moves it
    static constexpr int kRowCount = 6;

    // The sums over every family outside the exception sheet.
    struct sTOTALS
    {
        int nCounted = 0;     // families
        int nComplete = 0;    // complete families
        int nRegistered = 0;  // families with a level
        int nTotalLevel = 0;  // of the registered ones
        int nTotalSize = 0;
        int nStars = 0;       // enhancement grade + 1 per registered family
    };

    cEncyclopedia_Statistics() = default;

    // --- cBaseWindow ---
    bool BindContents() override;  // content 28, no notification
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float*) override;
    int Update_ForMouse() override;
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }
    bool OnEscape() override;

    // --- IUIContentObserver ---
    void Notify(const int&, ContentsStream&) override {}

    // Recomputes and shows the six values.
    void Calculate();
    static sTOTALS Sum(const EncyclopediaContents& kContents);
    // The completion rate in percent: complete / counted in single precision, truncated; 0 when nothing
    // is counted.
    static int RateOf(const sTOTALS& kTotals);

    // The value texts of rows 1-6 as last shown (index 0-5).
    const std::wstring& GetValueText(int nRow) const { return m_astrValue[static_cast<size_t>(nRow)]; }
    cText* GetValue(int nRow) const { return m_apValue[static_cast<size_t>(nRow)]; }
    cText* GetLabel(int nRow) const { return m_apLabel[static_cast<size_t>(nRow)]; }

private:
    ContentsBinding<EncyclopediaContents> m_kContents{this, {}}; // the registry's
    std::array<cText*, kRowCount> m_apLabel{};    // owned by the script
    std::array<cText*, kRowCount> m_apValue{};
    std::array<std::wstring, kRowCount> m_astrValue;
};
