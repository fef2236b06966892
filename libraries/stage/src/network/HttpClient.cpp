/*
 * Runs HTTP GET requests on one background thread through curl's multi interface and hands
 * finished results to the main thread. `send` wraps a request in a Transfer and puts it in an
 * inbox guarded by a mutex; the worker loop empties the inbox, gives each Transfer a curl handle,
 * lets curl move the data and collects the handles that are done. A finished transfer either goes
 * on to a redirect's address or becomes a response posted to MainThreadQueue. Once handed over, a
 * Transfer belongs to the worker thread alone, so only the inbox and the stop flag need the lock.
 */
#include "stage/network/HttpClient.h"

#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"

#include <cctype>
#include <chrono>
#include <curl/curl.h>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace stage {
namespace {

// curl's global set-up must happen once and before other curl calls. call_once also makes a second
// client built at the same moment wait until the set-up has finished.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The line as it may be sent, or nothing when it is not a header at all.
std::optional<std::string> headerLine(const std::string& raw) {
    std::string line;
    line.reserve(raw.size());
    for (char c : raw) {
        // Dropping the breaks keeps one entry one header: "A: 1\r\nB: 2" becomes "A: 1B: 2" and
        // cannot add a second line to the request.
        if (c != '\r' && c != '\n' && c != '\0') {
            line += c;
        }
    }
    if (line.size() != raw.size()) {
        logAt(LogLevel::Warning, "http: line breaks removed from a header line");
    }
    const size_t colon = line.find(':');
    // A colon at position 0 means an empty name, which is refused just like a missing colon.
    if (colon == std::string::npos || colon == 0) {
        logAt(LogLevel::Warning, "http: \"%s\" is not a header line (Name: value); not sent",
              line.c_str());
        return std::nullopt;
    }
    return line;
}

// C strings would cut a URL at a NUL and fetch what comes before it; other
// control characters have no place in one either.
bool holdsControlCharacter(const std::string& url) {
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
    // count as control characters.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            return true;
        }
    }
    return false;
}

// Used twice: as curl's own limit when curl follows redirects, and in followWithinHost when they
// are followed here.
constexpr long MaxRedirects = 5;

bool isRedirect(long status) {
    return status >= 300 && status <= 399;
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        // std::tolower is defined only for unsigned char values and EOF, so a negative char must
        // be converted first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The URL's parts, each empty when the text does not have it.
std::vector<std::string> partsOf(const std::string& url, std::initializer_list<CURLUPart> parts,
                                 unsigned int flags) {
    std::vector<std::string> found(parts.size());
    CURLU* parsed = curl_url();
    // Without a flag for guessing the scheme, "example.com/a" does not parse and every part stays
    // empty.
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        size_t i = 0;
        for (const CURLUPart part : parts) {
            char* text = nullptr;
            if (curl_url_get(parsed, part, &text, flags) == CURLUE_OK && text) {
                found[i] = lowerCase(text);
            }
            curl_free(text);
            // Advances for a missing part too, so each result stays at the index of the part that
            // was asked for.
            ++i;
        }
    }
    curl_url_cleanup(parsed);
    return found;
}

} // namespace

std::string hostOf(const std::string& url) {
    return partsOf(url, {CURLUPART_HOST}, 0)[0];
}

std::string originOf(const std::string& url) {
    const std::vector<std::string> parts =
        partsOf(url, {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}, CURLU_DEFAULT_PORT);
    if (parts[0].empty() || parts[1].empty() || parts[2].empty()) {
        return {};
    }
    return parts[0] + "://" + parts[1] + ":" + parts[2];
}

// Owns the curl multi handle and the thread that drives it. Other threads reach it only through
// `submit` and the destructor; the rest runs on the worker thread.
class HttpClient::Worker {
public:
    explicit Worker(HttpLimits limits) : limits_(limits) {
        initialiseCurlOnce();
        // Built before this client, the queue outlives it at exit.
        MainThreadQueue::getInstance();
        multi_ = curl_multi_init();
        // Started last, because `run` uses multi_ straight away.
        thread_ = std::thread([this] { run(); });
    }

    // The order matters: set the flag, wake the thread out of its poll, join it, and only then
    // free the multi handle it was using. Transfers that are unfinished by then are dropped
    // without their callbacks being called.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    // Returns without waiting for the network. The wake-up ends the worker's poll early; otherwise
    // a new request could sit in the inbox for up to a second.
    void submit(HttpRequest request, HttpCallback callback) {
        auto transfer = std::make_unique<Transfer>();
        transfer->response.request = std::move(request);
        transfer->callback = std::move(callback);
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
    }

private:
    // One request from hand-over to delivery. curl keeps raw pointers to this object and to its
    // error buffer, so it is held by unique_ptr and keeps its address while the pointer moves
    // between containers.
    struct Transfer {
        HttpResponse response;
        HttpCallback callback;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        size_t maxBodyBytes = 0;
        bool bodyTooLarge = false;
        bool headComplete = false; // the blank line after the header lines arrived
        // Redirects followed here rather than by curl (`Redirects::SameHost`).
        std::string origin;
        std::string location;
        long redirects = 0;
        bool redirectRefused = false;
        std::chrono::steady_clock::time_point started;
        char error[CURL_ERROR_SIZE] = {};

