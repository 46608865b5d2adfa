// The three progress bars of the launcher window and the parts of the window they repaint.
#include "launcher/CVelquistDlg.h"

namespace {

constexpr int kBarLeft = 217;
constexpr int kBarWidth = 446;
constexpr int kBarRight = kBarLeft + kBarWidth; // 663
constexpr RECT kPatchStrip{kBarLeft, 437, kBarRight, 449};
constexpr int kLowerStripTop = 453, kLowerStripBottom = 465; // the download and the items bar

} // namespace

void CVelquistDlg::SetPatchRange(int count)
{
    m_barPatches.SetRange(0, count);
}

void CVelquistDlg::SetDownloadRange(int count)
{
    m_barDownload.SetRange(0, count);
}

void CVelquistDlg::SetItemRange(int count)
{
    m_barItems.SetRange(0, count);
}

void CVelquistDlg::SetPatchPos(int position)
{
    m_barPatches.SetPos(position);
    InvalidateRect(kPatchStrip, true);
}

void CVelquistDlg::SetDownloadPos(int position)
{
    m_barDownload.SetPos(position);
    RepaintFillStrip(m_barDownload);
}

void CVelquistDlg::SetItemPos(int position)
{
    m_barItems.SetPos(position);
    RepaintFillStrip(m_barItems);
}

void CVelquistDlg::RepaintFillStrip(const CProgressST& bar)
{
    // A fill only grows, so only the strip from its end onwards needs painting, without erasing;
    // back at 0 (a new download) the whole strip is erased to show the empty track again.
    if (bar.GetPos() == 0) {
        InvalidateRect({kBarLeft, kLowerStripTop, kBarRight, kLowerStripBottom}, true);
        return;
    }
    // The span is never 0 (an empty range counts as 1), unlike the bar's upper bound.
    const int fillEnd =
        kBarLeft + static_cast<int>(static_cast<long long>(bar.GetPos()) * kBarWidth / bar.GetRangeSpan());
    InvalidateRect({fillEnd - 1, kLowerStripTop, kBarRight, kLowerStripBottom}, false);
}
