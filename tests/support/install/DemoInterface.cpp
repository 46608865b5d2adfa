// The demo world's interface files below the interface folder: a plain picture for every picture the
// lobby, loading and HUD screens and the UI toolkit name (checkered, in a colour of its folder), the icon
// sheets (those of the demo's items and skills cut into cells), the loading screen's map pictures and tips, the map's
// mini and zone images with the mini map's frame, and the lobby's background scene. Plain pictures of a fixed small size: a sprite stretches its picture over the rectangle it
// is given.
#include "support/install/DemoContent.h"
#include "support/install/models/DemoShapes.h"
#include "support/install/models/InstallFiles.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

#include <iterator>
#include <string>
#include <string_view>

namespace demo {

namespace {

// Fills the interface folder of a demo installation with generated stand-alone images and one
// small scene. WriteDemoInterface drives everything: names from the tables, and the loading
// pictures built from map ids, go through WriteInterfacePicture, which chooses format and look
// from the name alone. Pictures that need a size, colour or pattern of their own are built by the
// caller and handed straight to test::WritePicture. The scene is built as a node tree and saved
// through a NifStream. Each step reports success as a bool, and these are gathered into one result
// without stopping at the first failure.
inline constexpr char kInterfaceFolder[] = "Data\\Interface\\";
// Pixels per side. Keep it a multiple of 4, because PlainDds counts whole 4 x 4 blocks: 32 gives 8
// x 8 = 64 of them.
constexpr uint16_t kPictureSize = 32;
// Pixels per check, so a 32-pixel picture is four checks wide and its pattern stays visible when
// stretched.
constexpr uint16_t kCell = 8;

// Every picture a screen, window or control of the road names by a fixed name, below the interface
// folder. The login panel and the logo are the installation's own (WriteClientInstall writes them after
// these, in their colours).
// clang-format off
constexpr const char* kPictures[] = {
    "Balloone\\Balloone1_Tail.tga", "Balloone\\Balloone2_Tail.tga", "Balloone\\Balloone2_Tip.tga",
    "Balloone\\Balloone3_Tail.tga", "Bar1.tga", "Bar2.tga", "Bar3.tga",
    "Battle\\BattleModeSelect\\SelectedSlot_Img.tga", "Battle\\BattleModeSelect\\Slot_Bg.tga",
    "Battle\\BattleModeSelect\\battle_versus.tga", "Battle\\BattleTypeSelect\\battle_mode_Top.tga",
    "Battle\\Loading\\batte_Loading_Window.tga", "Boss\\RedBackLight.tga", "Cash\\CashWeb.tga",
    "Cash\\NewCashShop\\CashShop_Ribbon.tga", "Cash\\NewCashShop\\CashShop_Ribon.tga",
    "Cash\\NewCashShop\\Store_bg.tga", "Cash\\NewCashShop\\Store_bg_best.tga",
    "Cash\\NewCashShop\\Store_bg_char.tga", "Cash\\NewCashShop\\Store_bg_slot.tga",
    "Cash\\NewCashShop\\Store_btn_A1.tga", "Cash\\NewCashShop\\Store_btn_A2.tga",
    "Cash\\NewCashShop\\Store_btn_G1.tga", "Cash\\NewCashShop\\Store_btn_G2.tga",
    "Cash\\NewCashShop\\Store_btn_MainCategory.tga", "Cash\\NewCashShop\\Store_btn_N1.tga",
    "Cash\\NewCashShop\\Store_btn_N2.tga", "Cash\\NewCashShop\\Store_btn_N3.tga",
    "Cash\\NewCashShop\\Store_btn_Rotate_L.tga", "Cash\\NewCashShop\\Store_btn_Rotate_R.tga",
    "Cash\\NewCashShop\\Store_btn_close.tga", "Cash\\NewCashShop\\Store_btn_refresh.tga",
    "Cash\\NewCashShop\\Store_btn_tab.tga", "Cash\\NewCashShop\\Store_icon_B.tga",
    "Cash\\NewCashShop\\Store_icon_C.tga", "Cash\\NewCashShop\\Store_main.tga",
    "Cash\\NewCashShop\\Store_main_glow.tga", "Cash\\NewCashShop\\Store_money.tga",
    "Cash\\NewCashShop\\Store_pop_bg.tga", "Cash\\NewCashShop\\Store_pop_list.tga",
    "Cash\\NewCashShop\\Store_pop_textbox.tga", "Cash\\NewCashShop\\Store_serch.tga",
    "Cash\\NewCashShop\\Store_typo.tga", "Cash\\NewCashShop\\Store_win_bg.tga",
    "Cash\\NewCashShop\\Store_win_glow.tga", "Cash\\Shop\\Day.tga", "Cash\\Shop\\Each.tga", "Cash\\Shop\\Long.tga",
    "Cash\\Win.tga",
    "Cash\\Shop\\Store_Button_Icon.tga", "Cash\\Shop\\Store_Button_Icon_ani.tga", "Channel\\Ch_Bar.tga",
    "Channel\\Ch_But.tga",
    "Channel\\Image1.tga", "Channel\\Image2.tga", "CharSelect\\BackBT.tga", "CharSelect\\CharCreateBT.tga",
    "CharSelect\\CharDelBT.tga", "CharSelect\\CharStartBT.tga", "Chat\\ChatType\\Ch_Guild.tga",
    "Chat\\ChatType\\Ch_Nomal.tga", "Chat\\ChatType\\Ch_Party.tga", "Chat\\ChatType\\Ch_Shout.tga",
    "Chat\\ChatType\\Ch_Trade.tga", "Chat\\ChatType\\Ch_Whisper.tga", "CheckBT.tga", "CommonUI\\Arrow_Down_Btn.tga",
    "CommonUI\\Arrow_Left.tga", "CommonUI\\Arrow_Right.tga", "CommonUI\\Arrow_Up_Btn.tga", "CommonUI\\CheckBT.tga",
    "CommonUI\\Morwick_logo.tga", "CommonUI\\Pelko_Attributetype.tga", "CommonUI\\Simple_btn_Cancel.tga",
    "CommonUI\\Simple_btn_L.tga", "CommonUI\\Simple_btn_OK.tga", "CommonUI\\Simple_btn_Ok.tga",
    "CommonUI\\Simple_btn_S.tga", "CommonUI\\Simple_btn_s.tga", "CommonUI\\bg_notice.tga",
    "Control_G\\ComboBox\\Combo.tga", "Control_G\\ComboBox\\Combo2.tga", "Control_G\\MessageBox\\Line.tga",
    "Control_G\\MessageBox\\MessageBoxBack.tga", "Control_G\\Popup\\N2Dlg_Line.tga",
    "Control_G\\Scroll01\\ScrollBG.tga", "Control_G\\Scroll01\\ScrollBar.tga",
    "Control_G\\Scroll01\\ScrollBarBottom.tga", "Control_G\\Scroll01\\ScrollBarTop.tga",
    "Control_G\\Scroll01\\ScrollButton1.tga", "Control_G\\Scroll01\\ScrollButton2.tga",
    "Control_G\\Scroll02\\ScrollBG.tga", "Control_G\\Scroll02\\ScrollBar.tga",
    "Control_G\\Scroll02\\ScrollBarBottom.tga", "Control_G\\Scroll02\\ScrollBarTop.tga",
    "Control_G\\Scroll02\\ScrollButton1.tga", "Control_G\\Scroll02\\ScrollButton2.tga", "Control_G\\Slider\\Bar.tga",
    "Control_G\\Slider\\Lbtn.tga", "Control_G\\Slider\\Rbtn.tga", "Control_G\\Tooltip\\Emptyslot.tga",
    "EnchantTactics\\NO.tga", "Encyclopedia\\Encyclopedia_DeckBtn.tga", "Encyclopedia\\Encyclopedia_GetItemBtn.tga",
    "Encyclopedia\\Encyclopedia_Tab.tga", "Encyclopedia\\Scroll\\ScrollBG.tga",
    "Encyclopedia\\Scroll\\ScrollBar_Bot.tga", "Encyclopedia\\Scroll\\ScrollBar_Mid.tga",
    "Encyclopedia\\Scroll\\ScrollBar_Top.tga", "Encyclopedia\\Scroll\\ScrollDownBtn.tga",
    "Encyclopedia\\Scroll\\ScrollUpBtn.tga", "Event\\AttendanceBtnDis.tga", "Event\\AttendanceBtnEn.tga",
    "Event\\Daily.tga", "Event\\DropRate.tga", "Event\\PC_bigbanner.bmp", "Event\\event_btn.tga",
    "Event\\event_close.tga", "Exam\\Tablet_Button.tga", "Exam\\Tablet_N.tga", "GiftStorage\\Main_Gift_icon.tga",
    "GotchaMachine\\gotcha_ScrollBar.tga", "GotchaMachine\\gotcha_ScrollBarBottom.tga",
    "GotchaMachine\\gotcha_ScrollBarTop.tga", "GotchaMachine\\gotcha_ScrollButton2.tga",
    "GotchaMachine\\gotcha_scrollbutton1.tga", "Help\\Button.tga", "Help\\Button_Mask.tga", "Help\\Title_Sel.tga",
    "Help\\VedioBG.bmp", "Help\\Win.tga", "HpBar\\Hp_Bar.tga", "Icon\\Achieve_Icon.tga", "Icon\\Achieve_Icon_02.tga",
    "Icon\\CashShop2_201.tga", "Icon\\CashShop2_301.tga", "Icon\\CashShop3_101.tga",
    "Icon\\CashShop3_102.tga", "Icon\\CashShop3_201.tga", "Icon\\CashShop3_301.tga", "Icon\\CashShop3_401.tga",
    "Icon\\CashShop3_501.tga", "Icon\\CashShop4_101.tga", "Icon\\CashShop4_201.tga", "Icon\\CashShop4_301.tga",
    "Icon\\CashShop4_401.tga", "Icon\\CashShop4_501.tga", "Icon\\CashShop4_601.tga", "Icon\\CashShop5_101.tga",
    "Icon\\CashShop5_102.tga", "Icon\\CashShop5_103.tga", "Icon\\CashShop_Ribon.tga", "Icon\\Chat_Lv.tga",
    "Icon\\Community_Icon.tga", "Icon\\DAicon.tga", "Icon\\DEvolIcon.tga", "Icon\\Enchant_Lv.tga", "Icon\\GrowType.tga",
    "Icon\\Icon01.bmp", "Icon\\Icon02.bmp", "Icon\\Icon04.bmp", "Icon\\Icon05.bmp", "Icon\\Icon06.bmp",
    "Icon\\Icon07.bmp", "Icon\\Icon08.bmp", "Icon\\Icon09.bmp", "Icon\\Icon10.bmp", "Icon\\ItemMask.tga",
    "Icon\\Item_Cursor.tga", "Icon\\Mask_Click.tga", "Icon\\Mask_Drag.tga", "Icon\\Mask_Over.tga",
    "Icon\\Mask_Select.tga", "Icon\\Mask_Socket.tga", "Icon\\Minimap_Icon.tga", "Icon\\MonsterAI.tga",
    "Icon\\Pelko_Face.tga", "Icon\\Stat.tga", "Icon\\Talk_Icon.tga", "Icon\\sIcon02.bmp", "Icon\\sIcon03.bmp",
    "Icon\\sIcon04.bmp", "Icon\\tarn_basetype.bmp", "Inventory\\Block.tga",
    "Inventory\\MainBag.tga", "Inventory\\Sub_Bag.tga", "inventory\\Invensort.tga",
    "Item_Make\\Make_WheelBar_Bag_Mid.tga", "JumpBuster\\Win.tga",
    "Lobby\\CharacterCreate\\Background.dds", "Lobby\\CharacterCreate\\Char_status.tga",
    "Lobby\\CharacterCreate\\Evol_IconBG.tga", "Lobby\\CharacterCreate\\ListBack.tga",
    "Lobby\\CharacterCreate\\TamerIcon_L.tga", "Lobby\\CharacterCreate\\TamerIcon_glow.tga",
    "Lobby\\CharacterCreate\\TextBack_line.tga", "Lobby\\CharacterCreate\\char_gline.tga",
    "Lobby\\CharacterCreate\\input_field.tga", "Lobby\\CharacterCreate\\pelko_glow.tga",
    "Lobby\\CharacterSelect\\Background.dds", "Lobby\\CharacterSelect\\CharSelectBT.tga",
    "Lobby\\CharacterSelect\\SlotLock.tga", "Lobby\\CharacterSelect\\SlotPlus.tga",
    "Lobby\\CharacterSelect\\TamerIcon.tga", "Lobby\\CharacterSelect\\lobby_Password_glow.tga",
    "Lobby\\LogIn\\lobby_login.tga", "Lobby\\Popup_Notification.tga", "Lobby\\SecondPassword\\lobby_Password_glow.tga",
    "Lobby\\SecondPassword\\lobby_Password_numpad.tga", "Lobby\\SecondPassword\\lobby_Password_numpad_back.tga",
    "Lobby\\SecondPassword\\lobby_Password_numpad_del.tga", "Lobby\\SecondPassword\\lobby_popup_password.tga",
    "Lobby\\SelectServer\\NewServer.tga", "Lobby\\SelectServer\\lobby_server_icon_01.tga",
    "Lobby\\SelectServer\\lobby_server_icon_02.tga", "Lobby\\SelectServer\\lobby_server_recently.tga",
    "Lobby\\SelectServer\\lobby_server_refresh.tga", "Lobby\\SelectServer\\lobby_server_status.tga",
    "Lobby\\SelectServer\\lobby_server_window.tga", "Lobby\\SelectServer\\lobby_server_window_glow.tga",
    "Lobby\\SelectServer\\server_default.tga", "Lobby\\TopText_BG.tga", "Lobby\\popup_Notification.tga",
    "Mail\\Letter.tga", "Mail\\Letter_One.tga", "Mail\\Post.tga", "MainBar\\Main_Ach_icon.tga",
    "MainBar\\Main_Bar.tga", "MainBar\\Main_Battle_Info_icon.tga",
    "MainBar\\Main_Book_Icon.tga", "MainBar\\Main_Cash_icon.tga", "MainBar\\Main_Friend_icon.tga",
    "MainBar\\Main_Guild_icon.tga", "MainBar\\Main_Ingame_icon.tga", "MainBar\\Main_Inven_icon.tga",
    "MainBar\\Main_Mission_icon.tga", "MainBar\\Main_Option_icon.tga", "MainBar\\Main_Party_icon.tga",
    "MainBar\\Main_Quest_icon.tga", "MainBar\\Main_Seal_icon.tga", "MainBar\\Main_Store_icon.tga",
    "MainBar\\Main_SubBar.tga", "MainBar\\Main_event_icon.tga", "Map\\Map_Region.tga", "Map\\SmallMap\\PosPoint.tga",
    "Map\\SmallMap\\TamerPoint.tga", "MiniGame\\Mini_Out.tga", "MiniGame\\Mini_Stop.tga", "MiniMap\\Arrow_01.tga",
    "MiniMap\\DownScaleBtn.tga", "MiniMap\\NpcFindBtn.tga", "MiniMap\\ToggleMapBtn.tga", "MiniMap\\UpScaleBtn.tga",
    "NpcFind\\Win.tga", "Number0.tga", "Number1.tga", "Number2.tga", "Number3.tga", "Number4.tga", "Number5.tga",
    "OvrelTrade\\Ovrel_ScanBar.tga", "OvrelTrade\\Ovrel_ScanWin.tga",
    "Party\\Host.tga", "Party\\win.tga", "PelkoStatus\\Best.tga", "PelkoStatus\\Down.tga",
    "PelkoStatus\\Element\\button_gold_small.tga",
    "PelkoStatus\\Element\\data_arrow_down.tga", "PelkoStatus\\Element\\data_arrow_left.tga",
    "PelkoStatus\\Element\\data_arrow_up.tga", "PelkoStatus\\Eq.tga", "PelkoStatus\\Pelk_Expen_Lbut.tga",
    "PelkoStatus\\Pelk_Expen_Rbut.tga", "PelkoStatus\\Up.tga", "PelkoStatus\\Worst.tga", "QuestRev\\Quest_X_But.tga",
    "QuickSlot\\Centerbar_Off.tga",
    "QuickSlot\\Centerbar_On.tga", "QuickSlot\\Characterbox.tga", "QuickSlot\\Evol.tga", "QuickSlot\\Info.tga",
    "QuickSlot\\Info_Pelk.tga", "QuickSlot\\Info_Plus.tga", "QuickSlot\\Quick_CloseBtn.tga",
    "QuickSlot\\Quick_OpenBtn.tga", "QuickSlot\\Skillbox.tga", "QuickSlot\\Skillbox2.tga",
    "Ranking\\Battle_Information.bmp", "Ranking\\Ranking_Raid.bmp", "Ranking\\Target_Arrow_L.tga",
    "Ranking\\Target_Arrow_R.tga", "Region\\Achieve.tga", "Region\\Region01.tga", "Region\\Region02.tga",
    "ServerRelocate\\common_s_btn.tga", "ServerRelocate\\server_name_field.tga", "ServerRelocate\\server_popup.tga",
    "ServerRelocate\\server_sub_01.tga", "ServerRelocate\\server_sub_02.tga", "Serch\\SerchCancel_01.tga",
    "Serch\\SerchCancel_02.tga", "Shout\\Win.tga", "Simple\\simple_is_best_booster_on.tga",
    "Simple\\simple_is_best_off.tga", "Store_G\\Win_Store.tga", "System\\Back.tga", "System\\Btn_Alpha1.tga",
    "System\\Btn_Alpha2.tga",
    "System\\Btn_Nor1.tga", "System\\Btn_Nor10.tga", "System\\Btn_Nor11.tga", "System\\Btn_Nor12.tga",
    "System\\Btn_Nor13.tga", "System\\Btn_Nor13_R.tga", "System\\Btn_Nor14.tga", "System\\Btn_Nor15.tga",
    "System\\Btn_Nor16.tga", "System\\Btn_Nor17.tga", "System\\Btn_Nor2.tga", "System\\Btn_Nor3.tga",
    "System\\Btn_Nor4.tga", "System\\Btn_Nor5.tga", "System\\Btn_Nor6.tga", "System\\Btn_Nor7.tga",
    "System\\Btn_Nor8.tga", "System\\Btn_Nor9.tga", "System\\Btn_Radio1.tga", "System\\Btn_Radio2.tga",
    "System\\Btn_Radio3.tga", "System\\Btn_Radio4.tga", "System\\Btn_Radio5.tga", "System\\Btn_Radio6.tga",
    "System\\Ch_Close.tga", "System\\DigitalNo.tga", "System\\Dot.tga", "System\\MoveWindow.tga",
    "System\\Translate.tga", "Talk\\Common_Seletbar.tga", "Talk\\Diallog_Sub1.tga",
    "TargetWindow\\BMonster_Level.tga", "TargetWindow\\BMonster_Mark.tga", "TargetWindow\\BuffInfo.tga",
    "TargetWindow\\CMonster_Level.tga", "TargetWindow\\CMonster_Mark.tga", "TargetWindow\\DsBar1.tga",
    "TargetWindow\\Dsbar2.tga", "TargetWindow\\Expbar.tga", "TargetWindow\\Hp2Bar1.tga", "TargetWindow\\Hp2bar2.tga",
    "TargetWindow\\Hp3Bar1.tga", "TargetWindow\\Hp3bar2.tga", "TargetWindow\\HpBar1.tga", "TargetWindow\\Hpbar2.tga",
    "TargetWindow\\Mask_1.tga", "TargetWindow\\Mask_2.tga", "TargetWindow\\MonsterBar.tga",
    "TargetWindow\\MonsterTarget.tga", "TargetWindow\\MonsterTarget2.tga", "TargetWindow\\PelknMonsterlevel.tga",
    "TargetWindow\\PelknMonsterlevel_X.tga", "TargetWindow\\PelkoTarget.tga", "TargetWindow\\PelkoTarget_Mask.tga",
    "TargetWindow\\PelkoTarget_X.tga", "TargetWindow\\Pelko_Sub_Mask.tga", "TargetWindow\\TacticsTarget.tga",
    "TargetWindow\\TacticsTarget_Lock.tga", "TargetWindow\\TacticsTarget_X.tga", "TargetWindow\\TamerLevel.tga",
    "TargetWindow\\TamerTarget.tga", "TargetWindow\\Time\\Ani_01.tga", "TargetWindow\\Time\\Ani_02.tga",
    "TargetWindow\\Time\\Ani_03.tga", "TargetWindow\\Time\\Ani_04.tga", "TargetWindow\\Time\\TimeBar.tga",
    "TargetWindow\\Time\\TimeBar_BG.tga", "TargetWindow\\Time\\TimeBar_BGMask.tga", "TavrikCard\\Card_Vote_Button.tga",
    "TavrikCard\\Card_Vote_Number_Button.tga", "ZavoViruzi\\btn_combobox.tga", "ZavoViruzi\\common_scroll_bar_01.tga",
    "ZavoViruzi\\common_scroll_bar_02.tga", "ZavoViruzi\\common_scroll_bar_03.tga",
    "ZavoViruzi\\common_scroll_bg_02.tga", "ZavoViruzi\\common_scroll_btn_01.tga",
    "ZavoViruzi\\common_scroll_btn_02.tga", "_Etc\\Capsule.tga", "loading\\Bar.tga",
    // the incubator and the hatch game
    "MakeTactics\\Nimb_Born-Win.tga", "MakeTactics\\Nimb_Bar.tga", "MiniGame\\main.tga",
    "MiniGame\\Mini_Stop.tga", "MiniGame\\Mini_Out.tga", "MiniGame\\Mini_Letters.tga", "MiniGame\\Mini_Up.tga",
    "MiniGame\\bar_net.tga", "MiniGame\\chancebutton_small.tga", "MiniGame\\H.tga", "MiniGame\\A.tga",
    "MiniGame\\T.tga", "MiniGame\\C.tga", "MiniGame\\H_2.tga", "MiniGame\\E.tga", "MiniGame\\R.tga",
};
// clang-format on

// The icon sheets the demo's items and skills draw from, at the size the icon table gives them: a
// sheet is cut into cells by its size, so a smaller picture would not show the cells.
struct Sheet
{
    // Path below the interface folder. Neither sheet's name is also in kPictures, so no small
    // checkered picture is written under the same name.
    const char* file;
    // Pixels per side of the square sheet. It has to agree with the size in the icon table, or the
    // cells drawn here and the cells cut there no longer line up.
    uint16_t side;
    // Pixels per side of one cell. It must divide side evenly, since CellSheet finds the number of
    // columns by whole division, and it must be above 4 to leave anything inside the 2-pixel
    // frame.
    uint16_t cell;
};
// With 512 and 32 a sheet has 16 columns and 16 rows, 256 cells in all.
constexpr Sheet kSheets[] = {
    {"Icon\\Icon03.bmp", 512, 32},  // the item icons (numbers 3001 to 3999)
    {"Icon\\sIcon01.bmp", 512, 32}, // the skill icons (numbers below 2000)
};

// The pictures the screens name by a number.
constexpr const char* kNumberedPictures[] = {
    "loading\\tip_01.tga",
    "loading\\tip_02.tga",
    "loading\\tip_03.tga",
    "Lobby\\CharacterCreate\\lobby_costume_01.tga",
    "Lobby\\CharacterCreate\\lobby_costume_02.tga",
};

// A colour per top folder, so that the screens' parts can be told apart.
uint32_t ColourOf(std::string_view file)
{
    // The hash is 32-bit FNV-1a, started from its usual offset basis. It depends on nothing but
    // the name, so a picture gets the same colour on every run.
    uint32_t hash = 2166136261u;
    // Without a backslash find gives npos and substr keeps the whole name, so files directly in
    // the interface folder, such as Bar1.tga and Bar2.tga, are hashed by their own names. Case
    // counts: "Inventory" and "inventory" are hashed as different folders. The cast keeps a
    // negative char from being sign-extended into the upper bits of the hash.
    for (char c : file.substr(0, file.find('\\')))
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    // Sets bit 6 of each colour channel and takes the other bits from the hash, so no channel
    // falls below 0x40 and no folder comes out near black. A hash byte of 0x00 becomes 0x40, 0x80
    // becomes 0xC0 and 0xFF stays 0xFF.
    return 0x404040 | (hash & 0xBFBFBF);
}

// The pictures the road looks for by a colour of their own, or reads texts on: plain, in that colour.
struct PlainPictureOf
{
    // Path below the interface folder, compared with the requested name character by character,
    // case included.
    const char* file;
    // The colour as 0xRRGGBB, used in place of the one ColourOf would give.
    uint32_t colour;
};
// An entry here changes how a picture looks but does not cause it to be written: the name must
// also reach WriteInterfacePicture, through kPictures or kNumberedPictures. The same holds for
// kClearPictures, whose four names all stand in kPictures as well.
constexpr PlainPictureOf kPlainPictures[] = {
    {kMonsterBarPicture, kMonsterBarColour},
    {kShopBackgroundPicture, kShopBackgroundColour},
    {kPurchaseDialogPicture, kPurchaseDialogColour},
    {kCashStoragePicture, kCashStorageColour},
    {kBagPicture, kBagColour},
    {kNoticeStripPicture, kNoticeStripColour},
    {kPartyFramePicture, kPartyFrameColour},
    {kStorePicture, kStoreColour},
    {kMiniMapArrowPicture, kMapPlayerColour},
    {kSmallMapTamerPicture, kMapPlayerColour},
    {kMapIconSheet, kMapIconColour},
    {kIncubatorPicture, kIncubatorColour},
    {kMinigamePicture, kMinigameColour},
    {kMailButtonPicture, kMailButtonColour},
    {kLetterPicture, kLetterColour},
    {kShoutPicture, kShoutColour},
    {kScanWindowPicture, kScanWindowColour},
};

// The overlays drawn over the cash shop's icons (the ribbons of a package that has none, the glow under
// the mouse): clear, so that the icons show.
constexpr const char* kClearPictures[] = {
    "Cash\\NewCashShop\\CashShop_Ribbon.tga",
    "Cash\\NewCashShop\\CashShop_Ribon.tga",
    "Cash\\NewCashShop\\Store_main_glow.tga",
    "Cash\\NewCashShop\\Store_win_glow.tga",
};

// Compares the last characters exactly, so ".TGA" does not match ".tga". An empty ending matches
// any text.
bool EndsWith(std::string_view text, std::string_view ending)
{
    // The length test has to come first: the sizes are unsigned, so for a text shorter than the
    // ending the subtraction would wrap and substr would throw. For "Bar1.tga" and ".bmp" the tail
    // starts at 8 - 4 = 4, and ".tga" is compared with ".bmp".
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// A DXT1 picture of one colour in 4 x 4 blocks.
test::DdsFile PlainDds(uint16_t size, uint32_t colour)
{
    // DXT1 stores its colours as 5-6-5 bits, so the low bits of each channel are dropped. For
    // example 0x405080 gives r = 0x40 >> 3 = 8, g = 0x50 >> 2 = 20 and b = 0x80 >> 3 = 16.
    const auto r = static_cast<uint16_t>(((colour >> 16) & 0xFF) >> 3);
    const auto g = static_cast<uint16_t>(((colour >> 8) & 0xFF) >> 2);
    const auto b = static_cast<uint16_t>((colour & 0xFF) >> 3);
    // Red goes to the top five bits, green to the middle six, blue to the low five. The example
    // above packs to 16384 + 640 + 16 = 17040, or 0x4290.
    const auto c0 = static_cast<uint16_t>((r << 11) | (g << 5) | b);
    // One index per pixel of a block. Index 0 selects the block's first colour, so the second
    // colour, passed as 0 below, shows nowhere.
    const uint8_t indices[16] = {};
    test::DdsFile dds;
    dds.width = size;
    dds.height = size;
    // Whole division: a size of 32 gives 64 blocks and 64 gives 256. A size that is not a multiple
    // of 4 would leave the data short of the width and height stated above.
    for (int block = 0; block < (size / 4) * (size / 4); ++block) {
        // All blocks are identical, so their order in the data does not matter. A DXT1 block takes
        // 8 bytes, which makes 512 bytes for a 32-pixel picture.
        const std::vector<uint8_t> bytes = test::DxtColourBlock(c0, 0, indices);
        dds.data.insert(dds.data.end(), bytes.begin(), bytes.end());
    }
    return dds;
}

// A sheet of square cells, each a plain colour of its own inside a dark frame, so that every icon can be
// told from its neighbours.
test::BmpFile CellSheet(const Sheet& sheet)
{
    // Needed to number the cells row by row; 512 / 32 = 16.
    const uint32_t columns = sheet.side / sheet.cell;
    // The picture is described by a function from pixel to colour. Both returns in it must have
    // the same unsigned type, since the lambda's return type is deduced from them; hence the u
    // suffixes.
    return test::Bitmap(sheet.side, sheet.side, [&](uint32_t x, uint32_t y) {
        const uint32_t cellX = x % sheet.cell;
        const uint32_t cellY = y % sheet.cell;
        // The frame is two pixels wide on each side of a cell. In a 32-pixel cell the positions 0,
        // 1, 30 and 31 belong to it, which leaves 28 x 28 pixels for the colour.
        if (cellX < 2 || cellY < 2 || cellX >= sheet.cell - 2u || cellY >= sheet.cell - 2u)
            return 0x202020u;
        // Pixel (40, 70) of a 512-pixel sheet lies in column 1 of row 2, so its index is 2 * 16 +
        // 1 = 33.
        const uint32_t index = (y / sheet.cell) * columns + x / sheet.cell;
        // The multiplication wraps at 32 bits on purpose and spreads consecutive indexes over the
        // colour range. The masks work as in ColourOf and keep each channel at 0x40 or more,
        // brighter than the frame's 0x20. Cell 0 becomes 0x404040 and cell 1, from 0x9E3779B1,
        // becomes 0x7779F1.
        return 0x404040u | ((index * 2654435761u) & 0xBFBFBFu);
    });
}

bool WriteInterfacePicture(const std::filesystem::path& folder, std::string_view file, uint16_t size)
{
    // The folder constant ends in a backslash, so the table's name can be appended directly.
    const std::string path = std::string(kInterfaceFolder) + std::string(file);
    // Takes the name without the interface folder; with the full path the top folder would be
    // "Data" for every picture and all would share one colour.
    const uint32_t colour = ColourOf(file);
    if (EndsWith(file, ".dds")) {
        // Kept in a named variable because the view passed below points into these bytes and does
        // not own them.
        const std::vector<uint8_t> bytes = PlainDds(size, colour).Bytes();
        // The length is given explicitly: the bytes are binary and contain zeros, at which a view
        // made from the pointer alone would end.
        return test::WriteInstallFile(folder, path,
                                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Compares contents, not pointers, as file is a string_view.
    for (const char* clear : kClearPictures)
        if (file == clear)
            return test::WritePicture(folder, path, test::ClearPicture(size, size));
    // This lookup comes before the .bmp test, so a name listed here gets the plain TGA picture
    // whatever its extension says.
    for (const PlainPictureOf& plain : kPlainPictures)
        if (file == plain.file)
            return test::WritePicture(folder, path, test::PlainPicture(size, size, plain.colour));
    // Bitmaps need their own builder, as the file's format has to match the extension it is stored
    // under.
    if (EndsWith(file, ".bmp"))
        return test::WritePicture(folder, path, test::CheckeredBitmap(size, size, colour, kCell));
    return test::WritePicture(folder, path, test::CheckeredPicture(size, size, colour, kCell));
}

// The mini map's frame: a border of its colour around the view, which the map's image shows through.
test::TgaFile MiniMapFrame()
{
    // Starts as a full rectangle of the frame's colour; the loops then open the view in it.
    test::TgaFile frame = test::PlainPicture(kMiniMapWidth, kMiniMapHeight, kMiniMapFrameColour);
    // The view must lie within the frame's width and height. A view that is too wide would run on
    // into the next row of pixels, and one that is too low would write past the end of them.
    for (uint32_t y = kMiniMapViewY; y < kMiniMapViewY + kMiniMapViewSize; ++y)
        for (uint32_t x = kMiniMapViewX; x < kMiniMapViewX + kMiniMapViewSize; ++x)
            frame.pixels[(size_t(y) * kMiniMapWidth + x) * 4 + 3] = 0; // top-down BGRA: the alpha
    return frame;
}

// The lobby's background scene: a floor and a backdrop, in the light of the screen.
bool WriteLobbyBackground(const std::filesystem::path& folder)
{
    // The smart pointer holds a reference to the root, which keeps the tree alive until the
    // function returns.
    NiPointer<NiNode> root = NamedNode("Scene Root");
    // The box reaches from z = -10 to 0, so the floor's upper face lies at height 0, where the
    // backdrop begins.
    root->AttachChild(TexturedBox("Floor", NiPoint3(-2000, -2000, -10), NiPoint3(2000, 2000, 0), 0x405080));
    // A wall 100 units thick and 1500 high across the floor's full width. At y = 1500 to 1600 it
    // still stands on the floor, which reaches to 2000.
    root->AttachChild(TexturedBox("Backdrop", NiPoint3(-2000, 1500, 0), NiPoint3(2000, 1600, 1500), 0x304070));
    // Comes after both boxes are attached, so that the root's transforms and bounds take them in
    // before the tree is saved.
    root->Update(0.0f, false);
    NifStream stream;
    // The root alone is enough, as the stream follows it to its children.
    stream.InsertTopObject(root);
    // The temporary string behind c_str() lives until the end of this statement, so the pointer is
    // valid for the whole SaveFile call. Splitting the expression would need a named string.
    return stream.SaveFile(test::PrepareFile(folder, "Data\\Interface\\Lobby\\BackgroundEff.nif").string().c_str());
}

} // namespace

// Returns true only if every picture and the scene were written. A failure does not end the run:
// the remaining files are still attempted, so a false result can leave a partly filled folder.
bool WriteDemoInterface(const std::filesystem::path& folder)
{
    // Used for its lifetime alone: nothing below names it, but it is created before the first
    // write and destroyed after the last, when the scene's nodes and stream are already gone. Keep
    // it at the top.
    const test::WritingEngine engine;
    bool ok = true;
    // The call stands to the left of && here and in the steps below, because with ok first a
    // single failure would skip all later writes. A name that occurs twice in the table is simply
    // written again with the same content, since the picture depends on name and size alone.
    for (const char* file : kPictures)
        ok = WriteInterfacePicture(folder, file, kPictureSize) && ok;
    // The names are spelled out in full, so a further tip or costume number needs its own entry in
    // the table.
    for (const char* file : kNumberedPictures)
        ok = WriteInterfacePicture(folder, file, kPictureSize) && ok;
    // The talk window's pop-up parts, plain in its colour.
    for (int part = 1; part <= kTalkPopUpParts; ++part)
        ok = test::WritePicture(folder, std::string(kInterfaceFolder) + kTalkPopUpSet + std::to_string(part) + ".tga",
                                test::PlainPicture(kPictureSize, kPictureSize, kTalkColour)) &&
             ok;
    // Written directly, not through WriteInterfacePicture, which would give a .bmp name a
    // checkered picture without the cells of the sheet.
    for (const Sheet& sheet : kSheets)
        ok = test::WritePicture(folder, std::string(kInterfaceFolder) + sheet.file, CellSheet(sheet)) && ok;
    // The cash shop's icon page at the size its table gives it, so that it is cut into its cells.
    ok = test::WritePicture(folder, std::string(kInterfaceFolder) + kCashIconPage,
                            test::PlainPicture(kCashIconPageSide, kCashIconPageSide, kCashIconColour)) &&
         ok;
    // The loading screen shows the picture of the map it loads.
    for (uint32_t map : {kMapID, kSecondMapID})
        ok = WriteInterfacePicture(folder, "loading\\loading_" + std::to_string(map) + ".dds", 64) && ok;
    // Map 2's mini and zone images, and the mini map's frame over the first.
    ok = test::WritePicture(folder, std::string(kInterfaceFolder) + kMiniImage,
                            test::PlainPicture(kPictureSize, kPictureSize, kMiniImageColour)) &&
         ok;
    // The zone image has a different colour constant from the mini image, so the two can be
    // checked separately.
    ok = test::WritePicture(folder, std::string(kInterfaceFolder) + kZoneImage,
                            test::PlainPicture(kPictureSize, kPictureSize, kZoneImageColour)) &&
         ok;
    // Goes out at the frame's own width and height instead of kPictureSize, because the position
    // of the opening is given in the frame's pixels.
    ok = test::WritePicture(folder, std::string(kInterfaceFolder) + kMiniMapFramePicture, MiniMapFrame()) && ok;
    // The scene too is written when a picture has failed, as the call comes before ok.
    return WriteLobbyBackground(folder) && ok;
}

} // namespace demo
