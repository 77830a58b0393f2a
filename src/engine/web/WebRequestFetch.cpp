#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <emscripten/fetch.h>

#include "engine/WebRequest.h"

// The browser's transport of web requests: emscripten's fetch, synchronous on the calling worker
// thread (a browser worker, where a blocking request is allowed). The browser follows redirects
// itself and refuses mixed content; the address rule is checked before the request leaves.
namespace engine {
namespace {

WebRequest::Response Failure(WebRequest::Result result, std::string error, long code = 0) {
  WebRequest::Response response;
  response.result = result;
  response.responseCode = code;
  response.error = std::move(error);
  return response;
}

unsigned TimeoutMilliseconds(float seconds) {
  if (std::isnan(seconds) || seconds <= 0.0f) seconds = WebRequest::DefaultTimeoutSeconds;
  seconds = std::min(seconds, WebRequest::MaxTimeoutSeconds);
  return static_cast<unsigned>(std::max(1L, std::lround(static_cast<double>(seconds) * 1000.0)));
}

}  // namespace

bool WebRequest::InitializeTransport() { return true; }

WebRequest::Response WebRequest::Perform(const std::string& url, float timeoutSeconds,
                                         const std::atomic<bool>* stop) {
  if (!IsAllowedAddress(url)) {
    return Failure(Result::ConnectionError,
                   "Only https addresses and http on this machine can be fetched");
  }
  if (stop && stop->load()) return Failure(Result::ConnectionError, "The request was abandoned");
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
  attr.timeoutMSecs = TimeoutMilliseconds(timeoutSeconds);
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) return Failure(Result::ConnectionError, "The browser refused the request");
  const long status = fetch->status;
  Response response;
  response.responseCode = status;
  if (status == 0) {
    response = Failure(Result::ConnectionError,
                       fetch->statusText[0] ? fetch->statusText : "No response", 0);
  } else if (fetch->numBytes > MaxBodyBytes) {
    response =
        Failure(Result::DataProcessingError,
                "The response is larger than " + std::to_string(MaxBodyBytes) + " bytes", status);
  } else {
    response.text.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    if (status >= 400) {
      response.result = Result::ProtocolError;
      response.error = "HTTP error " + std::to_string(status);
    } else {
      response.result = Result::Success;
    }
  }
  emscripten_fetch_close(fetch);
  return response;
}

}  // namespace engine
