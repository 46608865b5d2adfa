#pragma once
// The read view of the tutorial model (content id 36) for the contents below the windows that refuse
// some actions while the tutorial runs (they bind it in ConnectContents). The model implements
// ITutorialQuery.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/eContentsID.h"

class ITutorialQuery
{
public:
    virtual bool IsTutorialRunning() const = 0;

protected:
    ~ITutorialQuery() = default;
};

class AdaptTutorialQuest : public TContentsAdapter<ITutorialQuery, CONTENTS_TUTORIAL>
{
public:
    bool IsTutorialRunning() const; // false while unbound
};
