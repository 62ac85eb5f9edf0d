/*
 * Turns an HTML page into a flat list of text blocks with the Gumbo parser. Parse first has
 * HtmlGuard check the page; then Walker goes through the parsed tree in document order and tells
 * Builder where blocks, links and emphasis begin and end. Builder folds whitespace, joins runs of
 * the same style and applies the size limits. Both write straight into the document that Parse
 * returns. Enter and Leave must stay in step, since each change that one makes to Builder's
 * counters and link stack is undone by the other.
 */
#include "platform/web/HtmlDocument.h"

// The browser build shows pages in the browser itself (backend/web/PageOverlay): it has no parser
// here, and a document there has no blocks.
#ifndef __EMSCRIPTEN__
#include <gumbo.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#ifndef __EMSCRIPTEN__
#include "platform/net/UrlParser.h"
#include "platform/web/HtmlGuard.h"
#endif

namespace platform {
#ifndef __EMSCRIPTEN__
namespace {

std::string Lower(std::string s) {
  // The cast is needed because tolower is undefined for negative values, which bytes above 0x7F
  // are where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string SchemeOf(const std::string& url) {
  auto sep = url.find(':');
  return sep == std::string::npos ? std::string() : Lower(url.substr(0, sep));
}

// The absolute target of `href` on the page at `base`, or "" when it is not one we would open.
std::string ResolveLink(const char* href, const std::string& base) {
  if (!href || !*href) return {};
  if (href[0] == '#') {  // a place on the same page
    if (base.empty()) return {};
    return ResolveLink((base.substr(0, base.find('#')) + href).c_str(), std::string());
  }
  const std::optional<std::string> resolved = UrlParser::Resolve(href, base);
  if (!resolved) return {};
  const std::string& target = *resolved;
  // The scheme is judged after resolving, so a relative link is held to the same rule as an
  // absolute one. Other schemes, such as mailto or javascript, give "" and their text is shown as
  // plain text.
  const std::string scheme = SchemeOf(target);
  if (scheme == "http" || scheme == "https") return target;
  if (scheme == "file" && SchemeOf(base) == "file") return target;
  return {};
}

// Only ASCII whitespace folds; a no-break space is two other bytes in UTF-8 and stays in the text
// as part of a word.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Builds the blocks as the walk meets text and element boundaries.
class Builder {
 public:
  explicit Builder(HtmlDocument& doc) : _doc(doc) {}

  // Counts rather than flags, because these elements nest: when a strong inside a b closes, the
  // count drops from 2 to 1 and the text after it is still strong.
  int emphasis = 0;
  int strong = 0;
  std::vector<std::string> links;  // innermost last
  int listDepth = 0;

  void Open(HtmlBlockKind kind, int level = 0, bool ordered = false, int number = 0) {
    Close();
    _open = true;
    _block = HtmlBlock{};
    _block.kind = kind;
    _block.level = level;
    // An item outside any list still gets depth 1.
    _block.listDepth = kind == HtmlBlockKind::ListItem ? std::max(listDepth, 1) : listDepth;
    _block.ordered = ordered;
    _block.number = number;
    _pendingSpace = false;
  }

  // Finishes the open block, if there is one, and adds it to the document unless nothing is left
  // of it. Callers can therefore close at every boundary without leaving empty blocks behind.
  void Close() {
    if (!_open) return;
    _open = false;
    auto& spans = _block.spans;
    while (!spans.empty() && spans.back().text == "\n") spans.pop_back();
    // Line ends at the close of preformatted text are dropped, from the last span only. If that
    // span becomes empty it goes as well, so a block holding one span of nothing but line ends is
    // not kept.
    if (_block.kind == HtmlBlockKind::Preformatted && !spans.empty()) {
      std::string& t = spans.back().text;
      while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
      if (t.empty()) spans.pop_back();
    }
    if (spans.empty()) return;
    // Checked only for a block that has text, so a page of exactly MAX_BLOCKS blocks does not
    // count as truncated.
    if (_doc.blocks.size() >= HtmlDocument::MAX_BLOCKS) {
      _doc.truncated = true;
      return;
    }
    _doc.blocks.push_back(std::move(_block));
  }

