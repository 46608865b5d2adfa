#pragma once
// Frames drawn as one rich-text line whose elements all stand at their own point from the line's origin,
// overlapping (a member frame: background, portraits, name, bars). The line itself draws each element
// after the widths of the elements before it; the offset handed to the next element takes that advance
// back, so the element lands where the frame's layout puts it.

class cString;

namespace line_origin {

// The horizontal offset that puts the next element appended to kLine nX pixels right of its origin.
int OffsetX(const cString& kLine, int nX);

} // namespace line_origin
