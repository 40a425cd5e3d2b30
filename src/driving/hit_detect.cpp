#include "driving/hit_detect.h"

hitDetect::~hitDetect() = default;
