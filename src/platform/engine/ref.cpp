/*
 * Gives each object a shared life token and a unique id, clearing the token on destruction.
 */
#include "platform/engine/ref.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<unsigned long long> nextInstanceId{1};
}

Object::Object() : token_(std::make_shared<LifeToken>(LifeToken{this})), id_(nextInstanceId++) {}

Object::~Object() { token_->target = nullptr; }

} // namespace engine
