#pragma once
// The garage's controller: shows the vehicle chosen in the menu, opens one portion (tab) per
// category with its camera, applies each choice to the model at once, prices every category
// that has an unowned item chosen at 500 (once per category, whatever item of it), buys them
// with cash, and saves the choices and leaves or leaves without saving. The plate text is free
// and stored as it is typed.

#include <vector>

#include "garage/customization_categories.h"
#include "garage/customizations_getter.h"
#include "platform/ui.h"

class CustomizationsManager : public engine::Behaviour {
public:
  static inline engine::Ref<CustomizationsManager> instance;

  // One per vehicle, in vehicle-index order.
  std::vector<engine::Ref<CustomizationsGetter>> vehiclesCustomizations;
  engine::Ref<CustomizationsGetter> currentVehicleCustomisations;
  int currentVehicle = 0;

  engine::Ref<engine::GameObject> bodyPaintPortion, rimsPortion, windowPaintPortion, rimsPaintPortion,
      caliperPaintPortion, spoilerPortion, numberPlatePortion;
  engine::Ref<engine::GameObject> bodyPaintImage, rimsPortionImage, windowPaintImage, rimsPaintImage, caliperPaintImage,
      spoilerImage, numberPlateImage;
  // Rims and rims colour share rimsCam.
  engine::Ref<engine::GameObject> bodyPaintCam, rimsCam, windowCam, CaliperColorCam, spoilerCam, numberPlateCam;

  engine::Ref<platform::Image> firstBodyPaintButton, secondBodyPaintButton;
  std::vector<engine::Ref<platform::Image>> PaintButtons; // button n shows body colour n

  engine::Ref<platform::Text> currentBPText, currentRimText, currentWPText, currentRPText, currentCPText,
      currentSpoilerText, currentNPText;
  // Element n - 1 covers item n.
  std::vector<engine::Ref<engine::GameObject>> bodyPaintLocks, rimsLocks, windowPaintLocks, rimsPaintLocks,
      caliperPaintLocks, spoilerLocks, numberPlateLocks;

  engine::Ref<platform::InputField> numberPlateTextField;
  engine::Ref<platform::Text> priceText, cashText;
  engine::Ref<platform::Button> BuyButton;
  engine::Ref<engine::GameObject> saveAndLeaveButton;
  // The current-number colours: free or owned, and not yet paid for.
  platform::Color ownedColour = platform::colors::green;
  platform::Color unpaidColour = platform::colors::red;

  // Run-time.
  int currentBodyPaint = 0, currentRim = 0, currentWindowPaint = 0, currentRimsPaint = 0, currentCaliper = 0,
      currentSpoiler = 0, currentPlate = 0;
  int price = 0; // the cash due
  bool unpaidBPSelected = false, unpaidRimSelected = false, unpaidWPSelected = false, unpaidRPSelected = false,
       unpaidCPSelected = false, unpaidSpoilerSelected = false, unpaidNPSelected = false;

  void OpenPortion(int portion);
  void PaintBodyColour(int id) { choose(garage::Category::BodyColour, id); }
  void SetRim(int id) { choose(garage::Category::Rims, id); }
  void PaintWindowColour(int id) { choose(garage::Category::GlassColour, id); }
  void PaintRims(int id) { choose(garage::Category::RimsColour, id); }
  void PaintCalipers(int id) { choose(garage::Category::CaliperColour, id); }
  void SetSpoiler(int id) { choose(garage::Category::Spoiler, id); }
  void SetPlate(int id) { choose(garage::Category::Plate, id); }
  void SetPlateText(platform::InputField& textWidget);
  void BuyCustomizations();
  void SaveSettingsAndLeave();
  void Leave();

  // The category's current item, unpaid flag, current-number text and lock overlays.
  int& currentItem(garage::Category c);
  bool& unpaid(garage::Category c);
  engine::Ref<platform::Text>& currentText(garage::Category c);
  std::vector<engine::Ref<engine::GameObject>>& locks(garage::Category c);

protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

private:
  // The choice operations' one pattern.
  void choose(garage::Category c, int id);
  void createLockKeysOnce();
  void showLockOverlays();
  void showPrice();
  void colourText(garage::Category c, bool owned);
  void bannerCheck();
  int shownCash_ = -1;
};
