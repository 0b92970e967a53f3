// Jobs: independent units of work (one picture, one font, one sound) run on a few threads.
// Every job writes its own files and depends on nothing but its inputs, so the output is the
// same whatever the order or the number of threads.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Job {
    std::string name;
    std::function<void()> run;
};
using JobList = std::vector<Job>;

/// Runs every job, on up to `threads` threads, and returns when all are done.
void runJobs(JobList& jobs, unsigned threads);

/// Bitmap fonts: one job per font, writing `<name>.fnt` and `<name>.png` into dir.
void addFontJobs(const std::string& dir, JobList& jobs);
/// Sounds: one job per effect or music loop, writing `<name>.mp3` into dir.
void addSoundJobs(const std::string& dir, JobList& jobs);
/// Writes a contact sheet of the named PNG files in dir to `out`.
void writeContactSheet(const std::string& dir, const std::vector<std::string>& pngs,
                       const std::string& out, double scale);

}  // namespace assetgen
