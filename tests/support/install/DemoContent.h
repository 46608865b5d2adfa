#pragma once
// The demo world of the demo installation: the game tables, the two maps, the character models, the
// interface pictures (those the windows' scripts name; the scripts themselves are the program's code)
// and the sounds that the road from the login to a tamer on the map reads, all written by the project's
// own writers. The numbers the demo servers use are those of DemoWorld.h; the ones only the content
// needs (the second partner, monster and map, the items, the quest, the portal, the files) are here.
// Small and plain: coloured textures, boxes, a few bones.
//
//     test::ClientInstallOptions options;
//     options.demoWorld = true;                  // WriteClientInstall writes all of it
//     test::WriteClientInstall(folder, options);

#include "support/TableFileWriter.h"
#include "support/net/demo/DemoWorld.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace demo {

// ---- the second partner, monster and map ----
constexpr uint32_t kSecondPartnerType = 31002; // the partner's evolved form
constexpr uint32_t kSecondMonsterType = 102;
constexpr uint32_t kSecondMapID = 5;
// The tamer kind other tables key the tamer by (its nType).
constexpr uint8_t kTamerKind = 1;

// ---- the texts of the boxes a player reads on the road ----
inline constexpr wchar_t kConnectionLostText[] = L"The connection to the server was lost.";
inline constexpr wchar_t kServerClosedText[] = L"The server has closed the connection.";
inline constexpr wchar_t kPleaseWaitText[] = L"Please wait..."; // the waiting box, without buttons
inline constexpr wchar_t kBoxTitle[] = L"Notice";                // every box's title
// The notice lines of the pick-ups, with their tags as the message table keeps them (a text that ends
// in "%" has its tags filled): an item in the bag, money without and with a bonus (gain, base, bonus).
// No word of them is as low as a lone "a" or "now", nor a colon after a word: the road's reader takes
// such marks for punctuation or for a word of their own.
constexpr int32_t kItemGainedCode = 11023;
constexpr int32_t kMoneyPickedCode = 30170;
constexpr int32_t kMoneyPickedBonusCode = 30222;
inline constexpr wchar_t kItemGainedText[] = L"[str] lies in the bag.%";
inline constexpr wchar_t kMoneyPickedText[] = L"You picked up [money].%";
inline constexpr wchar_t kMoneyPickedBonusText[] = L"You picked up [money] made of [money] plus the bonus of [money].%";

// ---- the NPC's shop and quest, and the items ----
constexpr int32_t kPotionItem = 5001; // a consumable the shop sells
inline constexpr wchar_t kPotionName[] = L"Small Potion";
constexpr int32_t kFoodItem = 5002;   // partner food the shop sells
constexpr int32_t kQuestItem = 5003;  // the quest's reward
constexpr int32_t kScannerItem = static_cast<int32_t>(kScannerItemID); // opens the egg scan window
constexpr int32_t kScanEggItem = static_cast<int32_t>(kScanEggItemID);  // scanned there for a fee
constexpr int32_t kScanFindItem = static_cast<int32_t>(kScanFindItemID); // what its scan finds
constexpr int32_t kScannerType = 7704; // the portable scanner: type 77, sub 4
constexpr int32_t kScanEggType = 9201; // an egg of kind 92
constexpr int32_t kCoinsItem = static_cast<int32_t>(kCoinsItemID); // money on the ground (coin type 9514)
// A hat (an item of the head's part type): its model, a box of its own colour on the head, stands in the
// tamer's model folder and takes the head part's place when a tamer wears it.
constexpr int32_t kHatItem = static_cast<int32_t>(kHatItemID);
inline constexpr char kHatModel[] = "Hat";
constexpr uint32_t kHatColour = 0xF08000;
static_assert(kPotionItem == static_cast<int32_t>(kDroppedItemID), "the servers drop the potion");
// The hatch game's portable incubator and egg, in the starting bag (DemoWorld.h).
constexpr int32_t kIncubatorItem = static_cast<int32_t>(kIncubatorItemID);
constexpr int32_t kEggItem = static_cast<int32_t>(kEggItemID);
inline constexpr wchar_t kIncubatorName[] = L"Pocket Incubator";
inline constexpr wchar_t kEggName[] = L"Partner Egg";
// The model every dropped item without a model name of its own stands as.
inline constexpr char kItemBoxPath[] = "Data\\Item\\Item_Box.nif";
constexpr int32_t kQuestID = 1001;
inline constexpr wchar_t kQuestTitle[] = L"Moss in the Meadow";
constexpr int32_t kNpcShopType = 1; // the NPC table's shop (trade) type
// The icon numbers of the items: sheet 3 (the thousands: the item icons), cells 1 to 3.
constexpr int32_t kFirstItemIcon = 3001;

