/*
 * Drives the HTTP streams against a small server on the loopback interface and inspects both the
 * bytes sent and what the stream calls give back. LocalServer answers on a thread of its own while
 * the test body makes the request, which blocks until it is done and calls the event pump
 * meanwhile. The server's record of the request may be read only after its thread has been joined,
 * which request() does. Time limits and the pump are process-wide, so the fixture sets them before
 * each test and puts them back after it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/core/backend.h"
#include "platform/core/core_controls.h"
#include "platform/platform.h"

namespace {
using Clock = std::chrono::steady_clock;

// A one-shot HTTP server on 127.0.0.1 that records the request it gets and
// answers with a canned reply (or not at all). Every wait is bounded.
class LocalServer {
 public:
  explicit LocalServer(std::string reply, bool answer = true) : reply_(std::move(reply)), answer_(answer) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname() reads back below. Tests
    // running side by side thus do not compete for a port.
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started once the socket is listening, so a client may connect as soon as the constructor has
    // returned.
    thread_ = std::thread([this] { serve(); });
  }
  ~LocalServer() {
    // The server's loops poll this flag between short waits, so the join does not take long.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  // Ends the server and returns the last request it received. The join makes reading request_ free
  // of a data race, and the server takes no connection afterwards.
  std::string request() {
    stop_ = true;
    thread_.join();
    // The destructor joins again, and joining needs a thread that is joinable, so an empty one
    // takes the old one's place.
    thread_ = std::thread([] {});
    return request_;
  }
  int connections() const { return connections_; }

 private:
  bool wait_readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  void serve() {
    // Ends the thread after 10 seconds even if nobody sets the stop flag.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!stop_ && Clock::now() < deadline) {
      if (!wait_readable(fd_, 20)) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      ++connections_;
      std::string req;
      char buf[4096];
      // A request may arrive in pieces, so reading goes on until the blank line that ends the
      // headers.
      while (req.find("\r\n\r\n") == std::string::npos && !stop_ && Clock::now() < deadline) {
        if (!wait_readable(c, 20)) continue;
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<std::size_t>(n));
      }
      // Anything sent past the blank line would be a fault too.
      if (wait_readable(c, 50)) {
        ssize_t n = ::recv(c, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) req.append(buf, static_cast<std::size_t>(n));
      }
      request_ = req;
      // With answer_ false the connection is held open without a reply until the server is
      // stopped, so the client sees silence and not a closed connection.
      if (answer_) {
        std::size_t sent = 0;
        while (sent < reply_.size() && !stop_) {
          // send() may take just part of a long reply, hence the loop. MSG_NOSIGNAL turns a client
          // that has hung up into an error return; otherwise SIGPIPE would end the test process.
          ssize_t n = ::send(c, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += static_cast<std::size_t>(n);
        }
      } else {
        while (!stop_ && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ::close(c);
    }
  }
  std::string reply_;
  bool answer_;
  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  // Not atomic: written by the server thread and read after it is joined.
  std::string request_;
  std::thread thread_;
};

// Tests for the end before each read, so an empty body gives an empty list and not one empty line.
std::vector<std::string> lines_of(int stream) {
  std::vector<std::string> out;
  while (!stream_eof(stream)) out.push_back(stream_read_line(stream));
  return out;
}

int pump_calls = 0;
void counting_pump() { ++pump_calls; }

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = core::http_time_limits();
    // Longer than the default limits, for tests that are not about time; those that are set their
    // own.
    core::set_http_time_limits(3000, 8000);
    pump_calls = 0;
    core::set_event_pump(counting_pump);
  }
  void TearDown() override {
    core::set_event_pump(nullptr);
    // HttpLimits looks at the defaults and may run after these tests, so they must be back in
    // place.
    core::set_http_time_limits(saved_.connectMs, saved_.totalMs);
  }
  core::HttpTimeLimits saved_;
};

// Limits a player accepts: a service that does not answer costs at most
// 1.5 s to connect and 3 s in all.
TEST(HttpLimits, DefaultToOneAndAHalfSecondsToConnectAndThreeInAll) {
  EXPECT_EQ(core::http_time_limits().connectMs, 1500);
  EXPECT_EQ(core::http_time_limits().totalMs, 3000);
}

TEST_F(Http, SendsExactlyTheGetLineAndHostHeader) {
  LocalServer server("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n[ann][500]<br>[bob][300]<br>\n");
  const std::string path = "/members/dorvin/Fizzwick_Arcade.php?password=abc123&name=A%20B&score=5";
  int s = open_stream_read("http::" + server.host() + path);
  ASSERT_NE(s, 0);
  // The line break that ends the body does not produce an empty line after it.
  EXPECT_EQ(lines_of(s), (std::vector<std::string>{"[ann][500]<br>[bob][300]<br>"}));
  stream_close(s);
  // Compared byte for byte: the query goes out as given, and Host with its port is the sole
  // header.
  EXPECT_EQ(server.request(), "GET " + path + " HTTP/1.0\r\nHost: " + server.host() + "\r\n\r\n");
}

TEST_F(Http, BodyIsServedLineByLineToAnExactEnd) {
  LocalServer server("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nfirst\r\nsecond\n\nlast");
  // A stream opened for writing delivers the reply in the same way as one opened for reading.
  int s = open_stream_write("http::" + server.host() + "/page.php");
  ASSERT_NE(s, 0);
  // Both kinds of line break are stripped, the empty line is kept, and the last line counts
  // although no break follows it.
  EXPECT_EQ(lines_of(s), (std::vector<std::string>{"first", "second", "", "last"}));
  EXPECT_EQ(stream_read_line(s), "");
  EXPECT_EQ(stream_close(s), 1);
}

struct StatusCase {
  const char* reply;
  bool opens;
};
// Found by GoogleTest through its name; prints a case as its status line.
void PrintTo(const StatusCase& c, std::ostream* os) {
  std::string r = c.reply;
  *os << r.substr(0, r.find('\r'));
}
class HttpStatus : public Http, public ::testing::WithParamInterface<StatusCase> {};
TEST_P(HttpStatus, OnlyTwoHundredsOpen) {
  LocalServer server(GetParam().reply);
  int s = open_stream_read("http::" + server.host() + "/x");
  EXPECT_EQ(s != 0, GetParam().opens);
  if (s) stream_close(s);
  // Called for its join: after it the connection count can no longer change.
  server.request();
  EXPECT_EQ(server.connections(), 1);  // a redirect is not followed
}
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpStatus,
    ::testing::Values(StatusCase{"HTTP/1.0 200 OK\r\n\r\nok", true}, StatusCase{"HTTP/1.0 204 No Content\r\n\r\n", true},
                      StatusCase{"HTTP/1.0 404 Not Found\r\n\r\nmissing", false},
                      StatusCase{"HTTP/1.0 500 Oops\r\n\r\n", false},
                      StatusCase{"HTTP/1.0 302 Found\r\nLocation: /other\r\n\r\n", false},
                      StatusCase{"garbage that is not HTTP\r\n\r\n", false}));

TEST_F(Http, ASilentServerEndsAtTheTimeLimitWhileEventsArePumped) {
  // The server accepts the connection, so it is the total limit of 700 ms that ends the request.
  // The lower bound of 600 leaves some slack for the clock, and the upper one plenty for a busy
  // machine.
  core::set_http_time_limits(300, 700);
  LocalServer server("", false);
  const auto start = Clock::now();
  EXPECT_EQ(open_stream_read("http::" + server.host() + "/slow"), 0);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_GE(ms, 600);
  EXPECT_LT(ms, 4000);
  EXPECT_GT(pump_calls, 5);  // the window kept answering
}

// A listener whose queue is full takes no more connections: connecting to it
// hangs until the connect limit, which ends the request well before the
// total one.
TEST_F(Http, AHostThatTakesNoConnectionEndsAtTheConnectLimit) {
  // The two limits lie far apart so that the elapsed time tells which one applied: between 250 and
  // 2500 ms fits the 300 of the connect limit, not the 5000 of the total.
  core::set_http_time_limits(300, 5000);
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // A backlog of 0 keeps the queue as short as the system allows, so a single waiting connection
  // can fill it.
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  const int filler = ::socket(AF_INET, SOCK_STREAM, 0);  // fills the queue, never accepted
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const auto start = Clock::now();
  EXPECT_EQ(open_stream_read("http::127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x"), 0);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_GE(ms, 250);
  EXPECT_LT(ms, 2500);
  ::close(filler);
  ::close(listener);
}

struct LeaveRequest {};
void throwing_pump() {
  // Throws from the third call, when the request is already under way.
  if (++pump_calls == 3) throw LeaveRequest{};
}

TEST_F(Http, AnExceptionFromTheEventPumpEndsTheRequestAndPassesOn) {
  LocalServer server("", false);
  core::set_event_pump(throwing_pump);
  const auto start = Clock::now();
  EXPECT_THROW(open_stream_read("http::" + server.host() + "/slow"), LeaveRequest);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));  // well before the time limit
  // The pump is not called again once it has thrown.
  EXPECT_EQ(pump_calls, 3);
}

TEST_F(Http, HugeBodyIsCapped) {
  std::string body;
  while (body.size() < 3 * core::kHttpBodyCap) body += "0123456789abcdef0123456789abcdef0123456789abcdef012345678901234\n";
  // The body is at least three times the cap, so the client stops reading long before the server
  // has sent it all.
  LocalServer server("HTTP/1.0 200 OK\r\n\r\n" + body);
  int s = open_stream_read("http::" + server.host() + "/big");
  ASSERT_NE(s, 0);
  std::size_t total = 0;
  int lines = 0;
  while (!stream_eof(s)) {
    // The line break that reading strips is counted again, so the sum compares with the bytes of
    // the body.
    total += stream_read_line(s).size() + 1;
    ++lines;
  }
  EXPECT_EQ(total, core::kHttpBodyCap);  // 64-byte lines fill the cap exactly
  EXPECT_EQ(lines, static_cast<int>(core::kHttpBodyCap / 64));
  stream_close(s);
}

TEST_F(Http, NoRequestWithoutAHostOrWithAnUnsafePath) {
  LocalServer server("HTTP/1.0 200 OK\r\n\r\nok");
  EXPECT_EQ(open_stream_read("http::/members/dorvin/x.php"), 0);
  EXPECT_EQ(open_stream_read("http::"), 0);
  // A space would end the path early in the request line, and the line break in the next case
  // would begin another header line, so neither request may be sent.
  EXPECT_EQ(open_stream_read("http::" + server.host() + "/a b"), 0);
  EXPECT_EQ(open_stream_read("http::" + server.host() + "/a\r\nX-Evil: 1"), 0);
  // Stops the server first, so that the zero below is final.
  server.request();
  EXPECT_EQ(server.connections(), 0);
}

TEST_F(Http, UnreachableHostGivesZero) {
  int port;
  {
    // Borrows a port that was free a moment ago; the destructor closes the listening socket before
    // the request is made.
    LocalServer closed("");
    port = closed.port();
  }  // nothing listens there now
  EXPECT_EQ(open_stream_read("http::127.0.0.1:" + std::to_string(port) + "/x"), 0);
}
}  // namespace
