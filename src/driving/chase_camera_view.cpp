/*
 * Finds both cameras on its own object unless they were assigned, then copies the lens values
 * across in each late update.
 */
#include "driving/chase_camera_view.h"

void ChaseCameraView::awake() {
  if (!lens) lens = getComponent<engine::Camera>();
  if (!view) view = getComponent<platform::VirtualCamera>();
  if (lens) lens->setEnabled(false);
}

void ChaseCameraView::lateUpdate() {
  if (!lens || !view) return;
  view->fieldOfView = lens->fieldOfView;
  view->nearClipPlane = lens->nearClipPlane;
  view->farClipPlane = lens->farClipPlane;
}
