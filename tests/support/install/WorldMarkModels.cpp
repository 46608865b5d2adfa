#include "support/install/WorldMarkModels.h"

#include "engine/main/NiCoreLibrary.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/EngineStartup.h"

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

// The engine for the writing: the running one, or one started here and stopped at the end of the scope
// (a program that writes an install before, or without, starting its own).
class WritingEngine
{
public:
    WritingEngine() : m_bStarted(!EngineIsStarted())
    {
        if (!m_bStarted)
            return;
        NiCoreLibraryInstall();
        EngineStartup(nullptr);
    }
    ~WritingEngine()
    {
        if (m_bStarted)
            EngineShutdown();
    }
    WritingEngine(const WritingEngine&) = delete;
    WritingEngine& operator=(const WritingEngine&) = delete;

private:
    bool m_bStarted;
};

bool WriteModel(const std::filesystem::path& kFolder, const char* szFile)
{
    const std::filesystem::path kPath = kFolder / szFile;
    std::error_code kError;
    std::filesystem::create_directories(kPath.parent_path(), kError);
    NiPointer<NiNode> spRoot = new NiNode;
    NifStream kStream;
    kStream.InsertTopObject(spRoot);
    return kStream.SaveFile(kPath.string().c_str());
}

} // namespace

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

} // namespace test