        ~Transfer() {
            // The easy handle refers to the header list without copying it, so the handle goes
            // first.
            curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
        }
    };

    // curl's write callback, which gathers the body in memory. With a limit of 1000 and 900 bytes
    // held, a piece of 100 is kept and a piece of 101 ends the transfer. The flag is needed
    // because curl itself reports this only as a write error.
    static size_t receive(char* data, size_t size, size_t count, void* context) {
        auto* transfer = static_cast<Transfer*>(context);
        const size_t bytes = size * count;
        if (transfer->response.body.size() + bytes > transfer->maxBodyBytes) {
            transfer->bodyTooLarge = true;
            return 0; // aborts the transfer
        }
        transfer->response.body.append(data, bytes);
        return bytes;
    }

    // Each header line of each answer (redirects too); the blank one ends a head.
    static size_t receiveHeader(char* data, size_t size, size_t count, void* context) {
        auto* transfer = static_cast<Transfer*>(context);
        const size_t bytes = size * count;
        const std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) {
            transfer->headComplete = false; // a new answer (after a redirect, say)
        } else if (line == "\r\n" || line == "\n") {
            transfer->headComplete = true;
        }
        // Any other count would make curl abort the transfer.
        return bytes;
    }

    // Each round takes in new requests, lets curl work, hands over what is done, then sleeps until
    // there is network activity, a wake-up or one second has passed.
    void run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) {
                    break;
                }
                // Only the swap happens under the lock, so `submit` never waits for curl calls.
                fresh.swap(incoming_);
            }
            for (auto& transfer : fresh) {
                start(std::move(transfer));
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    // The message may not be used after its handle is removed from the multi
                    // handle, so `finish` is given the handle and the result by value.
                    finish(message->easy_handle, message->data.result);
                }
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& [easy, transfer] : active_) {
            // Handles must leave the multi handle before clearing active_ destroys the Transfers
            // and, with them, the easy handles.
            curl_multi_remove_handle(multi_, easy);
        }
        active_.clear();
    }

    // Configures the curl handle and adds it to the multi handle. A request that cannot start
    // still goes through `deliver`, so its callback hears of the failure like any other.
    void start(std::unique_ptr<Transfer> transfer) {
        if (holdsControlCharacter(transfer->response.request.url)) {
            logAt(LogLevel::Warning, "http: a URL holding a control character is refused");
            std::snprintf(transfer->error, sizeof transfer->error,
                          "the URL holds a control character (NUL, CR, LF, ...)");
            // No easy handle exists yet, which is why `deliver` tests for one before asking for
            // the status.
            deliver(std::move(transfer), CURLE_URL_MALFORMAT);
            return;
        }
        CURL* easy = curl_easy_init();
        transfer->easy = easy;
        transfer->maxBodyBytes = limits_.maxBodyBytes;
        for (const auto& raw : transfer->response.request.headers) {
            if (auto line = headerLine(raw)) {
                transfer->headers = curl_slist_append(transfer->headers, line->c_str());
            }
        }
        curl_easy_setopt(easy, CURLOPT_URL, transfer->response.request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        // URLs can come from a remote answer: never let one reach a local
        // file or another protocol, not even through a redirect.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        const bool anyHost = transfer->response.request.redirects == HttpRequest::Redirects::Any;
        // For anything but `Any`, curl stops at the redirect answer itself; `finish` then decides
        // whether a `SameHost` request goes on.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, anyHost ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
        transfer->origin = originOf(transfer->response.request.url);
        // Taken once for the whole chain, so that followWithinHost can charge every hop to the
        // same total time.
        transfer->started = std::chrono::steady_clock::now();
        // Keeps curl from using signals for timeouts, which do not go well with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(limits_.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalTimeout.count()));
        // Ends the transfer early when the server announces a size over the limit; `receive`
        // catches bodies whose size was not announced.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(limits_.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::receive);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::receiveHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        const CURLMcode added = curl_multi_add_handle(multi_, easy);
        if (added != CURLM_OK) {
            std::snprintf(transfer->error, sizeof transfer->error, "%s",
                          curl_multi_strerror(added));
            deliver(std::move(transfer), CURLE_FAILED_INIT);
            return;
        }
        // From here on every handle in the multi handle has an entry in active_, which `finish`
        // relies on when it looks one up.
        active_.emplace(easy, std::move(transfer));
    }

    void finish(CURL* easy, CURLcode result) {
        // Has to come first: the handle is either added again for the next hop or cleaned up with
        // its Transfer, and neither may happen while it is still attached.
        curl_multi_remove_handle(multi_, easy);
        auto found = active_.find(easy);
        Transfer& transfer = *found->second;
        if (result == CURLE_OK &&
            transfer.response.request.redirects == HttpRequest::Redirects::SameHost) {
            const std::optional<CURLcode> outcome = followWithinHost(transfer);
            if (!outcome) {
                return; // on its way to the next address
            }
            result = *outcome;
        }
        // Moved out before the erase, which would otherwise destroy the Transfer before it is
        // delivered.
        std::unique_ptr<Transfer> done = std::move(found->second);
        active_.erase(found);
        deliver(std::move(done), result);
    }

    // A redirect answer of a same-host request: the request goes on to the
    // new address on its own host (nothing is returned), within the time and
    // count left; a redirect elsewhere ends it as the redirect answer it got.
    std::optional<CURLcode> followWithinHost(Transfer& transfer) {
        long status = 0;
        char* location = nullptr;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
        // A 304, for one, lies in the redirect range but gives no address to go to, so it ends
        // here as an ordinary answer.
        if (!isRedirect(status) || !location) {
            return CURLE_OK;
        }
        // Compares scheme and port as well as host, so going from http to https on the same host
        // counts as elsewhere. A request whose own origin could not be read has an empty one,
        // which matches no readable address.
        if (originOf(location) != transfer.origin) {
            logAt(LogLevel::Warning, "http: a redirect to another host is not followed");
            transfer.redirectRefused = true;
            return CURLE_OK;
        }
        // Five hops are followed; the sixth redirect answer finds the count at 5 and ends the
        // request.
        if (transfer.redirects == MaxRedirects) {
            return CURLE_TOO_MANY_REDIRECTS;
        }
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - transfer.started);
        // Also keeps the remaining time above zero, since curl takes a timeout of 0 to mean no
        // limit.
        if (spent >= limits_.totalTimeout) {
            return CURLE_OPERATION_TIMEDOUT;
        }
        ++transfer.redirects;
        transfer.location = location; // curl keeps the URL text only until the next call
        // The redirect answer's own body was collected as well and must not end up in front of the
        // next one.
        transfer.response.body.clear();
        transfer.headComplete = false;
        curl_easy_setopt(transfer.easy, CURLOPT_URL, transfer.location.c_str());
        // With a total of 30 s and 12 s spent, the next hop gets 18 s.
        curl_easy_setopt(transfer.easy, CURLOPT_TIMEOUT_MS,
                         static_cast<long>((limits_.totalTimeout - spent).count()));
        if (curl_multi_add_handle(multi_, transfer.easy) != CURLM_OK) {
            return CURLE_FAILED_INIT;
        }
        return std::nullopt;
    }

    // Turns the end of a transfer into the response. Only a 2xx status without a curl error
    // succeeds; a failure loses its body and gains an error text. The callback runs from the main
    // thread's queue, while the Transfer and its curl handle are freed here on the worker thread.
    void deliver(std::unique_ptr<Transfer> transfer, CURLcode result) {
        HttpResponse& response = transfer->response;
        long status = 0;
        if (transfer->easy) {
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        }
        response.statusCode = status;
        response.succeeded = result == CURLE_OK && status >= 200 && status <= 299;
        if (!response.succeeded) {
            response.body.clear();
            response.errorText = errorText(*transfer, result);
        }
        if (transfer->callback) {
            MainThreadQueue::getInstance().post(
                [callback = std::move(transfer->callback), response = std::move(response)] {
                    callback(response);
                });
        }
    }

    // The order of the tests matters: an oversized body and a refused redirect would otherwise be
    // described by curl's general write error or by a bare status.
    std::string errorText(const Transfer& transfer, CURLcode result) const {
        if (transfer.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            return "response body larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
        }
        if (transfer.redirectRefused) {
            return "HTTP status " + std::to_string(transfer.response.statusCode) +
                   ": a redirect to another host is not followed";
        }
        if (result == CURLE_OUT_OF_MEMORY && !transfer.headComplete) {
            // What curl reports for a header line past its limit.
            return "the answer's head could not be read: a header line over " +
                   std::to_string(CURL_MAX_HTTP_HEADER / 1024) + " KiB (or out of memory)";
        }
        if (result != CURLE_OK) {
            // curl does not fill the buffer for every error, so the general text for the code
            // stands in when it is empty.
            return transfer.error[0] ? transfer.error : curl_easy_strerror(result);
        }
        return "HTTP status " + std::to_string(transfer.response.statusCode);
    }

    const HttpLimits limits_;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    bool stopping_ = false;
    // Worker thread only.
    std::map<CURL*, std::unique_ptr<Transfer>> active_;
    // Joined in the destructor's body, before the members it works with are destroyed.
    std::thread thread_;
};

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient(HttpLimits limits) : worker_(std::make_unique<Worker>(limits)) {}

// Defined here because destroying worker_ needs the complete Worker type.
HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, HttpCallback callback) {
    worker_->submit(std::move(request), std::move(callback));
}

} // namespace stage
