#pragma once
// What keeps the HTML parser's work in proportion to a page's size. The parser searches its stack
// of open elements at most tags, and compares every attribute of a tag with the ones before it,
// so a page nested thousands deep (or a tag with thousands of attributes) takes seconds to
// minutes within the page-size cap, and its tree is deep enough to overflow the stack when freed.
// Such a page is refused before parsing.
//
// The nesting is estimated by a quick pass over the tags that follows the parser's rules where
// they close elements (a <p> closes an open p, <li> an open li, a cell the cell before it, an end
// tag the elements inside it) and otherwise assumes the worst: elements it is unsure about stay
// open, formatting elements closed implicitly count as reopened. The estimate never falls short of
// the depth the parser builds (the fuzzer checks it), so ordinary pages, even those that leave
// their paragraphs, items and cells unclosed, pass. Where the parser's own rules are too quirky
// to follow safely, the worst is assumed: "<x/>" counts as an open element, and from an <svg> or
// <math> on every element counts as nested in it, so a page with an inline drawing (or formula)
// followed by a few hundred elements is refused.
#include <string>
#include <string_view>

namespace platform {

class HtmlGuard {
 public:
  static constexpr int MAX_DEPTH = 256;      // elements inside one another
  static constexpr int MAX_ATTRIBUTES = 64;  // on one tag

  // Why `html` must not be given to the parser ("" when it may), for the web view's error line.
  static std::string Check(std::string_view html);

  struct Estimate {
    int depth = 0;       // deepest nesting, counted up to MAX_DEPTH + 1
    int attributes = 0;  // most attributes on one tag, counted up to MAX_ATTRIBUTES + 1
  };
  static Estimate Scan(std::string_view html);
};

}  // namespace platform
