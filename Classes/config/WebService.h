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
// header carries no control characters, the URLs (which hold the partner
// code) are never logged, and a picture reaches its cache path only once its
// bytes decode as a PNG or JPEG within the platform layer's bounds, written
// to a temporary file and renamed, so a cut download is fetched again later.
// Main thread only; answers arrive through the HTTP client's main-thread
// delivery.

#include "stage/network/HttpRequest.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace stage {
class HttpClient;
}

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

    static WebService* gI();

    void verify();
    void getVerify(Completion completion);
    void callApi(const std::string& url, Completion completion,
                 stage::HttpRequest::Type type = stage::HttpRequest::Type::Get);
    // Hands a 2xx answer with a configuration to Config and announces it;
    // anything else is logged and changes nothing.
    void onVerify(const stage::HttpResponse& response);

    // Fetches the picture at `url` into `path` (its cache path) unless a
    // download to that path is under way.
    void downloadImg(const std::string& url, int index, const std::string& path, bool isEvent);
    void onDownloadImg(const stage::HttpResponse& response, int index, const std::string& path,
                       bool isEvent);
    bool isDownloading(const std::string& path) const { return downloading_.contains(path); }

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
    std::vector<std::string> headerLines() const;

    // Seams for tests: the service's scheme and host ("http://" and the
    // build's host by default), the clock of the tick, and the HTTP client.
    void setServiceBase(std::string base);
    void setClock(std::function<uint64_t()> microsecondsNow);
    void setHttpClient(stage::HttpClient* client);
    // Restores every seam and forgets downloads under way.
    void reset();

private:
    WebService();

    stage::HttpClient& client() const;

    RequestCode requestCode_;
    std::string serviceBase_;
    std::function<uint64_t()> clock_;
    stage::HttpClient* client_ = nullptr;
    std::set<std::string> downloading_;
};

// RFC 3986: every byte but the unreserved letters, digits and "-._~" as %XX.
std::string percentEncoded(const std::string& value);
// The text without its control characters (below 0x20, and 0x7f).
std::string withoutControlCharacters(const std::string& text);

} // namespace kartoval
