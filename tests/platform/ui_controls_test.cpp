#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace slots {
namespace {

class UiControls : public ::testing::Test {
 protected:
  UiControls() {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->transform().size({1920, 1080});
  }
  // Adds an Image along with the control, because the pointer needs a graphic to hit. A null
  // parent stands for the shared canvas, and `at` is relative to whichever parent is used.
  template <class T>
  T* Make(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : canvas);
    go->transform().localPosition(at);
    go->transform().size(size);
    go->AddComponent<Image>();
    return go->AddComponent<T>();
  }
  // Members are built before the constructor body runs, so the game already exists when the canvas
  // is created.
  HeadlessGame game;
  GameObject* canvas;
};

TEST_F(UiControls, ToggleFlipsOnClickAndAGroupKeepsOneOn) {
  auto* sound = Make<Toggle>("Sound", {-200, 0}, {80, 80});
  auto* check = GameObject::Create("Check", sound->gameObject())->AddComponent<Image>();
  // Takes the mark out of hit testing, so the tap lands on the toggle's own image.
  check->raycastTarget = false;
  sound->graphic = check;
  std::vector<bool> changes;
  sound->onValueChanged.Add([&](bool v) { changes.push_back(v); });
  game.Tap("Canvas/Sound");
  EXPECT_TRUE(sound->isOn());
  EXPECT_TRUE(check->enabled());
  game.Tap("Canvas/Sound");
  EXPECT_FALSE(check->enabled()) << "the check mark is drawn only while on";
  // The second tap left the toggle off. This turns it on silently, so the assignment after it
  // finds the value already true, and the list holds just the two taps.
  sound->SetIsOnWithoutNotify(true);
  sound->isOn(true);  // same value: no event
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  auto* group = canvas->AddComponent<ToggleGroup>();
  auto* a = Make<Toggle>("A", {0, 200}, {80, 80});
  auto* b = Make<Toggle>("B", {200, 200}, {80, 80});
  // Neither toggle is on when it joins. Tapping A and then B must switch A off through the group,
  // without the test touching A again.
  a->group(group);
  b->group(group);
  game.Tap("Canvas/A");
  game.Tap("Canvas/B");
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  game.Tap("Canvas/B");
  EXPECT_TRUE(b->isOn()) << "the last toggle on in a group stays on";
  // With this set, the same tap on B that was refused a moment ago turns it off and leaves the
  // group with none on.
  group->allowSwitchOff = true;
  game.Tap("Canvas/B");
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiControls, SliderFollowsPressAndDragWithinItsRange) {
  auto* volume = Make<Slider>("Volume", {0, 0}, {400, 40});
  auto* fill = GameObject::Create("Fill", volume->gameObject())->AddComponent<Image>();
  fill->type = Image::Type::Filled;
  volume->fillImage = fill;
  GameObject* handle = GameObject::Create("Handle", volume->gameObject());
  handle->transform().size({30, 60});
  handle->AddComponent<Image>();
  volume->handle = handle;
  std::vector<float> values;
  volume->onValueChanged.Add([&](float v) { values.push_back(v); });

  // The track spans x -200 to 200, so the press lands at -80 and the value is (-80 + 200) / 400 =
  // 0.3. The handle's centre must end up at that same x.
  game.TapAt({-200 + 0.3f * 400, 0});  // a press sets the value at once
  EXPECT_NEAR(volume->value(), 0.3f, 1e-5);
  EXPECT_NEAR(fill->fillAmount(), 0.3f, 1e-5);
  EXPECT_NEAR(handle->transform().position().x, -80, 1e-3);

  // Grab the handle and drag past the end: clamped to the maximum.
  game.Drag(handle->transform().WorldCenter(), {900, 300}, 0.25);
  EXPECT_FLOAT_EQ(volume->value(), 1.0f);
  EXPECT_FALSE(volume->isDragging());
  // Fatal on purpose, since the next line indexes the vector. The tap gave the first value, so at
  // least two more must come from the drag.
  ASSERT_GE(values.size(), 3u);
  // Entry 0 belongs to the tap and entry 1 is the first value of the drag. It must be below the
  // final one, which rules out a single jump to the end.
  EXPECT_LT(values[1], values.back()) << "the value moved with the drag";

  volume->minValue(1);
  volume->maxValue(10);
  volume->wholeNumbers(true);
  volume->normalizedValue(0.52f);
  EXPECT_FLOAT_EQ(volume->value(), 6);  // 1 + 9 * 0.52 = 5.68, rounded
  volume->value(-3);
  EXPECT_FLOAT_EQ(volume->value(), 1);

  volume->interactable(false);
  // On an interactable slider x = 150 would be 350 / 400 = 0.875 of the track, or 1 + 9 * 0.875 =
  // 8.875, rounded to 9. Staying at 1 therefore shows that the press was ignored.
  game.TapAt({150, 0});
  EXPECT_FLOAT_EQ(volume->value(), 1) << "a non-interactable slider ignores the pointer";
}

