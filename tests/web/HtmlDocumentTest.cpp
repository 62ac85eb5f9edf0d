#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlGuard.h"
#include "support/GumboDepth.h"

using platform::HtmlBlockKind;
using platform::HtmlDocument;
using platform::HtmlGuard;

namespace {

// "kind:level:depth:number|text" per block, to compare a whole page at once.
std::string Outline(const HtmlDocument& doc) {
  std::string out;
  for (const auto& b : doc.blocks) {
    const char* kind = b.kind == HtmlBlockKind::Heading        ? "h"
                       : b.kind == HtmlBlockKind::ListItem     ? "li"
                       : b.kind == HtmlBlockKind::Preformatted ? "pre"
                                                               : "p";
    out += std::string(kind) + (b.kind == HtmlBlockKind::Heading ? std::to_string(b.level) : "") + " " +
           std::to_string(b.listDepth) + (b.ordered ? "#" + std::to_string(b.number) : "") + " |" + b.Text() + "|\n";
  }
  return out;
}

TEST(HtmlDocumentTest, PageStructureBecomesBlocks) {
  auto doc = HtmlDocument::Parse(R"(<!DOCTYPE html>
<html><head><title>  Terms
  of use </title><style>p { color: red }</style><script>var x = "<p>no</p>";</script></head>
<body>
  <h1>Terms</h1>
  <p>First   line,
     folded &amp; decoded: &lt;ok&gt; caf&eacute; &#8212; a&nbsp;b</p>
  loose text
  <div>in a <b>div</b><script>document.write("x")</script></div>
  <ul>
    <li>one</li>
    <li>two
      <ol start="3"><li>three</li><li>four <ul><li>deep</li></ul> after</li></ol>
      tail of two
    </li>
  </ul>
  <h3>Small</h3>
  <p>line<br>  break<br></p>
  <pre>  keep
    this</pre>
  <noscript>no</noscript>
</body></html>)");
  EXPECT_EQ(doc.title, "Terms of use");
  EXPECT_EQ(Outline(doc),
            "h1 0 |Terms|\n"
            "p 0 |First line, folded & decoded: <ok> caf\xC3\xA9 \xE2\x80\x94 a\xC2\xA0"
            "b|\n"
            "p 0 |loose text|\n"
            "p 0 |in a div|\n"
            "li 1 |one|\n"
            "li 1 |two|\n"
            "li 2#3 |three|\n"
            "li 2#4 |four|\n"
            "li 3 |deep|\n"
            "p 2 |after|\n"
            "p 1 |tail of two|\n"
            "h3 0 |Small|\n"
            "p 0 |line\nbreak|\n"
            "pre 0 |  keep\n    this|\n");
}

TEST(HtmlDocumentTest, InlineRunsCarryEmphasisAndLinks) {
  auto doc = HtmlDocument::Parse(
      R"html(<p>Read <a href="privacy.html">the <em>privacy</em> policy</a>, <strong>now</strong>
         or <a href="#top">later</a>. <a href="javascript:alert(1)">no</a> <a href="data:text/html,x">no</a>
         <a href="file:///etc/passwd">no</a> <a href="HTTPS://ballspire.invalid/x">yes</a> <a>none</a></p>)html",
      "https://ballspire.invalid/legal/terms.html");
  ASSERT_EQ(doc.blocks.size(), 1u);
  EXPECT_EQ(doc.blocks[0].Text(), "Read the privacy policy, now or later. no no no yes none");
  std::vector<std::string> runs;
  for (const auto& s : doc.blocks[0].spans)
    runs.push_back(s.text + "|" + s.link + "|" + (s.emphasis ? "em" : "") + "|" + (s.strong ? "strong" : ""));
  EXPECT_EQ(runs, (std::vector<std::string>{
                      "Read |||",
                      "the |https://ballspire.invalid/legal/privacy.html||",
                      "privacy |https://ballspire.invalid/legal/privacy.html|em|",
                      "policy|https://ballspire.invalid/legal/privacy.html||",
                      ", |||",
                      "now |||strong",
                      "or |||",
                      "later|https://ballspire.invalid/legal/terms.html#top||",
                      ". no no no |||",  // script, data and a web page's file links are not followed
                      "yes|https://ballspire.invalid/x||",
                      " none|||",
                  }));

  // A packaged page may link to its neighbours.
  auto local = HtmlDocument::Parse(R"(<a href="privacy.html">p</a>)", "file:///opt/ballspire/assets/Web/terms.html");
  ASSERT_EQ(local.blocks.size(), 1u);
  EXPECT_EQ(local.blocks[0].spans[0].link, "file:///opt/ballspire/assets/Web/privacy.html");
}

