#pragma once
// The read view of the community content (content id 33) for code below the windows: whether the
// player belongs to a guild. (The class keeps the name the other libraries know it by.)
// The content implements ICommunityQuery.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/eContentsID.h"

class ICommunityQuery
{
public:
    virtual bool IsGuildMember() const = 0;

protected:
    ~ICommunityQuery() = default;
};

class AdaptCommunityContesnt : public TContentsAdapter<ICommunityQuery, CONTENTS_COMMUNITY>
{
public:
    bool IsGuildMember() const; // false while unbound
};
