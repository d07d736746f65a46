// A stand-in for the online score service on 127.0.0.1: it records every
// request it gets, in order, and answers each from a handler that looks at
// the request's path (with its query). Every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalScoreService {
 public:
  // The handler returns the whole reply (status line, headers, body), or
  // kSilent to keep the connection open without a word until the end.
  using Handler = std::function<std::string(const std::string& path)>;
  static inline const std::string kSilent = "\x01silent";

  static std::string Ok(const std::string& body) { return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body; }
  // The reply sent one byte a second, as a service on a dying line would.
  static std::string Trickle(const std::string& reply) { return kTrickleMark + reply; }
  static inline const std::string kTrickleMark = "\x01trickle";
  // The two ways of taking a request and not answering it: silence, and a
  // page one byte a second.
  struct Unanswering {
    const char* what;
    std::string reply;
  };
  static std::vector<Unanswering> UnansweringReplies() {
    return {{"silent", kSilent}, {"one byte a second", Trickle(Ok("[x][1]"))}};
  }
  // The whole reply, but only after a pause of that many milliseconds.
  static std::string After(int ms, const std::string& reply) { return kAfterMark + std::to_string(ms) + ":" + reply; }
  static inline const std::string kAfterMark = "\x01" "after:";
  static std::string NotFound() { return "HTTP/1.0 404 Not Found\r\n\r\nno such page"; }

  explicit LocalScoreService(Handler handler) : handler_(std::move(handler)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalScoreService() { Stop(); }

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

  // The requests received so far, whole (request line, headers, blank line).
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // When each connection was accepted, in order.
  std::vector<std::chrono::steady_clock::time_point> accepted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
  }
  // The paths of the request lines ("GET <path> HTTP/1.0").
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& r : requests()) out.push_back(PathOf(r));
    return out;
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  static std::string PathOf(const std::string& request) {
    const std::string line = request.substr(0, request.find("\r\n"));
    const std::size_t first = line.find(' ');
    const std::size_t last = line.rfind(' ');
    if (first == std::string::npos || last <= first) return line;
    return line.substr(first + 1, last - first - 1);
  }

 private:
  using Clock = std::chrono::steady_clock;
  static bool Readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  void Serve() {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!stop_ && Clock::now() < deadline) {
      if (!Readable(fd_, 10)) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        accepted_.push_back(Clock::now());
      }
      std::string req;
      char buf[4096];
      while (req.find("\r\n\r\n") == std::string::npos && !stop_ && Clock::now() < deadline) {
        if (!Readable(c, 10)) continue;
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<std::size_t>(n));
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(req);
      }
      const std::string reply = handler_(PathOf(req));
      if (reply == kSilent) {
        while (!stop_ && Clock::now() < deadline && !PeerClosed(c)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      } else if (reply.compare(0, kTrickleMark.size(), kTrickleMark) == 0) {
        for (std::size_t i = kTrickleMark.size(); i < reply.size() && !stop_ && !PeerClosed(c); ++i) {
          if (::send(c, reply.data() + i, 1, MSG_NOSIGNAL) != 1) break;
          const auto next = Clock::now() + std::chrono::seconds(1);
          while (!stop_ && Clock::now() < next && Clock::now() < deadline && !PeerClosed(c))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      } else {
        std::string whole = reply;
        if (whole.compare(0, kAfterMark.size(), kAfterMark) == 0) {
          const std::size_t colon = whole.find(':', kAfterMark.size());
          const auto until = Clock::now() + std::chrono::milliseconds(std::stoi(whole.substr(kAfterMark.size())));
          while (!stop_ && Clock::now() < until && !PeerClosed(c)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          whole = whole.substr(colon + 1);
        }
        const std::string& reply = whole;
        std::size_t sent = 0;
        while (sent < reply.size() && !stop_) {
          const ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += static_cast<std::size_t>(n);
        }
      }
      ::close(c);
    }
  }
  static bool PeerClosed(int c) {
    char b;
    if (!Readable(c, 0)) return false;
    return ::recv(c, &b, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
  }

  Handler handler_;
  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<Clock::time_point> accepted_;
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens any more.
inline int ClosedLocalPort() {
  LocalScoreService gone([](const std::string&) { return std::string(); });
  const int port = gone.port();
  gone.Stop();
  return port;
}