TEST(HtmlDocumentTest, BrokenPagesStillGiveTheirText) {
  struct Case {
    std::string html;
    std::string text;
  };
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<div><span>";
  deep += "bottom";
  for (const Case& c :
       {Case{"", ""}, Case{"   \n\t ", ""}, Case{"just text", "just text\n"},
        Case{"<p>unclosed <b>bold <i>both</p><p>next", "unclosed bold both\nnext\n"},
        Case{"</div></li></ul><h2>stray</h9> ends", "stray ends\n"}, Case{"<ul><li>a<li>b</ul>", "a\nb\n"},
        Case{std::string("<p>nul\0byte</p>", 16), "nulbyte\n"},
        Case{"<p>bad \xFF\xFE utf</p>", "bad \xEF\xBF\xBD\xEF\xBF\xBD utf\n"},
        Case{"<p>&bogus; &#0; &amp</p>", "&bogus; \xEF\xBF\xBD &\n"}, Case{"<script>never closed <p>x", ""},
        Case{"<ol start=\"99999999999999\"><li>big</ol>", "big\n"}, Case{deep, "bottom\n"}}) {
    EXPECT_EQ(HtmlDocument::Parse(c.html).PlainText(), c.text) << c.html.substr(0, 60);
  }
  EXPECT_EQ(HtmlDocument::Parse("<ol start=\"99999999999999\"><li>big</ol>").blocks[0].number, 1'000'000'000);
}

std::string Repeat(const std::string& unit, int times, const std::string& before = "", const std::string& after = "") {
  std::string out = before;
  for (int i = 0; i < times; ++i) out += unit;
  return out + after;
}
std::string Numbered(const std::string& head, const std::string& tail, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += head + std::to_string(i) + tail;
  return out;
}

// Pages the parser would take seconds to minutes over are refused before it sees them; pages
// that merely leave their paragraphs, items, cells or options open are read.
TEST(HtmlDocumentTest, PagesNestedTooDeepOrWithCrowdedTagsAreRefused) {
  const int over = HtmlGuard::MAX_DEPTH + 1;
  struct Case {
    const char* what;
    std::string html;
    bool refused;
  };
  const Case cases[] = {
      {"100000 nested divs", Repeat("<div>", 100000), true},
      {"nested divs just too deep", Repeat("<div>", over, "", "x"), true},
      {"nested divs just deep enough", Repeat("<div>", HtmlGuard::MAX_DEPTH - 2, "", "x"), false},
      {"closed divs", Repeat("<div>x</div>", 20000), false},
      {"self-closed divs nest", Repeat("<div/>", over, "", "x"), true},
      {"unclosed paragraphs", Repeat("<p>x", 5000), false},
      {"unclosed items", Repeat("<li>x", 5000, "<ul>"), false},
      {"unclosed items in nested lists", Repeat("<ul><li>x", over), true},
      {"unclosed rows and cells", Repeat("<tr><td>a<td>b", 3000, "<table>"), false},
      {"nested tables", Repeat("<table><tr><td>", over / 3 + 1), true},
      {"unclosed options", Repeat("<option>x", 5000, "<select>", "</select><p>x"), false},
      {"unclosed definitions", Repeat("<dt>x<dd>y", 3000, "<dl>"), false},
      {"headings left open", Repeat("<h2>x", 3000), false},
      {"bold left open in every paragraph", Repeat("<p><b>x", 3000), false},
      {"bold left open in every block", Repeat("<div><b>x</div>", 3000), false},
      {"distinct bold reopened in every paragraph", Numbered("<p><b id=", ">x", over), true},
      {"unclosed formatting", Repeat("<b><i><u><s>", over / 4 + 1), true},
      // The estimate does not follow the parser into SVG: a drawing of thousands of shapes counts
      // as nested (the game's pages have none).
      {"self-closed shapes in SVG", Repeat("<path d=\"x\"/>", 5000, "<svg>", "</svg><p>x"), true},
      {"a small drawing", Repeat("<path d=\"x\"/>", 50, "<svg>", "</svg><p>x"), false},
      {"an unquoted value takes the slash", Repeat("<path d=x/>", over, "<svg>"), true},
      {"self-closed divs inside SVG's HTML", Repeat("<div/>", over, "<svg><foreignObject>"), true},
      {"tags in a script", Repeat("<div>", 5000, "<script>", "</script><p>x"), false},
      {"tags in a comment", Repeat("<div>", 5000, "<!--", "--><p>x"), false},
      {"tags after an empty comment", Repeat("<div>", over, "<!-->"), true},
      {"a tag with as many attributes as allowed", "<div" + Numbered(" a", "=1", HtmlGuard::MAX_ATTRIBUTES) + ">x",
       false},
      {"a tag with one attribute more", "<div" + Numbered(" a", "=1", HtmlGuard::MAX_ATTRIBUTES + 1) + ">x", true},
      {"one attribute a thousand times", "<div" + Repeat(" a", 1000) + ">x", true},
      {"a quoted '>' is no end of a tag", "<div title='>'" + Repeat(" a", 1000) + ">x", true},
  };
  for (const Case& c : cases) {
    const HtmlDocument doc = HtmlDocument::Parse(c.html);
    EXPECT_EQ(!doc.error.empty(), c.refused) << c.what << ": " << doc.error;
    if (c.refused) {
      EXPECT_TRUE(doc.blocks.empty()) << c.what;
    } else {
      // The estimate the guard goes by never falls short of the depth the parser builds.
      EXPECT_LE(ParserDepth(c.html), HtmlGuard::Scan(c.html).depth + 2) << c.what;
      EXPECT_FALSE(doc.blocks.empty()) << c.what;
    }
  }
  EXPECT_EQ(HtmlDocument::Parse(cases[0].html).error, "the page nests its elements more than 256 deep");
}

// Corners of the parser's rules where the fuzzer once found the estimate short: each must now
// estimate at least the depth the parser builds.
TEST(HtmlDocumentTest, TheEstimateKeepsUpWithTheParsersCorners) {
  const char* const pages[] = {
      "<p>x<div/><p><b>x",                                                      // a block start closes the paragraph
      "<p><i>y<select><option>o<p><b>x",                                        // a select ignores most tags
      "g</p>",                                                                  // a stray </p> makes a paragraph
      "<p><b>x<p><iXy</b>z<math><mi><p><i>y</b>z<select>",                      // an end tag that reaches nothing
      "<b><g><p\xde><b></v><i></b><t><p>",                                      // the newest bold waits to reopen
      "<option><t><i></n>o<optgroup><h>",                                       // the current node was reopened
      "<semect><o></semect><a><i>",                                             // unknown end tags: any unknown name
      "<q></t><n>",                                                             // ...but a known one is no unknown
      "<svg></svg ><b\xff>",                                                    // "</svg >" does not close it
      "<math></></math><h>",                                                    // nor does "</math>" after "</>"
      "<math><foreignObject><option><optgroup>",                                // MathML has no foreignObject
      "<math><mi/><select><h><m>",                                              // a foreign select is no select
      "<svg><!----</sVg>--><t>",                                                // the comment runs on past "----"
      "<p><math><div></p><i><e><n>",                                            // MathML's HTML is not the paragraph's
      "<div><div><title></titlex></div></div></title><b><i>",                   // "</titlex" ends no title
      "<div><div><script><!--<script></script></div></div></script>--><b><i>",  // a script's escapes
      "<a><s/><s/><a><s/><s/><a><s/><s/><a><i>",  // reopened elements the list has dropped stay open
      "<select><xmp><select><h><i>",              // an ignored <xmp> reads no raw text
      "<th><o><f><f><i><th><n><w><t>",            // cells outside a table are ignored
      "<</bR>",                                   // "</br>" is a <br>
  };
  for (const char* page : pages) EXPECT_LE(ParserDepth(page), HtmlGuard::Scan(page).depth + 2) << page;
}

// A page longer than the game shows is cut short, on a character boundary, and says so.
TEST(HtmlDocumentTest, ALongPageIsCutShort) {
  const HtmlDocument many = HtmlDocument::Parse(Repeat("<p>x", 5000));
  EXPECT_EQ(many.blocks.size(), HtmlDocument::MAX_BLOCKS);
  EXPECT_TRUE(many.truncated);
  const HtmlDocument wide = HtmlDocument::Parse(Repeat("\xC3\xA9", HtmlDocument::MAX_TEXT_BYTES, "<p>a"));
  ASSERT_EQ(wide.blocks.size(), 1u);
  const std::string text = wide.blocks[0].Text();
  EXPECT_EQ(text.size(), HtmlDocument::MAX_TEXT_BYTES - 1) << "the last whole character";
  EXPECT_EQ(text.substr(text.size() - 2), "\xC3\xA9");
  EXPECT_TRUE(wide.truncated);
  EXPECT_FALSE(HtmlDocument::Parse(Repeat("<p>x", 999)).truncated);
}

}  // namespace
