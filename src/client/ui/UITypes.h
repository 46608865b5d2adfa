#pragma once
// Plain screen points and rectangles of the UI, in integer pixels (x right, y down).

struct CsPoint
{
    int x = 0;
    int y = 0;

    bool operator==(const CsPoint&) const = default;
};

// Right and bottom are exclusive in size terms: width = right - left.
struct CsRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // right = left + width, bottom = top + height.
    void SetPosSize(int x, int y, int nWidth, int nHeight)
    {
        left = x;
        top = y;
        right = x + nWidth;
        bottom = y + nHeight;
    }
    // Left and top edges inside, right and bottom edges outside (the system's rectangle rule).
    bool PtInRect(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    bool PtInRect(const CsPoint& kPoint) const { return PtInRect(kPoint.x, kPoint.y); }

    bool operator==(const CsRect&) const = default;
};
