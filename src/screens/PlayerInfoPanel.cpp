/*
 * Lets the player edit a name and pick a flag, and takes developer commands through the same name
 * field. Awake builds the flag buttons and Start then marks the stored flag among them, so the
 * order matters. A picked flag waits in temp and reaches SaveData, together with the name, when
 * ClickOK closes the panel. While developer mode is on, ClickOK runs commands instead and neither
 * saves nor closes.
 */
#include "screens/PlayerInfoPanel.h"

#include <charconv>
#include <string_view>

#include "BuildSettings.h"
#include "battle/FramesNumber.h"
#include "battle/GameManager.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "profile/SaveData.h"
#include "screens/ScreenSupport.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"

namespace {

// A whole number and nothing else; none for an empty or partly numeric text.
std::optional<int> WholeNumber(std::string_view text) {
  // from_chars stops at the first character it cannot use, so the end check turns away "12a", and
  // the error code covers "abc" and numbers too large for int. A leading space or plus sign is
  // refused too.
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

void PlayerInfoPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("btn_OK", btn_OK);
  r.Field("countryContent", countryContent);
  r.Field("nameInputField", nameInputField);
  r.Field("tr_Selected", tr_Selected);
  r.Field("headtex", headtex);
  r.Field("temp", temp);
}

void PlayerInfoPanel::Awake() {
  UIBase::Awake();
  engine::Transform* content = countryContent.Get();
  UIController* hub = screens::Hub();
  if (!content || content->childCount() == 0 || !hub) return;
  engine::GameObject* templ = content->GetChild(0)->gameObject();
  for (size_t i = 0; i < hub->list_County.size(); ++i) {
    engine::GameObject* copy = engine::Object::Instantiate(templ, content);
    // The name is the index in list_County, which ClickCountry reads back as a number. Copies go
    // in behind the template at child 0, so Start looks for flag i at child i + 1.
    copy->SetName(std::to_string(i));
    // The flag is the button's inner picture; the button's own image is its frame.
    engine::Image* flag = nullptr;
    for (engine::Image* image : copy->GetComponentsInChildren<engine::Image>(true)) {
      if (image->gameObject() != copy) {
        flag = image;
        break;
      }
    }
    // A button without an inner picture shows the flag on its own image.
    if (!flag) flag = copy->GetComponent<engine::Image>();
    if (flag) flag->SetSprite(hub->list_County[i].Get());
    copy->SetActive(true);
    screens::OnClick(copy, [self = engine::Handle<PlayerInfoPanel>(this), button = engine::Handle<engine::GameObject>(copy)] {
      if (PlayerInfoPanel* p = self.Get()) p->ClickCountry(button.Get());
    });
  }
}

void PlayerInfoPanel::Start() {
  screens::OnClick(btn_OK.Get(), [self = engine::Handle<PlayerInfoPanel>(this)] {
    if (PlayerInfoPanel* p = self.Get()) p->ClickOK();
  });
  const SaveData& profile = SaveData::Instance();
  if (engine::InputField* field = nameInputField.Get()) field->SetTextWithoutNotify(profile.PlayerName());
  // With the template and four flags there are 5 children: country 3 gives child 4, while country
  // 4 would need child 5 and falls back to 0.
  int country = profile.Country();
  engine::Transform* content = countryContent.Get();
  // A stored flag the list does not have shows the first one.
  if (!content || country < 0 || country + 1 >= content->childCount()) country = 0;
  temp = country;
  if (content && country + 1 < content->childCount()) SelectFlag(content->GetChild(country + 1));
}

void PlayerInfoPanel::SelectFlag(engine::Transform* button) {
  engine::Transform* marker = tr_Selected.Get();
  if (!marker || !button) return;
  // The world position is not kept and the local values are reset, so the marker lands on the
  // button's origin at the button's own scale.
  marker->SetParent(button, false);
  marker->SetLocalPosition(engine::Vector3::zero());
  marker->SetLocalRotation(engine::Quaternion::identity());
  marker->SetLocalScale(engine::Vector3::one());
}

void PlayerInfoPanel::OnEnter() {
  gameObject()->SetActive(true);
  transform()->SetLocalScale(engine::Vector3::one());
  if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
    group->alpha = 0;
    // A fade-out still running would go on to hide the panel that has just reopened, so it is
    // stopped first.
    fade_.Kill();
    fade_ = engine::FadeTo(group, 1, 0.3f);
  }
}

