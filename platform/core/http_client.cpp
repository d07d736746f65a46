// HTTP GET through libcurl for the score service: one HTTP/1.0 request with
// only a Host header, bounded by a connect and a total time limit, no
// redirects, the body read whole (capped) and served as a reading stream.
#include <curl/curl.h>

#include <exception>
#include <mutex>

#include "platform/core/backend.h"
#include "platform/core/core_controls.h"
#include "platform/core/streams_internal.h"
#include "platform/platform.h"

namespace {
// A player waits this long at most for one request (both are settings).
long connect_limit_ms = 1500;
long total_limit_ms = 3000;
constexpr int kPumpEveryMs = 10;

struct Transfer {
  std::vector<unsigned char> body;
  bool capped = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  const size_t room = core::kHttpBodyCap - t->body.size();
  if (n > room) {
    t->body.insert(t->body.end(), data, data + room);
    t->capped = true;
    return 0;  // stops the transfer; what fits is kept
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

// Bytes that would let a path break out of the request line.
bool safe_path(const Text& path) {
  for (unsigned char c : path)
    if (c <= 32 || c == 127) return false;
  return !path.empty() && path[0] == '/';
}
}  // namespace

void set_http_time_limits(long connectMs, long totalMs) {
  connect_limit_ms = connectMs > 0 ? connectMs : 1;
  total_limit_ms = totalMs > 0 ? totalMs : 1;
}

namespace core {
HttpTimeLimits http_time_limits() { return {connect_limit_ms, total_limit_ms}; }
}  // namespace core

int open_stream_read(const Text& url) {
  static const Text kPrefix = "http::";
  if (url.compare(0, kPrefix.size(), kPrefix) != 0) return open_file_read(url);
  const Text rest = url.substr(kPrefix.size());
  const std::size_t slash = rest.find('/');
  const Text host = rest.substr(0, slash);
  const Text path = slash == Text::npos ? Text("/") : rest.substr(slash);
  if (host.empty()) return 0;  // no service configured: no request at all
  for (unsigned char c : host)
    if (c <= 32 || c == 127 || c == '@' || c == '?' || c == '#') return 0;
  if (!safe_path(path)) return 0;

  static std::once_flag curlInit;
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) return 0;

  Transfer t;
  const Text target = "http://" + host + "/";
  const Text hostHeader = "Host: " + host;
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, hostHeader.c_str());
  headers = curl_slist_append(headers, "Accept:");      // curl's own headers are removed
  headers = curl_slist_append(headers, "User-Agent:");
  curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
  curl_easy_setopt(curl, CURLOPT_REQUEST_TARGET, path.c_str());  // the path exactly as given
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // never through a proxy from the environment
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connect_limit_ms);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, total_limit_ms);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);

  // The transfer runs in small steps so the window's events are handled
  // between them while the request waits.
  CURLcode rc = CURLE_FAILED_INIT;
  std::exception_ptr failure;  // thrown by the event pump, passed on after cleanup
  CURLM* multi = curl_multi_init();
  if (multi && curl_multi_add_handle(multi, curl) == CURLM_OK) {
    int running = 1;
    while (running) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      if (!running) break;
      curl_multi_poll(multi, nullptr, 0, kPumpEveryMs, nullptr);
      try {
        core::pump_events();
      } catch (...) {
        failure = std::current_exception();
        break;
      }
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) rc = msg->data.result;
    curl_multi_remove_handle(multi, curl);
  }
  if (multi) curl_multi_cleanup(multi);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  if (failure) std::rethrow_exception(failure);

  const bool finished = rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && t.capped);
  if (!finished || status < 200 || status > 299) return 0;
  return core::stream_from_bytes(std::move(t.body));
}
