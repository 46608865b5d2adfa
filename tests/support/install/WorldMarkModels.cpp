#include "support/install/WorldMarkModels.h"

#include "support/install/models/InstallFiles.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

namespace test {

const char* const kWorldMarkFiles[18] = {
    "Data/Effect/System/Pelko_Gate.nif",     "Data/EtcObject/MovePoint.nif",
    "Data/EtcObject/TargetMark_Green.nif",   "Data/EtcObject/TargetMark_Red.nif",
    "Data/EtcObject/TargetMark_Blue.nif",    "Data/EtcObject/Mark_Train.nif",
    "Data/EtcObject/Mark_Normal.nif",        "Data/EtcObject/Mark_Talk.nif",
    "Data/EtcObject/Mark_QT_LevelSoon.nif",  "Data/EtcObject/Mark_QT_RecvMain.nif",
    "Data/EtcObject/Mark_QT_RecvSub.nif",    "Data/EtcObject/Mark_QT_Event.nif",
    "Data/EtcObject/Mark_QT_RecvRepeat.nif", "Data/EtcObject/Mark_Qustion_G.nif",
    "Data/EtcObject/Mark_Qustion_R.nif",     "Data/EtcObject/FigureTamer.nif",
    "Data/EtcObject/FigurePelko.nif",        "Data/EtcObject/FigureEmployment.nif",
};

namespace {

// A chain of iDepth nodes, each the first child of the one before.
bool WriteModel(const std::filesystem::path& kFolder, const char* szFile, int iDepth = 1)
{
    const std::filesystem::path kPath = PrepareFile(kFolder, szFile);
    NiPointer<NiNode> spRoot = new NiNode;
    NiNode* pLast = spRoot;
    for (int i = 1; i < iDepth; ++i) {
        auto* pChild = new NiNode;
        pLast->AttachChild(pChild);
        pLast = pChild;
    }
    NifStream kStream;
    kStream.InsertTopObject(spRoot);
    return kStream.SaveFile(kPath.string().c_str());
}

} // namespace

bool WriteLogoPicture(const std::filesystem::path& kFolder)
{
    return WritePicture(kFolder, kLogoPictureFile,
                        PlainPicture(kLogoPictureWidth, kLogoPictureHeight, kLogoPictureColour));
}

bool WriteLoginPanelPicture(const std::filesystem::path& kFolder)
{
    return WritePicture(kFolder, kLoginPanelPictureFile,
                        PlainPicture(kLoginPanelPictureWidth, kLoginPanelPictureHeight, kLoginPanelPictureColour));
}

bool WriteWorldMarkModel(const std::filesystem::path& kFolder, const char* szFile)
{
    const WritingEngine kEngine;
    return WriteModel(kFolder, szFile);
}

bool WriteWorldMarkModels(const std::filesystem::path& kFolder)
{
    const WritingEngine kEngine;
    for (const char* szFile : kWorldMarkFiles)
        if (!WriteModel(kFolder, szFile))
            return false;
    return true;
}

bool WriteBillboardFiles(const std::filesystem::path& kFolder)
{
    const WritingEngine kEngine;
    bool bOk = true;
    for (const char* szFile :
         {"Data/interface/Number0.tga", "Data/interface/Number1.tga", "Data/interface/Number3.tga"})
        bOk = WritePicture(kFolder, szFile, PlainPicture(12, 4, 0xFFFFFF)) && bOk; // the numeral grid: 6 x 2 cells
    for (const char* szFile : {"Data/EtcObject/Damage.nif", "Data/EtcObject/DamageCri.nif"})
        bOk = WriteModel(kFolder, szFile, 3) && bOk;
    return WriteModel(kFolder, "Data/EtcObject/QuestArrow.nif") && bOk;
}

} // namespace test
