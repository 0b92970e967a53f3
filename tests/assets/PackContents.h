// PackContents: what the resource pack must hold, shared by the pack's tests: every picture
// with the pixel size its screen is laid out for, the sheet's frames, fonts, particle files
// and sounds.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pack {

// The build has to define LUMORA_RESOURCE_DIR as a string for anything including this header to
// compile. Being inline, the constant is one object shared by all the test files that include it.
inline const std::string kPack = LUMORA_RESOURCE_DIR;

// Builds one name of a numbered series, e.g. "gp_bg%02d.png" with 7 gives "gp_bg07.png". The
// pattern must hold exactly one int conversion, since the compiler cannot check a pattern passed
// as a variable. A result longer than 63 characters would be cut to fit the buffer, not overflow
// it.
inline std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Sizes are in pixels of the picture file itself, not the halved units it is shown in, because the
// test compares them with the loaded texture's width and height.
struct PictureSize {
    std::string name;
    int width, height;
};

// Every picture of the pack with the pixel size its screen is laid out for (shown at half
// size, so a 640 x 960 picture fills the 320 x 480 frame).
inline std::vector<PictureSize> pictures() {
    // Pictures with a name of their own stand in this table; the numbered series are appended
    // after it. A picture added to the pack has to be entered here to be checked at all.
    std::vector<PictureSize> p = {
        {"mm_bg.png", 640, 960},
        {"mm_title.png", 560, 220},
        {"mm_gems.png", 480, 150},
        {"mm_blueCloud.png", 96, 64},
        {"mm_whiteCloud.png", 96, 64},
        {"mm_whiteStar.png", 64, 64},
        {"mm_loadingBar.png", 480, 28},
        {"mm_loadingFrame.png", 504, 52},
        {"mm_btnRace.png", 400, 96},
        {"mm_btnZen.png", 400, 96},
        {"mm_btnHelp.png", 120, 120},
        {"mm_btnAc.png", 120, 120},
        {"mm_btnSettings.png", 120, 120},
        {"hp_screen1.png", 640, 960},
        {"hp_screen2.png", 640, 960},
        {"hp_btnPrev.png", 200, 80},
        {"hp_btnNext.png", 200, 80},
        {"hp_btnDone.png", 200, 80},
        {"gp_board.png", 640, 704},
        {"gp_btnPause.png", 64, 64},
        {"gp_btnCoins.png", 280, 80},
        {"gp_cursor.png", 112, 112},
        {"gp_cursorPicked.png", 112, 112},
        {"app_icon_48.png", 48, 48},
        {"app_icon_128.png", 128, 128},
        {"app_icon_256.png", 256, 256},
        {"gp_effectSuper.png", 640, 80},
        {"gp_bombEnegry.png", 80, 80},
        {"gp_bombForm.png", 56, 56},
        {"gp_dialog.png", 560, 520},
        {"gp_greyBg.png", 640, 960},
        {"gp_lblControlType.png", 440, 64},
        {"gp_lblGameInProgress.png", 480, 110},
        {"gp_btnSwap.png", 200, 150},
        {"gp_btnSlide.png", 200, 150},
        {"gp_btnTap.png", 200, 150},
        {"gp_btnSettings.png", 360, 100},
        {"gp_btnMainMenu.png", 360, 100},
        {"gp_btnContinue.png", 360, 100},
        {"gp_btnNewGame.png", 360, 100},
        {"gp_btnDone.png", 240, 84},
        {"gp_music.png", 480, 70},
        {"gp_sfx.png", 480, 70},
        {"gp_powerSaving.png", 480, 70},
        {"gp_hints.png", 480, 70},
        {"gp_musicBar.png", 240, 24},
        {"gp_highlightMusicBar.png", 240, 24},
        {"gp_btnMusic.png", 44, 44},
        {"gp_switchMask.png", 120, 48},
        {"gp_switchOn.png", 120, 48},
        {"gp_switchOff.png", 120, 48},
        {"gp_switchBtn.png", 48, 48},
        {"sh_bg.png", 640, 960},
        {"sh_btnPlay.png", 260, 90},
        {"sh_btnBack.png", 90, 70},
        {"sh_row0.png", 640, 110},
        {"sh_row1.png", 640, 110},
        {"sh_btnBuy.png", 196, 80},
        {"sh_btnSold.png", 196, 80},
        {"ac_bg.png", 640, 960},
        {"ac_cloud.png", 640, 240},
        {"ac_popup.png", 600, 110},
        {"ac_row0.png", 640, 100},
        {"ac_row1.png", 640, 100},
        {"ac_iconLocked.png", 80, 80},
        {"lb_bg.png", 640, 960},
        {"lb_btnAddFriends.png", 100, 70},
        {"lb_btnBack.png", 90, 70},
        {"lb_btnPlay.png", 260, 90},
        {"lb_btnLogin.png", 360, 100},
        {"lb_row0.png", 640, 120},
        {"lb_row1.png", 640, 120},
        {"lb_btnSend.png", 100, 70},
        {"lb_btnAccept.png", 96, 70},
        {"lb_unknown.png", 50, 50},
        {"explosion2.png", 64, 64},
        {"glassShatter.png", 32, 32},
        {"effectBomb.png", 64, 64},
        {"pt_dot.png", 32, 32},
        {"pt_spark.png", 32, 32},
        {"pt_star.png", 32, 32},
        {"pt_bubble.png", 32, 32},
    };
    // The %02d patterns pad to two digits, so this series runs from gp_bg01.png to gp_bg07.png.
    // Each upper bound below is the number of files in its series and has to grow with it.
    for (int i = 1; i <= 7; ++i) p.push_back({numbered("gp_bg%02d.png", i), 640, 960});
    for (int i = 1; i <= 13; ++i) p.push_back({numbered("gp_item%02d.png", i), 96, 96});
    for (int i = 1; i <= 43; ++i) p.push_back({numbered("ac_icon%02d.png", i), 80, 80});
    // Medals are numbered without padding, lb_medal1.png to lb_medal3.png; a %02d here would ask
    // for files under other names.
    for (int i = 1; i <= 3; ++i) p.push_back({numbered("lb_medal%d.png", i), 72, 72});
    return p;
}

