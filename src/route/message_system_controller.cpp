#include "route/message_system_controller.h"

void MessageSystemController::awake() { instance = this; }

void MessageSystemController::ShowInfoMessage(const std::string& msg, float showDelay, float hideDelay) {
  engine::Log::info("MessageSystemController.ShowInfoMessage: " + msg + " (after " + std::to_string(showDelay) +
                    " s for " + std::to_string(hideDelay) + " s)");
}

void MessageSystemController::ShowFineMessage(const std::string& Msg, float showDelay, float HideDelay) {
  engine::Log::info("MessageSystemController.ShowFineMessage: " + Msg + " (after " + std::to_string(showDelay) +
                    " s for " + std::to_string(HideDelay) + " s)");
}
