#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace stage {

// The URL's host name in lower case (no port, no user), or empty when the
// text is no URL with a host.
std::string hostOf(const std::string& url);

// The URL's scheme, host name and port ("https://example.com:443"), in lower
// case with the scheme's default port filled in, or empty when the text is no
// URL with a host: two URLs on one origin reach one server the same way.
std::string originOf(const std::string& url);

struct HttpRequest {
    enum class Type { Get };
    // Which redirects are followed (at most 5 in a row either way).
    enum class Redirects {
        Any,      // wherever they lead
        SameHost, // only on the request's own origin (scheme, host, port); one elsewhere
                  // fails the request
    };

    Type type = Type::Get;
    // Only http and https, also for redirects.
    std::string url;
    Redirects redirects = Redirects::Any;
    // Raw header lines, "Name: value". CR, LF and NUL are removed before
    // sending, so text from outside cannot add lines; a line without a name
    // before its colon is not a header and is logged and left out.
    std::vector<std::string> headers = {};
    // Carried untouched to the response (a download's target path, say).
    std::any userData = {};
};

struct HttpResponse {
    HttpRequest request;
    // The transfer completed with a status from 200 to 299.
    bool succeeded = false;
    // The server's status, 0 when none arrived (refused, timed out, ...).
    long statusCode = 0;
    // The body's bytes; only a successful response carries one.
    std::string body;
    // Why it did not succeed; empty on success.
    std::string errorText;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

} // namespace stage