void PlayerInfoPanel::OnExit() {
  auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!group) {
    gameObject()->SetActive(false);
    return;
  }
  fade_.Kill();
  fade_ = engine::FadeTo(group, 0, 0.3f);
  fade_.OnComplete([self = engine::Handle<PlayerInfoPanel>(this)] {
    if (PlayerInfoPanel* p = self.Get()) p->gameObject()->SetActive(false);
  });
}

void PlayerInfoPanel::ClickCountry(engine::GameObject* pressed) {
  engine::GameObject* selected = nullptr;
  if (engine::EventSystem* events = engine::EventSystem::current()) selected = events->currentSelectedGameObject();
  if (!selected || selected->transform()->parent() != countryContent.Get()) selected = pressed;
  if (!selected) return;
  auto index = WholeNumber(selected->name());
  // An object whose name is not a number leaves both the marker and temp as they were.
  if (!index) return;
  SelectFlag(selected->transform());
  temp = *index;
}

void PlayerInfoPanel::deb(const std::string& tex) {
  if (engine::Text* t = headtex.Get()) t->SetText(tex);
}

void PlayerInfoPanel::SetPlayName(const std::string& name) { SaveData::Instance().SetPlayerName(name); }

void PlayerInfoPanel::ClickOK() {
  const std::string t = nameInputField.Get() ? nameInputField.Get()->text() : std::string();
  // Checked before anything is saved, so the command text does not become the player's name.
  if (t == tw::settings::kDevCommand) {
    GameManager::openGAD();
    deb("开启开发者模式");
    return;
  }
  // In developer mode text without a leading ~ does nothing, and a name can be saved again only
  // after the mode ends.
  if (GameManager::GADopen()) {
    if (t.rfind('~', 0) == 0) RunCommand(t);
    return;
  }
  SetPlayName(t);
  SaveData::Instance().SetCountry(temp);
  UIManager::Instance()->PopPanel(gameObject()->name());
}

void PlayerInfoPanel::RunCommand(const std::string& text) {
  // "~Quality=2" splits into "~Quality" and "2". Without an equals sign, npos makes substr take
  // the whole text as the command and the value stays empty.
  const size_t eq = text.find('=');
  const std::string command = text.substr(0, eq);
  const std::string valueText = eq == std::string::npos ? std::string() : text.substr(eq + 1);
  // Handled ahead of the value check because it needs no number.
  if (command == "~Close") {
    GameManager::CloseGAD();
    deb("关闭开发者模式");
    return;
  }
  if (command != "~Quality" && command != "~Max" && command != "~FrameRate") {
    deb("错误指令 ~ =");
    return;
  }
  const std::optional<int> value = WholeNumber(valueText);
  if (!value) {
    deb("指令的值须为整数：" + command + "=");
    return;
  }
  if (command == "~Quality") {
    engine::QualitySettings::SetQualityLevel(*value);
    deb("修改画质成功：" + std::to_string(*value));
  } else if (command == "~Max") {
    // The manager's own monitor is preferred; the scene search steps in when there is no manager
    // or its handle is empty.
    FramesNumber* frames = nullptr;
    if (GameManager* gm = GameManager::Instance()) frames = gm->framesnumber.Get();
    if (!frames) {
      auto found = engine::FindObjectsOfType<FramesNumber>();
      frames = found.empty() ? nullptr : found.front();
    }
    if (!frames) {
      deb("帧率监视器不存在，未修改");
      return;
    }
    frames->MinFrames = *value;
    deb("修改触发低画质线成功：" + std::to_string(*value));
  } else {
    engine::Application::SetTargetFrameRate(*value);
    deb("修改帧数上限为：" + std::to_string(*value));
  }
}
