// The demo world's marks over and under the characters: each mark over an NPC (talk, quests, training) a
// pillar in the NPC marks' colour, each target ring a flat square in the rings' colour, written over the
// installation's plain world marks so that a player (and the road) sees them. The marks are drawn
// without the map's light: they glow in their own colours.
#include "support/install/DemoContent.h"
#include "support/install/WorldMarkModels.h"
#include "support/install/models/DemoShapes.h"
#include "support/install/models/InstallFiles.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"

#include <cstring>

namespace demo {

namespace {

// A glowing box as a mark's model.
bool WriteMark(const std::filesystem::path& folder, const char* file, const NiPoint3& low, const NiPoint3& high,
               uint32_t colour)
{
    NiPointer<NiNode> root = NamedNode("Scene Root");
    NiTriShape* box = TexturedBox("Mark", low, high, colour);
    static_cast<NiMaterialProperty*>(box->GetPropertyByType(NiProperty::TYPE_MATERIAL))
        ->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    root->AttachChild(box);
    root->Update(0.0f, false);
    NifStream stream;
    stream.InsertTopObject(root);
    return stream.SaveFile(test::PrepareFile(folder, file).string().c_str());
}

} // namespace

bool WriteDemoMarks(const std::filesystem::path& folder)
{
    const test::WritingEngine engine;
    bool ok = true;
    for (const char* file : test::kWorldMarkFiles) {
        // A pillar standing on the point the mark is placed at, above the NPC's head; a square around the
        // point the ring is placed at (the target's feet or its middle).
        if (std::strstr(file, "/Mark_") != nullptr)
            ok = WriteMark(folder, file, NiPoint3(-12.0f, -12.0f, 0.0f), NiPoint3(12.0f, 12.0f, 50.0f), kNpcMarkColour) && ok;
        else if (std::strstr(file, "/TargetMark_") != nullptr)
            ok = WriteMark(folder, file, NiPoint3(-40.0f, -40.0f, 0.0f), NiPoint3(40.0f, 40.0f, 2.0f), kTargetRingColour) && ok;
    }
    return ok;
}

} // namespace demo
