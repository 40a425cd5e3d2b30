#include "frontend/main_menu_script.h"

void MainMenuScript::awake() { instance = this; }

void MainMenuScript::onDestroy() {
  if (instance.get() == this) instance = {};
}

void MainMenuScript::levelScreenOption(int option) {
  buttonClick();
  (void)option;
}

void MainMenuScript::buttonClick() {}
