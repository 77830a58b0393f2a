/*
 * Tests the web request class against small servers on this machine: how answers are classified,
 * which addresses are allowed, and when completion becomes visible. A worker does the transfer and
 * posts its outcome to a main thread queue; the request counts as done only once that queue is
 * drained. Most tests therefore pump the queue until the request is done, while a few wait without
 * draining to look at the state in between. Perform skips the queue and returns its response
 * directly.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/MainThreadQueue.h"
#include "engine/WebRequest.h"

#include "services/LocalHttpServer.h"

namespace {

using engine::MainThreadQueue;
using engine::WebRequest;
using testsupport::LocalHttpServer;
using testsupport::RefusedPort;
using namespace std::chrono_literals;

// Waits (up to `limit`) until `condition` holds, without draining the queue.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 3000ms) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so one that already holds succeeds whatever the
  // limit, and one that turns true during the last sleep still counts.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Drains the queue like the frame loop does until the request is done.
bool PumpUntilDone(MainThreadQueue& queue, const WebRequest& request,
                   std::chrono::milliseconds limit = 3000ms) {
  return WaitFor(
      [&] {
        // Draining comes before the check because it is what marks the request as done; polling
        // IsDone alone would run into the limit.
        queue.Drain();
        return request.IsDone();
      },
      limit);
}

// One canned server answer with the result and status code that the request must report for it.
// The name also becomes the last part of the test's name.
struct ResponseCase {
  const char* name;
  std::string response;
  WebRequest::Result result;
  long responseCode;
};

// Test output shows the case's name, not the bytes of the struct.
void PrintTo(const ResponseCase& c, std::ostream* os) { *os << c.name; }

// The test body runs once for each case, each time with a fresh server and queue, so no case sees
// the connections of another.
class WebRequestResponseTest : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(WebRequestResponseTest, ClassifiesTheAnswer) {
  const ResponseCase& c = GetParam();
  LocalHttpServer server(c.response);
  auto queue = std::make_shared<MainThreadQueue>();
  auto request = WebRequest::Get(server.Url("/probe"), 2.0f, queue);

  ASSERT_TRUE(PumpUntilDone(*queue, *request));
  EXPECT_EQ(request->GetResult(), c.result)
      << engine::WebRequestResultName(request->GetResult()) << ": " << request->Error();
  EXPECT_EQ(request->ResponseCode(), c.responseCode);
  // The error text must be empty exactly when the result is Success, so callers can rely on a
  // message for every kind of failure tested here.
  EXPECT_EQ(request->Error().empty(), c.result == WebRequest::Result::Success);
}

// 1024 bytes over the cap, so the same body is too large whether its length is announced or only
// found out while reading.
const std::string kOversizedBody(WebRequest::MaxBodyBytes + 1024, 'x');

// The last argument names each test after its case, as in
// Answers/WebRequestResponseTest.ClassifiesTheAnswer/NotFound. The names must therefore be unique
// and fit for a test name, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Answers, WebRequestResponseTest,
    ::testing::Values(
        ResponseCase{"Ok", LocalHttpServer::Response("200 OK", "hello"),
                     WebRequest::Result::Success, 200},
        ResponseCase{"NoContent", LocalHttpServer::Response("204 No Content", ""),
                     WebRequest::Result::Success, 204},
        ResponseCase{"NotFound", LocalHttpServer::Response("404 Not Found", "missing"),
                     WebRequest::Result::ProtocolError, 404},
        ResponseCase{"ServerError", LocalHttpServer::Response("503 Service Unavailable", ""),
                     WebRequest::Result::ProtocolError, 503},
        // Announced too large: refused before the body is read.
        ResponseCase{"OversizedWithLength", LocalHttpServer::Response("200 OK", kOversizedBody),
                     WebRequest::Result::DataProcessingError, 200},
        // Not announced: cut off once the cap is passed.
        ResponseCase{"OversizedWithoutLength",
                     LocalHttpServer::Response("200 OK", kOversizedBody, false),
                     WebRequest::Result::DataProcessingError, 200},
        // The server redirects to itself for ever.
        ResponseCase{"RedirectLoop",
                     "HTTP/1.1 302 Found\r\nLocation: /again\r\n"
                     "Content-Length: 0\r\nConnection: close\r\n\r\n",
                     WebRequest::Result::ProtocolError, 302}),
    [](const ::testing::TestParamInfo<ResponseCase>& testInfo) { return testInfo.param.name; });

TEST(WebRequestTest, KeepsTheBodyOfSuccessAndErrorAnswers) {
  // A 404 is a ProtocolError, yet its body must stay readable just like that of a 200.
  for (const char* status : {"200 OK", "404 Not Found"}) {
    LocalHttpServer server(LocalHttpServer::Response(status, "body text"));
    auto queue = std::make_shared<MainThreadQueue>();
    auto request = WebRequest::Get(server.Url(), 2.0f, queue);
    ASSERT_TRUE(PumpUntilDone(*queue, *request));
    EXPECT_EQ(request->Text(), "body text") << status;
  }
}

TEST(WebRequestTest, RedirectsAreFollowedUpToTheLimit) {
  LocalHttpServer server(
      "HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  auto queue = std::make_shared<MainThreadQueue>();
  auto request = WebRequest::Get(server.Url(), 2.0f, queue);
  ASSERT_TRUE(PumpUntilDone(*queue, *request));
  // The server closes after each answer, so each hop is a new connection: the first request plus
  // MaxRedirects followed ones. The redirect after that is not followed.
  EXPECT_EQ(server.Connections(), WebRequest::MaxRedirects + 1);
}

TEST(WebRequestTest, RedirectsAreHeldToTheSameAddressRules) {
  // Plain http elsewhere, another scheme, a loopback name that is really user details.
  for (const char* target : {"http://example.invalid/config.json", "file:///etc/hostname",
                             "http://localhost@example.invalid/", "ftp://127.0.0.1/"}) {
    LocalHttpServer server(std::string("HTTP/1.1 302 Found\r\nLocation: ") + target +
                           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    auto queue = std::make_shared<MainThreadQueue>();
    auto request = WebRequest::Get(server.Url(), 2.0f, queue);
    ASSERT_TRUE(PumpUntilDone(*queue, *request));
    EXPECT_EQ(request->GetResult(), WebRequest::Result::ProtocolError) << target;
    // A redirect loop also ends as a ProtocolError, so the message is checked to show that the
    // target address was the reason.
    EXPECT_NE(request->Error().find("refused address"), std::string::npos) << request->Error();
    // Only the first request arrived; the redirect did not lead back to this server.
    EXPECT_EQ(server.Connections(), 1) << target;
  }
}

TEST(WebRequestTest, OnlyHttpsAndHttpOnThisMachineAreAllowed) {
  // The refused entries include look-alikes: a host that merely begins with a loopback address,
  // and localhost placed before an @, where it is user details and the real host follows. Plain
  // http needs the exact loopback host, with any port or none.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/", true},
      {"http://127.0.0.1:8080/config", true},
      {"http://localhost/", true},
      {"http://[::1]:99/", true},
      {"http://example.com/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost@example.com/", false},
      {"http://[::1].example.com/", false},
      {"file:///etc/passwd", false},
      {"gopher://localhost/", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) {
    EXPECT_EQ(WebRequest::IsAllowedAddress(url), allowed) << url;
  }
  // Refused before any connection is made.
  const auto response = WebRequest::Perform("http://example.invalid/", 2.0f);
  EXPECT_EQ(response.result, WebRequest::Result::ConnectionError);
}

TEST(WebRequestTest, RefusedConnectionIsAConnectionError) {
  // The port stays bound but not listening until the end of the test, so a connection attempt is
  // turned down and no other socket can start serving there in the meantime.
  RefusedPort port;
  auto queue = std::make_shared<MainThreadQueue>();
  auto request =
      WebRequest::Get("http://127.0.0.1:" + std::to_string(port.Port()) + "/", 2.0f, queue);
  ASSERT_TRUE(PumpUntilDone(*queue, *request));
  EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
  // No HTTP answer ever arrived, so there is no status to report and the code stays 0.
  EXPECT_EQ(request->ResponseCode(), 0);
  EXPECT_FALSE(request->Error().empty());
}

TEST(WebRequestTest, SilentServerTimesOut) {
  LocalHttpServer server("", LocalHttpServer::Mode::Hang);
  auto queue = std::make_shared<MainThreadQueue>();
  auto request = WebRequest::Get(server.Url(), 0.3f, queue);
  // The request gives up after 0.3 s, well inside the 2 s allowed here, so a time-out that does
  // not work fails the test instead of stalling it.
  ASSERT_TRUE(PumpUntilDone(*queue, *request, 2000ms));
  EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
  // The connection was made, so the error comes from the missing answer and not from a failed
  // connect.
  EXPECT_EQ(server.Connections(), 1);
}

TEST(WebRequestTest, UnsupportedSchemeIsRefused) {
  auto queue = std::make_shared<MainThreadQueue>();
  auto request = WebRequest::Get("file:///etc/hostname", 2.0f, queue);
  // Even a refused address is reported through the queue, so the caller sees the same order of
  // events as for a real transfer.
  ASSERT_TRUE(PumpUntilDone(*queue, *request));
  EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
  EXPECT_TRUE(request->Text().empty());
}

TEST(WebRequestTest, FinishesOnlyWhenTheQueueIsDrained) {
  LocalHttpServer server(LocalHttpServer::Response("200 OK", "hello"));
  auto queue = std::make_shared<MainThreadQueue>();
  auto request = WebRequest::Get(server.Url(), 2.0f, queue);
  int completions = 0;
  // The listener runs inside Drain, on the thread that drains, and the request already reads as
  // done by then. The captures are references, which works because the drain happens within this
  // test.
  request->OnCompleted([&] {
    ++completions;
    EXPECT_TRUE(queue->IsMainThread());
    EXPECT_TRUE(request->IsDone());
  });

  // The worker has finished and posted; nothing has changed yet.
  ASSERT_TRUE(WaitFor([&] { return queue->Pending() > 0; }));
  // Although the transfer is over, its outcome is still only an entry in the queue. Code on the
  // main thread thus never sees a request change between two drains.
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->GetResult(), WebRequest::Result::InProgress);
  EXPECT_EQ(completions, 0);

  queue->Drain();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->GetResult(), WebRequest::Result::Success);
  EXPECT_EQ(completions, 1);

  // A listener added afterwards hears about it at once.
  bool lateListenerRan = false;
  request->OnCompleted([&] { lateListenerRan = true; });
  EXPECT_TRUE(lateListenerRan);
  EXPECT_EQ(completions, 1);
}

TEST(WebRequestTest, ListenersRunInOrderAndMayAddMore) {
  LocalHttpServer server(LocalHttpServer::Response("200 OK", "hello"));
  auto queue = std::make_shared<MainThreadQueue>();
  auto request = WebRequest::Get(server.Url(), 2.0f, queue);
  std::string order;
  request->OnCompleted([&] {
    order += "a";
    request->OnCompleted([&] { order += "c"; });  // done already: runs at once
  });
  request->OnCompleted([&] { order += "b"; });
  ASSERT_TRUE(PumpUntilDone(*queue, *request));
  // The first listener adds "a" and registers another, which runs on the spot and adds "c" before
  // the second listener gets its turn with "b".
  EXPECT_EQ(order, "acb");
}

TEST(WebRequestTest, WithoutAQueueFailsAtOnce) {
  // With no queue there is nowhere to post an outcome, so Get returns a request that has already
  // failed, and the checks need no waiting.
  auto request = WebRequest::Get("http://127.0.0.1:1/", 2.0f, nullptr);
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->HasTransferEnded());
  EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
}

TEST(WebRequestTest, ADestroyedQueueIsNeverTouched) {
  LocalHttpServer server(LocalHttpServer::Response("200 OK", "hello"));
  auto queue = std::make_shared<MainThreadQueue>();
  auto request = WebRequest::Get(server.Url(), 2.0f, queue);
  // This drops the test's reference while the transfer may still be running. The worker must cope
  // with a queue that no longer exists when it wants to post.
  queue.reset();
  // The worker has had its answer and found the queue gone.
  ASSERT_TRUE(WaitFor([&] { return request->HasTransferEnded(); }));
  EXPECT_EQ(server.Answered(), 1);
  // HasTransferEnded and IsDone are separate: the first is set when the worker is through, the
  // second only by a drain, which can no longer happen here.
  EXPECT_FALSE(request->IsDone());
}

TEST(WebRequestTest, DroppingTheRequestStopsTheTransfer) {
  LocalHttpServer server("", LocalHttpServer::Mode::Hang);
  auto queue = std::make_shared<MainThreadQueue>();
  auto request = WebRequest::Get(server.Url(), 60.0f, queue);
  // Waiting for the connection makes sure that the reset below interrupts a transfer under way and
  // not one that has yet to start.
  ASSERT_TRUE(WaitFor([&] { return server.Connections() == 1; }));
  request.reset();
  // The client hangs up long before its one-minute time-out.
  EXPECT_TRUE(WaitFor([&] { return server.PeerClosed(); }, 2500ms));
  // A dropped request may leave an entry behind; draining must cope with the request being gone
  // and end with an empty queue.
  queue->Drain();
  EXPECT_EQ(queue->Pending(), 0u);
}

TEST(WebRequestTest, PerformRunsOnTheCallingThread) {
  LocalHttpServer server(LocalHttpServer::Response("200 OK", "direct"));
  // No queue is passed or pumped: the call blocks until the transfer is over and hands back the
  // finished response by value.
  WebRequest::Response response = WebRequest::Perform(server.Url(), 2.0f);
  EXPECT_EQ(response.result, WebRequest::Result::Success);
  EXPECT_EQ(response.text, "direct");
  EXPECT_EQ(response.responseCode, 200);
}

}  // namespace