TEST_F(UiControls, DropdownOpensAListAboveEverythingAndPicksAnOption) {
  auto* countries = Make<Dropdown>("Country", {0, 300}, {400, 60});
  auto* caption = GameObject::Create("Label", countries->gameObject())->AddComponent<Label>();
  caption->raycastTarget = false;
  countries->captionText = caption;
  // With the value at 0, adding options also fills in the caption, without any selection being
  // made.
  countries->AddOptions({"Austria", "Brazil", "Chile"});
  EXPECT_EQ(caption->text(), "Austria");
  std::vector<int> picks;
  countries->onValueChanged.Add([&](int v) { picks.push_back(v); });
  // Something drawn later on a higher canvas sits where the list will open.
  GameObject* over = GameObject::Create("Over");
  // The cover spans y -50 to 250 and the dropdown y 270 to 330. The dropdown itself can still be
  // tapped, but a list opening below it has to sort above order 50 to receive the pointer.
  over->AddComponent<Canvas>()->sortingOrder = 50;
  over->transform().localPosition({0, 100});
  over->transform().size({600, 300});
  over->AddComponent<Image>();

  ASSERT_TRUE(game.Tap("Canvas/Country"));
  ASSERT_TRUE(countries->isExpanded());
  // Items are numbered from zero, so Item 2 is the third option, Chile.
  ASSERT_TRUE(game.Tap("Canvas/Country/Dropdown List/Item 2"));
  EXPECT_EQ(countries->value(), 2);
  EXPECT_EQ(caption->text(), "Chile");
  EXPECT_FALSE(countries->isExpanded());
  // The expanded flag drops within the tap itself, while the list and the blocker have to be gone
  // one frame later.
  game.Step();
  EXPECT_EQ(game.Find("Canvas/Country/Dropdown List"), nullptr);
  EXPECT_EQ(game.Find("Canvas/Blocker"), nullptr);

  // A press outside the open list closes it and changes nothing.
  game.Tap("Canvas/Country");
  ASSERT_TRUE(countries->isExpanded());
  game.TapAt({-800, -400});
  EXPECT_FALSE(countries->isExpanded());
  // Checked before the options are cleared, so it covers one real pick. Neither filling the
  // caption at the start nor the outside press may add an entry.
  EXPECT_EQ(picks, std::vector<int>{2});

  countries->ClearOptions();
  // With no options left there is no valid index, so 5 falls back to 0 and the caption becomes
  // empty.
  countries->value(5);
  EXPECT_EQ(countries->value(), 0);
  EXPECT_EQ(caption->text(), "");
  game.Tap("Canvas/Country");
  EXPECT_FALSE(countries->isExpanded()) << "nothing to choose: no list";
}

