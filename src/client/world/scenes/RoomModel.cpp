/*
 * Loads a NIF file into a positioned scene node and wraps it in a holder that the caller owns, or
 * reports the path and returns null.
 */
#include "client/world/scenes/RoomModel.h"

#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/ICameraView.h"

#include "base/CsMessage.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

#include <windows.h>

#include <cwchar>
#include <iterator>

namespace {

constexpr const wchar_t kMissingModel[] = L"%s 경로\n에서 오브젝트를 찾지 못했습니다.";

} // namespace

std::unique_ptr<CsC_NodeHolder> LoadRoomModel(const char* szFile, const NiPoint3& kPos)
{
    NiPointer<NiNode> spRoot;
    NifStream kStream;
    if (kStream.LoadFile(szFile) && kStream.GetTopObjectCount() > 0)
        spRoot = NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
    // A file that opens but has no objects, or whose first object is not an NiNode, ends here as
    // well.
    if (spRoot == nullptr) {
        wchar_t szPath[MAX_PATH];
        // The narrow path is widened because the message text is a wide format string.
        std::swprintf(szPath, std::size(szPath), L"%hs", szFile);
        CsMessageW(MB_OK, TranslateKorToEng(kMissingModel), szPath);
        return nullptr;
    }
    UI::GetCameraView().SetTimeControllers(spRoot, true, 0);
    spRoot->SetTranslate(kPos);
    spRoot->Update(0.0f);
    std::unique_ptr<CsC_NodeHolder> pHolder = CsC_GetWorld().CreateNodeHolder();
    // When the world supplies no holder, this one takes its place, so a loaded room still gives a
    // non-null result.
    if (pHolder == nullptr)
        pHolder = std::make_unique<CsC_RootOnlyNodeHolder>();
    pHolder->SetNode(spRoot, 0, false);
    return pHolder;
}
