// The installed game: `cmake --install` into a prefix and the Debian package CPack builds give
// the same layout, and the game started from that layout finds its pack from its own place.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "support/Command.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Produces an installed tree in a temporary directory, by one of two ways, and compares its file
// list with expectedLayout() before the game is run from it. The pack's part of that list is read
// from the build's resource directory, so a new resource needs no change here, while a new file
// outside the pack has to be added to layoutWithoutPack(). External tools run through runCommand()
// with quoted paths, and their output goes into the failure message. The build tree must be
// complete beforehand, as both ways and the reference picture are taken from it.
const std::string kAppId = "com.corvanta.lumora";
// Ends in a slash because pack names are appended to it directly.
const std::string kPackDir = "share/lumora/";

// The size appears twice in the directory: 48 gives share/icons/hicolor/48x48/apps/, then the id
// and ".png".
std::string iconPath(int size) {
    const std::string side = std::to_string(size);
    return "share/icons/hicolor/" + side + "x" + side + "/apps/" + kAppId + ".png";
}

// Every file of the layout outside the pack, relative to the prefix.
std::set<std::string> layoutWithoutPack() {
    std::set<std::string> files = {
        "bin/lumora",
        "share/applications/" + kAppId + ".desktop",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "share/man/man6/lumora.6.gz",
        "share/metainfo/" + kAppId + ".metainfo.xml",
    };
    for (int size : {48, 128, 256}) files.insert(iconPath(size));
    return files;
}

// Answers paths relative to `root`, without a leading slash, so trees in different places compare
// equal. Directories are left out, so an empty one goes unnoticed; a missing root throws.
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    return files;
}

// The layout: the files above and the build's whole resource pack under share/lumora/.
std::set<std::string> expectedLayout() {
    std::set<std::string> files = layoutWithoutPack();
    for (const std::string& name : filesUnder(LUMORA_RESOURCE_DIR)) files.insert(kPackDir + name);
    return files;
}

// Splits at the first '=', so a value may contain more of them. Group headers have no '=' and drop
// out, which puts the keys of all groups in one map where the last duplicate wins. A file that
// can't be opened gives an empty map, and at() in the test then throws.
std::map<std::string, std::string> desktopEntry(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos && line[0] != '#')
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    return keys;
}

// Runs the game headless from `executable` for two seconds with a fixed seed and answers the
// run and the bytes of its last frame's screenshot.
CommandOutcome runGame(const fs::path& executable, const std::string& dataDir,
                       const std::string& screenshot, std::string& pixels) {
    const CommandOutcome run = runCommand(
        "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + shellQuoted(executable.string()) +
        " --headless --frames 120 --seed 3 --data-dir " + shellQuoted(dataDir) + " --screenshot " +
        shellQuoted(screenshot));
    std::ifstream in(screenshot, std::ios::binary);
    // Without a screenshot the stream fails and `pixels` ends up empty, which the caller checks
    // for.
    pixels.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// The game started from `prefix` runs, finds every resource, saves its profile and draws the
// very frame the game in the build tree draws.
void expectGameRunsFrom(const fs::path& prefix, const TempDir& temp) {
    std::string reference, installed;
    runGame(LUMORA_BINARY_DIR "/lumora", temp.file("data-build"), temp.file("build.png"),
            reference);
    // A data directory of its own: a profile left by the reference run could change what the
    // second run draws.
    const std::string data = temp.file("data-installed");
    const CommandOutcome run =
        runGame(prefix / "bin/lumora", data, temp.file("installed.png"), installed);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("missing resource"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_regular_file(fs::path(data) / "UserDefault.sqlite"));
    // Two missing screenshots would compare equal, so the picture must be shown to exist first.
    EXPECT_FALSE(installed.empty());
    // Compared inside EXPECT_TRUE so that a failure doesn't print two PNG files.
    EXPECT_TRUE(installed == reference) << "the installed game draws another frame";
}

class InstallTest : public testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no command runs with paths built on an
    // empty directory.
    void SetUp() override { ASSERT_FALSE(temp.path().empty()); }
    TempDir temp;
};

