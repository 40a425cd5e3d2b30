#pragma once
// The catalogue of rule icons the rules panel shows: one sprite name per rule (drawn road-sign
// icons until art exists).

#include <string>

struct SpritesInstructions {
  std::string GiveWay = "GiveWay";
  std::string NoEntry = "NoEntry";
  std::string DoubleLineCrossing = "DoubleLineCrossing";
  std::string Railway = "Railway";
  std::string DrawBridge = "DrawBridge";
  std::string Night = "Night";
  std::string NoOvertake = "NoOvertake";
  std::string NoStopping = "NoStopping";
  std::string NoCollision = "NoCollision";
  std::string NoFalling = "NoFalling";
  // The verdicts the bus's own controls earn.
  std::string EngineStart = "EngineStart";
  std::string SeatBelt = "SeatBelt";
  std::string LeftTurn = "ArrowLeft";
  std::string RightTurn = "ArrowRight";
  std::string TrafficSignal = "TrafficSignal";
  std::string OverSpeed = "SpeedLimit50";
  std::string AiCarHit = "NoCollision";
};
