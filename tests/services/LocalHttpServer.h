#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// A tiny HTTP server on 127.0.0.1 for tests. In Answer mode every connection gets the same canned
// response (then the connection is closed); in Hang mode connections are accepted and never
// answered, and the server notes when the client hangs up. Built with a handler, each request
// (head and body, read up to its Content-Length) is answered with what the handler returns; the
// handler runs on the server's thread.
class LocalHttpServer {
 public:
  enum class Mode { Answer, Hang };
  using Handler = std::function<std::string(const std::string& request)>;

  explicit LocalHttpServer(Handler handler)
      : LocalHttpServer(std::string(), Mode::Answer, std::move(handler)) {}

  explicit LocalHttpServer(std::string response, Mode mode = Mode::Answer, Handler handler = {})
      : response_(std::move(response)), handler_(std::move(handler)), mode_(mode) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = LoopbackAddress(0);
    if (listenFd_ < 0 || ::bind(listenFd_, Address(address), sizeof(address)) != 0 ||
        ::listen(listenFd_, 8) != 0) {
      std::abort();
    }
    socklen_t length = sizeof(address);
    ::getsockname(listenFd_, Address(address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~LocalHttpServer() {
    stop_.store(true);
    thread_.join();
    ::close(listenFd_);
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // A canned response with the given status line and body.
  static std::string Response(const std::string& status, const std::string& body,
                              bool withLength = true) {
    std::string head = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\n";
    if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "Connection: close\r\n\r\n" + body;
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Connections() const { return connections_.load(); }
  int Answered() const { return answered_.load(); }
  bool PeerClosed() const { return peerClosed_.load(); }

  static sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }
  static sockaddr* Address(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

 private:
  // Waits for `fd` to become readable, checking the stop flag every 50 ms.
  bool WaitReadable(int fd) {
    while (!stop_.load()) {
      pollfd entry{fd, POLLIN, 0};
      if (::poll(&entry, 1, 50) > 0) return true;
    }
    return false;
  }

  void Serve() {
    while (WaitReadable(listenFd_)) {
      const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      connections_.fetch_add(1);
      if (mode_ == Mode::Answer) {
        Answer(client);
      } else {
        Hang(client);
      }
      ::close(client);
    }
  }

  void Answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client)) {
      const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<size_t>(got));
    }
    std::string handled;
    if (handler_) {
      const size_t bodyStart = request.find("\r\n\r\n") + 4;
      const size_t length = ContentLength(request.substr(0, bodyStart));
      while (request.size() < bodyStart + length && WaitReadable(client)) {
        const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0) return;
        request.append(buffer, static_cast<size_t>(got));
      }
      handled = handler_(request);
    }
    const std::string& response = handler_ ? handled : response_;
    size_t sent = 0;
    while (sent < response.size() && !stop_.load()) {
      // MSG_NOSIGNAL: a client that gives up early must not kill the test with SIGPIPE.
      const ssize_t put =
          ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) break;
      sent += static_cast<size_t>(put);
    }
    ::shutdown(client, SHUT_WR);
    answered_.fetch_add(1);
  }

  static size_t ContentLength(const std::string& head) {
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    return static_cast<size_t>(std::strtoul(head.c_str() + at + 17, nullptr, 10));
  }

  void Hang(int client) {
    char buffer[4096];
    while (WaitReadable(client)) {
      const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
      if (got <= 0) {
        peerClosed_.store(true);
        return;
      }
    }
  }

  std::string response_;
  Handler handler_;
  Mode mode_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> answered_{0};
  std::atomic<bool> peerClosed_{false};
  std::thread thread_;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening, held for the test.
class RefusedPort {
 public:
  RefusedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = LocalHttpServer::LoopbackAddress(0);
    if (fd_ < 0 || ::bind(fd_, LocalHttpServer::Address(address), sizeof(address)) != 0) {
      std::abort();
    }
    socklen_t length = sizeof(address);
    ::getsockname(fd_, LocalHttpServer::Address(address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~RefusedPort() { ::close(fd_); }
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;

  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
