#pragma once
// The stored look of one vehicle model: on creation it writes the vehicle's garage defaults
// that are missing, and on its first frame it paints the body, glass, rims and calipers, puts
// the chosen rims on the wheels, shows the chosen spoiler and dresses both plates. It sits on
// a child object of the model (made active once its settings are filled in); the garage hides
// and shows that model through it.

#include <string>
#include <vector>

#include "garage/customization_categories.h"
#include "platform/rendering.h"
#include "platform/ui.h"

class CustomizationsGetter : public engine::Behaviour {
public:
  // The vehicle's index in the menu's vehicle list.
  int vehicleID = 0;
  // The model's own materials (private to this model, so a paint changes only this vehicle).
  platform::MaterialRef bodyMaterial, rimMaterial, glassMaterial, caliperMaterial;
  std::vector<platform::Color> bodyColours, glassColours, rimsColours, caliperColours;
  std::vector<platform::MeshRef> rimLMeshes, rimRMeshes;
  engine::Ref<platform::MeshRenderer> rimFLRenderer, rimFRRenderer, rimRLRenderer, rimRRRenderer;
  std::vector<engine::Ref<platform::MeshRenderer>> extraLeftRim, extraRightRim;
  std::vector<engine::Ref<engine::GameObject>> spoilers; // spoiler item n is element n - 1
  engine::Ref<platform::MeshRenderer> frontPlate, backPlate;
  std::vector<platform::MaterialRef> plateMaterials;
  // The lettering colour of each plate design, so dark plates read too.
  std::vector<platform::Color> plateTextColours;
  engine::Ref<platform::WorldText> plateTextFront, plateTextBack;
  float plateTextWidth = 0.5f; // metres of plate the text may fill; longer texts are set smaller
  float plateTextSize = 0.11f; // the letter height of a short text

  // The stored spoiler, read when the model is created.
  int spoilerID = 0;

  // The model this look belongs to (the parent of this component's object).
  engine::GameObject& model() const;

  // Changes one category on the model to an item. A number outside the model's arrays (a
  // damaged store) is logged and changes nothing.
  void apply(garage::Category category, int id);
  // The stored choices of this vehicle, all at once.
  void applyStoredChoices();
  // Both plates show this text (fitted to the plate's width).
  void showPlateText(const std::string& text);
  void showPlateText(platform::WorldText* plate, const std::string& text) const;

protected:
  void awake() override;
  void start() override;

private:
  void applyRims(int id);
  void applySpoiler(int id);
  void applyPlate(int id);
};

namespace garage {
// Writes the defaults of a vehicle whose keys are absent: every choice 0 but rims id x 3 and
// spoiler id + 4, and the plate text "Ondrel Haulage Team". None of them is marked owned.
void writeDefaults(int vehicleID);
} // namespace garage
