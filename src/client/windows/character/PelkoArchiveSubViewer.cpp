#include "client/windows/character/PelkoArchiveSubViewer.h"

#include "client/shell/contents/ContentsSystem.h"

CPelkoArchiveContents* PelkoArchiveSubViewer::FindArchiveContents()
{
    if (g_pContentsSystem == nullptr)
        return nullptr;
    return dynamic_cast<CPelkoArchiveContents*>(g_pContentsSystem->GetContents(CPelkoArchiveContents::kContentsID));
}
