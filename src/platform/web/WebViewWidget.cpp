#include "platform/web/WebViewWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "platform/web/WebView.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/web/PageOverlay.h"
#endif

namespace platform {
namespace {

// The page's look: dark text on white in a regular weight, headings larger in the game's own
// font, links in blue. Sizes are in page units: screen pixels on a phone-sized screen 1080 pixels
// across (see TextScaleFor).
constexpr float PADDING = 36.0f;  // inside the frame
constexpr float BLOCK_GAP = 20.0f;
constexpr float HEADING_GAP = 0.5f;  // of a heading's size, added above it (it starts a section)
constexpr float BODY_SIZE = 38.0f;
constexpr float BODY_LINE_SPACING = 1.2f;  // of the font's own line height
constexpr float INDENT = 44.0f;            // per list level
// The longest line of body text, in ems of its size: about 65 characters of running text, the
// measure a reader's eye follows without losing the line (a wide window gets margins instead).
constexpr float MEASURE_EMS = 33.0f;
// Body text is never drawn smaller than this, however small the window.
constexpr float MIN_BODY_PIXELS = 12.0f;
constexpr float WHEEL_LINES = 3.0f;  // lines of body text per wheel notch
const Color PAGE_COLOR(1.0f, 1.0f, 1.0f, 1.0f);
const Color TEXT_COLOR(0.16f, 0.18f, 0.24f, 1.0f);
const Color HEADING_COLOR(0.10f, 0.32f, 0.62f, 1.0f);
const Color LINK_COLOR(0.05f, 0.40f, 0.85f, 1.0f);

float HeadingSize(int level) {
  static const float SIZES[] = {60.0f, 50.0f, 44.0f, 40.0f, 38.0f, 38.0f};
  return SIZES[std::clamp(level, 1, 6) - 1];
}

// One block as the widget shows it: the text with its bullet or number, and how it looks.
struct ShownBlock {
  std::string text;
  float size = BODY_SIZE;
  float indent = 0.0f;
  Color color = TEXT_COLOR;
  bool heading = false;
};

std::vector<ShownBlock> ToShown(const HtmlDocument& doc) {
  // The title is not drawn: a browser shows it in its window bar, not in the page.
  std::vector<ShownBlock> out;
  for (const HtmlBlock& b : doc.blocks) {
    ShownBlock s;
    bool allLink = !b.spans.empty();
    std::string text;
    for (const HtmlSpan& span : b.spans) {
      text += span.text;
      if (span.link.empty() && span.text.find_first_not_of(" \n") != std::string::npos) allLink = false;
    }
    if (text.find_first_not_of(" \n") == std::string::npos) continue;
    switch (b.kind) {
      case HtmlBlockKind::Heading:
        s.size = HeadingSize(b.level);
        s.color = HEADING_COLOR;
        s.heading = true;
        break;
      case HtmlBlockKind::ListItem:
        text = (b.ordered ? std::to_string(b.number) + ". " : std::string("\xE2\x80\xA2 ")) + text;
        break;
      default: break;
    }
    if (b.kind != HtmlBlockKind::Heading && allLink) s.color = LINK_COLOR;
    s.indent = INDENT * static_cast<float>(std::max(0, b.listDepth - (b.kind == HtmlBlockKind::ListItem ? 1 : 0)) +
                                           (b.kind == HtmlBlockKind::ListItem ? 1 : 0));
    s.text = std::move(text);
    out.push_back(std::move(s));
  }
  if (doc.truncated) {
    ShownBlock note;
    note.text = "The rest of this page is too long to show here.";
    note.color = HEADING_COLOR;
    out.push_back(std::move(note));
  }
  return out;
}

}  // namespace

WebViewWidget::WebViewWidget() : _view(std::make_unique<WebView>()) {}
WebViewWidget::~WebViewWidget() = default;

void WebViewWidget::Init(Handlers handlers) {
  _handlers = std::move(handlers);
  Ref<WebViewWidget> self(this);
  WebView::Handlers h;
  // Each handler may destroy this widget (OK pressed from a handler); the Ref notices.
  h.onStarted = [self](const std::string& url) {
    if (WebViewWidget* w = self.get())
      if (auto f = w->_handlers.onStarted) f(url);
  };
  h.onLoaded = [self](const std::string& url) {
    WebViewWidget* w = self.get();
    if (!w) return;
    w->ShowDocument();
    if (auto f = w->_handlers.onLoaded) f(url);
  };
  h.onError = [self](const std::string& message) {
    if (WebViewWidget* w = self.get())
      if (auto f = w->_handlers.onError) f(message);
  };
  _view->Init(std::move(h));
}

void WebViewWidget::SetMargins(int left, int top, int right, int bottom) {
  _view->SetMargins(left, top, right, bottom);
  Layout();
}

void WebViewWidget::LoadURL(const std::string& url) { _view->LoadURL(url); }

int WebViewWidget::Progress() const { return _view->progress(); }

void WebViewWidget::SetVisibility(bool visible) {
  _view->SetVisibility(visible);
  if (Canvas* c = _canvas.get()) c->gameObject().SetActive(visible);
#ifdef __EMSCRIPTEN__
  Layout();
#endif
}

bool WebViewWidget::GetVisibility() const { return _view->visibility(); }

std::string WebViewWidget::PlainText() const { return _view->document().PlainText(); }

ScrollRect* WebViewWidget::scrollRect() const { return _scroll.get(); }

void WebViewWidget::OnCreate() { Build(); }

// The fetch goes with the widget: no handler runs after this.
void WebViewWidget::OnDestroyed() {
#ifdef __EMSCRIPTEN__
  web::PageOverlay::Remove(this);
#endif
  _view.reset();
}

void WebViewWidget::Build() {
  GameObject* canvasObj = GameObject::Create("WebViewCanvas", &transform());
  canvasObj->AddComponent<RectTransform>();
  Canvas* canvas = canvasObj->AddComponent<Canvas>();
  canvas->SetSortingOrder(SORTING_ORDER);
  _canvas = canvas;

  RectTransform* frame = CreateUiObject("Page", &canvasObj->transform());
  Image* bg = frame->gameObject().AddComponent<Image>();
  bg->SetColor(PAGE_COLOR);
  frame->gameObject().AddComponent<RectMask>();
  ScrollRect* scroll = frame->gameObject().AddComponent<ScrollRect>();
  scroll->SetHorizontal(false);
  scroll->SetMovementType(ScrollRect::MovementType::Elastic);
  _frame = frame;
  _scroll = scroll;

  RectTransform* content = CreateUiObject("Content", &frame->transform());
  content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  content->SetPivot({0.5f, 1.0f});
  content->SetAnchoredPosition({0, 0});
  content->SetSizeDelta({0, 0});
  scroll->SetContent(content);
  _content = content;

  canvasObj->SetActive(_view->visibility());
  Layout();
}

float WebViewWidget::TextScaleFor(int screenWidth, int screenHeight) {
  const float shorter = static_cast<float>(std::max(1, std::min(screenWidth, screenHeight)));
  return std::max(shorter / Canvas::REFERENCE_WIDTH, MIN_BODY_PIXELS / BODY_SIZE);
}

// Places the page inside the margins: pixels -> canvas units of the fitted reference area.
void WebViewWidget::Layout() {
  RectTransform* frame = _frame.get();
  if (!frame) return;
  const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  const float s = Canvas::ScaleFactorFor(Input::screenWidth(), Input::screenHeight());
  const WebViewMargins& m = _view->margins();
  const float l = static_cast<float>(m.left), t = static_cast<float>(m.top);
  const float r = static_cast<float>(m.right), b = static_cast<float>(m.bottom);
  Vec2 size{std::max(0.0f, w - l - r) / s, std::max(0.0f, h - t - b) / s};
  Vec2 centre{(l - r) * 0.5f / s, (b - t) * 0.5f / s};
  frame->Place({0.5f, 0.5f}, size, centre);
#ifdef __EMSCRIPTEN__
  web::PageOverlay::Place(this, m.left, m.top, m.right, m.bottom, _view->visibility() && _documentShown);
#endif
  // Page units -> canvas units.
  const float unit = TextScaleFor(Input::screenWidth(), Input::screenHeight()) / s;
  if (_documentShown && (std::abs(size.x - _shownWidth) > 0.5f || std::abs(unit - _shownUnit) > 1e-4f))
    ShowDocument();  // wrap to the new width, at the new text size
}

// The labels, stacked from the top of the content in one column no wider than the measure,
// centred in the frame; a new page replaces the old one.
void WebViewWidget::ShowDocument() {
  RectTransform* content = _content.get();
  RectTransform* frame = _frame.get();
  if (!content || !frame) return;
#ifdef __EMSCRIPTEN__
  web::PageOverlay::Show(this, _view->url());
#endif
  for (Transform* child : std::vector<Transform*>(content->transform().children())) Destroy(&child->gameObject());
  const float unit = TextScaleFor(Input::screenWidth(), Input::screenHeight()) /
                     Canvas::ScaleFactorFor(Input::screenWidth(), Input::screenHeight());
  const float padding = PADDING * unit;
  const float width = std::max(0.0f, std::min(frame->size().x - 2.0f * padding, MEASURE_EMS * BODY_SIZE * unit));
  const float left = (frame->size().x - width) * 0.5f;
  const FontPtr body = Font::Body(), display = Font::Default();
  float y = -padding;
  for (const ShownBlock& block : ToShown(_view->document())) {
    const float size = block.size * unit, indent = block.indent * unit;
    if (block.heading && y < -padding) y -= HEADING_GAP * size;
    RectTransform* rt = CreateUiObject("Block", &content->transform());
    Text* text = rt->gameObject().AddComponent<Text>();
    text->SetFont(block.heading ? display : body);
    if (!block.heading) text->SetLineSpacing(BODY_LINE_SPACING);
    text->SetText(block.text);
    text->SetFontSize(size);
    text->SetColor(block.color);
    text->SetWrap(true);
    text->SetRaycastTarget(false);
    rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt->SetPivot({0.0f, 1.0f});
    rt->SetSizeDelta({width - indent, size});
    float height = std::max(size, text->preferredHeight());
    rt->SetSizeDelta({width - indent, height});
    rt->SetAnchoredPosition({left + indent, y});
    y -= height + BLOCK_GAP * unit;
  }
  content->SetSizeDelta({0.0f, -y + padding - BLOCK_GAP * unit});
  content->SetAnchoredPosition({0, 0});
  if (ScrollRect* scroll = _scroll.get())
    scroll->SetScrollSensitivity(WHEEL_LINES * BODY_SIZE * unit * BODY_LINE_SPACING * body->lineHeight());
  _shownWidth = frame->size().x;
  _shownUnit = unit;
  _documentShown = true;
#ifdef __EMSCRIPTEN__
  Layout();
#endif
}

}  // namespace platform
