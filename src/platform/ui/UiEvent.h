#pragma once
// A list of handlers that a widget calls (a button's click, an input field's end of edit).
// Handlers may add or remove handlers while it is being invoked; the change applies next time.
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;
  // Returns an id for RemoveListener.
  int AddListener(Handler h) {
    _handlers.push_back({++_nextId, std::move(h)});
    return _nextId;
  }
  void RemoveListener(int id) {
    for (size_t i = 0; i < _handlers.size(); ++i)
      if (_handlers[i].first == id) {
        _handlers.erase(_handlers.begin() + static_cast<long>(i));
        return;
      }
  }
  void RemoveAllListeners() { _handlers.clear(); }
  size_t listenerCount() const { return _handlers.size(); }
  void Invoke(Args... args) const {
    auto copy = _handlers;
    for (auto& [id, h] : copy)
      if (h) h(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> _handlers;
  int _nextId = 0;
};

}  // namespace platform
