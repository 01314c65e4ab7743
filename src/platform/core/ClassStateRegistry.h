#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/TypeInfo.h"

namespace vm {

/// What one run knows about the game's classes: the class-wide state of each
/// (one value per type, created on first use and kept until the run ends) and
/// the component classes seen so far, so their class-wide fields can be read by name.
class ClassStateRegistry {
 public:
  /// The class-wide state `S`, value-initialised on first use.
  template <class S>
  S& get() {
    auto& slot = states_[std::type_index(typeid(S))];
    if (!slot) slot = std::make_unique<Holder<S>>();
    return static_cast<Holder<S>*>(slot.get())->value;
  }

  /// Remembers a component class seen in this run.
  void noteType(const TypeInfo& type) { types_.emplace(type.name, &type); }
  /// A component class seen in this run, or nullptr.
  const TypeInfo* knownType(const std::string& className) const {
    auto it = types_.find(className);
    return it == types_.end() ? nullptr : it->second;
  }

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class S>
  struct Holder final : HolderBase {
    S value{};
  };

  std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> states_;
  std::map<std::string, const TypeInfo*> types_;
};

}  // namespace vm
