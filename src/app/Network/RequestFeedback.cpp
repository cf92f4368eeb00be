/*
 * Shows request state through the global view objects. The lock calls do nothing while there is no
 * lockingScene, and a refused code becomes a tip only when the error table has a row for it.
 */
#include "app/Network/RequestFeedback.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/model/ServerBlock.h"
#include "app/views/AppView.h"
#include "app/views/common/CommonTip.h"
#include "app/views/common/LockingScene.h"
#include "engine/log/Log.h"

namespace requestFeedback {

void showLock() {
  if (lockingScene) lockingScene->show();
}

void hideLock() {
  if (lockingScene) lockingScene->hide();
}

void showTip(const std::string& text) {
  appView->addTo(GameConfig::appViewItemProperty::kTipGround, CommonTip::create(text));
}

void showUnreachableTip() {
  // Held weakly, so the tip counts as shown until its last owner drops it; the pointer then
  // expires and the next call can show another.
  static std::weak_ptr<CommonTip> shown;
  if (!appView || !shown.expired()) return;
  auto tip = CommonTip::create("网络连接失败，请稍后再试");
  shown = tip;
  appView->addTo(GameConfig::appViewItemProperty::kTipGround, tip);
}

void showErrorTip(const nlohmann::json& code) {
  const auto& table = extraConfig->ErrorConfig();
  if (const auto id = serverBlock::integer<int>(code)) {
    if (const auto* row = table.find(*id)) {
      showTip(row->msg);
      return;
    }
  }
  // Reached when the code is no int or has no row; null gets its own word so the log line still
  // names something.
  const std::string shown = code.is_null() ? "null" : serverBlock::text(code);
  engine::log::info("%s", ConfigIdMissing(table.name(), shown).what());
}

}  // namespace requestFeedback
