// What a page costs the web view's worker: reading it (file://) and reducing it to blocks.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Core.h"
#include "platform/net/HttpClient.h"
#include "platform/settings/AppSettings.h"
#include "platform/ui/Ui.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlGuard.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewWidget.h"

namespace {

// Builds a well-formed page of repeated sections, each with inline tags, a relative link, an
// entity and a nested list. Its size grows almost in step with the count, as only the digits of
// the section number vary.
std::string BigPage(int paragraphs) {
  std::string html = "<!DOCTYPE html><html><head><title>Big</title></head><body>";
  for (int i = 0; i < paragraphs; ++i)
    html += "<h2>Section " + std::to_string(i) + "</h2><p>Some <em>text</em> with a <a href=\"p" + std::to_string(i) +
            ".html\">link</a> and &amp; entities.</p><ul><li>one</li><li>two <ol><li>deep</li></ol></li></ul>";
  return html + "</body></html>";
}

void BM_ParseTermsPage(benchmark::State& state) {
  // Fetched once, outside the loop, so the timing covers parsing alone; BM_GetPackagedPage times
  // the fetch.
  const auto page = platform::HttpClient::Get(platform::AppSettings::BuiltIn().termsUrl).body;
  for (auto _ : state) benchmark::DoNotOptimize(platform::HtmlDocument::Parse(page, "file:///assets/Web/terms.html"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_ParseTermsPage);

void BM_ParseLargePage(benchmark::State& state) {
  const std::string page = BigPage(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::HtmlDocument::Parse(page, "https://ballspire.invalid/"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
  // Reported beside the time so that the 100 and 2000 section runs can be compared by size, which
  // shows whether the cost grows faster than the page.
  state.counters["page_bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_ParseLargePage)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// Hostile pages just under the web view's size cap: each must be read or refused well within a
// second (the parser's own cost grows with nesting depth times size).
std::string UpToCap(const std::string& unit, const std::string& before = "") {
  // Only whole units are added, so no tag is cut and the result ends less than one unit below the
  // cap: with a cap of 100 and a unit of 30 bytes it stops at 90. The unit must not be empty, or
  // the loop would not end.
  std::string html = before;
  while (html.size() + unit.size() <= static_cast<size_t>(platform::WebView::MAX_PAGE_BYTES)) html += unit;
  return html;
}
std::string NestedBlocks(int depth) {
  // Each unit closes what it opens, so the depth falls back to zero before the next one and the
  // page stays at the chosen depth however often it repeats. A depth of 3 makes 15 + 1 + 18 = 34
  // bytes.
  std::string unit;
  for (int i = 0; i < depth; ++i) unit += "<div>";
  unit += "x";
  for (int i = 0; i < depth; ++i) unit += "</div>";
  return UpToCap(unit);
}
const std::vector<std::pair<const char*, std::string>>& HostilePages() {
  // Built on the first call and then shared, so building stays out of the timed loops. Position is
  // the benchmark argument: adding or removing an entry means changing both DenseRange(0, 7)
  // calls, whose bounds are inclusive.
  static const std::vector<std::pair<const char*, std::string>> pages = {
      {"nested_divs", UpToCap("<div>")},  // refused
      {"blocks_254_deep", NestedBlocks(platform::HtmlGuard::MAX_DEPTH - 2)},
      {"unclosed_paragraphs", UpToCap("<p>x")},
      {"unclosed_bold_paragraphs", UpToCap("<p><b>x")},
      {"distinct_bold_paragraphs",
       [] {
         // The id differs in every paragraph, so UpToCap, which repeats one fixed unit, cannot
         // build this page.
         std::string html;
         for (int i = 0; html.size() < 2'000'000; ++i) html += "<p><b id=" + std::to_string(i) + ">x";
         return html;
       }()},  // refused
      {"attributes_64", UpToCap([] {
         std::string tag = "<i";
         for (int i = 0; i < platform::HtmlGuard::MAX_ATTRIBUTES; ++i) tag += " a" + std::to_string(i);
         return tag + "></i>";
       }())},
      {"table_cells", UpToCap("<tr><td>a<td>b", "<table>")},
      {"words", UpToCap("word ")},
  };
  return pages;
}

void BM_ParseHostilePage(benchmark::State& state) {
  const auto& [name, page] = HostilePages()[static_cast<size_t>(state.range(0))];
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(platform::HtmlDocument::Parse(page, "https://ballspire.invalid/"));
}
BENCHMARK(BM_ParseHostilePage)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// The whole load as the player waits for it: fetch (file://), parse, lay the page out in the
// widget and draw one frame of it.
void BM_ShowHostilePage(benchmark::State& state) {
  const auto& [name, page] = HostilePages()[static_cast<size_t>(state.range(0))];
  state.SetLabel(name);
  // mkstemp replaces the X characters in place, so this must be a writable array; afterwards it
  // holds the real path that FileUrl and unlink use.
  char tmpl[] = "/tmp/ballspire-bench-page-XXXXXX";
  const int fd = mkstemp(tmpl);
  if (fd < 0 || write(fd, page.data(), page.size()) != static_cast<ssize_t>(page.size())) {
    state.SkipWithError("cannot write the page");
    return;
  }
  close(fd);
  for (auto _ : state) {
    platform::Engine::Reset();
    platform::Input::SetScreenSize(1080, 1920);
    platform::Canvas* canvas = platform::CreateCanvas("Layer");
    auto* widget = canvas->gameObject().AddComponent<platform::WebViewWidget>();
    bool ended = false;
    // Either of the first two callbacks ends the wait below, and they must be in place before
    // LoadURL.
    widget->Init({[&](const std::string&) { ended = true; }, [&](const std::string&) { ended = true; }, nullptr});
    widget->SetMargins(80, 80, 80, 480);
    widget->SetVisibility(true);
    widget->LoadURL(platform::FileUrl(tmpl));
    while (!ended) {
      platform::Engine::Get().Frame(1.0f / 60.0f);
      // Gives other threads time to run between frames; the measured load is therefore rounded up
      // to a polling step.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    platform::UiPainter painter;
    platform::Canvas::PaintAll(painter);
    benchmark::DoNotOptimize(painter.list().vertices.data());
  }
  platform::Engine::Reset();
  unlink(tmpl);
}
// A fixed count keeps the library from repeating these slow loads to reach its minimum time.
BENCHMARK(BM_ShowHostilePage)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GetPackagedPage(benchmark::State& state) {
  const std::string url = platform::AppSettings::BuiltIn().termsUrl;
  for (auto _ : state) benchmark::DoNotOptimize(platform::HttpClient::Get(url));
}
BENCHMARK(BM_GetPackagedPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
