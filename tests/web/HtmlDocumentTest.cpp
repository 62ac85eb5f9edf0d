#include <gtest/gtest.h>

#include "platform/web/HtmlDocument.h"

using platform::HtmlBlockKind;
using platform::HtmlDocument;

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
  for (int i = 0; i < 3000; ++i) deep += "<div><span>";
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

}  // namespace
