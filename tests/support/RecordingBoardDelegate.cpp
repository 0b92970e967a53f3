/*
 * Turns the board's delegate calls into BoardReport entries appended to `reports`, in the order
 * they arrive. The queries hold no state of their own: counts, names and the transcript are worked
 * out from that public list each time they are asked for. The `call` text ties the two halves
 * together, since describe() chooses its format by comparing it with the names the recording
 * methods store, so both must change together.
 */
#include "support/RecordingBoardDelegate.h"

#include <cstdio>

std::string BoardReport::describe() const {
    char line[160];
    // Casting drops the fraction, so a point at (20.9, 300.2) prints as (20,300). Delays are
    // rounded to two decimals, so transcripts hide differences smaller than that; compare
    // `reports` to see them.
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    if (call == "addMoveScore")
        std::snprintf(line, sizeof line, "%s (%d,%d) c%d d%.2f g%d b%d s%d", call.c_str(), x, y,
                      chain, delay, gems, bombs, superGems);
    else if (call == "addGroupScore")
        std::snprintf(line, sizeof line, "%s (%d,%d) t%d c%d d%.2f n%d", call.c_str(), x, y, type,
                      chain, delay, count);
    else if (call == "addTileScore")
        std::snprintf(line, sizeof line, "%s (%d,%d) t%d c%d d%.2f b%d", call.c_str(), x, y, type,
                      chain, delay, timeBonus ? 1 : 0);
    else if (call == "shake")
        std::snprintf(line, sizeof line, "%s %d", call.c_str(), strength);
    else
        std::snprintf(line, sizeof line, "%s", call.c_str());
    return line;
}

void RecordingBoardDelegate::addMoveScore(engine::Point point, int chain, float delay, int gems,
                                          int bombs, int superGems) {
    BoardReport report;
    report.call = "addMoveScore", report.point = point;
    report.chain = chain, report.delay = delay, report.gems = gems;
    report.bombs = bombs, report.superGems = superGems;
    reports.push_back(report);
}

void RecordingBoardDelegate::addGroupScore(engine::Point point, int type, int chain, float delay,
                                           int count) {
    BoardReport report;
    report.call = "addGroupScore", report.point = point;
    report.type = type, report.chain = chain, report.delay = delay, report.count = count;
    reports.push_back(report);
}

void RecordingBoardDelegate::addTileScore(engine::Point point, int type, int chain, float delay,
                                          bool timeBonus) {
    BoardReport report;
    report.call = "addTileScore", report.point = point;
    report.type = type, report.chain = chain, report.delay = delay, report.timeBonus = timeBonus;
    reports.push_back(report);
}

void RecordingBoardDelegate::noMove() {
    BoardReport report;
    report.call = "noMove";
    reports.push_back(report);
}

// Stored under the short name "shake", so count() must be asked for that and not for the method's
// name.
void RecordingBoardDelegate::shakeScreenWithStrength(int strength) {
    BoardReport report;
    report.call = "shake";
    report.strength = strength;
    reports.push_back(report);
}

int RecordingBoardDelegate::count(std::string_view call) const {
    int n = 0;
    // The comparison adds 1 or 0, and a name that was not recorded gives 0.
    for (const BoardReport& report : reports) n += report.call == call;
    return n;
}

std::vector<std::string> RecordingBoardDelegate::calls() const {
    std::vector<std::string> names;
    for (const BoardReport& report : reports) names.push_back(report.call);
    return names;
}

std::string RecordingBoardDelegate::transcript() const {
    std::string text;
    for (const BoardReport& report : reports) text += report.describe() + "\n";
    return text;
}