  // Adds text word by word. Whitespace is only noted in _pendingSpace and written when another
  // word follows, so a run of it folds to one space even across element borders, and none is left
  // at the end of a block. Whitespace between blocks opens a paragraph that stays empty, which
  // Close then drops.
  void Text(std::string_view text) {
    if (!_open) Open(HtmlBlockKind::Paragraph);
    if (_block.kind == HtmlBlockKind::Preformatted) {
      Append(text);
      return;
    }
    size_t i = 0;
    while (i < text.size()) {
      if (IsSpace(text[i])) {
        // Space at the start of a line is ignored. This also guarantees that a pending space has a
        // text span before it, which the back() call below relies on.
        if (HasContentOnLine()) _pendingSpace = true;
        ++i;
        continue;
      }
      size_t j = i;
      while (j < text.size() && !IsSpace(text[j])) ++j;
      std::string_view word = text.substr(i, j - i);
      if (_pendingSpace) {
        // The space stays out of a link where it can, so that no underline starts or ends with it.
        _pendingSpace = false;
        HtmlSpan& prev = _block.spans.back();
        // After plain text the space joins that text, even if a link comes next. After a link that
        // has ended it goes into a new span, which the following word then extends if the style is
        // the same.
        if (prev.link.empty() || prev.link == CurrentLink()) {
          prev.text += ' ';
        } else {
          Append(" ");
        }
      }
      Append(word);
      i = j;
    }
  }

  void LineBreak() {
    if (!_open) Open(HtmlBlockKind::Paragraph);
    // A break is a span of its own that Append never extends, so Close can recognise trailing
    // breaks and remove them.
    _block.spans.push_back(HtmlSpan{"\n", {}, false, false});
    _pendingSpace = false;
  }

 private:
  bool HasContentOnLine() const { return !_block.spans.empty() && _block.spans.back().text != "\n"; }

  const std::string& CurrentLink() const {
    static const std::string none;
    return links.empty() ? none : links.back();
  }

  void Append(std::string_view text) {
    // Past the budget the rest of the page is left out (cut on a character boundary).
    const size_t left = HtmlDocument::MAX_TEXT_BYTES - std::min(_textBytes, HtmlDocument::MAX_TEXT_BYTES);
    if (text.size() > left) {
      // text[cut] is the first byte to be dropped, so it must not be a continuation byte. With 4
      // bytes left, "abc" followed by a 3-byte character is cut back from 4 to 3 and keeps "abc".
      size_t cut = left;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      text = text.substr(0, cut);
      _doc.truncated = true;
    }
    _textBytes += text.size();
    if (text.empty()) return;
    const std::string& link = CurrentLink();
    auto& spans = _block.spans;
    // Text arrives one word at a time; joining words of equal link and style makes a plain
    // paragraph one span instead of one for each word.
    if (!spans.empty() && spans.back().text != "\n" && spans.back().link == link &&
        spans.back().emphasis == (emphasis > 0) && spans.back().strong == (strong > 0)) {
      spans.back().text.append(text);
      return;
    }
    spans.push_back(HtmlSpan{std::string(text), link, emphasis > 0, strong > 0});
  }

  HtmlDocument& _doc;
  HtmlBlock _block;
  size_t _textBytes = 0;  // of the whole document
  bool _open = false;
  bool _pendingSpace = false;
};

// Run does not enter these elements, so nothing below them reaches the builder.
bool Skipped(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
    case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_VIDEO: return true;
    default: return false;
  }
}

// Elements that end the text before them and start a new block after them.
bool Boundary(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    // Each cell ends the text before it, so a row of three cells with plain text gives three
    // paragraphs.
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_HTML: return true;
    default: return false;
  }
}

// 0 means that the tag is no heading; Enter and Leave use the result as a condition.
int HeadingLevel(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_H1: return 1;
    case GUMBO_TAG_H2: return 2;
    case GUMBO_TAG_H3: return 3;
    case GUMBO_TAG_H4: return 4;
    case GUMBO_TAG_H5: return 5;
    case GUMBO_TAG_H6: return 6;
    default: return 0;
  }
}

bool IsList(GumboTag tag) { return tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL || tag == GUMBO_TAG_MENU; }

const char* Attribute(const GumboElement& e, const char* name) {
  const GumboAttribute* a = gumbo_get_attribute(&e.attributes, name);
  return a ? a->value : nullptr;
}

