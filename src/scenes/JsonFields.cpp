#include "scenes/JsonFields.h"

#include "platform/core/RegularFile.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <utility>

namespace vm {

namespace {

std::string limitText(double limit) {
  std::ostringstream text;
  text << limit;
  return text.str();
}

}  // namespace

nlohmann::json parseDataFile(std::string_view text, const std::string& fileName) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& ex) {
    throw LevelDataError(fileName + ": not valid JSON: " + ex.what());
  } catch (const nlohmann::json::exception& ex) {
    // A number beyond the double range (1e400) is refused while parsing.
    throw LevelDataError(fileName + ": a number is out of range: " + ex.what());
  }
}

std::string readDataFile(const std::filesystem::path& file, std::uintmax_t byteLimit, const std::string& kind) {
  try {
    return readRegularFile(file, byteLimit, kind);
  } catch (const RegularFileError& ex) {
    throw LevelDataError(file.filename().string() + ": " + ex.what() + " (" + file.string() + ")");
  }
}

void FieldReader::fail(const std::string& field, const std::string& reason) const {
  throw LevelDataError(where_ + ": " + join(field) + ": " + reason);
}

const nlohmann::json& FieldReader::member(const std::string& field) const {
  if (!node_.is_object()) fail("", "expected an object");
  auto it = node_.find(field);
  if (it == node_.end()) fail(field, "missing");
  return *it;
}

int FieldReader::integer(const std::string& field) const {
  const nlohmann::json& v = member(field);
  if (!v.is_number_integer()) fail(field, "expected a whole number");
  const bool fits =
      v.is_number_unsigned() ? std::in_range<int>(v.get<std::uint64_t>()) : std::in_range<int>(v.get<std::int64_t>());
  if (!fits) fail(field, v.dump() + " does not fit a 32-bit whole number");
  return v.get<int>();
}

float FieldReader::numberAt(const nlohmann::json& v, const std::string& field, double limit,
                            const char* expected) const {
  if (!v.is_number()) fail(field, expected);
  const double number = v.get<double>();
  if (!(std::fabs(number) <= limit)) fail(field, v.dump() + " lies beyond ±" + limitText(limit));
  return static_cast<float>(number);
}

float FieldReader::number(const std::string& field, double limit) const {
  return numberAt(member(field), field, limit, "expected a number");
}

float FieldReader::positive(const std::string& field, double limit) const {
  const float v = number(field, limit);
  if (!(v > 0)) fail(field, "must be greater than 0");
  return v;
}

bool FieldReader::flag(const std::string& field) const {
  const nlohmann::json& v = member(field);
  if (!v.is_boolean()) fail(field, "expected true or false");
  return v.get<bool>();
}

std::string FieldReader::text(const std::string& field) const {
  const nlohmann::json& v = member(field);
  if (!v.is_string()) fail(field, "expected a string");
  return v.get<std::string>();
}

Vec3 FieldReader::vec3At(const nlohmann::json& v, const std::string& field) const {
  if (!v.is_array() || v.size() != 3) fail(field, "expected [x, y, z]");
  float xyz[3];
  for (std::size_t i = 0; i < 3; ++i) xyz[i] = numberAt(v[i], field, data_limits::kMaxCoordinate, "expected [x, y, z]");
  return {xyz[0], xyz[1], xyz[2]};
}

const nlohmann::json& FieldReader::array(const std::string& field) const {
  const nlohmann::json& v = member(field);
  if (!v.is_array()) fail(field, "expected a list");
  if (v.size() > data_limits::kMaxListLength)
    fail(field, std::to_string(v.size()) + " entries, more than the " + std::to_string(data_limits::kMaxListLength) +
                    " a list may hold");
  return v;
}

std::string FieldReader::join(const std::string& field) const {
  if (path_.empty()) return field;
  if (field.empty()) return path_;
  return field[0] == '[' ? path_ + field : path_ + "." + field;
}

PlacedBox readPlacedBox(const FieldReader& r, const std::string& defaultName) {
  PlacedBox box;
  box.name = r.has("name") ? r.text("name") : defaultName;
  box.position = r.vec3("position");
  box.heading = r.has("heading") ? r.number("heading", data_limits::kMaxHeading) : 0.0f;
  box.size = r.vec3("size");
  if (!(box.size.x > 0 && box.size.y > 0 && box.size.z > 0)) r.fail("size", "every side must be greater than 0");
  return box;
}

std::vector<PlacedBox> readPlacedBoxes(const FieldReader& r, const std::string& field, const std::string& defaultName) {
  std::vector<PlacedBox> boxes;
  const nlohmann::json& list = r.array(field);
  for (std::size_t i = 0; i < list.size(); ++i)
    boxes.push_back(readPlacedBox(r.child(list[i], field + "[" + std::to_string(i) + "]"), defaultName));
  return boxes;
}

}  // namespace vm
