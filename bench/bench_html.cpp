// What a page costs the web view's worker: reading it (file://) and reducing it to blocks.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/net/HttpClient.h"
#include "platform/settings/AppSettings.h"
#include "platform/web/HtmlDocument.h"

namespace {

std::string BigPage(int paragraphs) {
  std::string html = "<!DOCTYPE html><html><head><title>Big</title></head><body>";
  for (int i = 0; i < paragraphs; ++i)
    html += "<h2>Section " + std::to_string(i) + "</h2><p>Some <em>text</em> with a <a href=\"p" + std::to_string(i) +
            ".html\">link</a> and &amp; entities.</p><ul><li>one</li><li>two <ol><li>deep</li></ol></li></ul>";
  return html + "</body></html>";
}

void BM_ParseTermsPage(benchmark::State& state) {
  const auto page = platform::HttpClient::Get(platform::AppSettings::BuiltIn().termsUrl).body;
  for (auto _ : state) benchmark::DoNotOptimize(platform::HtmlDocument::Parse(page, "file:///assets/Web/terms.html"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_ParseTermsPage);

void BM_ParseLargePage(benchmark::State& state) {
  const std::string page = BigPage(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::HtmlDocument::Parse(page, "https://ballspire.invalid/"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
  state.counters["page_bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_ParseLargePage)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_GetPackagedPage(benchmark::State& state) {
  const std::string url = platform::AppSettings::BuiltIn().termsUrl;
  for (auto _ : state) benchmark::DoNotOptimize(platform::HttpClient::Get(url));
}
BENCHMARK(BM_GetPackagedPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
