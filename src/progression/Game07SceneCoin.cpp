// The game scene's two counters besides experience: the coins (won in races, spent on skins) and
// the scratch items (up to three, each opens one seal of the race's scratch card). The values
// live in the save data; these keep the title's displays in step and save where they say so.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"

namespace Game07SceneGroup {

using LocalUserDataGroup::LocalUserData;

static_assert(Game07Scene::COIN_MAX == LocalUserData::G07_COIN_MAX);
static_assert(Game07Scene::SCRATCH_ITEM_MAX == LocalUserData::G07_SCRATCH_ITEM_MAX);

namespace {
// Counters saturate: summed in 64 bits, so no amount can wrap them.
int AddWithin(int value, int64_t add, int hi) {
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(value) + add, 0, hi));
}
}  // namespace

// --- Coins ---

void Game07Scene::AddCoin(int add) {
  LocalUserData::_g07Coin = AddWithin(LocalUserData::_g07Coin, add, COIN_MAX);
  UpdateDispCoin();
}

void Game07Scene::ConsumeCoin(int sub) {
  LocalUserData::_g07Coin = AddWithin(LocalUserData::_g07Coin, -static_cast<int64_t>(sub), COIN_MAX);
  UpdateDispCoin();
}

bool Game07Scene::IsConsumeCoin(int need) const { return LocalUserData::_g07Coin >= need; }

void Game07Scene::SaveCoin() { LocalUserData::SaveG07Coin(); }

void Game07Scene::UpdateDispCoin() {
  if (!_textCoin) return;
  _textCoin->SetText(std::to_string(LocalUserData::_g07Coin));
  if (_rtCoinFrame)
    _rtCoinFrame->SetSizeDelta(
        platform::Vec2(_textCoin->preferredWidth() + COIN_FRAME_PADDING, _rtCoinFrame->sizeDelta().y));
}

// --- Scratch items ---

int Game07Scene::GetScratchItemCount() const { return LocalUserData::_g07ScratchItem; }

void Game07Scene::AddScratchItem(int add) {
  LocalUserData::_g07ScratchItem = AddWithin(LocalUserData::_g07ScratchItem, add, SCRATCH_ITEM_MAX);
  UpdateDispScratchItem();
}

void Game07Scene::AddSaveExecScratchItem(int add) {
  AddScratchItem(add);
  LocalUserData::SaveG07ScratchItem();
  LocalUserData::ExecSave();
}

bool Game07Scene::IsScratchItemFull() const { return LocalUserData::_g07ScratchItem >= SCRATCH_ITEM_MAX; }

void Game07Scene::UpdateDispScratchItem(const std::array<platform::Image*, SCRATCH_ITEM_MAX>& images,
                                        const std::shared_ptr<platform::Sprite>& sprOn,
                                        const std::shared_ptr<platform::Sprite>& sprOff) {
  const int held = LocalUserData::_g07ScratchItem;
  for (int i = 0; i < SCRATCH_ITEM_MAX; ++i)
    if (platform::Image* image = images[static_cast<size_t>(i)]) image->SetSprite(i < held ? sprOn : sprOff);
}

void Game07Scene::UpdateDispScratchItem() {
  UpdateDispScratchItem(_imageScratchItems, _sprScratchItemOn, _sprScratchItemOff);
}

// --- The title's refresh ---

void Game07Scene::UpdateDispCoinScratchName() {
  UpdateDispCoin();
  UpdateDispScratchItem();
  if (_iptFldPlayerName) _iptFldPlayerName->SetText(LocalUserData::_playerName);
}

}  // namespace Game07SceneGroup
