/*
 * Paints canvases into a UiPainter and checks the quads, vertices and draw commands it collects,
 * along with drawing order, clipping and sprite coordinates. A quad has its bottom-left corner at
 * vertex 0 and its top-right at vertex 2, so comparing the two gives its size. Changes to an image
 * show up in the list only after another PaintAll.
 */
#include "platform/render/Camera.h"
#include "ui/UiFixture.h"

using namespace platform;

TEST_F(UiTest, ImagesDrawSimpleSlicedAndFilledAtTheirScreenRectangle) {
  Input::SetScreenSize(540, 960);  // half a pixel per unit
  Canvas* canvas = CreateCanvas("Canvas");
  Image* img = Box("Panel", &canvas->transform(), {400, 200}, {100, 0});
  img->SetColor(Color(1, 0, 0, 1));
  UiPainter p;
  Canvas::PaintAll(p);
  ASSERT_EQ(p.quadCount(), 1u);
  // PaintAll starts the list afresh on every pass, and this reference follows it: later checks
  // through v read the newest quads.
  const auto& v = p.list().vertices;
  EXPECT_EQ(v[0].position, Vec2(270 + 50 - 100, 480 - 50));  // bottom-left
  EXPECT_EQ(v[2].position, Vec2(270 + 50 + 100, 480 + 50));  // top-right
  EXPECT_EQ(p.list().commands.size(), 1u);
  EXPECT_EQ(p.list().commands[0].texture, nullptr) << "no sprite: plain colour";

  // Sliced: the corners first, keeping their radius in canvas units; the rest in eight more pieces
  // (the rounded rectangle's plain middle reaches into its borders' inner parts).
  img->SetRoundedRect(40, Color::White());
  Canvas::PaintAll(p);
  ASSERT_EQ(p.quadCount(), 11u);
  EXPECT_NEAR(v[2].position.x - v[0].position.x, 20.0f, 1e-3) << "40 units = 20 px corner";
  EXPECT_NE(p.list().commands[0].texture, nullptr);
  // Too small for its corners: they shrink together and still meet.
  img->rectTransform()->SetSizeDelta({60, 200});
  Canvas::PaintAll(p);
  // 60 units are 30 px, but two 20 px corners need 40, so each gives way to half the width, 15 px.
  EXPECT_NEAR(v[2].position.x - v[0].position.x, 15.0f, 1e-3);

  // Filled from the right to 25 %.
  img->rectTransform()->SetSizeDelta({400, 200});
  img->SetType(Image::Type::Filled);
  img->SetFillOrigin(1);
  img->SetFillAmount(0.25f);
  Canvas::PaintAll(p);
  ASSERT_EQ(p.quadCount(), 1u);
  // The image spans 220 to 420 px. A quarter of its 200 px is 50, so the quad starts at 370, and
  // its texture starts at 1 - 0.25 = 0.75: the picture is cut, not squeezed.
  EXPECT_NEAR(v[0].position.x, 420 - 50, 1e-3);
  EXPECT_NEAR(v[2].position.x, 420, 1e-3);
  EXPECT_NEAR(v[0].uv.x, 0.75f, 1e-3);
  img->SetFillAmount(0);
  Canvas::PaintAll(p);
  EXPECT_EQ(p.quadCount(), 0u);
}

TEST_F(UiTest, RoundedRectangleHasSoftCornersAndASolidMiddle) {
  ImageData img = Sprite::RoundedRectImage(16);
  ASSERT_EQ(img.width, 34);
  auto alpha = [&](int x, int y) { return img.rgba[static_cast<size_t>((y * img.width + x) * 4 + 3)]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(17, 17), 255);
  EXPECT_EQ(alpha(0, 17), 255);
  // The corner's centre is at (16, 16). The middle of this pixel is 11.5 * sqrt(2) = 16.26 away,
  // just outside the radius, while its inner part is still within.
  int edge = alpha(4, 4);  // on the curve: partly covered
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
}