// Many options: a window of rows opened at the chosen one, dragged up and down;
// rows outside the window take no tap.
TEST_F(UiControls, ALongDropdownShowsAWindowOfRowsToDrag) {
  auto* list = Make<Dropdown>("Country", {0, 400}, {400, 60});
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("Country " + std::to_string(i));
  list->AddOptions(names);
  list->itemHeight = 50;
  list->maxVisibleItems = 6;
  list->SetValueWithoutNotify(20);
  ASSERT_TRUE(game.Tap("Canvas/Country"));
  GameObject* shown = game.Find("Canvas/Country/Dropdown List");
  ASSERT_NE(shown, nullptr);
  EXPECT_FLOAT_EQ(shown->transform().size().y, 300) << "six rows";
  auto* column = shown->GetComponent<ScrollView>();
  ASSERT_NE(column, nullptr);
  EXPECT_FLOAT_EQ(column->offset(), 50 * 17.5f) << "the chosen row in the middle";
  // A tap on the chosen row, drawn in the window, picks it; the top row of the
  // column, scrolled out of the window, takes none.
  GameObject* chosen = game.Find("Canvas/Country/Dropdown List/Item 20");
  const Vec2 at = chosen->transform().WorldCenter();
  EXPECT_LT(at.y, shown->transform().position().y);
  EXPECT_GT(at.y, shown->transform().position().y - 300);
  game.TapAt(game.Find("Canvas/Country/Dropdown List/Item 0")->transform().WorldCenter());
  EXPECT_FALSE(list->isExpanded()) << "that press fell outside the list: it closes";
  EXPECT_EQ(list->value(), 20);
  ASSERT_TRUE(game.Tap("Canvas/Country"));
  shown = game.Find("Canvas/Country/Dropdown List");
  column = shown->GetComponent<ScrollView>();
  // Dragged down by four rows: earlier countries come into the window, nothing is picked.
  const Vec2 from = game.Find("Canvas/Country/Dropdown List/Item 20")->transform().WorldCenter();
  game.Drag(from, from + Vec2{0, -200}, 0.3);
  EXPECT_FLOAT_EQ(column->offset(), 50 * 13.5f);
  EXPECT_TRUE(list->isExpanded());
  EXPECT_EQ(list->value(), 20);
  ASSERT_TRUE(game.Tap("Canvas/Country/Dropdown List/Item 16"));
  EXPECT_EQ(list->value(), 16);
  EXPECT_FALSE(list->isExpanded());
  // A short list is as it was: every row, no column.
  list->ClearOptions();
  list->AddOptions(std::vector<std::string>{"Austria", "Brazil"});
  ASSERT_TRUE(game.Tap("Canvas/Country"));
  game.Step();
  shown = game.Find("Canvas/Country/Dropdown List");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetComponent<ScrollView>(), nullptr);
  EXPECT_FLOAT_EQ(shown->transform().size().y, 100);
}

