// The demo world's character models: per model a scene ("<name>.nif": three bones and textured boxes
// skinned to them), its clips ("<name>.kf": idle, walk, run, attack, hit and death moving the bones) and the actor
// that joins them ("<name>.kfm"), and the character model table "Data\Model.dat" that maps the table ids
// to them. The tamer's body carries no boxes of its own: its five default costume parts beside it
// ("Head.nif" ...) are boxes skinned to its bones, as the part loader attaches them.
#include "support/install/DemoContent.h"
#include "support/install/models/DemoShapes.h"
#include "support/install/models/InstallFiles.h"

#include "support/ByteWriter.h"
#include "support/animation/AnimatedModel.h"
#include "support/animation/KfmFileWriter.h"

#include "client/object/CsC_ModelTable.h"
#include "client/object/sMODEL_GROUP.h"

#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace demo {

const Model kModels[6] = {
    {kTamerType, "Data\\Tamer\\Demo\\DemoTamer.kfm", 0x3070D0, 1.0f},
    {kPartnerType, "Data\\Pelko\\Demo\\Pelko.kfm", 0x40C040, 1.0f},
    {kSecondPartnerType, "Data\\Pelko\\Demo\\GreatPelko.kfm", 0x208060, 1.3f},
    {kMonsters[0].tableID, "Data\\Monster\\Demo\\Mossling.kfm", 0x90A040, 1.0f},
    {kSecondMonsterType, "Data\\Monster\\Demo\\Stonebug.kfm", 0x8080A0, 1.0f},
    {kNpc.tableID, "Data\\Npc\\Demo\\Mira.kfm", 0xC06080, 1.0f},
};

const int32_t kSequences[12] = {
    901101, 901102, 901104, // idle, the battle stance, idle in battle
    901105,                 // greeting (a picked-up gain; the tamer takes no order until it ends)
    901201, 901202, 901203, // walk, run, battle run
    901301, 901302,         // two attacks
    901501, 901502,         // two hits taken
    901509,                 // death
};

namespace {

// The bones of every model: where they stand in the idle pose.
constexpr float kHipHeight = 60.0f;
constexpr float kSpineLength = 50.0f;
constexpr float kNeckLength = 60.0f;
constexpr float kHalfWidth = 30.0f; // the body's half width, as the model table's size gives it
// The model table gives heights and sizes in metres; the models and the world are in units of a centimetre.
constexpr float kUnitsPerMetre = 100.0f;

// The part files the part object asks for by default, in part order, and the bone each is skinned to.
struct Part
{
    const char* file;
    const char* bone;
    NiPoint3 low;
    NiPoint3 high;
};
const Part kTamerParts[] = {
    {"Head.nif", "Head", {-18, -18, 0}, {18, 18, 36}},      {"Up.nif", "Spine", {-25, -15, -10}, {25, 15, 55}},
    {"Hand.nif", "Spine", {-35, -8, 20}, {35, 8, 35}},      {"Down.nif", "Bip01", {-20, -12, -50}, {20, 12, 5}},
    {"Shoes.nif", "Bip01", {-22, -14, -60}, {22, 14, -50}},
};

// The hat's part file: a wider box on the head, worn in the head part's place.
const std::string kHatFile = std::string(kHatModel) + ".nif";
const Part kHatPart{kHatFile.c_str(), "Head", {-24, -24, 20}, {24, 24, 50}};

std::string Stem(const char* kfmPath)
{
    std::string stem = kfmPath;
    stem = stem.substr(stem.find_last_of('\\') + 1);
    return stem.substr(0, stem.size() - 4);
}

std::string Folder(const char* kfmPath)
{
    const std::string path = kfmPath;
    return path.substr(0, path.find_last_of('\\'));
}

struct Skeleton
{
    NiPointer<NiNode> root;
    NiNode* bip = nullptr;
    NiNode* spine = nullptr;
    NiNode* head = nullptr;
    NiNode* body = nullptr;
};

// "Scene Root" with the bone chain "Bip01" -> "Spine" -> "Head" as its first child and "Body" as its
// second: the part object attaches costume part i as child i + 2.
Skeleton BuildSkeleton(float scale)
{
    Skeleton skeleton;
    skeleton.root = NamedNode("Scene Root");
    skeleton.bip = NamedNode("Bip01", NiPoint3(0, 0, kHipHeight * scale));
    skeleton.spine = NamedNode("Spine", NiPoint3(0, 0, kSpineLength * scale));
    skeleton.head = NamedNode("Head", NiPoint3(0, 0, kNeckLength * scale));
    skeleton.root->AttachChild(skeleton.bip);
    skeleton.bip->AttachChild(skeleton.spine);
    skeleton.spine->AttachChild(skeleton.head);
    skeleton.body = NamedNode("Body");
    skeleton.root->AttachChild(skeleton.body);
    return skeleton;
}

NiPoint3 Scaled(const NiPoint3& point, float scale)
{
    return NiPoint3(point.x * scale, point.y * scale, point.z * scale);
}

// A creature or NPC: a box skinned to each bone, below its body (the tamer's come from its parts).
void AddBoxes(const Skeleton& skeleton, const Model& model)
{
    const float s = model.scale;
    NiNode* root = skeleton.root;
    skeleton.body->AttachChild(SkinnedBox("Hips", root, skeleton.bip, Scaled({-25, -20, -kHipHeight}, s),
                                          Scaled({25, 20, 10}, s), model.colour));
    skeleton.body->AttachChild(
        SkinnedBox("Chest", root, skeleton.spine, Scaled({-28, -22, 0}, s), Scaled({28, 22, 55}, s), model.colour));
    skeleton.body->AttachChild(
        SkinnedBox("Face", root, skeleton.head, Scaled({-20, -20, 0}, s), Scaled({20, 20, 38}, s), 0xE0E0E0));
}

// The box the client picks a model by (its collision volume on the scene root, as the game's models
// carry it): from the ground to the model's height, as wide as its body.
void AddPickBox(NiNode& root, float halfWidth, float height)
{
    const float extents[3] = {halfWidth, halfWidth, height * 0.5f};
    auto* data = new NiCollisionData(&root);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->SetModelSpaceABV(new NiBoxBV(extents, NiPoint3(0.0f, 0.0f, height * 0.5f), NiPoint3(1.0f, 0.0f, 0.0f),
                                       NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f)));
    root.SetCollisionObject(data);
}

