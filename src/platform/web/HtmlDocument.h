#pragma once
// A web page reduced to what the game draws: headings, paragraphs, list items (with nesting and
// numbers), preformatted text, and inline runs that carry emphasis and link targets. Scripts,
// styles and everything in the head but the title are dropped; whitespace is folded as a browser
// folds it; character references are decoded. Any text gives a document, except a page the parser
// would take far too long over (nested hundreds deep, see HtmlGuard): that one is refused.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HtmlSpan {
  std::string text;       // UTF-8; exactly "\n" for a line break (<br>)
  std::string link;       // absolute target of the enclosing link, "" when none or not one we open
  bool emphasis = false;  // <em>, <i>...
  bool strong = false;    // <strong>, <b>
};

enum class HtmlBlockKind { Heading, Paragraph, ListItem, Preformatted };

struct HtmlBlock {
  HtmlBlockKind kind = HtmlBlockKind::Paragraph;
  int level = 0;         // 1-6 for a heading
  int listDepth = 0;     // lists around the block (indentation); a list item has at least 1
  bool ordered = false;  // an item of a numbered list: show `number`, else a bullet
  int number = 0;
  std::vector<HtmlSpan> spans;
  std::string Text() const;  // the spans' text run together
};

struct HtmlDocument {
  // What one page may show: a page beyond it is cut short (the game's pages are a fraction of it;
  // laying out hundreds of thousands of blocks would hold the game for minutes).
  static constexpr size_t MAX_BLOCKS = 1000;
  static constexpr size_t MAX_TEXT_BYTES = 128 * 1024;

  std::string title;
  std::vector<HtmlBlock> blocks;
  bool truncated = false;  // the page went on past MAX_BLOCKS or MAX_TEXT_BYTES
  std::string error;       // why the page was refused (then there are no blocks); "" when it was read

  // `pageUrl` resolves relative links. Links are kept for http and https targets, and for file
  // targets only on a page that is itself a file:// page (a web page cannot point into our files).
  static HtmlDocument Parse(std::string_view html, const std::string& pageUrl = {});
  // One line per block, for logs and tests.
  std::string PlainText() const;
};

}  // namespace platform
