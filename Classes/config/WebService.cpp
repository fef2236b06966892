/*
 * Talks to the configuration service and fills the picture cache. verify collects the request
 * fields, builds the URL and sends it; onVerify hands the body to Config and announces an accepted
 * answer with an event. downloadImg queues a picture, sendWaitingDownloads starts as many as the
 * limit allows, a background queue decodes and writes each file, and the result returns to the
 * main thread, where onPictureStored frees the slot and sends the event. The background work never
 * touches the download sets or round_; reset raises round_ so that results of earlier downloads
 * are dropped.
 */
#include "config/WebService.h"

#include "config/AppEvent.h"
#include "config/Config.h"
#include "config/ConfigSettings.h"
#include "stage/base/BackgroundQueue.h"
#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/events/EventDispatcher.h"
#include "stage/network/HttpClient.h"
#include "stage/platform/Application.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kartoval {
namespace {

constexpr long StatusOk = 200;

bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string withoutWhitespace(std::string text) {
    std::erase_if(text, isWhitespace);
    return text;
}

// A query value as sent: blanks removed (as the service has always seen
// them), then percent-encoded.
std::string queryValue(const std::string& value) {
    return percentEncoded(withoutWhitespace(value));
}

uint64_t systemMicroseconds() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

std::string defaultServiceBase() {
    return "http://" + getBuildRemoteServiceSettings().host;
}

// Off the main thread: the body stored at the path when it is a picture,
// shrunk to fit the side the screens show (as it came when the cache reads
// it as fitting). False when it is no picture or cannot be written (both
// logged).
bool storePicture(const std::string& body, const std::string& path) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    // Not autoreleased: the frame's pool belongs to the main thread.
    stage::RefPtr<stage::Image> image(new stage::Image());
    // The new object already counts one reference and the RefPtr adds its own; giving up the first
    // leaves the RefPtr as sole owner.
    image->release();
    if (!image->initWithImageData(bytes, body.size(), RemotePictureSide)) {
        stage::logAt(stage::LogLevel::Warning,
                     "WebService: a picture of %zu bytes is no picture; not stored", body.size());
        return false;
    }
    // Decoding above has shown that the body is a picture; now its header decides the form. One
    // declared as 200 x 120 is written byte for byte, one of 800 x 600 as the PNG of the shrunk
    // image, whatever extension the path has.
    const bool asSent = fitsPictureCache(bytes, body.size());
    const std::vector<uint8_t> stored =
        asSent ? std::vector<uint8_t>(body.begin(), body.end()) : image->encodePng();
    return !stored.empty() && stage::FileUtils::getInstance().writeDataToFile(stored, path);
}

} // namespace

std::string percentEncoded(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        // isalnum is not defined for negative char values, and the shift below needs 0 to 255:
        // byte 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0f];
        }
    }
    return encoded;
}

std::string withoutControlCharacters(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Line breaks go, so a value cannot end its header line early; bytes from 0x80 up stay,
        // which keeps UTF-8 names whole.
        if (byte >= 0x20 && byte != 0x7f) {
            kept += c;
        }
    }
    return kept;
}

WebService* WebService::gI() {
    static WebService instance;
    return &instance;
}

// The queue must exist before reset runs, since reset cancels its pending work.
WebService::WebService() : pictureWork_(std::make_unique<stage::BackgroundQueue>()) {
    reset();
}

WebService::~WebService() = default;

void WebService::reset() {
    requestCode_ = defaultRequestCode;
    serviceBase_ = defaultServiceBase();
    clock_ = systemMicroseconds;
    client_ = nullptr;
    pictureWork_->cancelPending();
    // Download completions and store results carry the round they were started in; after this step
    // they no longer match and leave the cleared sets alone.
    ++round_;
    downloading_.clear();
    waiting_.clear();
    inFlight_.clear();
}

void WebService::setRequestCode(RequestCode code) {
    requestCode_ = code ? std::move(code) : RequestCode(defaultRequestCode);
}