TEST_F(UiControls, InputFieldTakesTypedTextOnlyWhileFocused) {
  auto* email = Make<InputField>("Email", {0, 200}, {600, 80});
  auto* password = Make<InputField>("Password", {0, 0}, {600, 80});
  auto* shown = GameObject::Create("Text", password->gameObject())->AddComponent<Label>();
  auto* hint =
      GameObject::Create("Placeholder", password->gameObject())->AddComponent<Label>("Password");
  password->textComponent = shown;
  password->placeholder = hint;
  password->contentType = InputField::ContentType::Password;
  password->characterLimit = 8;
  std::vector<std::string> ended;
  password->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });
  email->contentType = InputField::ContentType::Email;

  // No field has focus yet, so these characters must go nowhere.
  game.Type("ignored");
  EXPECT_EQ(email->text(), "");
  game.Tap("Canvas/Password");
  EXPECT_TRUE(password->isFocused());
  // The limit of 8 counts characters, not bytes: the text is cut after "-p", which makes 8
  // characters in 9 bytes and 8 asterisks. When editing such literals, note that a hex escape
  // swallows any following hex digit, so a letter from a to f must not come right after one.
  game.Type("s3cr\xC3\xA9t-p\xC3\xA4ss");  // 11 characters, two of them two bytes long
  EXPECT_EQ(password->text(), "s3cr\xC3\xA9t-p");
  EXPECT_EQ(password->displayText(), "********");
  EXPECT_EQ(shown->text(), "********") << "the label never shows the password";
  EXPECT_FALSE(hint->enabled());
  // Each \b in typed text acts as one backspace, so the "p" and the hyphen go.
  game.Type("\b\b");
  EXPECT_EQ(password->text(), "s3cr\xC3\xA9t");
  game.Type("\b");
  EXPECT_EQ(password->text(), "s3cr\xC3\xA9") << "backspace removes a whole character";

  game.Tap("Canvas/Email");  // focus moves: the password's edit ends
  EXPECT_EQ(ended, std::vector<std::string>{"s3cr\xC3\xA9"});
  // Filtering drops the second of two dots in a row, the second @ and the space. The newline adds
  // no text but ends the edit.
  game.Type("a..b@@x y.com\n");
  EXPECT_EQ(email->text(), "a.b@xy.com");
  EXPECT_FALSE(email->isFocused()) << "enter ends the edit";
  // Searches for the first four characters, which were part of the password at each stage of the
  // edit, so a logged partial text would be found too.
  for (const auto& line : Debug::Captured())
    EXPECT_EQ(line.text.find("s3cr"), std::string::npos) << "typed secrets are never logged";
}

TEST_F(UiControls, InputFieldFiltersByContentType) {
  using CT = InputField::ContentType;
  struct Case {
    CT type;
    const char* typed;
    const char* kept;
  };
  // A minus survives only at the front of an integer, so "-12-a3" loses its second minus and the
  // letter. A pin keeps digits alone and drops even a leading plus, while standard text loses the
  // tab and the newline.
  const Case cases[] = {
      {CT::Integer, "-12-a3", "-123"},
      {CT::Phone, "+44 (0)20+7", "+440207"},  // '+' only in front
      {CT::Phone, "0+1", "01"},
      {CT::Pin, "+44 07-7a9", "440779"},
      {CT::Standard, "two\tlines\nx", "twolinesx"},
  };
  for (const Case& c : cases) {
    auto* f = Make<InputField>("F", {0, 0}, {100, 100});
    f->contentType = c.type;
    // Focus is given by a direct call, so the loop depends on no tap to reach the field.
    f->ActivateInputField();
    PointerInput::Current().TypeText(c.typed);
    EXPECT_EQ(f->text(), c.kept) << c.typed;
    // Removes the field at once, so the next round does not start with an older one at the same
    // place.
    GameObject::DestroyImmediate(f->gameObject());
  }
  auto* locked = Make<InputField>("Locked", {0, 0}, {100, 100});
  // The group sits on the canvas, not on the field, so being non-interactable has to pass down to
  // descendants.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  game.Tap("Canvas/Locked");
  game.Type("x");
  EXPECT_EQ(locked->text(), "") << "a non-interactable field takes no focus";
}

