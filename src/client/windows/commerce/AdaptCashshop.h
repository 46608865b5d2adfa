#pragma once
// The read view of the cash shop model (content 42) for other models: the mail model names the contents
// of cash products that arrive by mail through it. It binds only the cash shop model; while unbound it
// answers nothing.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/windows/commerce/NewCashshopContents.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AdaptCashshop : public TContentsAdapter<NewCashshopContents, NewCashshopContents::kContentsID>
{
public:
    // The product's name and contained items (item id, count); the outputs are left as they are while
    // unbound or for a product the shop does not know (callers clear them first).
    void GetProductContents(int nProductID, std::wstring& strName,
                            std::vector<std::pair<uint32_t, int32_t>>& kContents) const;
};
