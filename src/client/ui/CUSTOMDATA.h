#pragma once
// The base of the records a window attaches to a control or a list item. The holder owns the record:
// attaching another deletes the previous one through this virtual destructor, and the holder's
// destructor deletes the one it holds.

class CUSTOMDATA
{
public:
    CUSTOMDATA() = default;
    virtual ~CUSTOMDATA() = default;

    CUSTOMDATA(const CUSTOMDATA&) = delete;
    CUSTOMDATA& operator=(const CUSTOMDATA&) = delete;
};
