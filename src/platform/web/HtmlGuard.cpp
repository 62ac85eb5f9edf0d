#include "platform/web/HtmlGuard.h"

#include <gumbo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// The tags whose rules the estimate follows; every other name gets an id above OTHER.
// clang-format off
enum TagId : int {
  NONE,
  // formatting elements: implicitly closed ones are reopened by the parser later
  A, B, BIG, CODE, EM, FONT, I, NOBR, S, SMALL, STRIKE, STRONG, TT, U,
  // elements that open nothing
  AREA, BASE, BASEFONT, BGSOUND, BR, COL, EMBED, FRAME, HR, IMAGE, IMG, INPUT, ISINDEX, KEYGEN, LINK, META, PARAM,
  SOURCE, TRACK, WBR,
  // merged into the ones that are there, or ignored
  HTML, HEAD, BODY, FRAMESET,
  // text up to their end tag
  SCRIPT, STYLE, XMP, IFRAME, NOEMBED, NOFRAMES, TEXTAREA, TITLE, PLAINTEXT,
  // elements with rules of their own
  P, LI, DD, DT, OPTION, OPTGROUP, H1, H2, H3, H4, H5, H6, TABLE, TBODY, THEAD, TFOOT, TR, TD, TH, CAPTION, COLGROUP,
  BUTTON, SELECT, APPLET, MARQUEE, OBJECT, TEMPLATE, UL, OL, SVG, MATH, FOREIGNOBJECT, DESC, MI, MO, MN, MS, MTEXT,
  ANNOTATION_XML,
  // further "special" elements, which stop the search of an end tag
  ADDRESS, ARTICLE, ASIDE, BLOCKQUOTE, CENTER, DETAILS, DIALOG, DIR, DIV, DL, FIELDSET, FIGCAPTION, FIGURE, FOOTER,
  FORM, HEADER, HGROUP, LISTING, MAIN, MENU, NAV, NOSCRIPT, PRE, SECTION, SUMMARY,
  PHANTOM,  // an element the parser adds by itself (tbody, tr)
  // ordinary elements that matter only inside SVG and MathML (they end it)
  SPAN, SUB, SUP, VAR, RUBY,
  UNKNOWN,  // every name the parser does not know: it tells them apart only inside SVG and MathML
  OTHER,
};
// clang-format on

const std::unordered_map<std::string_view, int>& KnownTags() {
  static const std::unordered_map<std::string_view, int> tags = {
      {"a", A},
      {"b", B},
      {"big", BIG},
      {"code", CODE},
      {"em", EM},
      {"font", FONT},
      {"i", I},
      {"nobr", NOBR},
      {"s", S},
      {"small", SMALL},
      {"strike", STRIKE},
      {"strong", STRONG},
      {"tt", TT},
      {"u", U},
      {"area", AREA},
      {"base", BASE},
      {"basefont", BASEFONT},
      {"bgsound", BGSOUND},
      {"br", BR},
      {"col", COL},
      {"embed", EMBED},
      {"frame", FRAME},
      {"hr", HR},
      {"image", IMAGE},
      {"img", IMG},
      {"input", INPUT},
      {"isindex", ISINDEX},
      {"keygen", KEYGEN},
      {"link", LINK},
      {"meta", META},
      {"param", PARAM},
      {"source", SOURCE},
      {"track", TRACK},
      {"wbr", WBR},
      {"html", HTML},
      {"head", HEAD},
      {"body", BODY},
      {"frameset", FRAMESET},
      {"script", SCRIPT},
      {"style", STYLE},
      {"xmp", XMP},
      {"iframe", IFRAME},
      {"noembed", NOEMBED},
      {"noframes", NOFRAMES},
      {"textarea", TEXTAREA},
      {"title", TITLE},
      {"plaintext", PLAINTEXT},
      {"p", P},
      {"li", LI},
      {"dd", DD},
      {"dt", DT},
      {"option", OPTION},
      {"optgroup", OPTGROUP},
      {"h1", H1},
      {"h2", H2},
      {"h3", H3},
      {"h4", H4},
      {"h5", H5},
      {"h6", H6},
      {"table", TABLE},
      {"tbody", TBODY},
      {"thead", THEAD},
      {"tfoot", TFOOT},
      {"tr", TR},
      {"td", TD},
      {"th", TH},
      {"caption", CAPTION},
      {"colgroup", COLGROUP},
      {"button", BUTTON},
      {"select", SELECT},
      {"applet", APPLET},
      {"marquee", MARQUEE},
      {"object", OBJECT},
      {"template", TEMPLATE},
      {"ul", UL},
      {"ol", OL},
      {"svg", SVG},
      {"math", MATH},
      {"foreignobject", FOREIGNOBJECT},
      {"desc", DESC},
      {"mi", MI},
      {"mo", MO},
      {"mn", MN},
      {"ms", MS},
      {"mtext", MTEXT},
      {"annotation-xml", ANNOTATION_XML},
      {"address", ADDRESS},
      {"article", ARTICLE},
      {"aside", ASIDE},
      {"blockquote", BLOCKQUOTE},
      {"center", CENTER},
      {"details", DETAILS},
      {"dialog", DIALOG},
      {"dir", DIR},
      {"div", DIV},
      {"dl", DL},
      {"fieldset", FIELDSET},
      {"figcaption", FIGCAPTION},
      {"figure", FIGURE},
      {"footer", FOOTER},
      {"form", FORM},
      {"header", HEADER},
      {"hgroup", HGROUP},
      {"listing", LISTING},
      {"main", MAIN},
      {"menu", MENU},
      {"nav", NAV},
      {"noscript", NOSCRIPT},
      {"pre", PRE},
      {"section", SECTION},
      {"summary", SUMMARY},
      {"span", SPAN},
      {"sub", SUB},
      {"sup", SUP},
      {"var", VAR},
      {"ruby", RUBY},
  };
  return tags;
}

