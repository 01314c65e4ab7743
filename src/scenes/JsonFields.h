#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/math/Vec3.h"
#include "scenes/LevelLayout.h"

namespace vm {

/// Parses a data file's text; a syntax error is refused naming the file.
nlohmann::json parseDataFile(std::string_view text, const std::string& fileName);
/// The whole text of a data file; a file that cannot be read is refused naming it.
std::string readDataFile(const std::filesystem::path& file);

/// Reads fields of one JSON object and reports failures with the field's full path.
class FieldReader {
 public:
  FieldReader(const nlohmann::json& node, std::string path, const std::string& where)
      : node_(node), path_(std::move(path)), where_(where) {}

  /// Throws LevelDataError naming the file, the level and the field.
  [[noreturn]] void fail(const std::string& field, const std::string& reason) const {
    throw LevelDataError(where_ + ": " + join(field) + ": " + reason);
  }

  const nlohmann::json& member(const std::string& field) const {
    if (!node_.is_object()) fail("", "expected an object");
    auto it = node_.find(field);
    if (it == node_.end()) fail(field, "missing");
    return *it;
  }
  bool has(const std::string& field) const { return node_.is_object() && node_.contains(field); }

  int integer(const std::string& field) const {
    const nlohmann::json& v = member(field);
    if (!v.is_number_integer()) fail(field, "expected a whole number");
    return v.get<int>();
  }
  float number(const std::string& field) const {
    const nlohmann::json& v = member(field);
    if (!v.is_number()) fail(field, "expected a number");
    return v.get<float>();
  }
  float positive(const std::string& field) const {
    const float v = number(field);
    if (!(v > 0)) fail(field, "must be greater than 0");
    return v;
  }
  bool flag(const std::string& field) const {
    const nlohmann::json& v = member(field);
    if (!v.is_boolean()) fail(field, "expected true or false");
    return v.get<bool>();
  }
  std::string text(const std::string& field) const {
    const nlohmann::json& v = member(field);
    if (!v.is_string()) fail(field, "expected a string");
    return v.get<std::string>();
  }
  Vec3 vec3(const std::string& field) const { return vec3At(member(field), field); }
  Vec3 vec3At(const nlohmann::json& v, const std::string& field) const {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      fail(field, "expected [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }
  const nlohmann::json& array(const std::string& field) const {
    const nlohmann::json& v = member(field);
    if (!v.is_array()) fail(field, "expected a list");
    return v;
  }
  FieldReader child(const nlohmann::json& node, const std::string& field) const { return {node, join(field), where_}; }

 private:
  std::string join(const std::string& field) const {
    if (path_.empty()) return field;
    if (field.empty()) return path_;
    return field[0] == '[' ? path_ + field : path_ + "." + field;
  }

  const nlohmann::json& node_;
  std::string path_;
  const std::string& where_;
};

}  // namespace vm
