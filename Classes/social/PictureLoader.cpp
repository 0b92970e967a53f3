/*
 * Fetches profile pictures one after another on a worker thread and publishes each by renaming a
 * finished temporary file into the cache. The main thread filters the ids, copies the settings
 * into a shared Load and hands it to Workers, whose thread runs runLoad. From then on completed()
 * polls one atomic flag and stopAll() sets the other. A load with nothing to fetch is marked
 * finished without a thread, so callers can poll it in the same way. libcurl is set up before a
 * worker starts and torn down after the workers have been joined.
 */
#include "social/PictureLoader.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "social/HostText.h"
#include "social/UserId.h"

const char* buildPictureEndpoint() {
    return LUMORA_PICTURE_ENDPOINT;
}

// Everything one load works on. The main thread fills it before the worker starts; from then
// on the worker reads it and writes only the two flags.
struct PictureLoader::Load {
    // A copy, so a later setSettings() does not change a load already under way.
    PictureSettings settings;
    std::string directory;
    std::vector<std::string> ids;
    // Set last by runLoad, or by the main thread when no worker is started.
    std::atomic<bool> finished{false};
    // Read between ids and, through checkStop, during a transfer.
    std::atomic<bool> stopRequested{false};
};

namespace {

using Load = PictureLoader::Load;

// Two workers never write the same ".tmp" at once: each id's download and rename run under it.
std::mutex& downloadLock() {
    static std::mutex lock;
    return lock;
}

// One transfer in progress: the file it writes, the bytes so far, and when to give up.
struct Transfer {
    std::FILE* file;
    curl_off_t received;
    curl_off_t maxBytes;
    bool tooLarge;
    // Points into the Load, which the worker's shared_ptr keeps alive for the whole transfer.
    const std::atomic<bool>* stopRequested;
};

// Counts before writing, so the file never grows past maxBytes: with a cap of 100 and 90 received,
// a block of 10 is written and one of 11 is refused whole. A short fwrite also returns fewer bytes
// than libcurl handed over, which fails the transfer.
size_t writeBlock(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->received + static_cast<curl_off_t>(bytes) > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer->received += static_cast<curl_off_t>(bytes);
    return std::fwrite(data, 1, bytes, transfer->file);
}

// A nonzero answer makes libcurl abort the transfer, so a stop request need not wait for the
// picture to complete.
int checkStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopRequested->load() ? 1 : 0;
}

// The handle's options shared by every id: https only, redirects bounded, the peer and its
// name verified, slow or oversized replies cut off.
void configure(CURL* curl, const PictureSettings& settings) {
    // Keeps libcurl from using signals for timeouts, which is unsuitable on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, settings.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectSeconds);
    // Together with the next option this ends a stalled transfer; there is no limit on total time,
    // so a slow but moving reply may finish.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.lowSpeedSeconds);
    // Lets libcurl refuse a reply whose announced length is too large; writeBlock also counts the
    // bytes of a reply that announces none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(settings.maxReplyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBlock);
    // libcurl calls checkStop only while progress reporting is switched on.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStop);
}

// Downloads one id's picture to its ".tmp" and, when the transfer succeeded with a 2xx status
// at a ".jpg" address, renames it over the cached picture. A failure leaves the ".tmp".
bool download(CURL* curl, const Load& load, const std::string& id) {
    const std::string temporary = load.directory + "/" + id + ".tmp";
    const std::string cached = PictureLoader::picturePath(load.directory, id);
    const std::string address = load.settings.endpoint + "/" + id + "/picture";

    // Held until the function returns, network time included, so downloads of overlapping loads
    // take turns even for different ids.
    const std::lock_guard<std::mutex> lock(downloadLock());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        engine::log("PictureLoader: %s: cannot write %s", id.c_str(), temporary.c_str());
        return false;
    }
    Transfer transfer{file, 0, load.settings.maxReplyBytes, false, &load.stopRequested};
    // The handle is reused for the next id, so the address and both pointers to this call's
    // Transfer must be set again each time.
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode result = curl_easy_perform(curl);
    // Closed before any early return. Buffered bytes may reach the disk only here, so a failed
    // close counts as a failed write.
    const bool written = std::fclose(file) == 0;

    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The text belongs to the handle and must not be freed here.
    char* effective = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
    if (result != CURLE_OK) {
        engine::log("PictureLoader: %s: %s", id.c_str(),
                    transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED
                        ? "reply above the size cap"
                        : curl_easy_strerror(result));
        return false;
    }
    if (status < 200 || status > 299) {
        engine::log("PictureLoader: %s: HTTP status %ld", id.c_str(), status);
        return false;
    }
    // This is the address after redirects; ".jpg" may stand anywhere in it, for instance before a
    // query.
    if (!effective || !std::strstr(effective, ".jpg")) {
        engine::log("PictureLoader: %s: no picture at %s", id.c_str(),
                    escapeHostText(effective ? effective : "").c_str());
        return false;
    }
    // Bytes reach the cached path only through this rename, so a broken transfer leaves an earlier
    // picture untouched.
    if (!written || std::rename(temporary.c_str(), cached.c_str()) != 0) {
        engine::log("PictureLoader: %s: cannot store %s", id.c_str(), cached.c_str());
        return false;
    }
    return true;
}

