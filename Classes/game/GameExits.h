// GameExits: every way out of or over the game screen goes through here: the help screens
// pushed over it, the game menu's "Main menu" and a finished Race game's leaderboard.
#pragma once

class GameExits {
public:
    /// Pushes the help screens over the game; they pop themselves when closed.
    static void pushHelp();
    /// Leaves the game (already saved, its board removed) for the main menu.
    static void toMainMenu();
    /// Leaves a finished Race game (saved, its board removed) for the leaderboard.
    static void toLeaderBoard();
};