// These names are looked up in the sprite frame cache after tiles_default.plist has been added.
// They are frames inside the sheet, not files, which is why they are kept apart from pictures().
// The twelve fixed names and nine gem pairs make 30.
inline std::vector<std::string> sheetFrames() {
    std::vector<std::string> f = {
        "transparent1Pixel.png", "gp_gemSuper.png",        "gp_timeBonus.png",
        "gp_hint.png",           "gp_lblLevel.png",        "gp_lblCoins.png",
        "gp_lblHighScore.png",   "gp_lvBar.png",           "fire.png",
        "gp_timeBarHolder.png",  "gp_timeBarProgress.png", "gp_timeBarEffect.png"};
    // Every gem number needs both its normal and its highlighted frame, so the two are pushed
    // together, from gp_gem01.png and gp_highlightGem01.png up to 09.
    for (int i = 1; i <= 9; ++i) {
        f.push_back(numbered("gp_gem%02d.png", i));
        f.push_back(numbered("gp_highlightGem%02d.png", i));
    }
    return f;
}

// Base names only: the font test appends ".fnt" to each.
inline const std::vector<std::string> kFonts = {"caption", "arial",   "arialGold", "arialGrey",
                                                "time",    "lbScore", "itemInfo",  "acTitle"};

// The endless flag is the expected sign of the duration read from the file: true demands a
// negative duration, false one of zero or more.
struct ParticleCase {
    std::string name;
    bool endless;
};
// Base names again, with ".plist" appended by the test. The texture each file uses is not listed
// here, as the test takes it from the settings it has read.
inline const std::vector<ParticleCase> kParticles = {
    {"explosion2", false},
    {"glassShatter", false},
    {"effectBomb", true},
    {"yellowCloud", true},
    {"th01", true},
    {"th02", true},
    {"th03", true},
    {"th04", true},
    {"th05", true},
    {"gemDust", false},
    {"fireworkTail", true},
    {"fireworkExplode1", false},
    {"fireworkExplode2", false},
    {"fireworkExplode3", false},
    {"RectStarTransition", true},
};

// Base names for ".mp3" files. th01 to th05 also occur in kParticles; only the extension tells the
// two sets apart.
inline const std::vector<std::string> kMusic = {"title", "th01", "th02", "th03", "th04", "th05"};

// Effects are also ".mp3" base names, but are kept apart from kMusic because the test starts them
// through playEffect, not as background music. Eleven fixed names and tileClear01 to tileClear08
// make 19.
inline std::vector<std::string> effects() {
    std::vector<std::string> e = {"Select",    "tileDrop",  "tileBomb1",      "tileBomb2",
                                  "Coin",      "clockTick", "LevelCompleted", "GameOver",
                                  "gemClear5", "firework",  "laserCharge3"};
    for (int i = 1; i <= 8; ++i) e.push_back(numbered("tileClear%02d", i));
    return e;
}

}  // namespace pack
