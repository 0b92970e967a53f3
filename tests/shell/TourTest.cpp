// The screen tour, run as a player's script runs it: `lumora --tour DIR` writes one PNG per
// screen, each of the canvas size and showing a picture rather than a blank frame.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/TempDir.h"

namespace {

// The number of distinct colours among every 7th pixel of `surface` (32-bit).
int distinctColours(SDL_Surface* surface) {
    std::set<uint32_t> colours;
    const auto* pixels = static_cast<const uint32_t*>(surface->pixels);
    const int count = surface->w * surface->h;
    for (int i = 0; i < count; i += 7) colours.insert(pixels[i]);
    return static_cast<int>(colours.size());
}

TEST(Tour, WritesOnePictureOfEachScreen) {
    TempDir temp;
    ASSERT_FALSE(temp.path().empty());
    const std::string dir = temp.path() + "/tour";
    const std::string command = "SDL_AUDIODRIVER=dummy " LUMORA_BINARY_DIR "/lumora --tour " + dir +
                                " > " + temp.path() + "/log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const char* const screens[] = {"01-loading",
                                   "02-main-menu",
                                   "03-settings",
                                   "04-help-1",
                                   "05-help-2",
                                   "06-achievements",
                                   "07-shop",
                                   "08-shop-bought",
                                   "09-control-type",
                                   "10-continue",
                                   "11-leaderboard-logged-out",
                                   "12-leaderboard-waiting",
                                   "13-leaderboard-listed"};
    for (const char* screen : screens) {
        SCOPED_TRACE(screen);
        const std::string path = dir + "/" + screen + ".png";
        ASSERT_TRUE(std::filesystem::exists(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->w, 640);
        EXPECT_EQ(picture->h, 960);
        EXPECT_GT(distinctColours(picture), 200);
        SDL_FreeSurface(picture);
    }
}

}  // namespace