// Pages are 1000 wide, as is the view, so page n is centred when the content's x is -1000 * n.
// Each page has a Play button at its centre, which is where both drags start.
TEST_F(UiControls, PagedScrollViewSnapsToTheDraggedPageAndAnimatesGoToPage) {
  GameObject* viewGo = GameObject::Create("Pages", canvas);
  viewGo->transform().size({1000, 600});
  viewGo->AddComponent<RectMask>();
  auto* view = viewGo->AddComponent<PagedScrollView>();
  GameObject* content = GameObject::Create("Content", viewGo);
  view->content = content;
  std::vector<Button*> buttons;
  for (int i = 0; i < 3; ++i) {
    GameObject* page = GameObject::Create("Page" + std::to_string(i), content);
    page->transform().size({1000, 600});
    page->AddComponent<Image>();
    buttons.push_back(Make<Button>("Play", {0, 0}, {200, 100}, page));
  }
  int clicks = 0;
  for (auto* b : buttons) b->onClick.Add([&] { ++clicks; });
  std::vector<int> pages;
  view->onPageChanged.Add([&](int p) { pages.push_back(p); });
  game.Step();  // Start lays the pages out
  EXPECT_EQ(game.Find("Canvas/Pages/Content/Page2")->transform().position().x, 2000);

  // A short drag springs back; a longer one turns the page. Starting on a button: no click.
  game.Drag({0, 0}, {-150, 0}, 0.2);
  // Gives the snap time to settle. The drag of 150 is 15% of the page width and falls back, while
  // the later one of 300, or 30%, is enough to turn the page.
  game.RunFor(0.5);
  EXPECT_EQ(view->currentPage(), 0);
  EXPECT_FLOAT_EQ(content->transform().localPosition().x, 0);
  game.Drag({0, 0}, {-300, 0}, 0.2);
  // The page number changes on release, before the content has finished moving.
  EXPECT_EQ(view->currentPage(), 1);
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(content->transform().localPosition().x, -1000);
  EXPECT_EQ(clicks, 0);

  // What lies outside the view is clipped away from the pointer.
  game.TapAt({1000, 0});  // page 2's button, outside the view
  // With the content at -1000, page 2's button is centred at 2000 - 1000 = 1000, while the view
  // ends at x = 500.
  EXPECT_EQ(clicks, 0);
  game.Tap("Canvas/Pages/Content/Page1/Play");
  EXPECT_EQ(clicks, 1);

  Time::timeScale(0);  // the snap runs in real time
  view->GoToPage(2);
  // After 0.15 seconds the move must still be under way, and 0.2 seconds later it must be over. A
  // change to the snap's duration has to stay between those bounds.
  game.RunFor(0.15);
  const float midway = content->transform().localPosition().x;
  EXPECT_LT(midway, -1000);
  EXPECT_GT(midway, -2000);
  game.RunFor(0.2);
  EXPECT_FLOAT_EQ(content->transform().localPosition().x, -2000);
  view->GoToPage(7, false);  // clamped, already there: no event
  // Passing false skips the animation, so the content is at 0 without running any frames.
  view->GoToPage(0, false);
  EXPECT_FLOAT_EQ(content->transform().localPosition().x, 0);
  // The short drag that sprang back to page 0 and the clamped request for page 7 left the page as
  // it was, so neither appears here.
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 0}));
}

// A column of rows moved through a viewport they are not children of, as the lobby's
// portrait column is: two rows with a button each, 600 units of column in a 400 view.
class ColumnScroll : public UiControls {
 protected:
  ColumnScroll() {
    viewport = GameObject::Create("Viewport", canvas);
    viewport->transform().size({800, 400});
    viewport->AddComponent<Image>();
    for (int i = 0; i < 2; ++i) {
      auto* b = Make<Button>("Row" + std::to_string(i), {0, 100 - 300.0f * i}, {600, 200});
      b->onClick.Add([this, i] { ++clicks[static_cast<size_t>(i)]; });
      auto* mask = b->gameObject()->AddComponent<RectMask>();
      mask->area = Ref<GameObject>(viewport);
      rows.push_back(b->gameObject());
    }
    bar = Make<Button>("Bar", {0, 300}, {800, 200});
    bar->onClick.Add([this] { ++barClicks; });
    view = canvas->AddComponent<ScrollView>();
    view->viewport = Ref<GameObject>(viewport);
    for (GameObject* r : rows) view->content.push_back(Ref<GameObject>(r));
    view->contentHeight = 600;
    view->Arrange();
    game.Step();
  }
  float RowY(int i) const { return rows[static_cast<size_t>(i)]->transform().localPosition().y; }

  GameObject* viewport;
  std::vector<GameObject*> rows;
  Button* bar;
  ScrollView* view;
  int clicks[2] = {0, 0};
  int barClicks = 0;
};

