#pragma once
// Designer-bound responses: an ordered list of calls set by the scene builder (or added at run
// time), run in order when the response is invoked.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class ResponseT {
public:
  using Callback = std::function<void(Args...)>;
  using ListenerId = unsigned;

  ListenerId addListener(Callback fn) {
    const ListenerId id = ++lastId_;
    calls_.push_back({id, std::move(fn)});
    return id;
  }
  // Removes one listener; unknown ids are ignored.
  void removeListener(ListenerId id) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [id](const Entry& e) { return e.id == id; }),
                 calls_.end());
  }
  void removeAllListeners() { calls_.clear(); }
  int listenerCount() const { return static_cast<int>(calls_.size()); }
  bool empty() const { return calls_.empty(); }

  // Calls every listener in the order added. Listeners added or removed by a call take
  // effect at the next invoke.
  void invoke(Args... args) const {
    const std::vector<Entry> snapshot = calls_;
    for (const Entry& e : snapshot)
      if (e.fn) e.fn(args...);
  }
  void operator()(Args... args) const { invoke(args...); }

private:
  struct Entry {
    ListenerId id;
    Callback fn;
  };
  std::vector<Entry> calls_;
  ListenerId lastId_ = 0;
};

using Response = ResponseT<>;

} // namespace engine
