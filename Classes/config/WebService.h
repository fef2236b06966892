#pragma once

// The client of the maker's remote-configuration service. At launch `verify`
// reports the app's identity in one GET; a 2xx answer whose body is a
// configuration goes to `Config::onUpdate` and is announced with the custom
// event "ws_config_done". `downloadImg` fetches the pictures of the answer's
// entries into the picture cache and announces each one stored with
// "download_event_image_done" or "download_promote_image_done" (user data: a
// pointer to the int entry id, valid during the dispatch).
//
// Outside input stays outside: query values are percent-encoded, the INFO
// header (the device's name and id) goes only to the configured host and
// carries no control characters, the request follows no redirect to another
// host, and the URLs (which hold the partner code) are never logged.
//
// Pictures: at most `MaxPictureDownloads` are fetched at once, the others
// wait their turn. A picture reaches its cache path only once its bytes
// decode as a PNG or JPEG within the platform layer's bounds; it is stored
// shrunk to fit `RemotePictureSide` (as sent when it fits), written to a
// temporary file and renamed, so a cut download is fetched again later. The
// decoding and storing run off the main thread, one picture at a time, so
// what the pictures hold at once stays bounded.
//
// Main thread only; answers arrive through the HTTP client's main-thread
// delivery.

#include "stage/network/HttpRequest.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace stage {
class BackgroundQueue;
class HttpClient;
} // namespace stage

namespace kartoval {

class WebService {
public:
    // The fields of the verify request, as sent (before encoding).
    struct RequestFields {
        std::string partner;
        std::string bundleid;
        std::string store;
        std::string vcode;
        std::string bversion;
        std::string bcode;
        std::string did;
        std::string dname;
        std::string lang;
        std::string tick;
    };
    // Computes the request code "cer" that the service checks.
    using RequestCode = std::function<std::string(const RequestFields&)>;
    using Completion = stage::HttpCallback;

    static constexpr const char* ConfigDoneEvent = "ws_config_done";
    static constexpr const char* EventImageDoneEvent = "download_event_image_done";
    static constexpr const char* PromoteImageDoneEvent = "download_promote_image_done";
    static constexpr size_t MaxPictureDownloads = 4;

    static WebService* gI();

    void verify();
    void getVerify(Completion completion);
    // The INFO header goes only with a URL on the configured host.
    void callApi(const std::string& url, Completion completion,
                 stage::HttpRequest::Type type = stage::HttpRequest::Type::Get);
    // Hands a 2xx answer with a configuration to Config and announces it;
    // anything else is logged and changes nothing.
    void onVerify(const stage::HttpResponse& response);

    // Fetches the picture at `url` into `path` (its cache path) unless a
    // download to that path is under way (waiting, fetched or being stored).
    void downloadImg(const std::string& url, int index, const std::string& path, bool isEvent);
    // Takes a fetched picture: a good one is stored off the main thread and
    // announced once stored; the next waiting download starts.
    void onDownloadImg(const stage::HttpResponse& response, int index, const std::string& path,
                       bool isEvent);
    bool isDownloading(const std::string& path) const { return downloading_.contains(path); }
    // The downloads sent and not yet stored or given up.
    size_t picturesInFlight() const { return inFlight_.size(); }

    // The default request code: three decimal numbers written one after the
    // other, from the tick t (microseconds) and the fields' lengths |f|:
    //   (|partner| + |bundleid|) * (t mod 97 + 1),
    //   |vcode| + |bcode| + |did| + (t div 1000000) mod 1000,
    //   7 * (|bversion| + |lang|) + t mod 1000.
    static std::string defaultRequestCode(const RequestFields& fields);
    void setRequestCode(RequestCode code);

    // The identity fields of a request made now.
    RequestFields collectFields() const;
    // The verify URL for the fields, and the request's two header lines.
    std::string verifyUrl(const RequestFields& fields) const;
    // The header lines of a request to the configured host; to `url`, which
    // lose the INFO line when the URL is on another host.
    std::vector<std::string> headerLines() const;
    std::vector<std::string> headerLines(const std::string& url) const;

    // Seams for tests: the service's scheme and host ("http://" and the
    // build's host by default), the clock of the tick, and the HTTP client.
    void setServiceBase(std::string base);
    void setClock(std::function<uint64_t()> microsecondsNow);
    void setHttpClient(stage::HttpClient* client);
    // Restores every seam and forgets downloads under way (a picture being
    // stored is finished first, and announced to nobody).
    void reset();

private:
    struct PictureDownload {
        std::string url;
        int index = 0;
        std::string path;
        bool isEvent = false;
    };

    WebService();
    ~WebService();

    stage::HttpClient& client() const;
    void sendWaitingDownloads();
    void onPictureStored(bool stored, int index, const std::string& path, bool isEvent);
    void finishDownload(const std::string& path);

    RequestCode requestCode_;
    std::string serviceBase_;
    std::function<uint64_t()> clock_;
    stage::HttpClient* client_ = nullptr;
    std::set<std::string> downloading_;
    std::deque<PictureDownload> waiting_;
    std::set<std::string> inFlight_;
    std::unique_ptr<stage::BackgroundQueue> pictureWork_;
    // Counts resets: work of an earlier round is dropped when it comes back.
    unsigned round_ = 0;
};

// RFC 3986: every byte but the unreserved letters, digits and "-._~" as %XX.
std::string percentEncoded(const std::string& value);
// The text without its control characters (below 0x20, and 0x7f).
std::string withoutControlCharacters(const std::string& text);

} // namespace kartoval