TEST_F(ColumnScroll, ADragMovesTheColumnWithinItsEndsAndCancelsTheTapUnderIt) {
  EXPECT_FLOAT_EQ(view->maxOffset(), 200);
  // Dragged up by 150 on the first row's button, held still before the release: the
  // column follows the finger, the press under it is no click.
  game.Drag({0, 100}, {0, 250}, 0.3);
  EXPECT_FLOAT_EQ(view->offset(), 150);
  EXPECT_FLOAT_EQ(RowY(0), 250);
  EXPECT_FLOAT_EQ(RowY(1), -50);
  EXPECT_EQ(clicks[0], 0);
  // Past the end it stops at the end, either way.
  game.Drag({0, -50}, {0, 700}, 0.3);
  EXPECT_FLOAT_EQ(view->offset(), 200);
  game.Drag({0, 0}, {0, -900}, 0.3);
  EXPECT_FLOAT_EQ(view->offset(), 0);
  EXPECT_FLOAT_EQ(RowY(1), -200);
  EXPECT_EQ(clicks[0] + clicks[1], 0);
  // A tap is still a tap; the part of a row scrolled out of the viewport takes none.
  game.TapAt({0, -250});
  EXPECT_EQ(clicks[1], 0) << "below the viewport";
  view->ScrollTo(200);
  game.TapAt({0, -50});
  EXPECT_EQ(clicks[1], 1) << "scrolled into it";
}

TEST_F(ColumnScroll, AFlingSlowsDownAndStopsAtTheEnd) {
  // A quick flick: released while moving, the column runs on, slower each frame.
  game.Drag({0, -150}, {0, -90}, 0.1);
  const float released = view->offset();
  ASSERT_GT(view->velocity(), 100);
  game.RunFor(0.1);
  const float run = view->offset() - released, fast = view->velocity();
  EXPECT_GT(run, 10);
  game.RunFor(0.1);
  EXPECT_LT(view->velocity(), fast);
  EXPECT_GT(view->velocity(), 0);
  game.RunFor(5);
  EXPECT_EQ(view->velocity(), 0);
  EXPECT_LE(view->offset(), 200);
  // A harder one ends at the end and stays.
  game.Drag({0, -150}, {0, 50}, 0.05);
  game.RunFor(3);
  EXPECT_FLOAT_EQ(view->offset(), 200);
  EXPECT_EQ(view->velocity(), 0);
}

TEST_F(ColumnScroll, ADragThatBeginsOffTheColumnIsNotTheColumns) {
  // The bar lies over the canvas the view is on, not in the column: moving a press on
  // it scrolls nothing, and its click stands.
  game.Drag({0, 300}, {0, 340}, 0.2);
  EXPECT_FLOAT_EQ(view->offset(), 0);
  EXPECT_EQ(barClicks, 1);
  // The viewport's own gaps scroll it.
  game.Drag({350, -150}, {350, -50}, 0.2);
  game.RunFor(2);
  EXPECT_GE(view->offset(), 100);
  // The mouse wheel over the column moves it a step a turn, within its ends; over the
  // bar, nothing.
  view->ScrollTo(0);
  auto& input = PointerInput::Current();
  input.Wheel({0, 0}, -1);
  EXPECT_FLOAT_EQ(view->offset(), 120);
  input.Wheel({0, 0}, -3);
  EXPECT_FLOAT_EQ(view->offset(), 200);
  input.Wheel({0, 300}, 1);
  EXPECT_FLOAT_EQ(view->offset(), 200) << "turned over the bar";
  input.Wheel({350, -150}, 1);
  EXPECT_FLOAT_EQ(view->offset(), 80) << "over the viewport's gap";
  // Laid out again (a turned window): the rows keep the scroll from their new places.
  const float at = view->offset();
  rows[0]->transform().localPosition({0, 50, 0});
  view->contentHeight = 450;  // shorter: clamped
  view->Arrange();
  EXPECT_FLOAT_EQ(view->offset(), std::min(at, 50.0f));
  EXPECT_FLOAT_EQ(RowY(0), 50 + view->offset());
}

}  // namespace
}  // namespace slots
