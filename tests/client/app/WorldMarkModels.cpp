/*
 * Builds the files that let the world marks initialise without real art. Each path in the table is
 * joined to a test's folder and saved there as a NIF holding one childless NiNode, and the first
 * failed write ends the run.
 */
#include "WorldMarkModels.h"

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

bool WriteWorldMarkModel(const std::filesystem::path& kFolder, const char* szFile)
{
    const std::filesystem::path kPath = kFolder / szFile;
    // The error code overload does not throw: if the folders cannot be made, the failure surfaces
    // as SaveFile returning false.
    std::error_code kError;
    std::filesystem::create_directories(kPath.parent_path(), kError);
    NiPointer<NiNode> spRoot = new NiNode;
    NifStream kStream;
    kStream.InsertTopObject(spRoot);
    return kStream.SaveFile(kPath.string().c_str());
}

bool WriteWorldMarkModels(const std::filesystem::path& kFolder)
{
    // Stops at the first failure, so earlier files stay on disk when this returns false.
    for (const char* szFile : kWorldMarkFiles)
        if (!WriteWorldMarkModel(kFolder, szFile))
            return false;
    return true;
}

} // namespace test
