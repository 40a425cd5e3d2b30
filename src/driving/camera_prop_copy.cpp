/*
 * Copies the lens values to thisCam and the rotation to its own object, leaving the position
 * alone.
 */
#include "driving/camera_prop_copy.h"

void CameraPropCopy::lateUpdate() {
  if (!toCopy || !thisCam) return;
  thisCam->farClipPlane = toCopy->farClipPlane;
  thisCam->nearClipPlane = toCopy->nearClipPlane;
  thisCam->fieldOfView = toCopy->fieldOfView;
  transform().setRotation(toCopy->transform().rotation());
}