// The clip of one sequence: a bone moving between two places.
test::ClipSpec Clip(int32_t id, float scale)
{
    const float hip = kHipHeight * scale;
    test::ClipSpec clip("Demo" + std::to_string(id));
    clip.cycle = NiControllerSequence::LOOP;
    clip.end = 1.0f;
    switch (id) {
    case 901101: // breathing
    case 901102:
    case 901104:
        clip.tracks = {{"Bip01", {0, 0, hip}, {0, 0, hip + 3 * scale}}};
        clip.end = 2.0f;
        break;
    case 901201: // a step
        clip.tracks = {{"Bip01", {0, 0, hip}, {0, 0, hip + 8 * scale}}};
        break;
    case 901202: // a bound
    case 901203:
        clip.tracks = {{"Bip01", {0, 0, hip}, {0, 0, hip + 15 * scale}}};
        clip.end = 0.6f;
        break;
    case 901105: // a bow
        clip.tracks = {{"Spine", {0, 0, kSpineLength * scale}, {0, 20 * scale, kSpineLength * scale}}};
        clip.cycle = NiControllerSequence::CLAMP;
        clip.end = 0.8f;
        break;
    case 901301: // a lunge
    case 901302:
        clip.tracks = {{"Spine", {0, 0, kSpineLength * scale}, {0, 30 * scale, kSpineLength * scale}}};
        clip.cycle = NiControllerSequence::CLAMP;
        clip.end = 0.8f;
        break;
    case 901501: // thrown back
    case 901502:
        clip.tracks = {{"Bip01", {0, 0, hip}, {0, -20 * scale, hip}}};
        clip.cycle = NiControllerSequence::CLAMP;
        clip.end = 0.5f;
        break;
    default: // down to the ground
        clip.tracks = {{"Bip01", {0, 0, hip}, {0, 0, 10 * scale}}};
        clip.cycle = NiControllerSequence::CLAMP;
        clip.end = 1.5f;
        break;
    }
    clip.textKeys = {{0.0f, "start"}, {clip.end, "end"}};
    return clip;
}

bool SaveObjects(const std::filesystem::path& path, const std::vector<NiObject*>& objects)
{
    NifStream stream;
    for (NiObject* object : objects)
        stream.InsertTopObject(object);
    return stream.SaveFile(path.string().c_str());
}

