#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include <emscripten/fetch.h>

#include "engine/WebRequest.h"

// The browser's transport of web requests: emscripten's fetch, asynchronous on the page's thread
// (PerformAsync, which the game's requests use when the build has no threads) or synchronous on a
// browser worker, where a blocking request is allowed (Perform). The browser follows redirects
// itself and refuses mixed content; the address rule is checked before the request leaves.
namespace engine {
namespace {

unsigned TimeoutMilliseconds(float seconds) {
  if (std::isnan(seconds) || seconds <= 0.0f) seconds = WebRequest::DefaultTimeoutSeconds;
  seconds = std::min(seconds, WebRequest::MaxTimeoutSeconds);
  return static_cast<unsigned>(std::max(1L, std::lround(static_cast<double>(seconds) * 1000.0)));
}

// What a finished fetch produced; the fetch is closed.
WebRequest::Response ResponseOf(emscripten_fetch_t* fetch) {
  const long status = fetch->status;
  WebRequest::Response response;
  response.responseCode = status;
  if (status == 0) {
    response =
        WebRequest::Response::Failed(WebRequest::Result::ConnectionError,
                                     fetch->statusText[0] ? fetch->statusText : "No response", 0);
  } else if (fetch->numBytes > WebRequest::MaxBodyBytes) {
    response = WebRequest::Response::Failed(
        WebRequest::Result::DataProcessingError,
        "The response is larger than " + std::to_string(WebRequest::MaxBodyBytes) + " bytes",
        status);
  } else {
    response.text.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    if (status >= 400) {
      response.result = WebRequest::Result::ProtocolError;
      response.error = "HTTP error " + std::to_string(status);
    } else {
      response.result = WebRequest::Result::Success;
    }
  }
  emscripten_fetch_close(fetch);
  return response;
}

emscripten_fetch_attr_t GetAttributes(float timeoutSeconds) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = TimeoutMilliseconds(timeoutSeconds);
  return attr;
}

constexpr const char* RefusedAddress =
    "Only https addresses and http on this machine can be fetched";

}  // namespace

bool WebRequest::InitializeTransport() { return true; }

WebRequest::Response WebRequest::Perform(const std::string& url, float timeoutSeconds,
                                         const std::atomic<bool>* stop) {
  if (!IsAllowedAddress(url))
    return WebRequest::Response::Failed(Result::ConnectionError, RefusedAddress);
  if (stop && stop->load())
    return WebRequest::Response::Failed(Result::ConnectionError, "The request was abandoned");
  emscripten_fetch_attr_t attr = GetAttributes(timeoutSeconds);
  attr.attributes |= EMSCRIPTEN_FETCH_SYNCHRONOUS;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch)
    return WebRequest::Response::Failed(Result::ConnectionError, "The browser refused the request");
  return ResponseOf(fetch);
}

void WebRequest::PerformAsync(const std::string& url, float timeoutSeconds,
                              std::function<void(Response)> done) {
  if (!IsAllowedAddress(url)) {
    done(WebRequest::Response::Failed(Result::ConnectionError, RefusedAddress));
    return;
  }
  emscripten_fetch_attr_t attr = GetAttributes(timeoutSeconds);
  // The callback travels with the fetch and is freed when it is called.
  attr.userData = new std::function<void(Response)>(std::move(done));
  auto finished = [](emscripten_fetch_t* fetch) {
    auto* callback = static_cast<std::function<void(Response)>*>(fetch->userData);
    Response response = ResponseOf(fetch);
    (*callback)(std::move(response));
    delete callback;
  };
  attr.onsuccess = finished;
  attr.onerror = finished;
  if (!emscripten_fetch(&attr, url.c_str())) {
    auto* callback = static_cast<std::function<void(Response)>*>(attr.userData);
    (*callback)(
        WebRequest::Response::Failed(Result::ConnectionError, "The browser refused the request"));
    delete callback;
  }
}

}  // namespace engine