TEST_F(UiTest, MasksClipAndCanvasesStackBySortOrder) {
  Canvas* top = CreateCanvas("Top", 2);
  Canvas* bottom = CreateCanvas("Bottom", 1);
  Box("A", &top->transform(), {10, 10})->SetColor(Color(1, 0, 0, 1));
  auto* view = CreateUiObject("View", &bottom->transform());
  view->Place({0.5f, 0.5f}, {100, 100});
  view->gameObject().AddComponent<RectMask>();
  Box("B", &view->transform(), {300, 300})->SetColor(Color(0, 1, 0, 1));
  UiPainter p;
  Canvas::PaintAll(p);
  ASSERT_EQ(p.list().commands.size(), 2u);
  EXPECT_EQ(p.list().vertices[0].color, Color(0, 1, 0, 1)) << "the lower sort order is drawn first";
  ASSERT_TRUE(p.list().commands[0].scissor);
  // The clip is the mask's rectangle and not the larger image's: 540 - 50 = 490 and 960 - 50 =
  // 910.
  EXPECT_EQ(p.list().commands[0].scissorRect, (PixelRect{490, 910, 100, 100}));
  EXPECT_FALSE(p.list().commands[1].scissor);
}

TEST_F(UiTest, CameraCanvasesDrawUnderOverlaysByCameraDepth) {
  auto camera = [](float depth) {
    auto* c = GameObject::Create("Cam")->AddComponent<Camera>();
    c->SetDepth(depth);
    return c;
  };
  Canvas* overlay = CreateCanvas("Overlay", -5);
  Canvas* front = CreateCanvas("Front", 0);
  Canvas* back = CreateCanvas("Back", 9);
  front->SetWorldCamera(camera(2));
  back->SetWorldCamera(camera(1));
  // Depth 1 goes before depth 2 although Back has the higher sort order, and the overlay comes
  // last despite its -5.
  EXPECT_EQ(Canvas::SortedCanvases(), (std::vector<Canvas*>{back, front, overlay}));
  Destroy(&back->worldCamera()->gameObject());
  Frame();
  // Back now competes by sort order among the overlays, so its 9 puts it after -5.
  EXPECT_EQ(Canvas::SortedCanvases(), (std::vector<Canvas*>{front, overlay, back})) << "no camera: an overlay";
}

TEST_F(UiTest, SpritesFromASheetSampleTheirOwnPixels) {
  // A 4 x 2 sheet: the sprite is the top-right 2 x 1 block (sheet rows count from the top).
  ImageData sheet{4, 2, std::vector<uint8_t>(4 * 2 * 4, 255)};
  // Sprite "a" takes columns 2 to 4 of 4 and the upper of two rows. Since v counts up from the
  // bottom, both u and v run from 0.5 to 1.
  auto sprites = Sprite::FromSheet(Texture::FromImage(sheet), {{"a", 2, 0, 2, 1}, {"whole", 0, 0, 0, 0}});
  ASSERT_EQ(sprites.size(), 2u);
  const Sprite& s = *sprites[0];
  EXPECT_EQ(s.Uv({0, 0}), Vec2(0.5f, 0.5f));  // its bottom-left: the sheet's middle row line
  EXPECT_EQ(s.Uv({1, 1}), Vec2(1.0f, 1.0f));  // its top-right: the sheet's top-right corner
  EXPECT_EQ(sprites[1]->size(), Vec2(4, 2)) << "an empty rectangle means the whole sheet";

  Canvas* canvas = CreateCanvas("Canvas");
  Image* img = Box("Icon", &canvas->transform(), {10, 10});
  img->SetSprite(sprites[0]);
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->size(), Vec2(2, 1));
  UiPainter p;
  Canvas::PaintAll(p);
  ASSERT_EQ(p.quadCount(), 1u);
  EXPECT_EQ(p.list().vertices[0].uv, Vec2(0.5f, 0.5f));
  EXPECT_EQ(p.list().vertices[2].uv, Vec2(1.0f, 1.0f));
  EXPECT_EQ(p.list().commands[0].texture, sprites[0]->texture.get());
}
