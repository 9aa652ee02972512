#pragma once
#include <functional>
#include <string>

#include "data/MySceneData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

// The level chooser of the main menu and the owner of battle scene loading. The list snaps to
// one level; the battle scene of that level is loaded behind the menu as soon as it is chosen, so
// Play only starts the battle.
class StagePanel final : public UIBase {
 public:
  // Items of the list: enough to never reach the end.
  static constexpr int kItemCount = 2147483640;
  static constexpr const char* kItemTemplate = "level";
  static constexpr const char* kScenePrefix = "场景";
  // Distance from the snap centre at which an item has faded to its floor.
  static constexpr float kFadeDistance = 500.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  [[nodiscard]] static StagePanel* instance() { return instance_.Get(); }
  // Start-up: the program opens a scene of its own (a battle asked for on its command line), so the
  // page draws its level as always but leaves the scene unloaded instead of building one that
  // would be replaced at once.
  static inline bool programOpensStartScene = false;
  // Called with the scene the page is about to build at once, before it builds it (the program
  // starts that scene's navigation mesh on a worker meanwhile).
  static inline std::function<void(const std::string&)> beforeLoadNow;

  void Init();
  // Decides the level type (on the battle controller) and returns the scene number as text.
  std::string SetLevelType(int level);
  // Reload with the black fade; the callbacks run when the screen is black and when it clears.
  void MyLoadScene(int LevelIndex, std::function<void()> onHasFadeIn, std::function<void()> onStartFadeOut);
  // The list's snap-end handler.
  void MyLoadScene(engine::LoopListView* list, engine::LoopListViewItem* item);
  void RefreshLevelList(int levelid);
  void SetUnLockLevel(bool b) { unLockLevel = b; }
  void SelectWeapon(int /*i*/) {}
  void BeginDrag() { isMoving = true; }
  void btn_PlayClick();

  // Opacity and scale of an item `distance` units from the snap centre.
  [[nodiscard]] static float ItemScaleFor(float distance);
  // Whether a scene load started here is still running.
  [[nodiscard]] bool IsLoading() const { return loading_ > 0; }
  // Scrolls the list to `level` (the success panel moves it on to the next level).
  void MoveToLevel(int level);

  engine::Handle<engine::GameObject> modelContent;
  engine::Handle<engine::LoopListView> listView2;
  engine::Handle<engine::Button> btn_Play, btn_Weapon, btn_Shop;
  engine::Handle<engine::Image> image_BlackScreen;
  engine::Handle<engine::Image> image_BlackBg;
  bool unLockLevel = false;
  bool isMoving = false;
  engine::Handle<engine::Text> ShowNextText;
  bool cantouchplay = true;
  bool isbgm = false;
  std::string mScene;
  std::vector<engine::Handle<engine::GameObject>> List_obAll;
  MySceneData scendDataHid;

 private:
  engine::LoopListViewItem* OnGetItemByIndex(engine::LoopListView& listView, int index);
  engine::Routine BlackLoadScene(int Index, std::function<void()> onHasFadeIn,
                                 std::function<void()> onStartFadeOut);
  engine::Routine NotBlackLoadScene(int Index);
  // The scene of `level` with a freshly drawn type; empty (with a tip) when it cannot be loaded.
  std::string SceneFor(int level);
  void CloseFlyingBullets();
  void RunLoad(engine::Routine load);
  void UpdateMusic();
  [[nodiscard]] static MySceneData RowOf(int level);

  // Loads started and not finished; Play waits for none.
  int loading_ = 0;
  bool targetMusic_ = false;

  static inline engine::Handle<StagePanel> instance_;
};
