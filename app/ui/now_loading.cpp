/*
 * Forwards the overlay calls to a reference-counted object and ties the click guard to this
 * component being enabled or disabled.
 */
#include "app/ui/now_loading.h"

#include "app/ui/common_ui.h"
#include "platform/engine/log.h"

namespace Pallix {

void NowLoading::initialize() {
    // An overlay set by the scene is kept; the search only fills an empty handle. The reset then
    // starts from a known count.
    if (!RefCount)
        RefCount =
            gameObject().getComponentInChildren<Corvane::Runtime::Utils::RefCountableSceneObject>(
                true);
    reset();
}

void NowLoading::show() {
    if (RefCount) RefCount->show();
}

void NowLoading::hide() {
    if (RefCount) RefCount->hide();
}

void NowLoading::reset() {
    if (RefCount)
        RefCount->reset();
    else
        platform::Log::warning("[NowLoading::reset] no overlay object");
}

void NowLoading::onEnable() {
    if (auto* ui = CommonUI::Instance.get()) ui->enableClickGuard(200);
}

void NowLoading::onDisable() {
    if (auto* ui = CommonUI::Instance.get()) ui->disableClickGuard();
}

}  // namespace Pallix