TEST_F(InstallTest, InstallPutsEveryFileInItsPlaceAndTheGameRunsFromThere) {
    const fs::path prefix = temp.file("prefix");
    const CommandOutcome install =
        runCommand(shellQuoted(LUMORA_CMAKE_COMMAND) + " --install " +
                   shellQuoted(LUMORA_BINARY_DIR) + " --prefix " + shellQuoted(prefix.string()));
    ASSERT_EQ(install.exitCode, 0) << install.output;
    // Comparing whole sets reports a surplus file as well as a missing one.
    EXPECT_EQ(filesUnder(prefix), expectedLayout());

    for (int size : {48, 128, 256}) {
        SDL_Surface* icon = IMG_Load((prefix / iconPath(size)).c_str());
        ASSERT_NE(icon, nullptr) << iconPath(size);
        EXPECT_EQ(icon->w, size);
        EXPECT_EQ(icon->h, size);
        SDL_FreeSurface(icon);
    }
    std::ifstream svg(prefix / ("share/icons/hicolor/scalable/apps/" + kAppId + ".svg"));
    std::stringstream svgText;
    svgText << svg.rdbuf();
    EXPECT_NE(svgText.str().find("<svg"), std::string::npos);

    const auto entry = desktopEntry(prefix / ("share/applications/" + kAppId + ".desktop"));
    EXPECT_EQ(entry.at("Type"), "Application");
    EXPECT_EQ(entry.at("Exec"), "lumora");
    EXPECT_EQ(entry.at("Icon"), kAppId);
    EXPECT_NE(entry.at("Categories").find("Game;"), std::string::npos);

    // The man page names every option the game takes.
    const CommandOutcome help = runCommand(shellQuoted(LUMORA_BINARY_DIR "/lumora") + " --help");
    const CommandOutcome page =
        runCommand("gzip -dc " + shellQuoted((prefix / "share/man/man6/lumora.6.gz").string()));
    ASSERT_EQ(page.exitCode, 0) << page.output;
    std::istringstream lines(help.output);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        // Option lines are those that start with two spaces and "--"; usage text and continuation
        // lines are passed over.
        if (line.rfind("  --", 0) != 0) continue;
        // For "  --seed N" the next space is at 8, so six characters from 2 give "--seed". A line
        // without a further space yields its whole rest.
        std::string name = line.substr(2, line.find(' ', 2) - 2), escaped;
        // The man page source writes a hyphen as "\-", so --data-dir is looked for as
        // \-\-data\-dir.
        for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.output.find(escaped), std::string::npos) << name;
        ++options;
    }
    // Keeps the loop from passing on nothing if the help text is empty or changes its indentation.
    EXPECT_GT(options, 5);

    // The validator is optional: on a machine without it this check is skipped, not failed.
    if (runCommand("command -v appstreamcli").exitCode == 0) {
        const CommandOutcome valid = runCommand(
            "appstreamcli validate --no-net " +
            shellQuoted((prefix / ("share/metainfo/" + kAppId + ".metainfo.xml")).string()));
        EXPECT_EQ(valid.exitCode, 0) << valid.output;
    }

    expectGameRunsFrom(prefix, temp);
}

TEST_F(InstallTest, DebianPackageHoldsTheLayoutAndTheUnpackedGameRuns) {
    const fs::path out = temp.file("package");
    // CPack reads its configuration from the directory it runs in, hence the cd; -B sends the
    // package to the temporary directory.
    const CommandOutcome pack =
        runCommand("cd " + shellQuoted(LUMORA_BINARY_DIR) + " && " +
                   shellQuoted(LUMORA_CPACK_COMMAND) + " -G DEB -B " + shellQuoted(out.string()));
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << pack.output;

    const CommandOutcome fields =
        runCommand("dpkg-deb -f " + shellQuoted(deb.string()) + " Package Section Depends");
    EXPECT_NE(fields.output.find("Package: lumora"), std::string::npos) << fields.output;
    EXPECT_NE(fields.output.find("Section: games"), std::string::npos) << fields.output;
    EXPECT_NE(fields.output.find("libsdl2-2.0"), std::string::npos) << fields.output;

    const fs::path root = temp.file("root");
    // Unpacks the files only: nothing is registered with the system and no package scripts run, so
    // no root rights are needed.
    const CommandOutcome unpack =
        runCommand("dpkg-deb -x " + shellQuoted(deb.string()) + " " + shellQuoted(root.string()));
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output;
    EXPECT_EQ(filesUnder(root / "usr"), expectedLayout());
    // The comparison above sees only what lies below usr, so this pass over the whole root catches
    // files put elsewhere, such as etc/.
    for (const std::string& file : filesUnder(root))
        EXPECT_EQ(file.rfind("usr/", 0), 0u) << file << " lies outside the prefix";

    expectGameRunsFrom(root / "usr", temp);
}

}  // namespace