void WebService::setServiceBase(std::string base) {
    serviceBase_ = base.empty() ? defaultServiceBase() : std::move(base);
}

void WebService::setClock(std::function<uint64_t()> microsecondsNow) {
    clock_ = microsecondsNow ? std::move(microsecondsNow) : systemMicroseconds;
}

void WebService::setHttpClient(stage::HttpClient* client) {
    client_ = client;
}

stage::HttpClient& WebService::client() const {
    return client_ ? *client_ : stage::HttpClient::getInstance();
}

std::string WebService::defaultRequestCode(const RequestFields& fields) {
    const uint64_t tick = std::strtoull(fields.tick.c_str(), nullptr, 10);
    // For partner and bundleid of 3 and 10 bytes and a tick of 1000005, tick % 97 is 32, so first
    // is 13 * 33 = 429. With vcode, bcode and did of 3, 1 and 16 bytes second is 20 + 1 = 21; with
    // bversion and lang of 3 and 2 bytes third is 35 + 5 = 40. The result is "4292140".
    const uint64_t first = (fields.partner.size() + fields.bundleid.size()) * (tick % 97 + 1);
    const uint64_t second =
        fields.vcode.size() + fields.bcode.size() + fields.did.size() + (tick / 1000000) % 1000;
    const uint64_t third = 7 * (fields.bversion.size() + fields.lang.size()) + tick % 1000;
    return std::to_string(first) + std::to_string(second) + std::to_string(third);
}

WebService::RequestFields WebService::collectFields() const {
    const Config& config = *Config::getInstance();
    stage::Application& application = stage::Application::getInstance();
    RequestFields fields;
    fields.partner = config.getPartner();
    fields.bundleid = config.getBundleId();
    fields.store = "android";
    fields.vcode = config.getVersionCode();
    fields.bversion = application.getVersion();
    fields.bcode = config.getBuildCode();
    fields.did = config.getUDID();
    fields.dname = "";
    fields.lang = application.getCurrentLanguageCode();
    // The clock is read once per request, so the code computed from tick matches the tick sent. 24
    // bytes hold the 20 digits of the largest 64-bit value and the terminator.
    char tick[24];
    std::snprintf(tick, sizeof tick, "%llu", static_cast<unsigned long long>(clock_()));
    fields.tick = tick;
    return fields;
}

std::string WebService::verifyUrl(const RequestFields& fields) const {
    const std::pair<const char*, std::string> query[] = {
        {"partner", fields.partner}, {"bundleid", fields.bundleid}, {"store", fields.store},
        {"vcode", fields.vcode},     {"cer", requestCode_(fields)}, {"bversion", fields.bversion},
        {"bcode", fields.bcode},     {"did", fields.did},           {"dname", fields.dname},
        {"lang", fields.lang},       {"tick", fields.tick},
    };
    std::string url = serviceBase_ + "/vrox/verify?";
    for (const auto& [key, value] : query) {
        // Only the first pair finds '?' at the end: a later one follows '=' or an encoded value,
        // in which '?' has become %3F.
        if (url.back() != '?') {
            url += '&';
        }
        url += key;
        url += '=';
        url += queryValue(value);
    }
    return withoutWhitespace(url);
}

std::vector<std::string> WebService::headerLines() const {
    return headerLines(serviceBase_);
}

std::vector<std::string> WebService::headerLines(const std::string& url) const {
    std::vector<std::string> lines;
    const std::string origin = stage::originOf(url);
    // The device's name and id go only to the origin of the service base; a URL without a readable
    // origin gets the content type alone.
    if (!origin.empty() && origin == stage::originOf(serviceBase_)) {
        const Config& config = *Config::getInstance();
        lines.push_back("INFO: " + withoutControlCharacters(config.getDeviceName()) + "|" +
                        withoutControlCharacters(config.getUDID()));
    }
    lines.push_back("Content-Type: application/json; charset=utf-8");
    return lines;
}

