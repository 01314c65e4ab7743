/*
 * Finds fields, operations and class fields of a type description by exact name, through one
 * shared linear search.
 */
#include "platform/core/TypeInfo.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace vm {

namespace {
// Gives the first item of that name, or nullptr. The pointer refers into the list itself, and
// front() is only named for its type, so an empty list is fine.
template <class List>
auto findNamed(const List& list, const std::string& name) -> decltype(&list.front()) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.name == name; });
  return it == list.end() ? nullptr : &*it;
}
}  // namespace

const FieldInfo* TypeInfo::field(const std::string& fieldName) const { return findNamed(fields, fieldName); }
const OperationInfo* TypeInfo::operation(const std::string& operationName) const {
  return findNamed(operations, operationName);
}
const ClassFieldInfo* TypeInfo::classField(const std::string& fieldName) const {
  return findNamed(classFields, fieldName);
}

}  // namespace vm