// The thread's body. Its own shared_ptr keeps the Load alive after the loader is released. One
// failed id does not end the loop, while a standard exception does and is logged, since leaving a
// thread's function by exception would terminate the program.
void runLoad(const std::shared_ptr<Load>& load) {
    try {
        // Released at the end of the try block, so the handle is gone before finished is set.
        std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
        if (!curl) {
            engine::log("PictureLoader: no download handle; nothing downloaded");
        } else {
            configure(curl.get(), load->settings);
            std::size_t stored = 0;
            for (const std::string& id : load->ids) {
                if (load->stopRequested) break;
                if (download(curl.get(), *load, id)) ++stored;
            }
            if (load->stopRequested) engine::log("PictureLoader: stopped");
            engine::log("PictureLoader: %zu of %zu pictures downloaded", stored, load->ids.size());
        }
    } catch (const std::exception& e) {
        engine::log("PictureLoader: download ended: %s", e.what());
    }
    // Reached after a failure or a stop as well; without it completed() would stay false and
    // joinFinished would never collect the thread.
    load->finished = true;
}

// The running workers. Only the main thread starts, reaps and stops them.
class Workers {
public:
    static Workers& shared() {
        static Workers workers;
        return workers;
    }

    /// Starts a worker on `load`; false when the thread cannot start.
    bool start(const std::shared_ptr<Load>& load) {
        // Collects ended workers on each start, so the list does not grow with every load.
        joinFinished();
        try {
            workers_.push_back({std::thread(runLoad, load), load});
        } catch (const std::exception& e) {
            engine::log("PictureLoader: cannot start a worker: %s", e.what());
            return false;
        }
        return true;
    }
    /// Asks every worker to stop and waits for each.
    void stopAll() {
        // All flags are set before the first join, so the workers wind down together instead of
        // one after another.
        for (Worker& worker : workers_) worker.load->stopRequested = true;
        for (Worker& worker : workers_) worker.thread.join();
        // Each thread has been joined by now; destroying one that is still joinable would
        // terminate the program.
        workers_.clear();
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<Load> load;
    };

    void joinFinished() {
        std::erase_if(workers_, [](Worker& worker) {
            // A running worker is skipped, because joining it would block the main thread on the
            // network.
            if (!worker.load->finished) return false;
            worker.thread.join();
            return true;
        });
    }

    std::vector<Worker> workers_;
};

PictureSettings& currentSettings() {
    static PictureSettings settings;
    return settings;
}

// True between a successful startUp() and shutDown(); read and written without a lock, on the main
// thread.
bool curlReady = false;

}  // namespace

PictureLoader::PictureLoader(std::shared_ptr<Load> load) : load_(std::move(load)) {}

PictureLoader::~PictureLoader() = default;

// Filters the rows into a new Load and starts a worker only if there are ids, an https endpoint
// and a working libcurl. Otherwise the loader comes back already completed, and null is kept for a
// thread that could not start.
PictureLoader* PictureLoader::loadFacebookPicture(const std::string& directory,
                                                  const STRUCT_PLAYER_DETAIL* players, int count) {
    auto load = std::make_shared<Load>();
    load->settings = currentSettings();
    load->directory = directory;
    // The cap counts rows, not accepted ids: skipped rows among the first kMaxPictures are not
    // replaced by later ones.
    for (int i = 0; i < count && i < kMaxPictures; ++i) {
        if (isPlainUserId(players[i].uid)) {
            load->ids.push_back(players[i].uid);
        } else {
            engine::log("PictureLoader: user id \"%s\" is not a plain id; not fetched",
                        escapeHostText(players[i].uid).c_str());
        }
    }

    const std::string& endpoint = load->settings.endpoint;
    if (load->ids.empty()) {
        load->finished = true;
    } else if (endpoint.empty()) {
        engine::log("PictureLoader: no picture endpoint is set; pictures are not downloaded");
        load->finished = true;
    } else if (endpoint.rfind("https://", 0) != 0) {
        engine::log(
            "PictureLoader: picture endpoint %s is not https://; pictures are not "
            "downloaded",
            escapeHostText(endpoint).c_str());
        load->finished = true;
    } else {
        // Does nothing if the application's launch has already set libcurl up.
        startUp();
        if (!curlReady) {
            load->finished = true;
        } else if (!Workers::shared().start(load)) {
            return nullptr;
        }
    }
    return engine::autoreleased(new PictureLoader(std::move(load)));
}

// Says only that the load has ended; individual pictures may have failed, so look for the cached
// file itself.
bool PictureLoader::completed() const {
    return load_->finished;
}

void PictureLoader::setSettings(const PictureSettings& settings) {
    currentSettings() = settings;
}

const PictureSettings& PictureLoader::settings() {
    return currentSettings();
}

// A failed setup leaves curlReady false, so the next load tries again.
void PictureLoader::startUp() {
    if (curlReady) return;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        engine::log("PictureLoader: libcurl could not be set up");
        return;
    }
    curlReady = true;
}

// The workers must end first, since their transfers still use libcurl's global state. A second
// call finds nothing to do.
void PictureLoader::shutDown() {
    Workers::shared().stopAll();
    if (!curlReady) return;
    curl_global_cleanup();
    curlReady = false;
}

// Does not check the uid; loadFacebookPicture passes on only ids that isPlainUserId accepted.
std::string PictureLoader::picturePath(const std::string& directory, const std::string& uid) {
    return directory + "/" + uid + ".jpg";
}
