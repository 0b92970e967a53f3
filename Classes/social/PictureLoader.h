// PictureLoader: downloads the profile pictures of the listed players into the picture cache
// (the writable directory) on a worker thread of its own, so no frame waits for the network.
// A load keeps its ids, directory and flags in state shared with its worker alone: the loader
// may be released while the worker runs, and overlapping loads never touch each other's state.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "social/PlayerDetail.h"

/// The picture endpoint the build was configured with (empty: pictures are not downloaded).
const char* buildPictureEndpoint();

/// Where pictures come from and what one download may cost.
struct PictureSettings {
    std::string endpoint = buildPictureEndpoint();  // "https://host[:port][/path]"
    std::string caFile;                             // PEM bundle to trust; empty: the system's
    long maxReplyBytes = 2 * 1024 * 1024;           // a longer reply fails its id
    long lowSpeedSeconds = 30;                      // below 1 byte/s this long fails its id
    long connectSeconds = 15;
    long maxRedirects = 5;  // followed over https only
};

class PictureLoader : public engine::Ref {
public:
    /// Starts downloading the pictures of the first kMaxPictures rows into `directory` (ids that
    /// are not plain are skipped with one log line each). A new loader, autoreleased (the caller
    /// takes a reference), or null when its worker could not start. Main thread.
    static PictureLoader* loadFacebookPicture(const std::string& directory,
                                              const STRUCT_PLAYER_DETAIL* players, int count);
    /// Whether this load has finished (every picture downloaded or failed).
    bool completed() const;

    /// The settings loads started from now on use.
    static void setSettings(const PictureSettings& settings);
    static const PictureSettings& settings();
    /// Sets libcurl up: once, on the main thread, before any worker (the application's launch).
    static void startUp();
    /// Stops every running worker, waits for each to end, then tears libcurl down (at quit).
    static void shutDown();

    /// The cached picture of `uid` in `directory`.
    static std::string picturePath(const std::string& directory, const std::string& uid);

    static constexpr int kMaxPictures = 100;

    struct Load;
    explicit PictureLoader(std::shared_ptr<Load> load);
    ~PictureLoader() override;

private:
    std::shared_ptr<Load> load_;
};
