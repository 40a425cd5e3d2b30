#include "route/checkpoint.h"

Checkpoint::~Checkpoint() = default;
