// The gallery: one page of every kind of UI element, then every sprite of the
// art manifest, group by group, so the art and the renderer can be checked by eye.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Packs.h"
#include "platform/Particles.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "scenes/Scenes.h"
#include "ui/CSInterfaceHelpers.h"

namespace slots {
namespace {

// The moving samples play for their first seconds and then stop, so that the gallery
// comes to rest like every other screen.
constexpr float kSampleSeconds = 2.5f;

constexpr Color kText = Color::Rgb(236, 230, 255);
constexpr Color kDim = Color::Rgb(160, 150, 200);
constexpr Color kCell = Color::Rgb(40, 33, 70);
constexpr Color kAccent = Color::Rgb(255, 196, 60);

// Position is relative to the parent and size is in canvas units. A null parent makes a root
// object, as the gallery's own root is.
GameObject* Make(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition(position);
  go->transform().size(size);
  return go;
}

// An empty sprite name gives an image without a picture, used for plain coloured rectangles.
// Raycasts are off so that decoration never swallows a tap meant for the button beneath it;
// whatever should react turns them on again after the call.
Image* AddImage(GameObject* go, std::string_view sprite, Color color = Color::White()) {
  auto* image = go->AddComponent<Image>(sprite.empty() ? Sprite() : Assets::LoadSprite(sprite));
  image->color(color);
  image->raycastTarget = false;
  return image;
}

// Like the images, labels let taps through, so text lying on a button does not block it.
Label* AddLabel(GameObject* go, std::string text, int size, Color color = kText,
                TextAnchor alignment = TextAnchor::MiddleCenter) {
  auto* label = go->AddComponent<Label>(std::move(text));
  label->fontSize = size;
  label->color(color);
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

// A framed cell with a caption along its bottom; content goes above the caption.
GameObject* Cell(const std::string& name, GameObject* page, Vec2 position, Vec2 size) {
  GameObject* cell = Make(name, page, position, size);
  AddImage(cell, "", kCell);
  // The caption's centre is 22 units above the bottom edge. In a cell 280 high that is y = -118,
  // so the text takes -138 to -98 and the sample has the space above.
  GameObject* caption = Make("Caption", cell, {0, -size.y / 2 + 22}, {size.x - 16, 40});
  AddLabel(caption, name, 24, kDim);
  return cell;
}

// Sizes are in the manifest's numbers, 0 where it gives none; Zoom therefore has to cope with 0.
struct ArtEntry {
  std::string name;
  int width, height;
};

// Gives the sprites sorted by name, or an empty list when the file cannot be opened or read. The
// caller tells the two cases apart only by the log, since a missing file is not reported.
std::vector<ArtEntry> ReadManifest() {
  std::vector<ArtEntry> out;
  const auto path = std::filesystem::path(Application::assetsPath()) / "art" / "manifest.json";
  std::ifstream in(path);
  if (!in) return out;
  try {
    // Broken JSON throws here, and an entry of the wrong type throws in the loop below; both end
    // in the same handler.
    const auto json = nlohmann::json::parse(in);
    for (const auto& [name, v] : json.items())
      out.push_back({name, v.value("width", 0), v.value("height", 0)});
  } catch (const std::exception& e) {
    Debug::LogError(std::string("gallery: the art manifest is unreadable: ") + e.what());
    // Drops the entries read before the failure, so the caller gets the whole manifest or nothing.
    out.clear();
  }
  // BuildArtPages treats a run of names with the same prefix as one group, so names of a group
  // must stand next to each other.
  std::stable_sort(out.begin(), out.end(),
                   [](const ArtEntry& a, const ArtEntry& b) { return a.name < b.name; });
  return out;
}

// Turns the pages and keeps the interface page's examples moving.
class GalleryPages : public Component {
 public:
  // Runs in parallel with titles: entry i of one belongs to entry i of the other. Show reads the
  // title without checking, so the two must always be extended together.
  std::vector<Ref<GameObject>> pages;
  std::vector<std::string> titles;
  Ref<Label> title;
  Ref<Label> number;
  Ref<CanvasScaler> scaler;
  Ref<GameObject> header;
  // A tapped sprite shown large over everything; a tap anywhere closes it.
  Ref<GameObject> zoom;
  Ref<Image> zoomImage;
  Ref<Label> zoomName;

  // Shows the sprite at its own size or shrunk to fit 1500x840, never enlarged. A 3000x840 sprite
  // gets fit = min(1, 0.5, 1) = 0.5, is drawn 1500x420 and is captioned "shown at 50%". Counting a
  // size of 0 as 1 avoids a division by zero.
  void Zoom(const std::string& sprite, int width, int height) {
    // Overlay and picture are both needed; the name label may be absent and is checked on its own.
    if (!zoom || !zoomImage) return;
    zoomImage->sprite(Assets::LoadSprite(sprite));
    // Its own size, but no bigger than most of the screen.
    const float fit = std::min({1.f, 1500.f / static_cast<float>(std::max(width, 1)),
                                840.f / static_cast<float>(std::max(height, 1))});
    zoomImage->transform().size({width * fit, height * fit});
    if (zoomName)
      zoomName->text(sprite + "   " + std::to_string(width) + "x" + std::to_string(height) +
                     (fit < 1 ? "   (shown at " + std::to_string(std::lround(fit * 100)) + "%)"
                              : std::string()));
    // Switched on last, when picture, size and caption already belong to the tapped sprite.
    zoom->SetActive(true);
  }
  // This and the spinner are set by BuildInterfacePage and moved by Update, which skips either one
  // if it is not there.
  Ref<Image> radial;
  Ref<GameObject> spinner;
  Ref<Label> clicks;
  int clickCount = 0;

  int page() const { return _page; }
  // Takes any index and wraps it, so the arrows can simply pass page() - 1 or page() + 1. It goes
  // through every page, leaving just the chosen one active.
  void Show(int index) {
    if (pages.empty()) return;
    const int n = static_cast<int>(pages.size());
    // In C++ the remainder keeps the sign of the index, hence the added n. With 5 pages, -1 gives
    // -1 + 5 = 4, the last page, and 5 gives 0.
    _page = ((index % n) + n) % n;
    for (int i = 0; i < n; ++i)
      if (pages[i]) pages[i]->SetActive(i == _page);
    if (title) title->text(titles[_page]);
    if (number) number->text(std::to_string(_page + 1) + " / " + std::to_string(n));
  }

 protected:
  void Update() override {
    // Show the whole 1920x1080 layout on any window: match the tighter side,
    // and keep the header at the top of a taller canvas.
    auto& input = PointerInput::Current();
    // A window without height would divide by zero below, so the layout then stays as it was.
    if (scaler && input.screenHeight() > 0) {
      const float aspect =
          static_cast<float>(input.screenWidth()) / static_cast<float>(input.screenHeight());
      // A 4:3 window (1.33, below 1.78) matches the width, so all 1920 units fit and the canvas
      // grows to 1440 high. A wider window matches the height, and the spare room is at the sides.
      scaler->matchWidthOrHeight(aspect < 16.f / 9.f ? 0.f : 1.f);
      if (header) {
        // Keeps the header's centre 60 units below the canvas top: 480 on a canvas 1080 high, 660
        // on one 1440 high. The lower bound stops it from sinking into the pages.
        const float height = std::max(1080.f, transform().size().y);
        header->transform().localPosition({0, height / 2 - 60});
      }
    }
    // A negative value means the clock has not started. It starts on the first frame, so time
    // spent building the scene does not eat into the samples' run.
    if (_shownAt < 0) _shownAt = Time::unscaledTime();
    const float t = Time::unscaledTime() - _shownAt;
    // Has to stay below the scaling code: the samples stop here for good, but the layout must go
    // on following the window.
    if (t > kSampleSeconds) return;
    // Swings around one half: 0.5 at the start, full after about 1.2 s, back near 0.45 when the
    // samples stop. It replaces the fill set while building.
    if (radial) radial->fillAmount(0.5f + 0.5f * std::sin(t * 1.3f));
    // 45 degrees a second, so the sample comes to rest at about 112 degrees.
    if (spinner) spinner->transform().localRotation(std::fmod(t * 45.f, 360.f));
  }

 private:
  int _page = 0;
  float _shownAt = -1;
};

// Each block below builds one sample in its own scope, so short names can repeat. Samples that
// Update moves, or that a click changes, are also stored in pages.
void BuildInterfacePage(GameObject* page, GalleryPages& pages) {
  const Vec2 cell{290, 280};
  // Cell centres of a grid of 6 columns and 3 rows: at(0, 0) is (-750, 300) and at(5, 2) is (750,
  // -300). With cells of 290x280 this leaves gaps of 10 across and 20 down. All 18 places are
  // taken, so a further sample needs a new row or a smaller grid.
  auto at = [](int col, int row) { return Vec2{-750.f + col * 300.f, 300.f - row * 300.f}; };

  {  // a picture at its own size
    GameObject* c = Cell("Image", page, at(0, 0), cell);
    GameObject* coin = Make("Coin", c, {0, 20}, {0, 0});
    // The object was made with size 0x0; this call gives it the sprite's own size, which the scale
    // then enlarges.
    AddImage(coin, "common/coin")->SetNativeSize();
    coin->transform().localScale({1.6f, 1.6f, 1});
  }
  {  // colour and opacity
    GameObject* c = Cell("Tint", page, at(1, 0), cell);
    const Color tints[] = {Color::Rgb(255, 90, 90), Color::Rgb(90, 255, 140),
                           Color::Rgb(110, 150, 255, 0.45f)};
    for (int i = 0; i < 3; ++i)
      AddImage(Make("Coin" + std::to_string(i), c, {-85.f + i * 85.f, 20}, {84, 84}), "common/coin",
               tints[i]);
  }
  {  // pivot, scale and rotation
    GameObject* c = Cell("Transform", page, at(2, 0), cell);
    GameObject* pivot = Make("Pivot", c, {-40, -60}, {12, 12});
    AddImage(pivot, "", kAccent);
    GameObject* card = Make("Card", pivot, {0, 0}, {100, 140});
    // With its pivot in the lower left corner the card hangs by that corner on the coloured dot
    // and turns about it; a wrong pivot shows as a gap between the two.
    card->transform().pivot({0, 0});
    card->transform().localRotation(-20);
    AddImage(card, "cards/a_spades");
    GameObject* spin = Make("Spinner", c, {75, 30}, {80, 80});
    // Unequal scales combined with the turning from Update: if the two were applied in the wrong
    // order, the seven would look skewed.
    spin->transform().localScale({1.3f, 0.8f, 1});
    AddImage(spin, "classic_seven/seven_red");
    pages.spinner = spin;
  }
  {  // linear fills
    GameObject* c = Cell("Fill", page, at(3, 0), cell);
    GameObject* back = Make("Bar", c, {0, 70}, {250, 26});
    AddImage(back, "common/progress_bar_back");
    auto* fill = AddImage(Make("Fill", back, {0, 0}, {250, 26}), "common/progress_bar_fill");
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount(0.65f);
    // The stars fill to 0.3, 0.6 and 0.9; the first two rise from the bottom and the last comes
    // down from the top, so both origins can be compared.
    for (int i = 0; i < 3; ++i) {
      auto* v = AddImage(Make("Vertical" + std::to_string(i), c, {-85.f + i * 85.f, -15}, {76, 76}),
                         "common/xp_star");
      v->type = Image::Type::Filled;
      v->fillMethod = Image::FillMethod::Vertical;
      v->fillOrigin = i == 2 ? Image::Top : Image::Bottom;
      v->fillAmount(0.3f + 0.3f * i);
    }
  }
  {  // a pie-slice fill, as the wheel's timer ring uses
    GameObject* c = Cell("Radial", page, at(4, 0), cell);
    // A dimmed copy under the ring, so the part not filled can still be seen.
    AddImage(Make("Back", c, {0, 20}, {170, 170}), "common/coin", Color::Rgb(90, 80, 120, 0.5f));
    auto* ring = AddImage(Make("Ring", c, {0, 20}, {170, 170}), "common/coin");
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::RadialTop;
    ring->fillAmount(0.7f);
    pages.radial = ring;
  }
  {  // text
    GameObject* c = Cell("Label", page, at(0, 1), cell);
    AddLabel(Make("Plain", c, {0, 95}, {270, 40}), "Plain label 1,234,567", 24);
    auto* bold = AddLabel(Make("Bold", c, {0, 55}, {270, 40}), "BIG WIN", 34, kAccent);
    bold->bold = true;
    AddLabel(Make("Wrapped", c, {0, -20}, {260, 110}),
             "A longer text wraps at the edge of its rectangle, upper left.", 22, kText,
             TextAnchor::UpperLeft);
  }
  {  // a button that counts its clicks
    GameObject* c = Cell("Button", page, at(2, 1), cell);
    GameObject* spin = Make("Spin", c, {-62, 25}, {140, 140});
    AddImage(spin, "common/spin")->raycastTarget = true;
    auto* button = spin->AddComponent<Button>();
    GameObject* count = Make("Clicks", c, {72, 45}, {130, 50});
    pages.clicks = AddLabel(count, "0 clicks", 26);
    // The handler receives the GalleryPages it was added with, so the count lives there and the
    // lambda needs no captures.
    button->onClick.Add(&pages, [](GalleryPages& self) {
      ++self.clickCount;
      if (self.clicks) self.clicks->text(std::to_string(self.clickCount) + " clicks");
    });
    GameObject* off = Make("Disabled", c, {72, -20}, {120, 52});
    // Raycasts are on here as well, so a tap does reach this button and it is interactable(false)
    // that has to refuse it.
    AddImage(off, "common/ok")->raycastTarget = true;
    off->AddComponent<Button>()->interactable(false);
  }
  {  // a text field
    GameObject* c = Cell("InputField", page, at(5, 1), cell);
    GameObject* field = Make("Field", c, {0, 30}, {260, 64});
    AddImage(field, "common/value_plate")->raycastTarget = true;
    auto* input = field->AddComponent<InputField>();
    input->textComponent =
        AddLabel(Make("Text", field, {0, 0}, {270, 60}), "", 26, kText, TextAnchor::MiddleLeft);
    input->placeholder = AddLabel(Make("Placeholder", field, {0, 0}, {230, 56}), "E-mail", 24, kDim,
                                  TextAnchor::MiddleLeft);
    input->contentType = InputField::ContentType::Email;
  }
  {  // a half-transparent group: everything inside fades together
    GameObject* c = Cell("CanvasGroup", page, at(2, 2), cell);
    GameObject* group = Make("Group", c, {0, 20}, {260, 190});
    // Set once on the parent; panel, text and button below it keep their own full colours.
    group->AddComponent<CanvasGroup>()->alpha(0.5f);
    AddImage(group, "common/panel");
    AddLabel(Make("Text", group, {0, 40}, {260, 50}), "alpha 0.5", 30);
    AddImage(Make("Ok", group, {0, -40}, {160, 70}), "common/ok");
  }
  {  // particles over the UI of their canvas
    GameObject* c = Cell("Particles", page, at(3, 2), cell);
    GameObject* emitter = Make("Coins", c, {0, -40}, {10, 10});
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    // Emission lasts as long as the other samples. At 24 a second that makes about 60 coins, and
    // the last can live 1.4 s more, so the cell is still after roughly 3.9 s.
    ps->main.duration = kSampleSeconds;
    ps->main.startLifetime = MinMaxCurve::Between(0.8f, 1.4f);
    ps->main.startSpeed = MinMaxCurve::Between(140, 260);
    ps->main.startSize = MinMaxCurve::Between(26, 44);
    ps->main.gravity = 260;
    ps->main.startColor = Color::White();
    ps->main.endColor = Color{1, 1, 1, 0.2f};
    ps->spreadDegrees = 70;
    ps->rateOverTime = 24;
    ps->sprite = Assets::LoadSprite("common/coin_particle");
    GameObject* sparks = Make("Sparks", c, {0, 40}, {10, 10});
    auto* dots = sparks->AddComponent<ParticleSystem>();
    dots->main.loop = false;
    dots->main.duration = kSampleSeconds;
    dots->main.startLifetime = MinMaxCurve::Between(0.4f, 0.9f);
    dots->main.startSpeed = MinMaxCurve::Between(30, 90);
    dots->main.startSize = MinMaxCurve::Between(10, 22);
    dots->main.startColor = Color::Rgb(255, 220, 120);
    // Alpha 0 at the end, so the sparks fade out completely, while the coins above keep 0.2 until
    // they vanish.
    dots->main.endColor = Color::Rgb(255, 120, 40, 0);
    dots->rateOverTime = 30;
    dots->shapeRadius = 60;
  }
  {  // sorting layers: the earlier square sits on the "Top" layer, so it covers the later one
    GameObject* c = Cell("Sorting", page, at(4, 2), cell);
    GameObject* top = Make("TopLayer", c, {-30, 40}, {140, 140});
    auto* canvas = top->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName("Top");
    AddImage(top, "", Color::Rgb(240, 80, 110));
    AddLabel(Make("Text", top, {0, 0}, {140, 40}), "Top", 28);
    // The squares overlap from -40 to 40 across and -30 to 60 up, which is the area to look at.
    // The label of this one is moved down and right to stay clear of it.
    GameObject* below = Make("Default", c, {30, -10}, {140, 140});
    AddImage(below, "", Color::Rgb(70, 140, 240));
    AddLabel(Make("Text", below, {20, -40}, {100, 40}), "Default", 22);
  }
  {  // a mask clips what lies beneath it
    GameObject* c = Cell("Mask", page, at(5, 2), cell);
    GameObject* window = Make("Window", c, {0, 20}, {250, 180});
    window->AddComponent<RectMask>();
    AddImage(window, "", Color::Rgb(20, 16, 40));
    // Larger than the 250x180 window on every side, and the seven below hangs over its lower edge,
    // so a mask that fails is seen at once.
    GameObject* rays = Make("Rays", window, {0, 0}, {420, 420});
    AddImage(rays, "common/rays", Color::Rgb(255, 210, 120));
    AddImage(Make("Seven", window, {0, -60}, {200, 200}), "classic_seven/seven_blue");
  }
  {  // tweens: a bounce and a pulse, back and forth
    GameObject* c = Cell("Tween", page, at(5, 0), cell);
    GameObject* coin = Make("Coin", c, {-60, -20}, {90, 90});
    AddImage(coin, "common/coin");
    // Four legs of 0.6 s take 2.4 s and the star's four take 2 s, both within kSampleSeconds. An
    // even number of back-and-forth legs ends where it began, so the samples rest in their
    // starting pose.
    Tween::MoveLocalY(coin, 70, 0.6f).Ease(Ease::OutQuad).Loops(4, LoopType::Yoyo);
    GameObject* star = Make("Star", c, {60, 25}, {90, 90});
    AddImage(star, "common/xp_star");
    Tween::Scale(star, 1.3f, 0.5f).Ease(Ease::InOutSine).Loops(4, LoopType::Yoyo);
  }
  {  // rich text: inline coin icon, colours, sizes, weights
    GameObject* c = Cell("RichLabel", page, at(1, 1), cell);
    auto* rich =
        Make("Text", c, {0, 30}, {270, 180})
            ->AddComponent<RichLabel>(
                "You win <sprite=0> <color=#ffd24a><b>1.50K</b></color>\n<i>free</i> spins "
                "<size=150%>x3</size> <sprite name=xp_star>\n<color=#7fe0ff>wraps at the edge of "
                "its "
                "box</color>");
    rich->fontSize = 26;
    rich->color(kText);
    rich->raycastTarget = false;
  }
  {  // switches: the check mark shows while on
    GameObject* c = Cell("Toggle", page, at(3, 1), cell);
    const char* names[] = {"Sound", "Music"};
    for (int i = 0; i < 2; ++i) {
      GameObject* t = Make(names[i], c, {-60, 85.f - i * 70.f}, {120, 60});
      AddImage(t, "common/toggle_off")->raycastTarget = true;
      auto* toggle = t->AddComponent<Toggle>();
      auto* on = AddImage(Make("On", t, {0, 0}, {120, 60}), "common/toggle_on");
      toggle->graphic = on;
      // The graphic is assigned first, so the mark is known when the switch takes its state. Sound
      // starts on and Music off, without raising onValueChanged; with no group they change
      // independently.
      toggle->SetIsOnWithoutNotify(i == 0);
      AddLabel(Make("Label", c, {65, 85.f - i * 70.f}, {120, 50}), names[i], 26, kText,
               TextAnchor::MiddleLeft);
    }
    GameObject* box = Make("Check", c, {-60, -55}, {56, 56});
    AddImage(box, "common/checkbox")->raycastTarget = true;
    auto* check = box->AddComponent<Toggle>();
    check->graphic = AddImage(Make("On", box, {0, 0}, {56, 56}), "common/checkbox_on");
    check->SetIsOnWithoutNotify(true);
    AddLabel(Make("Label", c, {65, -55}, {120, 50}), "Remember", 22, kText, TextAnchor::MiddleLeft);
  }
  {  // a slider with its fill and handle, and its value shown
    GameObject* c = Cell("Slider", page, at(4, 1), cell);
    GameObject* track = Make("Volume", c, {0, 40}, {230, 26});
    AddImage(track, "common/slider_track")->raycastTarget = true;
    auto* slider = track->AddComponent<Slider>();
    auto* fill = AddImage(Make("Fill", track, {0, 0}, {230, 26}), "common/slider_fill");
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    slider->fillImage = fill;
    GameObject* handle = Make("Handle", track, {0, 0}, {52, 52});
    AddImage(handle, "common/slider_handle");
    slider->handle = handle;
    auto* shown = AddLabel(Make("Value", c, {0, -30}, {230, 50}), "", 28);
    // Rounds to the nearest percent, because a plain cast would cut a value such as 28.999 down to
    // 28.
    slider->onValueChanged.Add(shown, [](Label& value, float v) {
      value.text("volume " + std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
    });
    // Comes after the listener is attached, as the label was made empty and gets its text only
    // through that event.
    slider->value(0.4f);
  }
  {  // a drop-down choice
    GameObject* c = Cell("Dropdown", page, at(0, 2), cell);
    GameObject* box = Make("Machine", c, {0, 60}, {250, 60});
    AddImage(box, "common/value_plate")->raycastTarget = true;
    auto* dropdown = box->AddComponent<Dropdown>();
    dropdown->captionText = AddLabel(Make("Caption", box, {0, 0}, {220, 50}), "", 24);
    dropdown->itemHeight = 48;
    dropdown->itemFontSize = 24;
    dropdown->itemColor = Color::Rgb(58, 48, 100);
    dropdown->itemTextColor = kText;
    dropdown->AddOptions({"Classic Seven", "Lucky Farm", "Zombieland"});
    // The opened list goes above every layer, as the game's drop-downs do.
    dropdown->onShowList.Add([](GameObject& list) { list.AddComponent<DropDownLayerSorting>(); });
    // Starts with the text for the first option written by hand; the handler replaces it with the
    // index picked later.
    auto* picked = AddLabel(Make("Picked", c, {0, -30}, {250, 40}), "option 0", 22, kDim);
    dropdown->onValueChanged.Add(
        picked, [](Label& shown, int v) { shown.text("option " + std::to_string(v)); });
  }
  {  // pages side by side, swiped one at a time
    GameObject* c = Cell("PagedScrollView", page, at(1, 2), cell);
    GameObject* view = Make("View", c, {-16, 30}, {220, 170});
    view->AddComponent<RectMask>();
    // The background takes the raycasts, so a swipe that starts beside a logo still lands on the
    // view.
    AddImage(view, "", Color::Rgb(20, 16, 40))->raycastTarget = true;
    auto* pager = view->AddComponent<PagedScrollView>();
    GameObject* content = Make("Content", view, {0, 0}, {220, 170});
    const char* logos[] = {"classic_seven/logo", "lucky_farm/logo", "zombieland/logo"};
    for (int i = 0; i < 3; ++i) {
      GameObject* p = Make("Page" + std::to_string(i + 1), content, {0, 0}, {220, 170});
      auto* logo = AddImage(Make("Logo", p, {0, 0}, {200, 150}), logos[i]);
      logo->preserveAspect = true;
    }
    pager->content = content;
    // The pages were all made at the same spot, so this has to follow both their creation and the
    // assignment of content.
    pager->Layout();
    auto* shown = AddLabel(Make("Page", c, {0, -78}, {250, 30}), "page 1 of 3", 20, kDim);
    pager->onPageChanged.Add(
        shown, [](Label& label, int p) { label.text("page " + std::to_string(p + 1) + " of 3"); });
    // A child of the cell, not of the view: it starts at x = 105, past the view's edge at 94,
    // where the mask would clip it. Its handler wraps, so page 3 leads back to page 1.
    GameObject* next = Make("Next", c, {120, 30}, {30, 38});
    AddImage(next, "common/next")->raycastTarget = true;
    next->AddComponent<Button>()->onClick.Add(
        pager, [](PagedScrollView& p) { p.GoToPage((p.currentPage() + 1) % p.pageCount()); });
  }
}

// Cuts the sorted manifest into groups by the part of the name before the slash, and each group
// into pages of 36, so a page never mixes groups. "classic_seven/seven_red" goes on a page titled
// "Art: classic_seven", under the short name "seven_red".
void BuildArtPages(GameObject* pagesRoot, GalleryPages& pages) {
  const std::vector<ArtEntry> art = ReadManifest();
  // One page with the message still goes in, so the gallery opens and says why there is no art.
  if (art.empty()) {
    GameObject* page = Make("NoArt", pagesRoot, {0, 0}, {1600, 800});
    AddLabel(page, "No art: assets/art/manifest.json is missing or unreadable.", 36);
    pages.pages.push_back(page);
    pages.titles.push_back("Art");
    return;
  }
  // 9 x 196 = 1764 and 4 x 226 = 904, which fit the 1920x960 area of the pages; more columns or
  // rows need smaller cells.
  constexpr int kColumns = 9, kRows = 4;
  constexpr float kW = 196, kH = 226, kBox = 140;
  size_t i = 0;
  while (i < art.size()) {
    const std::string group = art[i].name.substr(0, art[i].name.find('/'));
    size_t end = i;
    while (end < art.size() && art[end].name.starts_with(group + "/")) ++end;
    const size_t count = end - i;
    const size_t perPage = kColumns * kRows;
    // Division rounded up: 36 sprites give 1 page, and 40 give (40 + 35) / 36 = 2.
    const size_t pageCount = (count + perPage - 1) / perPage;
    for (size_t p = 0; p < pageCount; ++p) {
      std::string title = "Art: " + group;
      if (pageCount > 1) {
        title += ' ';
        title += std::to_string(p + 1);
      }
      // The object's name carries the page number even for a single page, while the visible title
      // shows it only when there are several.
      std::string name = "Art " + group;
      name += ' ';
      name += std::to_string(p + 1);
      GameObject* page = Make(name, pagesRoot, {0, 0}, {kColumns * kW, kRows * kH});
      // Stops at a full page or at the end of the group, whichever comes first. For 40 sprites the
      // second page holds k = 0 to 3.
      for (size_t k = 0; k < perPage && i + p * perPage + k < end; ++k) {
        const ArtEntry& e = art[i + p * perPage + k];
        const int col = static_cast<int>(k % kColumns), row = static_cast<int>(k / kColumns);
        // Centres the grid on the page: column 4 lies at x = 0, column 0 at -784 and row 0 at y =
        // 339. Entry k = 10 is column 1, row 1, at (-588, 113).
        const Vec2 pos{(col - (kColumns - 1) / 2.f) * kW, ((kRows - 1) / 2.f - row) * kH};
        const std::string shortName = e.name.substr(group.size() + 1);
        GameObject* cell = Make(shortName, page, pos, {kW - 12, kH - 12});
        AddImage(cell, "", kCell)->raycastTarget = true;
        // The entry is captured by value because the art list is local and gone when this function
        // returns, long before a tap.
        cell->AddComponent<Button>()->onClick.Add(
            &pages, [e](GalleryPages& self) { self.Zoom(e.name, e.width, e.height); });
        auto* image = AddImage(Make("Sprite", cell, {0, 22}, {kBox, kBox}), e.name);
        image->preserveAspect = true;
        AddLabel(Make("Name", cell, {0, -66}, {kW - 16, 26}), shortName, 18, kDim);
        AddLabel(Make("Size", cell, {0, -88}, {kW - 16, 20}),
                 std::to_string(e.width) + "x" + std::to_string(e.height), 15,
                 Color::Rgb(120, 110, 160));
      }
      pages.pages.push_back(page);
      pages.titles.push_back(title);
    }
    i = end;
  }
}

// Puts together the canvas, header, pages and zoom overlay, filling in the references of
// GalleryPages on the way. Update and Show depend on these, so the first Show comes last.
void BuildGallery() {
  // Before anything is built, since the interface page loads sprites of this pack by name.
  Packs::Await("classic_seven");  // its sevens
  GameObject* root = Make("Gallery", nullptr, {0, 0}, {1920, 1080});
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  auto* pages = root->AddComponent<GalleryPages>();
  pages->scaler = scaler;

  // Far larger than the 1920x1080 layout, so no bare edge shows when the canvas grows taller or
  // wider with the window.
  AddImage(Make("Background", root, {0, 0}, {4000, 3000}), "", Color::Rgb(24, 19, 44));
  GameObject* header = Make("Header", root, {0, 480}, {1920, 110});
  pages->header = header;
  AddImage(header, "", Color::Rgb(34, 27, 62));
  pages->title = AddLabel(Make("Title", header, {0, 0}, {1400, 80}), "", 40, kText);
  pages->title->bold = true;
  pages->number = AddLabel(Make("Page", header, {700, 0}, {200, 60}), "", 28, kDim);
  GameObject* prev = Make("Prev", header, {-880, 0}, {64, 80});
  AddImage(prev, "common/prev")->raycastTarget = true;
  GameObject* next = Make("Next", header, {880, 0}, {64, 80});
  AddImage(next, "common/next")->raycastTarget = true;
  prev->AddComponent<Button>()->onClick.Add(pages, [](GalleryPages& p) { p.Show(p.page() - 1); });
  next->AddComponent<Button>()->onClick.Add(pages, [](GalleryPages& p) { p.Show(p.page() + 1); });

  GameObject* pagesRoot = Make("Pages", root, {0, -50}, {1920, 960});
  GameObject* ui = Make("Interface", pagesRoot, {0, 0}, {1800, 960});
  BuildInterfacePage(ui, *pages);
  // Pushed before the art pages, which makes it page 0, the one shown at the start.
  pages->pages.push_back(ui);
  pages->titles.push_back("Interface elements");
  BuildArtPages(pagesRoot, *pages);

  GameObject* zoom = Make("Zoom", root, {0, 0}, {4000, 3000});
  auto* zoomCanvas = zoom->AddComponent<Canvas>();
  // A canvas of its own with a high order lifts the enlarged sprite above the art page it was
  // opened from.
  zoomCanvas->overrideSorting = true;
  zoomCanvas->sortingOrder = 100;
  // Covers the header too, so while the zoom is open a tap anywhere hits this picture and closes
  // it instead of turning the page.
  AddImage(zoom, "", Color::Rgb(8, 6, 16, 0.88f))->raycastTarget = true;
  // The size is only a placeholder; Zoom sets the real one for each sprite.
  GameObject* zoomed = Make("Sprite", zoom, {0, 20}, {100, 100});
  pages->zoomImage = AddImage(zoomed, "");
  pages->zoomImage->preserveAspect = true;
  pages->zoomName = AddLabel(Make("Name", zoom, {0, -480}, {1800, 50}), "", 30, kText);
  zoom->AddComponent<Button>()->onClick.Add(zoom, [](GameObject& z) { z.SetActive(false); });
  zoom->SetActive(false);
  pages->zoom = zoom;
  // All pages are still active at this point. This call hides all but the first, and as every page
  // has been added, the header shows the right total.
  pages->Show(0);
}

}  // namespace

// Hands over the builder as a function, so registering the scene does not itself create the
// gallery's objects.
void RegisterGallery(World& world) {
  world.RegisterScene("Gallery", {[] { BuildGallery(); }, {}});
}

}  // namespace slots