bool WriteModel(const std::filesystem::path& folder, const Model& model, bool tamer)
{
    const std::string stem = Stem(model.path);
    const std::string modelFolder = Folder(model.path);
    const std::filesystem::path nifPath = test::PrepareFile(folder, modelFolder + "\\" + stem + ".nif");
    const std::filesystem::path kfPath = test::PrepareFile(folder, modelFolder + "\\" + stem + ".kf");

    Skeleton skeleton = BuildSkeleton(model.scale);
    if (!tamer)
        AddBoxes(skeleton, model);
    AddPickBox(*skeleton.root, kHalfWidth * model.scale, ModelHeight(model.id));
    skeleton.root->Update(0.0f, false);
    bool ok = SaveObjects(nifPath, {skeleton.root});

    std::vector<NiPointer<NiControllerSequence>> clips;
    std::vector<NiObject*> tops;
    test::KfmSpec actor;
    actor.modelPath = stem + ".nif";
    actor.modelRoot = "Scene Root";
    for (int32_t index = 0; index < static_cast<int32_t>(std::size(kSequences)); ++index) {
        clips.push_back(test::BuildClip(Clip(kSequences[index], model.scale)));
        tops.push_back(clips.back());
        actor.sequences.push_back({kSequences[index], stem + ".kf", index, {}});
    }
    ok = SaveObjects(kfPath, tops) && ok;
    ok = test::WriteInstallFile(folder, model.path, test::KfmBinary(actor)) && ok;

    if (!tamer)
        return ok;
    const auto writePart = [&](const Part& part, uint32_t colour) {
        Skeleton own = BuildSkeleton(model.scale);
        NiNode* bone = NiTypeCastTo<NiNode>(own.root->FindByName(NiSharedString(part.bone)));
        own.root->AttachChild(SkinnedBox(part.file, own.root, bone, part.low, part.high, colour));
        own.root->Update(0.0f, false);
        return SaveObjects(test::PrepareFile(folder, modelFolder + "\\" + part.file), {own.root});
    };
    for (const Part& part : kTamerParts)
        ok = writePart(part, model.colour) && ok;
    return writePart(kHatPart, kHatColour) && ok;
}

// The box a dropped item stands as: a small brown crate on the ground.
bool WriteItemBox(const std::filesystem::path& folder)
{
    NiNode* root = NamedNode("Scene Root");
    root->AttachChild(TexturedBox("Item_Box", NiPoint3(-20.0f, -20.0f, 0.0f), NiPoint3(20.0f, 20.0f, 40.0f), kItemBoxColour));
    AddPickBox(*root, 20.0f, 40.0f);
    root->Update(0.0f, false);
    return SaveObjects(test::PrepareFile(folder, kItemBoxPath), {root});
}

// A model record of the table: scale 1 (the files carry their own), the height and size the objects
// use for their names, picks, spacing and the camera's aim, in metres (the objects take 100 world units
// for each).
void AddModelRecord(test::ByteWriter& file, const Model& model, float height, float size)
{
    CsC_ModelTable::sMODEL_INFO info{};
    info.nModelID = model.id;
    std::strncpy(info.szPath, model.path, sizeof(info.szPath) - 1);
    info.fScale = 1.0f;
    info.fHeight = height;
    info.fSize = size;
    // One group: the first attack's hit lands half-way through it.
    info.nGroupCount = 1;
    file.Bytes(&info, sizeof(info));
    const sMODEL_GROUP::sHEADER header{901301, 1, 0, 0};
    file.Bytes(&header, sizeof(header));
    sMODEL_EVENT hit{};
    hit.fTime = 0.4f;
    hit.nType = 3; // a hit
    hit.fScalePercent = 100.0f;
    file.Bytes(&hit, sizeof(hit));
}

} // namespace

float ModelHeight(uint32_t modelID)
{
    for (const Model& model : kModels)
        if (model.id == modelID)
            return (kHipHeight + kSpineLength + kNeckLength + 40.0f) * model.scale;
    return 0.0f;
}

std::string DemoModelTable()
{
    test::ByteWriter file;
    file.U32(static_cast<uint32_t>(std::size(kModels)));
    for (const Model& model : kModels)
        AddModelRecord(file, model, ModelHeight(model.id) / kUnitsPerMetre,
                       2.0f * kHalfWidth * model.scale / kUnitsPerMetre);
    return file.Str();
}

bool WriteDemoModels(const std::filesystem::path& folder)
{
    const test::WritingEngine engine;
    bool ok = true;
    for (const Model& model : kModels)
        ok = WriteModel(folder, model, model.id == kTamerType) && ok;
    return WriteItemBox(folder) && ok;
}

} // namespace demo
