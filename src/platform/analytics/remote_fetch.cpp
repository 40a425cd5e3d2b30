/*
 * Downloads one text into memory with libcurl, on the calling thread, and reports the outcome in a
 * FetchResult instead of throwing a transfer error. fetchText() sets up a handle of its own for
 * each call, while collect() gathers the body and stops the transfer at the size limit.
 */
#include "platform/analytics/remote_fetch.h"

#include <curl/curl.h>
#include <mutex>

namespace platform::analytics {

namespace {

struct Sink {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  // Checked before appending, so body never exceeds the limit: with 262144 allowed and 262000
  // held, a block of 200 is refused whole.
  if (sink->body.size() + n > sink->maxBytes) {
    sink->tooLarge = true;
    return 0; // stops the transfer
  }
  sink->body.append(data, n);
  return n;
}

} // namespace

void initialiseFetching() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

FetchResult fetchText(const std::string& url, double timeoutSeconds, std::size_t maxBytes) {
  initialiseFetching();
  FetchResult result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "the download library could not start";
    return result;
  }
  Sink sink;
  sink.maxBytes = maxBytes;
  char message[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Narrower than the list above, so a web server cannot redirect the download to a local file.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  // curl takes milliseconds, so 5.0 becomes 5000; it reads 0 as no overall limit.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // safe off the main thread
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // Tested first because the refused block also makes curl return a write error, which would hide
  // the real reason.
  if (sink.tooLarge) {
    result.error = "larger than " + std::to_string(maxBytes / 1024) + " KB";
  } else if (code != CURLE_OK) {
    result.error = message[0] ? message : curl_easy_strerror(code);
  } else if (status != 0 && (status < 200 || status >= 300)) {
    result.error = "status " + std::to_string(status);
  } else {
    result.ok = true;
    result.body = std::move(sink.body);
  }
  return result;
}

} // namespace platform::analytics