// ---- skills ----
constexpr int32_t kPartnerSkill = 3100101; // the partner's first skill slot
constexpr int32_t kSecondPartnerSkill = 3100201;
constexpr int32_t kTamerSkill = 8000101;
// The icon numbers of the skills: below 2000, on the first skill sheet, cells 1 to 3.
constexpr uint16_t kFirstSkillIcon = 1;

// ---- the maps ----
inline constexpr char kMapPath[] = "Data\\Map\\Demo\\DemoField.nif";
inline constexpr char kSecondMapPath[] = "Data\\Map\\Demo\\DemoHill.nif";
constexpr int32_t kMapTreeDepth = 2; // 4 x 4 leaves of 1000 units: the 4000-unit square
// The ground colours (0xRRGGBB) of map 2's checkered leaves, and of the second map's.
inline constexpr uint32_t kGroundColours[2] = {0x58A048, 0x4C9040};
inline constexpr uint32_t kSecondGroundColours[2] = {0xA09060, 0x907850};
// The portal object of each map (map object ids; the portal table finds them by these), where it
// stands and where it leads.
constexpr int32_t kPortalObject = 2001;
constexpr int32_t kSecondPortalObject = 5001;
constexpr int32_t kPortalID = 1;   // the portal's id on its map
constexpr int32_t kPortalX = 3500; // on map 2, away from everyone
constexpr int32_t kPortalY = 3500;
constexpr int32_t kSecondMapArrivalX = 1000; // where map 2's portal leads on the second map
constexpr int32_t kSecondMapArrivalY = 1000;
constexpr int32_t kSecondPortalX = 3000; // the way back on the second map
constexpr int32_t kSecondPortalY = 3000;
constexpr int32_t kPortalRadius = 150;
// A named region of map 2 around the start (the banner the tamer sees on entering).
inline constexpr wchar_t kRegionName[] = L"Meadow Square";
inline constexpr wchar_t kMonsterName[] = L"Mossling"; // the demo monsters' type (both of them)
constexpr int32_t kRegionRadius = 600;
// A blocked square of the movement grid on map 2 (a rock, with collision), cells of 100 units.
constexpr int32_t kRockX = 1000;
constexpr int32_t kRockY = 3000;
constexpr int32_t kRockHalfSize = 100;

// ---- the models (model table ids are the tamer, partner, monster and NPC table ids) ----
struct Model
{
    uint32_t id;
    const char* path; // the KFM below the program folder
    uint32_t colour;  // 0xRRGGBB of its texture
    float scale;
};
extern const Model kModels[6]; // tamer, two partners, two monsters, the NPC
// The height of a model (by its model table id) in world units, head included: the model table gives it
// in metres, the objects take 100 units for each. 0 for an id that is not the demo's.
float ModelHeight(uint32_t modelID);
// The sequences every model has: idle, the battle stance, greeting, walk, run, attack, hit and death.
extern const int32_t kSequences[12];

// ---- what a player sees over the characters ----
// The marks over an NPC (talk, quest, training) each stand as a pillar of this colour (0xRRGGBB); the
// rings under the player's target as a flat square of this one.
constexpr uint32_t kNpcMarkColour = 0x00D0FF;
constexpr uint32_t kTargetRingColour = 0xFF00FF;
// The overhead HP bar of a monster: its fill is a plain picture of this colour.
inline constexpr char kMonsterBarPicture[] = "TargetWindow\\MonsterBar.tga";
constexpr uint32_t kMonsterBarColour = 0xE02828;
// What lies on the ground (an item, money) stands as a small crate of this colour.
constexpr uint32_t kItemBoxColour = 0x9A6B33;