bool IsFormatting(int t) { return t >= A && t <= U; }
bool IsVoid(int t) { return t >= AREA && t <= WBR; }
bool IsMerged(int t) { return t >= HTML && t <= FRAMESET; }
bool IsRawText(int t) { return t >= SCRIPT && t <= PLAINTEXT; }
bool IsHeading(int t) { return t >= H1 && t <= H6; }
bool IsSpecial(int t) { return (t >= AREA && t <= PLAINTEXT) || (t >= P && t <= PHANTOM && !IsFormatting(t)); }
// Formatting elements are not reopened across these (the parser puts a marker in its list).
bool IsMarker(int t) {
  return t == TD || t == TH || t == CAPTION || t == APPLET || t == MARQUEE || t == OBJECT || t == TEMPLATE;
}
bool IsScopeEdge(int t) {
  return t == HTML || t == TABLE || t == TD || t == TH || t == CAPTION || t == APPLET || t == MARQUEE || t == OBJECT ||
         t == TEMPLATE || t == FOREIGNOBJECT || t == DESC || t == TITLE || t == MI || t == MO || t == MN || t == MS ||
         t == MTEXT || t == ANNOTATION_XML;
}
bool IsTableEdge(int t) { return t == HTML || t == TABLE || t == TEMPLATE; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool In(int t, std::initializer_list<int> tags) { return std::find(tags.begin(), tags.end(), t) != tags.end(); }

// Start tags that close an open p first (where the parser surely does: not <table>, which keeps
// it in quirks mode, nor <form>, which it may ignore).
bool ClosesP(int t) {
  return IsHeading(t) || In(t, {ADDRESS,  ARTICLE,    ASIDE,  BLOCKQUOTE, CENTER,  DETAILS, DIALOG, DIR,  DIV, DL,
                                FIELDSET, FIGCAPTION, FIGURE, FOOTER,     HEADER,  HGROUP,  MAIN,   MENU, NAV, OL,
                                SECTION,  SUMMARY,    UL,     PRE,        LISTING, HR,      XMP,    LI,   DD,  DT});
}
// End tags the parser matches within a scope ("</div>" closes everything inside the div);
// any other end tag stops at the first special element above its match.
bool EndsInScope(int t) {
  return In(t, {ADDRESS,  ARTICLE,    ASIDE,   BLOCKQUOTE, BUTTON, CENTER, DETAILS, DIALOG, DIR,     DIV,    DL,
                FIELDSET, FIGCAPTION, FIGURE,  FOOTER,     HEADER, HGROUP, LISTING, MAIN,   MENU,    NAV,    OL,
                PRE,      SECTION,    SUMMARY, UL,         FORM,   DD,     DT,      APPLET, MARQUEE, OBJECT, TEMPLATE});
}

class Scanner {
 public:
  explicit Scanner(std::string_view html) : _html(html) {}

  HtmlGuard::Estimate Run() {
    const size_t n = _html.size();
    size_t i = 0;
    while (i < n && !Over()) {
      const char* lt = static_cast<const char*>(std::memchr(_html.data() + i, '<', n - i));
      if (!lt) {
        Text();
        break;
      }
      if (lt > _html.data() + i) Text();
      i = static_cast<size_t>(lt - _html.data()) + 1;
      if (i >= n) break;
      const char c = _html[i];
      if (c == '!') {
        i = SkipMarkup(i + 1);
      } else if (c == '?') {
        i = SkipTo(i, '>');
      } else if (c == '/') {
        if (i + 1 < n && IsAlpha(_html[i + 1])) {
          Tag tag;
          if (!ReadTag(i + 1, &i, &tag, false)) break;
          End(tag);
        } else {
          i = SkipTo(i, '>');  // "</>" and bogus comments
        }
      } else if (IsAlpha(c)) {
        Tag tag;
        if (!ReadTag(i, &i, &tag, true)) break;  // the page ends inside the tag, which the parser drops
        Start(tag);
        // Only an element opened as HTML is read as raw text (one a select ignored is not; inside
        // SVG or MathML nothing is).
        if (IsRawText(tag.id) && _foreignRoots == 0 && Top() == tag.id) {
          if (tag.id == PLAINTEXT) break;
          i = SkipRawText(i, tag.id);
        }
      }
    }
    return {_depth, _attributes};
  }

 private:
  struct Tag {
    int id = NONE;
    uint64_t key = 0;  // name and attributes: identical formatting elements share it
  };
  struct Open {
    int id;
    uint64_t key;
    uint64_t seq;  // order of opening
    bool foreign;  // inside SVG or MathML
  };

  bool Over() const { return _depth > HtmlGuard::MAX_DEPTH || _attributes > HtmlGuard::MAX_ATTRIBUTES; }

  size_t SkipTo(size_t i, char c) const {
    const size_t at = _html.find(c, i);
    return at == std::string_view::npos ? _html.size() : at + 1;
  }

  // After "<!": a comment, a doctype or a bogus comment. A comment ends exactly where the
  // parser's tokenizer ends it ("-->", "--!>", "<!-->", "<!--->" or the end of the page): an end
  // tag read inside one would close what the parser keeps open.
  size_t SkipMarkup(size_t i) const {
    if (_html.compare(i, 2, "--") != 0) return SkipTo(i, '>');
    enum { Start, StartDash, Text, EndDash, End, EndBang } state = Start;
    for (i += 2; i < _html.size(); ++i) {
      const char c = _html[i];
      if (c == '>' && (state == Start || state == StartDash || state == End || state == EndBang)) return i + 1;
      switch (state) {
        case Start: state = c == '-' ? StartDash : Text; break;
        case StartDash: state = c == '-' ? End : Text; break;
        case Text: state = c == '-' ? EndDash : Text; break;
        case EndDash: state = c == '-' ? End : Text; break;
        case End: state = c == '!' ? EndBang : c == '-' ? End : Text; break;
        case EndBang: state = c == '-' ? EndDash : Text; break;
      }
    }
    return _html.size();
  }

  // Whether "</name" followed by a space, '/' or '>' (the end tag that ends raw text) is at `at`;
  // `open` instead looks for "<name" so followed.
  bool TagAt(size_t at, std::string_view name, bool open) const {
    const size_t skip = open ? 1 : 2;
    if (_html.compare(at, skip, open ? "<" : "</") != 0 || at + skip + name.size() >= _html.size()) return false;
    for (size_t k = 0; k < name.size(); ++k)
      if (Lower(_html[at + skip + k]) != name[k]) return false;
    const char after = _html[at + skip + name.size()];
    return IsSpace(after) || after == '/' || after == '>';
  }

  // The element's text, up to the end tag that ends it as the parser reads it (where the end tag
  // is read then). Reading too little would take end tags in the text for real ones. A script's
  // text has the escapes of its own: within "<!--" a nested "<script" hides one "</script".
  size_t SkipRawText(size_t i, int id) const {
    std::string_view name;
    for (const auto& [n, t] : KnownTags())
      if (t == id) name = n;
    enum { Data, Escaped, DoubleEscaped } state = Data;
    for (; i < _html.size(); ++i) {
      if (_html[i] != '<' && _html[i] != '-') continue;
      if (id == SCRIPT) {
        if (state != Data && _html.compare(i, 3, "-->") == 0) {
          state = Data;
        } else if (state == Data && _html.compare(i, 4, "<!--") == 0) {
          state = Escaped;
        } else if (state == Escaped && TagAt(i, name, true)) {
          state = DoubleEscaped;
        } else if (state == DoubleEscaped && TagAt(i, name, false)) {
          state = Escaped;
        } else if (state != DoubleEscaped && TagAt(i, name, false)) {
          return i;
        }
      } else if (TagAt(i, name, false)) {
        return i;
      }
    }
    return _html.size();
  }

  // Reads a tag's name and attributes as the parser's tokenizer does (quotes only open a value
  // after '='); `*end` is the index after its '>'. False when the page ends inside it.
  bool ReadTag(size_t i, size_t* end, Tag* tag, bool isStart) {
    const size_t n = _html.size();
    const size_t nameStart = i;
    while (i < n && !IsSpace(_html[i]) && _html[i] != '/' && _html[i] != '>') ++i;
    _name.assign(_html.data() + nameStart, i - nameStart);
    for (char& ch : _name) ch = Lower(ch);
    const size_t attributesStart = i;
    int attributes = 0;
    while (i < n) {
      const char c = _html[i];
      if (c == '>') {
        *end = i + 1;
        if (isStart && attributes > _attributes) _attributes = attributes;
        tag->id = Intern();
        tag->key = std::hash<std::string_view>()(_html.substr(attributesStart, i - attributesStart)) ^
                   (static_cast<uint64_t>(tag->id) << 48);
        return true;
      }
      if (IsSpace(c)) {
        ++i;
        continue;
      }
      if (c == '/') {  // "<x/>" is no closed element to the estimate (see the header)
        ++i;
        continue;
      }
      ++attributes;  // a name (its first character whatever it is), then perhaps "= value"
      ++i;
      while (i < n && !IsSpace(_html[i]) && _html[i] != '/' && _html[i] != '>' && _html[i] != '=') ++i;
      while (i < n && IsSpace(_html[i])) ++i;
      if (i >= n || _html[i] != '=') continue;
      ++i;
      while (i < n && IsSpace(_html[i])) ++i;
      if (i < n && (_html[i] == '"' || _html[i] == '\'')) {
        const size_t close = _html.find(_html[i], i + 1);
        if (close == std::string_view::npos) return false;
        i = close + 1;
      } else {
        while (i < n && !IsSpace(_html[i]) && _html[i] != '>') ++i;
      }
    }
    return false;
  }

  int Intern() {
    auto known = KnownTags().find(_name);
    if (known != KnownTags().end()) return known->second;
    // (The parser turns a NUL in a name into U+FFFD, which no known tag has.)
    if (_name.find('\0') != std::string::npos ||
        gumbo_tagn_enum(_name.data(), static_cast<unsigned>(_name.size())) == GUMBO_TAG_UNKNOWN)
      return UNKNOWN;
    auto [it, added] = _others.try_emplace(_name, OTHER + static_cast<int>(_others.size()));
    return it->second;
  }

  int Top() const { return _stack.empty() ? NONE : _stack.back().id; }
  int TopIndex() const { return static_cast<int>(_stack.size()) - 1; }

  // Everything from an <svg> or <math> on is taken as inside it, its HTML islands and what
  // follows too: the parser's rules there are too quirky to follow safely, and taking the rest
  // of the page as nested never lowers the count.
  bool ForeignParent() const { return !_stack.empty() && _stack.back().foreign; }

  // `listed`: a formatting element or marker goes into the list of active formatting elements
  // (not when the list itself reopens one).
  uint64_t Push(int id, uint64_t key = 0, bool listed = true) {
    const bool foreign = id == SVG || id == MATH || ForeignParent();
    _stack.push_back({id, key, ++_seq, foreign});
    if (id == SVG || id == MATH) ++_foreignRoots;
    if (listed && !foreign && IsMarker(id)) _formatting.push_back({MARKER_ENTRY, 0, _seq});
    if (listed && !foreign && IsFormatting(id)) {
      // The list keeps at most three identical ones after the last marker: the earliest goes
      // (from the list only; if it is open it stays open).
      int same = 0, earliest = -1;
      for (int j = static_cast<int>(_formatting.size()) - 1; j >= 0 && _formatting[j].id != MARKER_ENTRY; --j)
        if (_formatting[j].key == key) {
          ++same;
          earliest = j;
        }
      if (same >= 3) Forget(earliest);
      _formatting.push_back({id, key, _seq});
    }
    Measure(0);
    return _seq;
  }
  void Measure(int leaf) {
    const int depth = static_cast<int>(_stack.size()) + _waiting + leaf;
    if (depth > _depth) _depth = depth;
  }
  void Forget(int entry) {
    if (_formatting[entry].id != MARKER_ENTRY && _formatting[entry].seq == 0) --_waiting;
    _formatting.erase(_formatting.begin() + entry);
  }
  int EntryOf(uint64_t seq) const {
    for (int j = static_cast<int>(_formatting.size()) - 1; j >= 0; --j)
      if (_formatting[j].seq == seq && _formatting[j].id != MARKER_ENTRY) return j;
    return -1;
  }
  // Pops the top element; `implicit` when no end tag of its own closed it.
  void Pop(bool implicit) {
    const Open top = _stack.back();
    _stack.pop_back();
    if (top.id == SVG || top.id == MATH) --_foreignRoots;
    if (top.foreign) return;
    if (IsMarker(top.id)) {
      // The entries since its marker go with it.
      while (!_formatting.empty()) {
        const bool marker = _formatting.back().id == MARKER_ENTRY;
        Forget(static_cast<int>(_formatting.size()) - 1);
        if (marker) break;
      }
    } else if (IsFormatting(top.id)) {
      if (const int e = EntryOf(top.seq); e >= 0) {
        if (implicit) {
          _formatting[e].seq = 0;  // waits to be reopened at the next text
          ++_waiting;
        } else {
          Forget(e);
        }
      }
    }
  }
  // The parser reopens the waiting formatting elements (after the last open one or marker)
  // before text and before most start tags.
  void Reconstruct() {
    if (_formatting.empty() || _formatting.back().id == MARKER_ENTRY || _formatting.back().seq != 0) return;
    size_t from = _formatting.size() - 1;
    while (from > 0 && _formatting[from - 1].id != MARKER_ENTRY && _formatting[from - 1].seq == 0) --from;
    for (size_t j = from; j < _formatting.size(); ++j) {
      --_waiting;
      _formatting[j].seq = Push(_formatting[j].id, _formatting[j].key, false);
    }
  }
  // The parser's adoption agency for an end tag of a formatting element (and for <a> and <nobr>
  // when one is open), where the estimate can follow it: the newest such element is forgotten
  // if it waits, closed with what is above it if nothing special is, and otherwise (the parser
  // restructures the tree then) left as it is.
  void Adopt(int id, bool endTag) {
    int e = -1;
    for (int j = static_cast<int>(_formatting.size()) - 1; j >= 0 && _formatting[j].id != MARKER_ENTRY; --j)
      if (_formatting[j].id == id) {
        e = j;
        break;
      }
    if (e < 0) {
      if (!endTag) return;
      if (const int k = Find([id](int t) { return t == id; }, IsSpecial); k >= 0) PopTo(k);
      return;
    }
    if (_formatting[e].seq == 0) {
      Forget(e);
      return;
    }
    int k = TopIndex();
    while (k >= 0 && _stack[k].seq != _formatting[e].seq) --k;
    if (k < 0) return;
    for (int j = k + 1; j <= TopIndex(); ++j)
      if (IsScopeEdge(_stack[j].id) || IsSpecial(_stack[j].id)) return;
    PopTo(k);
  }
  void PopTo(int index) {
    while (TopIndex() > index) Pop(true);
    Pop(false);
  }

  // The nearest open element that `match` accepts, searching down until an element `edge`
  // stops at; -1 when there is none.
  template <class Match, class Edge>
  int Find(Match match, Edge edge) const {
    for (int k = TopIndex(); k >= 0; --k) {
      if (match(_stack[k].id) && !_stack[k].foreign) return k;  // the HTML rules match HTML elements
      if (edge(_stack[k].id)) return -1;
    }
    return -1;
  }
  static auto Is(int id) {
    return [id](int t) { return t == id; };
  }

  // Inside a select the parser takes only options, groups and scripts; everything else is
  // ignored, or, for the tags that end a select, closes it first.
  bool InSelect() const {
    if (_stack.empty() || _stack.back().foreign) return false;  // an SVG <select> is no select
    const int top = Top();
    const int select = Find(Is(SELECT), [](int t) { return t == TEMPLATE; });
    return (top == SELECT || top == OPTION || top == OPTGROUP) && select >= 0 && !_stack[select].foreign;
  }
  static bool IsTablePart(int t) { return In(t, {CAPTION, TABLE, TBODY, TFOOT, THEAD, TR, TD, TH}); }
  // In a select: false when the parser ignores the tag; the select is closed first where it ends it.
  bool SelectTakes(int id, bool isStart) {
    auto closeSelect = [&] { PopTo(Find(Is(SELECT), [](int t) { return t == TEMPLATE; })); };
    if (id == OPTION || id == OPTGROUP || id == SCRIPT || id == TEMPLATE) return true;
    if (id == SELECT) {
      closeSelect();  // a select in a select ends it; so does its end tag
      return false;
    }
    const bool inTable = Find(Is(TABLE), [](int t) { return t == TEMPLATE; }) >= 0;
    if ((isStart && (id == INPUT || id == KEYGEN || id == TEXTAREA)) || (inTable && IsTablePart(id))) {
      closeSelect();
      return true;
    }
    return false;
  }

  // Start tags before which the parser reopens waiting formatting elements: all but blocks,
  // paragraphs, items, headings, table parts, forms and the elements read as raw text.
  static bool Reconstructs(int id) {
    if (id == XMP) return true;
    return !(ClosesP(id) || id == P || IsHeading(id) || IsTablePart(id) || id == COLGROUP || IsRawText(id) ||
             id == FORM || id == TEMPLATE || IsMerged(id));
  }
  // Text: the parser reopens waiting formatting elements before it.
  void Text() {
    if (!ForeignParent() && !InSelect()) Reconstruct();
  }

  void Start(const Tag& tag) {
    const int id = tag.id;
    if (IsMerged(id)) return;
    const bool inSelect = InSelect();
    if (inSelect && !SelectTakes(id, true)) return;
    const bool parentForeign = ForeignParent();
    // Rows, cells and the like outside a table are ignored.
    if (!parentForeign && (IsTablePart(id) || id == COLGROUP) && id != TABLE &&
        Find(Is(TABLE), [](int t) { return t == HTML || t == TEMPLATE; }) < 0)
      return;
    // The parser closes an open paragraph before these (after its own rules for li, dd, dt).
    auto closeP = [&] {
      if (parentForeign || !ClosesP(id)) return;
      const int p = Find(Is(P), [](int t) { return IsScopeEdge(t) || t == BUTTON; });
      if (p >= 0) PopTo(p);
    };
    if (id != LI && id != DD && id != DT) closeP();
    if (IsVoid(id)) {
      if (!parentForeign && Reconstructs(id)) Reconstruct();
      Measure(1);  // an element with nothing inside
      return;
    }
    if (parentForeign) {  // inside SVG or MathML every other tag is just another element
      Push(id, tag.key);
      return;
    }
    int k = -1;
    // Rules about the current node hold only while no formatting element waits to open again
    // (the parser's current node may be one it has just reopened).
    const bool topKnown = _waiting == 0;
    if (topKnown && IsHeading(id) && IsHeading(Top())) k = TopIndex();
    switch (id) {
      case P: k = Find(Is(P), [](int t) { return IsScopeEdge(t) || t == BUTTON; }); break;
      case LI: k = Find(Is(LI), [](int t) { return IsSpecial(t) && t != ADDRESS && t != DIV && t != P; }); break;
      case DD:
      case DT:
        k = Find([](int t) { return t == DD || t == DT; },
                 [](int t) { return IsSpecial(t) && t != ADDRESS && t != DIV && t != P; });
        break;
      case OPTION:
        if (topKnown && Top() == OPTION) k = TopIndex();
        break;
      case OPTGROUP:
        if (topKnown && Top() == OPTION) Pop(false);
        if (inSelect && Top() == OPTGROUP) k = TopIndex();  // a group ends a group only in a select
        break;
      case TR: k = Find(Is(TR), IsTableEdge); break;
      case TD:
      case TH: k = Find([](int t) { return t == TD || t == TH; }, IsTableEdge); break;
      case TBODY:
      case THEAD:
      case TFOOT:
      case CAPTION:
      case COLGROUP: {
        // Back to the table: everything open inside it closes.
        const int table = Find(Is(TABLE), [](int t) { return t == HTML || t == TEMPLATE; });
        if (table >= 0)
          while (TopIndex() > table) Pop(true);
        break;
      }
      case A:
      case NOBR: Adopt(id, false); break;  // an open one closes first
      case BUTTON: k = Find(Is(BUTTON), IsScopeEdge); break;
      default: break;
    }
    if (k >= 0) PopTo(k);
    if (id == LI || id == DD || id == DT) closeP();
    if (Reconstructs(id)) Reconstruct();
    if ((id == TD || id == TH) && Top() != TR) Push(PHANTOM);  // the parser adds the row
    Push(id, tag.key);
    if (id == TABLE) Push(PHANTOM);  // and a body to every table
  }

  void End(const Tag& tag) {
    const int id = tag.id;
    if (id == BR) {  // the parser reads "</br>" as "<br>"
      Start(tag);
      return;
    }
    if (IsVoid(id) || IsMerged(id)) return;
    // Once inside SVG or MathML nothing is taken for closed again: the parser's end tags there
    // follow rules too quirky to track (see ForeignParent), and closing less never lowers the
    // count.
    if (ForeignParent()) {
      if (id == P) Measure(1);  // the parser may make an empty paragraph where it is
      return;
    }
    if (InSelect() && id != SELECT && !SelectTakes(id, false)) return;
    int k = -1;
    if (id == P) {
      k = Find(Is(P), [](int t) { return IsScopeEdge(t) || t == BUTTON; });
      if (k < 0) Measure(1);  // a stray </p> makes an empty paragraph
    } else if (id == LI) {
      k = Find(Is(LI), [](int t) { return IsScopeEdge(t) || t == UL || t == OL; });
    } else if (IsHeading(id)) {
      k = Find(IsHeading, IsScopeEdge);
    } else if (id == TABLE || id == TBODY || id == THEAD || id == TFOOT || id == TR || id == TD || id == TH ||
               id == CAPTION || id == COLGROUP) {
      k = Find(Is(id), IsTableEdge);
    } else if (id == SELECT) {
      k = Find(Is(SELECT), [](int t) { return t == HTML || t == TEMPLATE; });
    } else if (EndsInScope(id)) {
      k = Find(Is(id), IsScopeEdge);
    } else if (IsFormatting(id)) {
      Adopt(id, true);
      return;
    } else {
      k = Find(Is(id), IsSpecial);
    }
    if (k >= 0) PopTo(k);
  }

  std::string_view _html;
  std::string _name;
  std::unordered_map<std::string, int> _others;
  std::vector<Open> _stack;
  // The parser's list of active formatting elements as far as the estimate follows it: each
  // entry stands for an open element (seq) or waits to be reopened (seq 0); markers (cells,
  // captions, objects) fence off the entries before them.
  static constexpr int MARKER_ENTRY = -1;
  struct Entry {
    int id;
    uint64_t key;
    uint64_t seq;
  };
  std::vector<Entry> _formatting;
  int _waiting = 0;  // entries waiting: they count in the depth
  uint64_t _seq = 0;
  int _foreignRoots = 0;  // open svg and math elements
  int _depth = 0;
  int _attributes = 0;
};

}  // namespace

HtmlGuard::Estimate HtmlGuard::Scan(std::string_view html) { return Scanner(html).Run(); }

std::string HtmlGuard::Check(std::string_view html) {
  const Estimate e = Scan(html);
  if (e.depth > MAX_DEPTH) return "the page nests its elements more than " + std::to_string(MAX_DEPTH) + " deep";
  if (e.attributes > MAX_ATTRIBUTES)
    return "the page has a tag with more than " + std::to_string(MAX_ATTRIBUTES) + " attributes";
  return {};
}

}  // namespace platform