// Joins the element's direct text children, then folds and trims the whitespace: "  A \n B " gives
// "A B". A space is written only before a following character and never first.
std::string TextOf(const GumboNode* node) {
  std::string out;
  const GumboVector& kids = node->v.element.children;
  for (unsigned i = 0; i < kids.length; ++i) {
    auto* k = static_cast<const GumboNode*>(kids.data[i]);
    if (k->type == GUMBO_NODE_TEXT || k->type == GUMBO_NODE_WHITESPACE) out += k->v.text.text;
  }
  std::string folded;
  bool space = false;
  for (char c : out) {
    if (IsSpace(c)) {
      space = !folded.empty();
      continue;
    }
    if (space) folded += ' ';
    space = false;
    folded += c;
  }
  return folded;
}

// Walks the tree without recursion: pages nest deeply at times, and this runs on a worker thread.
class Walker {
 public:
  Walker(HtmlDocument& doc, std::string base) : _doc(doc), _b(doc), _base(std::move(base)) {}

  // Each turn looks at the top frame: it either takes that node's next child or, when none is
  // left, leaves the node and pops it. Nodes other than text and elements, such as comments, match
  // no branch and are passed over.
  void Run(const GumboNode* root) {
    _stack.push_back({root, 0, {}});
    Enter(root);
    while (!_stack.empty()) {
      Frame& f = _stack.back();
      const GumboVector* kids = Children(f.node);
      if (!kids || f.next >= kids->length) {
        Leave(f);
        _stack.pop_back();
        continue;
      }
      // next moves on before anything is pushed, because push_back may move the frames and leave f
      // dangling; f must not be used after that.
      auto* child = static_cast<const GumboNode*>(kids->data[f.next++]);
      // Whitespace nodes count as well: one between two inline elements is what separates their
      // words.
      if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE || child->type == GUMBO_NODE_CDATA) {
        _b.Text(child->v.text.text);
      } else if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE) {
        if (child->v.element.tag == GUMBO_TAG_TITLE) {
          // The first title with any text wins, and a title never becomes page text, wherever it
          // stands.
          if (_doc.title.empty()) _doc.title = TextOf(child);
        } else if (child->v.element.tag == GUMBO_TAG_HEAD) {
          FindTitle(child);
        } else if (!Skipped(child->v.element.tag)) {
          // The frame goes on the stack before Enter, which takes the top frame as that of its
          // node.
          _stack.push_back({child, 0, {}});
          Enter(child);
        }
      }
    }
    _b.Close();
  }

 private:
  struct Frame {
    const GumboNode* node;
    unsigned next;
    // Kept in the frame so that each nested list counts for itself and the outer one goes on where
    // it was.
    struct {
      bool ordered = false;
      int nextNumber = 1;
    } list;  // when the node is a list
  };

  static const GumboVector* Children(const GumboNode* n) {
    if (n->type == GUMBO_NODE_DOCUMENT) return &n->v.document.children;
    if (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE) return &n->v.element.children;
    return nullptr;
  }

  void FindTitle(const GumboNode* head) {
    const GumboVector& kids = head->v.element.children;
    for (unsigned i = 0; i < kids.length && _doc.title.empty(); ++i) {
      auto* k = static_cast<const GumboNode*>(kids.data[i]);
      if (k->type == GUMBO_NODE_ELEMENT && k->v.element.tag == GUMBO_TAG_TITLE) _doc.title = TextOf(k);
    }
  }

  Frame* EnclosingList() {
    // Starts one below the top, which is the item itself. With document, html, body, ol and li on
    // the stack, the first index looked at is 3, the ol. Other elements between an item and its
    // list are passed over.
    for (size_t i = _stack.size() - 1; i-- > 0;) {
      const GumboNode* n = _stack[i].node;
      if (n->type == GUMBO_NODE_ELEMENT && IsList(n->v.element.tag)) return &_stack[i];
    }
    return nullptr;
  }

  void Enter(const GumboNode* n) {
    if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) return;
    const GumboElement& e = n->v.element;
    Frame& f = _stack.back();
    if (int level = HeadingLevel(e.tag)) {
      _b.Open(HtmlBlockKind::Heading, level);
    } else if (e.tag == GUMBO_TAG_PRE || e.tag == GUMBO_TAG_LISTING || e.tag == GUMBO_TAG_XMP) {
      _b.Open(HtmlBlockKind::Preformatted);
    } else if (IsList(e.tag)) {
      // An item's own text ends where a nested list begins; loose text after that list opens a
      // paragraph, not a second item.
      _b.Close();
      f.list.ordered = e.tag == GUMBO_TAG_OL;
      // A list starting at 5 numbers its items 5, 6 and so on. The clamp keeps the start far
      // enough inside the range of int for the count to go on upwards.
      if (const char* start = Attribute(e, "start"))
        f.list.nextNumber =
            static_cast<int>(std::clamp(std::strtol(start, nullptr, 10), -1'000'000'000L, 1'000'000'000L));
      ++_b.listDepth;
    } else if (e.tag == GUMBO_TAG_LI) {
      Frame* list = EnclosingList();
      const bool ordered = list && list->list.ordered;
      // The number is taken when the item opens, so an item that Close later drops for having no
      // text has still used one up.
      _b.Open(HtmlBlockKind::ListItem, 0, ordered, ordered ? list->list.nextNumber++ : 0);
    } else if (Boundary(e.tag)) {
      _b.Close();
    } else if (e.tag == GUMBO_TAG_BR) {
      _b.LineBreak();
    } else if (e.tag == GUMBO_TAG_A) {
      // An entry is pushed even when the target is "", so that Leave can pop one for each anchor.
      _b.links.push_back(ResolveLink(Attribute(e, "href"), _base));
    } else if (e.tag == GUMBO_TAG_EM || e.tag == GUMBO_TAG_I || e.tag == GUMBO_TAG_CITE || e.tag == GUMBO_TAG_DFN ||
               e.tag == GUMBO_TAG_VAR) {
      ++_b.emphasis;
    } else if (e.tag == GUMBO_TAG_STRONG || e.tag == GUMBO_TAG_B) {
      ++_b.strong;
    }
  }

  // Undoes Enter for the same node and must test the same groups of tags: one missing here would
  // leave a list depth, link or emphasis in force for the rest of the page.
  void Leave(const Frame& f) {
    const GumboNode* n = f.node;
    if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) return;
    const GumboTag tag = n->v.element.tag;
    if (HeadingLevel(tag) || tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_XMP ||
        tag == GUMBO_TAG_LI || Boundary(tag)) {
      _b.Close();
    } else if (IsList(tag)) {
      _b.Close();
      --_b.listDepth;
    } else if (tag == GUMBO_TAG_A) {
      if (!_b.links.empty()) _b.links.pop_back();
    } else if (tag == GUMBO_TAG_EM || tag == GUMBO_TAG_I || tag == GUMBO_TAG_CITE || tag == GUMBO_TAG_DFN ||
               tag == GUMBO_TAG_VAR) {
      --_b.emphasis;
    } else if (tag == GUMBO_TAG_STRONG || tag == GUMBO_TAG_B) {
      --_b.strong;
    }
  }

  HtmlDocument& _doc;
  Builder _b;
  std::string _base;
  std::vector<Frame> _stack;
};

}  // namespace
#endif

std::string HtmlBlock::Text() const {
  std::string out;
  for (const auto& s : spans) out += s.text;
  return out;
}

// Ends each block with a newline; line breaks inside a block add lines of their own.
std::string HtmlDocument::PlainText() const {
  std::string out;
  for (const auto& b : blocks) {
    out += b.Text();
    out += '\n';
  }
  return out;
}

HtmlDocument HtmlDocument::Parse(std::string_view html, const std::string& pageUrl) {
#ifdef __EMSCRIPTEN__
  (void)html, (void)pageUrl;
  return {};
#else
  HtmlDocument doc;
  // This has to come before the parse, since the parse itself is the slow step that it prevents.
  doc.error = HtmlGuard::Check(html);
  if (!doc.error.empty()) return doc;
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // we never read the parse errors; do not pile them up on a broken page
  GumboOutput* out = gumbo_parse_with_options(&options, html.data(), html.size());
  if (!out) return doc;
  Walker(doc, pageUrl).Run(out->document);
  // The tree can go now because the document holds its own copies of all text. The options are
  // passed again because they carry the function that frees the memory.
  gumbo_destroy_output(&options, out);
  return doc;
#endif
}

}  // namespace platform