// ---- the party ----
// The other tamer's invitation comes in a box with Yes and No; the party's news as notice lines. A party
// member's frame stands on a plain picture of this colour.
constexpr int32_t kPartyInvitedCode = 30065;
constexpr int32_t kPartyMemberLeftCode = 30072;
constexpr int32_t kPartyFormedCode = 30085;
inline constexpr wchar_t kPartyInvitedText[] = L"[str] invites you into the party.%";
inline constexpr wchar_t kPartyMemberLeftText[] = L"[str] left the party.%";
inline constexpr wchar_t kPartyFormedText[] = L"The party is formed.";
inline constexpr char kPartyFramePicture[] = "Party\\win.tga";
constexpr uint32_t kPartyFrameColour = 0x20A0A0;
// The egg scan window's picture: the road finds the window, and the icon in its result cell, by its colour.
inline constexpr char kScanWindowPicture[] = "OvrelTrade\\Ovrel_ScanWin.tga";
constexpr uint32_t kScanWindowColour = 0x3070B0;

// ---- the NPC's talk and its store ----
// The NPC's name and the talk its talk window shows (every word of it with a letter above or below the
// others: the road's reader takes a word of low letters alone for punctuation), and the caption of its
// store row, the dictionary's text of the row's Korean.
inline constexpr wchar_t kNpcName[] = L"Mira";
inline constexpr wchar_t kNpcTalkText[] = L"Hello Tamer. Look through the finest goods I sell.";
inline constexpr wchar_t kStoreRowCaption[] = L"Store";
// The talk window stands on the nine parts of a pop-up picture set (the set's name, then 1 to 9), plain
// in this colour, on which its texts read; the NPC store's window on a plain picture of its own colour.
inline constexpr char kTalkPopUpSet[] = "Control_G\\Popup\\WDlg";
constexpr int kTalkPopUpParts = 9;
constexpr uint32_t kTalkColour = 0x90F0C0;
inline constexpr char kStorePicture[] = "Store_G\\Win_Store.tga";
constexpr uint32_t kStoreColour = 0xF0A0F0;

// ---- the hatch game ----
// The incubator window and the chance game's window stand on plain pictures of their own colours. The
// game's price is asked in a box with Yes and No; its result is told in a notice line (the result and the
// chance step it makes).
inline constexpr char kIncubatorPicture[] = "MakeTactics\\Nimb_Born-Win.tga";
constexpr uint32_t kIncubatorColour = 0x30C0A0;
inline constexpr char kMinigamePicture[] = "MiniGame\\main.tga";
constexpr uint32_t kMinigameColour = 0xC05030;
constexpr int32_t kHatchCostCode = 30540;
constexpr int32_t kHatchResultCode = 30541;
inline constexpr wchar_t kHatchCostText[] = L"The hatch game costs [money]. Play it?%";
inline constexpr wchar_t kHatchResultText[] = L"Hatch game result [int] moves the chance by [int] points.%";

// ---- the notices and the bag ----
// The notice lines across the world stand on a strip of this plain picture, on which they read.
inline constexpr char kNoticeStripPicture[] = "Region\\Region02.tga";
constexpr uint32_t kNoticeStripColour = 0x202040;
// The main bag's background is a plain picture of this colour, on which its icons and its money read.
inline constexpr char kBagPicture[] = "Inventory\\MainBag.tga";
constexpr uint32_t kBagColour = 0x402840;