void WebService::verify() {
    getVerify([this](const stage::HttpResponse& response) { onVerify(response); });
}

void WebService::getVerify(Completion completion) {
    callApi(verifyUrl(collectFields()), std::move(completion), stage::HttpRequest::Type::Get);
}

void WebService::callApi(const std::string& url, Completion completion,
                         stage::HttpRequest::Type type) {
    stage::HttpRequest request;
    request.type = type;
    request.url = url;
    request.headers = headerLines(url);
    // The device's name and id stay with the service's host.
    request.redirects = stage::HttpRequest::Redirects::SameHost;
    client().send(std::move(request), std::move(completion));
}

void WebService::onVerify(const stage::HttpResponse& response) {
    if (!response.succeeded) {
        // The transfer's error text may name the service's host: not logged.
        stage::logAt(stage::LogLevel::Warning,
                     "WebService: the configuration request failed (status %ld)",
                     response.statusCode);
        return;
    }
    if (response.body.empty()) {
        stage::logAt(stage::LogLevel::Warning, "WebService: the configuration answer is empty");
        return;
    }
    // The event follows the update, so listeners already read the new answer; a refused body sends
    // none.
    if (Config::getInstance()->onUpdate(response.body)) {
        stage::Director::getInstance().getEventDispatcher().dispatchCustomEvent(ConfigDoneEvent);
    }
}

void WebService::downloadImg(const std::string& url, int index, const std::string& path,
                             bool isEvent) {
    // The key is the cache path and stays until finishDownload, so a second request for a picture
    // still waiting, loading or being stored is dropped, and its index is not announced.
    if (!downloading_.insert(path).second) {
        return;
    }
    waiting_.push_back({url, index, path, isEvent});
    sendWaitingDownloads();
}

void WebService::sendWaitingDownloads() {
    while (inFlight_.size() < MaxPictureDownloads && !waiting_.empty()) {
        PictureDownload next = std::move(waiting_.front());
        waiting_.pop_front();
        // The slot is taken before the send, so a completion that comes back into this method
        // finds the limit counted right.
        inFlight_.insert(next.path);
        stage::HttpRequest request;
        request.url = next.url;
        request.userData = next.path;
        client().send(std::move(request),
                      [this, next, round = round_](const stage::HttpResponse& response) {
                          if (round == round_) {
                              onDownloadImg(response, next.index, next.path, next.isEvent);
                          }
                      });
    }
}

void WebService::onDownloadImg(const stage::HttpResponse& response, int index,
                               const std::string& path, bool isEvent) {
    if (!response.succeeded || response.statusCode != StatusOk) {
        stage::logAt(stage::LogLevel::Warning,
                     "WebService: a picture of entry %d did not download (status %ld): %s", index,
                     response.statusCode, stage::escapedForLog(response.errorText).c_str());
        finishDownload(path);
        return;
    }
    // The lambda takes its own copy of the body because response is just a reference. The slot
    // stays taken until the file is written, so the limit also bounds the pictures held for
    // decoding.
    pictureWork_->post([this, body = response.body, index, path, isEvent, round = round_] {
        const bool stored = storePicture(body, path);
        stage::MainThreadQueue::getInstance().post([this, stored, index, path, isEvent, round] {
            if (round == round_) {
                onPictureStored(stored, index, path, isEvent);
            }
        });
    });
}

void WebService::onPictureStored(bool stored, int index, const std::string& path, bool isEvent) {
    // Done first and for failures too: the path can be requested again, even by a listener of the
    // event below, and the next waiting download starts.
    finishDownload(path);
    if (!stored) {
        return;
    }
    // Listeners get a pointer to this local and must read the index during the dispatch.
    int entry = index;
    stage::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
        isEvent ? EventImageDoneEvent : PromoteImageDoneEvent, &entry);
}

void WebService::finishDownload(const std::string& path) {
    downloading_.erase(path);
    inFlight_.erase(path);
    sendWaitingDownloads();
}

} // namespace kartoval
