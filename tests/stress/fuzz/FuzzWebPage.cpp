// Web pages: any bytes as a page from the web or from the game's files. The page is read or
// refused; a page read never nests deeper in the parser than the guard estimated (the promise
// that keeps the parser's time in proportion), it stays within what a page may show, and its
// links lead only where the web view may go.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlGuard.h"
#include "support/GumboDepth.h"

using platform::HtmlDocument;


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const PAGES[] = {"https://ballspire.invalid/dir/page.html", "file:///assets/Web/terms.html", ""};
  const std::string page = PAGES[data[0] % 3];
  const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);
  const HtmlDocument doc = HtmlDocument::Parse(html, page);
  if (!doc.error.empty()) {
    FUZZ_CHECK(doc.blocks.empty(), "a refused page has blocks");
    return 0;
  }
  FUZZ_CHECK(ParserDepth(html) <= platform::HtmlGuard::Scan(html).depth + 2,
             "the parser nested deeper than the guard estimated");
  FUZZ_CHECK(doc.blocks.size() <= HtmlDocument::MAX_BLOCKS, "too many blocks");
  size_t text = 0;
  for (const auto& b : doc.blocks)
    for (const auto& span : b.spans) {
      text += span.text.size();
      if (span.link.empty()) continue;
      const bool web = span.link.rfind("http://", 0) == 0 || span.link.rfind("https://", 0) == 0;
      const bool file = span.link.rfind("file://", 0) == 0 && page.rfind("file://", 0) == 0;
      FUZZ_CHECK(web || file, "a link leads somewhere the web view must not go");
    }
  FUZZ_CHECK(text <= HtmlDocument::MAX_TEXT_BYTES + doc.blocks.size() * 2, "too much text");
  return 0;
}

std::vector<std::string> stress::FuzzSeeds() {
  return {
      "\x00<!DOCTYPE html><html><head><title>T</title></head><body><h1>Terms</h1><p>A <a href='x.html'>link</a>"
      "<ul><li>one<li>two<ol start=3><li>deep</ol></ul><table><tr><td>a<td>b</table><pre> x </pre>",
      std::string("\x01<svg><path d=\"x\"/><foreignObject><div/><p><b>x</svg><!-- c --><script>a<b</script>", 78),
      "\x02<p><b id=1>x<p><i>y</b>z<select><option>o<optgroup>g</select><math><mi><div/></math>&amp;&#0;"};
}
