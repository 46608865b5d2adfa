/*
 * Reads render tokens from the text stored on scene nodes and applies them while walking down the
 * tree, so a token on a parent reaches its children as well.
 */
#include "client/object/CsC_ResourceCache.h"

#include "client/object/CsC_World.h"

#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NiStringExtraData.h"

#include <string>

namespace {

constexpr size_t kMaxToken = 63;

void ApplyToken(NiAVObject* pObject, const std::string& kToken)
{
    // The match is exact, so case and surrounding spaces count; other tokens are ignored.
    if (kToken == "default")
        CsC_GetWorld().SetNodeFlagRecursive(pObject, 0x1000, true);
    else if (kToken == "alphatex")
        CsC_GetWorld().SetNodeFlagRecursive(pObject, 0x2000, true);
}

} // namespace

void CsC_ScanUserProps(NiAVObject* pObject)
{
    if (pObject == nullptr)
        return;
    auto* pExtra = NiTypeCastTo<NiStringExtraData>(pObject->FindExtraDataByName(NiSharedString("UserPropBuffer")));
    if (pExtra != nullptr && static_cast<const char*>(pExtra->GetValue()) != nullptr) {
        const char* szText = pExtra->GetValue();
        std::string kToken;
        for (const char* p = szText;; ++p) {
            if (*p == '\0' || *p == ',' || *p == '\n' || *p == '\r') {
                // The closing zero acts as a separator too, so the last token is applied before
                // the loop ends. Empty pieces, as between two commas, are skipped.
                if (!kToken.empty())
                    ApplyToken(pObject, kToken);
                kToken.clear();
                if (*p == '\0')
                    break;
            } else if (kToken.size() < kMaxToken) {
                kToken.push_back(*p);
            }
        }
    }
    if (NiNode* pNode = NiTypeCastTo<NiNode>(pObject)) {
        // A child slot can be empty and give null, which the check at the top takes care of.
        for (unsigned int i = 0; i < pNode->GetChildCount(); ++i)
            CsC_ScanUserProps(pNode->GetAt(i));
    }
}