// ---- the mini map and the small map ----
// The map list keeps map 2's extents (the square of its ground) and the world map table an area record
// of the ordinary kind for it, so that the mini map and the small map show it. The map's mini image and
// zone image, the mini map's frame (a border of its 180 x 221 window, clear over its 176-pixel view at
// (2, 43)), the player's arrow (and the small map's point for it) and the sheet of the NPC icons are
// plain pictures of colours of their own.
constexpr int32_t kMapSide = 4000;
constexpr uint8_t kMiniMapOrdinaryArea = 0;
// The bloom's blur of map 2's area: the values the client starts with, so that the area changes nothing.
inline constexpr float kAreaBlur[3] = {0.9f, 0.25f, 0.3f};
inline constexpr char kMiniMapFramePicture[] = "MiniMap\\MiniMapImage.tga";
constexpr uint16_t kMiniMapWidth = 180;
constexpr uint16_t kMiniMapHeight = 221;
constexpr uint16_t kMiniMapViewX = 2;
constexpr uint16_t kMiniMapViewY = 43;
constexpr uint16_t kMiniMapViewSize = 176;
constexpr uint32_t kMiniMapFrameColour = 0xFF0080;
inline constexpr char kMiniMapArrowPicture[] = "MiniMap\\Arrow_01.tga";
inline constexpr char kSmallMapTamerPicture[] = "Map\\SmallMap\\TamerPoint.tga";
constexpr uint32_t kMapPlayerColour = 0x00FF40;
// Below the interface folder's map image folder, named after the map's file.
inline constexpr char kMiniImage[] = "Map\\__Map_Eng\\DemoField_Mini.tga";
inline constexpr char kZoneImage[] = "Map\\__Map_Eng\\DemoField_Zone.tga";
constexpr uint32_t kMiniImageColour = 0x80FF00;
constexpr uint32_t kZoneImageColour = 0x4000C0;
inline constexpr char kMapIconSheet[] = "Icon\\Minimap_Icon.tga";
constexpr uint32_t kMapIconColour = 0x2020FF;

// ---- the cash shop ----
// The shop's background is a plain picture of this colour, which nothing else on the screen shows.
inline constexpr char kShopBackgroundPicture[] = "Cash\\NewCashShop\\Store_bg.tga";
constexpr uint32_t kShopBackgroundColour = 0x6030C0;
// The purchase dialog and the cash storage window stand on plain pictures of their own colours too.
inline constexpr char kPurchaseDialogPicture[] = "Cash\\NewCashShop\\Store_pop_bg.tga";
constexpr uint32_t kPurchaseDialogColour = 0x30A050;
inline constexpr char kCashStoragePicture[] = "Cash\\Win.tga";
constexpr uint32_t kCashStorageColour = 0xA06020;
// The packages' icons are cells of a plain icon page (page 2101, cells of 80 pixels) of this colour.
inline constexpr char kCashIconPage[] = "Icon\\CashShop2_101.tga";
constexpr uint16_t kCashIconPageSide = 480;
constexpr uint32_t kCashIconColour = 0xC0C020;
constexpr int32_t kCashPackIcon = 210100; // page 2101, cell 0

// ---- the mail ----
// The new-mail button and the letter stand on plain pictures of their own colours: the letter's light one
// carries its dark rows (a hue of its own: a grey, as the sky, would count as it).
inline constexpr char kMailButtonPicture[] = "Mail\\Post.tga";
constexpr uint32_t kMailButtonColour = 0xE040A0;
inline constexpr char kLetterPicture[] = "Mail\\Letter.tga";
constexpr uint32_t kLetterColour = 0xF0D890;
// The megaphone (an item of the first shout kind) opens the shout window, a plain picture of its colour.
constexpr int32_t kShoutItem = static_cast<int32_t>(kShoutItemID);
constexpr int32_t kShoutItemType = 16501; // kind 165: a shout spends one
inline constexpr char kShoutPicture[] = "Shout\\Win.tga";
constexpr uint32_t kShoutColour = 0x3070E0;

// The height of a demo map's ground at a point (0 on a map that is not the demo's).
float GroundHeight(uint32_t mapID, float x, float y);

// ---- the writers ----
// Every game table file of the start-up, the road's rows in them, under the bin folder.
void AddDemoTables(test::TableFileSet& files, const std::string& binFolder);
// "Data\Model.dat": the character model table.
std::string DemoModelTable();
// The maps, the models, the interface pictures and the sounds below the folder.
bool WriteDemoMaps(const std::filesystem::path& folder);
bool WriteDemoModels(const std::filesystem::path& folder);
// The NPC marks' and the target rings' models (over the installation's plain world marks, so written
// after them).
bool WriteDemoMarks(const std::filesystem::path& folder);
bool WriteDemoInterface(const std::filesystem::path& folder);
bool WriteDemoSounds(const std::filesystem::path& folder);

} // namespace demo
