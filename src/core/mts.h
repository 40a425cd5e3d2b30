#pragma once
// Scene build indices and ad position codes of the build.

struct MTS {
  static constexpr int STARTINGSCENE_INDEX = 0;
  static constexpr int MAINMENU_INDEX = 1;
  static constexpr int GAMESCENE_INDEX = 2;
  static constexpr int CITYTRAFFIC_INDEX = 3; // loaded additively into the gameplay scene
  static constexpr int INFINITEDRIVE_INDEX = 4;
  static constexpr int CUSTOMIZATION_INDEX = 5;
  static constexpr int PORTRAITPARKING_INDEX = 6;
  static constexpr int ZIGZAG_INDEX = 7;
  static constexpr int PUZZLEPARKING_INDEX = 8;
  static constexpr int OPTIMIZEDGAMESCENE_INDEX = 9; // gameplay for devices with less memory

  // The gameplay scene for this device: the lighter one under 2900 MB of system memory.
  static int gameplaySceneForDevice();

  static constexpr int ADPOSITION_TOP = 1;
  static constexpr int ADPOSITION_BOTTOM = 2;
};
