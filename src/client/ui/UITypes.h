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

    bool operator==(const CsRect&) const = default;
};
