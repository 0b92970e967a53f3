// assetgen: draws, synthesises and writes Lumora's whole resource pack.
//   assetgen OUTDIR [--contact-sheet FILE.png [--contact-scale S]]
// Pictures are drawn with cairo, glyphs come from the DejaVu fonts through FreeType, sounds are
// synthesised here and encoded with LAME. Two runs write the same bytes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "Jobs.h"
#include "Pack.h"
#include "Sheet.h"

namespace assetgen {

// Runs each job once and returns when all have finished. The calling thread works too, so
// `threads` counts it, and 0 or 1 means no extra threads. Jobs start in list order but may finish
// in another. An exception leaving a job on a pool thread terminates the program.
void runJobs(JobList& jobs, unsigned threads) {
    std::atomic<size_t> next{0};
    const bool timed = std::getenv("ASSETGEN_TIMES") != nullptr;
    std::mutex printing;
    auto worker = [&] {
        // The atomic increment hands each index to one worker only. Every worker stops at its
        // first index past the end, so the list must not change while jobs run.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            auto start = std::chrono::steady_clock::now();
            jobs[i].run();
            if (!timed) continue;
            double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::lock_guard<std::mutex> lock(printing);
            std::printf("%8.3f s  %s\n", s, jobs[i].name.c_str());
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
}

}  // namespace assetgen

using namespace assetgen;

int main(int argc, char** argv) {
    std::string dir, contactSheet;
    double contactScale = 1.0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last, without its value, fails this test and ends in the usage message,
        // as does a second directory name.
        if (arg == "--contact-sheet" && i + 1 < argc) {
            contactSheet = argv[++i];
        } else if (arg == "--contact-scale" && i + 1 < argc) {
            contactScale = std::atof(argv[++i]);
        } else if (dir.empty() && arg[0] != '-') {
            dir = arg;
        } else {
            std::fprintf(stderr,
                         "usage: assetgen OUTDIR [--contact-sheet FILE.png [--contact-scale S]]\n");
            return 2;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr,
                     "usage: assetgen OUTDIR [--contact-sheet FILE.png [--contact-scale S]]\n");
        return 2;
    }
    std::error_code ec;
    // A directory that already exists is not an error, so a rerun writes into it.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    auto start = std::chrono::steady_clock::now();

    PictureList frames, pictures;
    addSheetFrames(frames);
    addScreenPictures(pictures);
    addIconPictures(pictures);
    addEffectPictures(pictures);
    addHelpPictures(pictures);
    addAppIconPictures(pictures);
    // Frames and pictures share one set of names. Picture names become file names, so a duplicate
    // would have two jobs writing the same file; the check comes before any job is queued.
    std::set<std::string> names;
    for (const PictureList* list : {&frames, &pictures})
        for (const Picture& p : *list)
            if (!names.insert(p.name).second) {
                std::fprintf(stderr, "assetgen: picture %s is defined twice\n", p.name.c_str());
                return 1;
            }

    // Sized in advance so that each job fills its own slot without a lock, and the order follows
    // `frames` whichever job ends first.
    std::vector<Frame> rendered(frames.size());
    JobList jobs;
    addSoundJobs(dir, jobs);  // the longest jobs first, so the threads finish together
    addFontJobs(dir, jobs);
    for (size_t i = 0; i < frames.size(); ++i)
        jobs.push_back({frames[i].name, [&, i] {
                            rendered[i] = {frames[i].name, render(frames[i])};
                        }});
    // Jobs keep references to these elements, so `pictures` must stay unchanged until runJobs
    // returns.
    for (const Picture& p : pictures)
        jobs.push_back(
            {p.name, [&dir, &p] { writePng(render(p).get(), dir + "/" + p.name, p.opaque); }});

    // hardware_concurrency may return 0, which becomes 1, and 16 cores give 4. The environment
    // variable replaces this without the upper limit; text that is not a number counts as 1.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    if (const char* env = std::getenv("ASSETGEN_THREADS")) threads = std::max(1, std::atoi(env));
    runJobs(jobs, threads);
    // Has to follow runJobs, which returns only once every slot of `rendered` is filled.
    writeSheet(dir, "tiles_default", rendered);
    writeAppIconSvg(dir);

    if (!contactSheet.empty()) {
        std::vector<std::string> pngs;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".png")
                pngs.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so sorting keeps the contact sheet repeatable.
        // The listing takes in every .png in the directory, including those from earlier runs.
        std::sort(pngs.begin(), pngs.end());
        writeContactSheet(dir, pngs, contactSheet, contactScale);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu pictures, %zu sheet frames, %zu jobs in %.2f s on %u threads\n",
                pictures.size(), frames.size(), jobs.size(), seconds, threads);
    return 0;
}
