#include "platform/web/HtmlGuard.h"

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

// HTML elements that, met inside SVG or MathML, end it and open as HTML.
bool BreaksOut(int t) {
  return IsFormatting(t) ||
         In(t, {BR, EMBED, HR, IMG, META,       HEAD,   BODY, P,  LI,      DD,   DT,  H1,   H2,  H3,  H4,  H5,
                H6, TABLE, UL, OL,  BLOCKQUOTE, CENTER, DIV,  DL, LISTING, MENU, PRE, SPAN, SUB, SUP, VAR, RUBY});
}
// SVG and MathML elements whose content is HTML again.
bool IsIntegrationPoint(int t) {
  return t == FOREIGNOBJECT || t == DESC || t == TITLE || t == MI || t == MO || t == MN || t == MS || t == MTEXT ||
         t == ANNOTATION_XML;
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
      if (!lt) break;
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
          End(tag.id);
        } else {
          i = SkipTo(i, '>');  // "</>" and bogus comments
        }
      } else if (IsAlpha(c)) {
        Tag tag;
        if (!ReadTag(i, &i, &tag, true)) break;  // the page ends inside the tag, which the parser drops
        Start(tag);
        // Inside SVG or MathML nothing is read as raw text, so nothing is skipped there.
        if (IsRawText(tag.id) && _foreignRoots == 0 && !IsVoid(tag.id)) {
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
    bool selfClosing = false;
  };
  struct Open {
    int id;
    uint64_t key;
    bool foreign;         // an SVG or MathML element
    size_t reopenBefore;  // _reopen.size() when it opened (a marker restores it when it closes)
  };

  bool Over() const { return _depth > HtmlGuard::MAX_DEPTH || _attributes > HtmlGuard::MAX_ATTRIBUTES; }

  size_t SkipTo(size_t i, char c) const {
    const size_t at = _html.find(c, i);
    return at == std::string_view::npos ? _html.size() : at + 1;
  }

  // After "<!": a comment, a doctype or a bogus comment. A comment is taken to end no later
  // than the parser ends it, so no tag the parser reads is skipped.
  size_t SkipMarkup(size_t i) const {
    if (_html.compare(i, 2, "--") != 0) return SkipTo(i, '>');
    i += 2;
    if (i < _html.size() && _html[i] == '>') return i + 1;  // <!-->
    if (_html.compare(i, 2, "->") == 0) return i + 2;       // <!--->
    const size_t close = _html.find("--", i);
    return close == std::string_view::npos ? _html.size() : close;  // the rest is read again as text
  }

  // The element's text runs to "</name" (the parser may run on further, never less far); the
  // end tag is read from there.
  size_t SkipRawText(size_t i, int id) const {
    std::string_view name;
    for (const auto& [n, t] : KnownTags())
      if (t == id) name = n;
    for (size_t at = _html.find("</", i); at != std::string_view::npos; at = _html.find("</", at + 2)) {
      size_t k = 0;
      while (k < name.size() && at + 2 + k < _html.size() && Lower(_html[at + 2 + k]) == name[k]) ++k;
      if (k == name.size()) return at;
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
      if (c == '/') {
        tag->selfClosing = i + 1 < n && _html[i + 1] == '>';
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
    auto [it, added] = _others.try_emplace(_name, OTHER + static_cast<int>(_others.size()));
    return it->second;
  }

  int Top() const { return _stack.empty() ? NONE : _stack.back().id; }
  int TopIndex() const { return static_cast<int>(_stack.size()) - 1; }

  void Push(int id, uint64_t key = 0) {
    const bool parentForeign = !_stack.empty() && _stack.back().foreign && !IsIntegrationPoint(_stack.back().id);
    const bool foreign = id == SVG || id == MATH || (parentForeign && !BreaksOut(id));
    _stack.push_back({id, key, foreign, _reopen.size()});
    if (id == SVG || id == MATH) ++_foreignRoots;
    Measure(0);
  }
  void Measure(int leaf) {
    const int depth = static_cast<int>(_stack.size() + _reopen.size()) + leaf;
    if (depth > _depth) _depth = depth;
  }
  // Pops the top element; `implicit` when no end tag of its own closed it.
  void Pop(bool implicit) {
    const Open top = _stack.back();
    _stack.pop_back();
    if (top.id == SVG || top.id == MATH) --_foreignRoots;
    if (IsMarker(top.id)) {
      _reopen.resize(top.reopenBefore);
    } else if (implicit && IsFormatting(top.id)) {
      // Still in the parser's list of formatting elements: it opens again at the next text. The
      // list keeps at most three identical ones.
      int same = 0;
      for (const Waiting& w : _reopen) same += w.key == top.key;
      if (same < 3) _reopen.push_back({top.id, top.key});
    }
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
      if (match(_stack[k].id)) return k;
      if (edge(_stack[k].id)) return -1;
    }
    return -1;
  }
  static auto Is(int id) {
    return [id](int t) { return t == id; };
  }

  void Start(const Tag& tag) {
    const int id = tag.id;
    if (IsMerged(id)) return;
    const bool parentForeign = !_stack.empty() && _stack.back().foreign && !IsIntegrationPoint(_stack.back().id);
    // <x/> closes itself only as an SVG or MathML element.
    if (IsVoid(id) || (tag.selfClosing && (id == SVG || id == MATH || (parentForeign && !BreaksOut(id))))) {
      Measure(1);  // an element with nothing inside
      return;
    }
    int k = -1;
    if (IsHeading(id) && IsHeading(Top())) k = TopIndex();
    switch (id) {
      case P: k = Find(Is(P), [](int t) { return IsScopeEdge(t) || t == BUTTON; }); break;
      case LI: k = Find(Is(LI), [](int t) { return IsSpecial(t) && t != ADDRESS && t != DIV && t != P; }); break;
      case DD:
      case DT:
        k = Find([](int t) { return t == DD || t == DT; },
                 [](int t) { return IsSpecial(t) && t != ADDRESS && t != DIV && t != P; });
        break;
      case OPTION:
        if (Top() == OPTION) k = TopIndex();
        break;
      case OPTGROUP:
        if (Top() == OPTION) Pop(false);
        if (Top() == OPTGROUP) k = TopIndex();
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
      case NOBR: k = Find(Is(id), IsSpecial); break;  // an open one closes first
      case BUTTON: k = Find(Is(BUTTON), IsScopeEdge); break;
      default: break;
    }
    if (k >= 0) PopTo(k);
    if ((id == TD || id == TH) && Top() != TR) Push(PHANTOM);  // the parser adds the row
    Push(id, tag.key);
    if (id == TABLE) Push(PHANTOM);  // and a body to every table
  }

  void End(int id) {
    if (IsVoid(id) || IsMerged(id)) return;
    int k = -1;
    if (id == P) {
      k = Find(Is(P), [](int t) { return IsScopeEdge(t) || t == BUTTON; });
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
    } else {
      k = Find(Is(id), IsSpecial);
      if (k < 0 && IsFormatting(id) && Find(Is(id), [](int) { return false; }) < 0) {
        // Not open: one waiting to open again is dropped instead.
        for (size_t r = _reopen.size(); r-- > 0;)
          if (_reopen[r].id == id) {
            _reopen.erase(_reopen.begin() + static_cast<long>(r));
            break;
          }
      }
    }
    if (k >= 0) PopTo(k);
  }

  std::string_view _html;
  std::string _name;
  std::unordered_map<std::string, int> _others;
  std::vector<Open> _stack;
  struct Waiting {
    int id;
    uint64_t key;
  };
  std::vector<Waiting> _reopen;  // formatting elements closed without their end tag
  int _foreignRoots = 0;         // open svg and math elements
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
