// URLs per second for the helpers the history and tree code call for every entry they compare.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/browser/UrlUtil.h"

namespace {

// What a history or favorites file holds: mostly web pages with paths and queries, some file
// URLs and local paths.
std::vector<std::string> UrlMix() {
  std::vector<std::string> urls = {
      "https://www.example.com/",
      "https://www.example.com/news/2024/05/17/some-long-article-title-with-words.html",
      "http://search.example.org/search?q=tabbed+browser&hl=en&start=10#results",
      "https://user:secret@intranet.example.net:8443/wiki/Main_Page?action=edit",
      "https://cdn.example.com/assets/img/logo%20large.png?v=3",
      "http://example.jp/%E6%97%A5%E6%9C%AC/index.html",
      "https://docs.example.com/api/v2/reference/classes/TreeView.html#methods",
      "http://192.168.0.1:8080/admin/status",
      "file:///C:/Users/me/Documents/report.htm",
      "file:///home/me/pages/index.html",
      "file:///\\\\server\\share\\docs\\a.htm",
      "c:\\dir\\sub\\a.htm",
      "/home/me/Downloads/page.html",
      "about:blank",
      "mailto:someone@example.com?subject=hello",
      "https://a.example/" + std::string(300, 'p') + "?" + std::string(200, 'q'),
  };
  return urls;
}

void BmNormalizeUrl(benchmark::State& state) {
  const std::vector<std::string> urls = UrlMix();
  for (auto _ : state) {
    for (const std::string& url : urls)
      benchmark::DoNotOptimize(zelvora::NormalizeUrl(url));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(urls.size()));
}
BENCHMARK(BmNormalizeUrl);

void BmHostOfUrl(benchmark::State& state) {
  const std::vector<std::string> urls = UrlMix();
  for (auto _ : state) {
    for (const std::string& url : urls)
      benchmark::DoNotOptimize(zelvora::HostOfUrl(url));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(urls.size()));
}
BENCHMARK(BmHostOfUrl);

}  // namespace
