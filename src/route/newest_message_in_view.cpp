#include "route/newest_message_in_view.h"

void NewestMessageInView::lateUpdate() {
  if (!view || !list) return;
  const int rows = list->transform().childCount();
  if (rows == rows_) return;
  rows_ = rows;
  list->arrange(); // the new row counts before the UI pass places it
  view->setVerticalNormalizedPosition(0.0f);
}
