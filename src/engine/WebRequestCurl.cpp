/*
 * Perform fetches one address with a blocking GET and returns a Response. It sets up one easy
 * handle, then runs it in a loop that follows redirects by hand, checking each target before the
 * next request. A Transfer on Perform's stack links it to the libcurl callbacks: AppendBody
 * collects the body in it and CheckStop reads the caller's stop flag through it. Outcome turns the
 * last request's code and status into the Response, while refusals along the way return early.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "engine/WebRequest.h"

// The desktop's transport of web requests: libcurl, on the calling (worker) thread.
namespace engine {
namespace {

// The state the callbacks reach through their user pointer. It must outlive each curl_easy_perform
// on the handle.
struct Transfer {
  std::string body;
  // Tells an oversized body apart from other write errors. It needs no reset between redirects,
  // since setting it fails the transfer and ends the loop.
  bool tooLarge = false;
  // Owned by the caller; null means the request cannot be abandoned.
  const std::atomic<bool>* stop = nullptr;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The body never grows past the cap, so this subtraction cannot wrap. Adding the sizes instead
  // could overflow. This check also covers bodies whose size was not announced, which
  // CURLOPT_MAXFILESIZE_LARGE cannot refuse up front.
  if (bytes > WebRequest::MaxBodyBytes - transfer->body.size()) {
    transfer->tooLarge = true;
    return CURL_WRITEFUNC_ERROR;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// libcurl calls this at least once a second, also while it waits for a slow server.
int CheckStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* transfer = static_cast<const Transfer*>(user);
  // A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. Relaxed order
  // is enough because no other data is read on the strength of the flag.
  return transfer->stop && transfer->stop->load(std::memory_order_relaxed) ? 1 : 0;
}

long TimeoutMilliseconds(float seconds) {
  // NaN has to be caught here, as std::min would pass it on to lround.
  if (std::isnan(seconds) || seconds <= 0.0f) seconds = WebRequest::DefaultTimeoutSeconds;
  seconds = std::min(seconds, WebRequest::MaxTimeoutSeconds);
  // At least 1, because libcurl takes 0 as no time-out: 2.5 s gives 2500, while 0.0002 s rounds to
  // 0 and becomes 1.
  return std::max(1L, std::lround(static_cast<double>(seconds) * 1000.0));
}

// The transfer's options: no redirects followed by libcurl (each new address meets the same
// rule in Perform), peers verified, the body capped, time-outs, and the stop check.
bool Configure(CURL* handle, Transfer& transfer, char* errorText, long timeout) {
  // The chain stops at the first option libcurl rejects and returns false. The handle keeps the
  // pointers to `transfer` and `errorText`, and the progress callback runs only while
  // CURLOPT_NOPROGRESS is 0.
  return curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                          static_cast<curl_off_t>(WebRequest::MaxBodyBytes)) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeout) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeout) == CURLE_OK &&
         // Signals are not safe with threads; time-outs then rely on the threaded resolver.
         curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         // Do not wait for a stuck name lookup when the transfer ends early.
         curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_USERAGENT, "Lightfoot") == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendBody) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CheckStop) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK;
}

// The response of a transfer that ended with `code` and HTTP `status`.
WebRequest::Response Outcome(CURLcode code, long status, const char* errorText,
                             Transfer& transfer) {
  using Result = WebRequest::Result;
  // libcurl may leave the buffer empty, so the code's generic text stands in.
  const std::string detail = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
  // Must come before the write-error case, since AppendBody's refusal also arrives as
  // CURLE_WRITE_ERROR.
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return WebRequest::Response::Failed(
        Result::DataProcessingError,
        "The response is larger than " + std::to_string(WebRequest::MaxBodyBytes) + " bytes",
        status);
  }
  if (code == CURLE_WRITE_ERROR || code == CURLE_BAD_CONTENT_ENCODING) {
    return WebRequest::Response::Failed(Result::DataProcessingError, detail, status);
  }
  if (code == CURLE_ABORTED_BY_CALLBACK) {
    return WebRequest::Response::Failed(Result::ConnectionError, "The request was abandoned",
                                        status);
  }
  if (code != CURLE_OK)
    return WebRequest::Response::Failed(Result::ConnectionError, detail, status);

  WebRequest::Response response;
  response.responseCode = status;
  response.text = std::move(transfer.body);
  // An HTTP error keeps its body in `text` beside the error. A 3xx without a redirect target, such
  // as 304, counts as success.
  if (status >= 400) {
    response.result = Result::ProtocolError;
    response.error = "HTTP error " + std::to_string(status);
  } else {
    response.result = Result::Success;
  }
  return response;
}

}  // namespace

bool WebRequest::InitializeTransport() {
  // libcurl's global clean-up is left to the end of the process: a worker of an object that is
  // destroyed late may still be inside libcurl.
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  // The static runs the initialization once, even with several workers calling, and a failure is
  // remembered for the rest of the process.
  return initialized;
}

WebRequest::Response WebRequest::Perform(const std::string& url, float timeoutSeconds,
                                         const std::atomic<bool>* stop) {
  using Result = WebRequest::Result;
  if (!InitializeTransport())
    return WebRequest::Response::Failed(Result::ConnectionError, "libcurl is not available");

  // One handle serves all the redirects, so the options stay set and libcurl can reuse its
  // connections.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl)
    return WebRequest::Response::Failed(Result::ConnectionError,
                                        "libcurl could not create a transfer");
  CURL* handle = curl.get();

  Transfer transfer;
  transfer.stop = stop;
  char errorText[CURL_ERROR_SIZE] = {};
  const long timeout = TimeoutMilliseconds(timeoutSeconds);

  if (!IsAllowedAddress(url)) {
    return WebRequest::Response::Failed(
        Result::ConnectionError, "Only https addresses and http on this machine can be fetched");
  }
  if (!Configure(handle, transfer, errorText, timeout))
    return WebRequest::Response::Failed(Result::ConnectionError,
                                        "libcurl rejected the request options");

  std::string address = url;
  CURLcode code = CURLE_OK;
  long status = 0;
  for (long redirects = 0;; ++redirects) {
    // Drops the previous redirect's body, so the cap and the returned text apply to one response
    // alone. The time-out likewise starts afresh with each request.
    transfer.body.clear();
    errorText[0] = '\0';
    // libcurl copies the string, so `address` may change afterwards.
    if (curl_easy_setopt(handle, CURLOPT_URL, address.c_str()) != CURLE_OK) {
      return WebRequest::Response::Failed(Result::ConnectionError, "libcurl rejected the address");
    }
    code = curl_easy_perform(handle);
    status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    char* next = nullptr;
    // libcurl reports the redirect target as an absolute address, with a relative Location already
    // resolved, and null when there is none.
    if (code != CURLE_OK || status < 300 || status >= 400 ||
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next) {
      break;
    }
    // With a limit of 3, four requests can go out, and a redirect from the fourth fails.
    if (redirects >= MaxRedirects) {
      return WebRequest::Response::Failed(
          Result::ProtocolError, "More than " + std::to_string(MaxRedirects) + " redirects",
          status);
    }
    // Copied because `next` points to memory owned by the handle.
    const std::string target = next;
    if (!IsAllowedAddress(target)) {
      return WebRequest::Response::Failed(Result::ProtocolError,
                                          "A redirect to a refused address: " + target, status);
    }
    // rfind with position 0 is a prefix test. This rule is needed besides IsAllowedAddress, which
    // accepts some http addresses; going from http up to https is fine.
    if (address.rfind("https://", 0) == 0 && target.rfind("https://", 0) != 0) {
      return WebRequest::Response::Failed(Result::ProtocolError,
                                          "A redirect from https down to http: " + target, status);
    }
    address = target;
  }
  return Outcome(code, status, errorText, transfer);
}

}  // namespace engine
