/*
 * Turns JSON text into checked values and placed boxes, reporting bad data as a LevelDataError. A
 * file is read, then parsed into a tree; a FieldReader checks the members of one object in it, and
 * the box readers are built on that. Child readers carry their path, so a message can point at a
 * field inside a list entry. Optional fields are tested with has() first: absent ones get a
 * default, but present ones with a wrong value still fail.
 */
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
  // Stream output drops trailing zeros, so 1000 reads "1000" where std::to_string would give
  // "1000.000000".
  text << limit;
  return text.str();
}

}  // namespace

nlohmann::json parseDataFile(std::string_view text, const std::string& fileName) {
  // parse_error derives from json::exception, so it has to be caught first to keep its own
  // message.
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
    // The short name leads the message like in the parsing errors, and the full path follows in
    // brackets.
    throw LevelDataError(file.filename().string() + ": " + ex.what() + " (" + file.string() + ")");
  }
}

void FieldReader::fail(const std::string& field, const std::string& reason) const {
  // Throws every time, so callers use their value after a failed check without returning first.
  throw LevelDataError(where_ + ": " + join(field) + ": " + reason);
}

const nlohmann::json& FieldReader::member(const std::string& field) const {
  // The empty field makes join() name the object itself instead of one of its members.
  if (!node_.is_object()) fail("", "expected an object");
  auto it = node_.find(field);
  // A member that is present but null passes here and is refused by the type check of the caller.
  if (it == node_.end()) fail(field, "missing");
  return *it;
}

int FieldReader::integer(const std::string& field) const {
  const nlohmann::json& v = member(field);
  // 3.0 is refused too, since the parser stores it as a floating-point number.
  if (!v.is_number_integer()) fail(field, "expected a whole number");
  // The range is tested on the 64-bit value because get<int>() converts without a check:
  // 4294967297 would become 1. Unsigned values are read as such so that those above the signed
  // range are not taken for negative ones.
  const bool fits =
      v.is_number_unsigned() ? std::in_range<int>(v.get<std::uint64_t>()) : std::in_range<int>(v.get<std::int64_t>());
  if (!fits) fail(field, v.dump() + " does not fit a 32-bit whole number");
  return v.get<int>();
}

float FieldReader::numberAt(const nlohmann::json& v, const std::string& field, double limit,
                            const char* expected) const {
  if (!v.is_number()) fail(field, expected);
  const double number = v.get<double>();
  // Written as a negation so that NaN fails as well; the limit itself is allowed.
  if (!(std::fabs(number) <= limit)) fail(field, v.dump() + " lies beyond ±" + limitText(limit));
  return static_cast<float>(number);
}

float FieldReader::number(const std::string& field, double limit) const {
  return numberAt(member(field), field, limit, "expected a number");
}

float FieldReader::positive(const std::string& field, double limit) const {
  const float v = number(field, limit);
  // Tested after the conversion to float, so a number such as 1e-60, which becomes 0, is refused.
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
  // A bad element is reported under the field's name, without its index.
  for (std::size_t i = 0; i < 3; ++i) xyz[i] = numberAt(v[i], field, data_limits::kMaxCoordinate, "expected [x, y, z]");
  return {xyz[0], xyz[1], xyz[2]};
}

const nlohmann::json& FieldReader::array(const std::string& field) const {
  const nlohmann::json& v = member(field);
  if (!v.is_array()) fail(field, "expected a list");
  // Refusing long lists here spares callers a limit of their own when they loop over the entries.
  if (v.size() > data_limits::kMaxListLength)
    fail(field, std::to_string(v.size()) + " entries, more than the " + std::to_string(data_limits::kMaxListLength) +
                    " a list may hold");
  return v;
}

std::string FieldReader::join(const std::string& field) const {
  // With the path "level", the field "size" gives "level.size", "[2]" gives "level[2]" and an
  // empty field gives "level".
  if (path_.empty()) return field;
  if (field.empty()) return path_;
  return field[0] == '[' ? path_ + field : path_ + "." + field;
}

namespace {

/// A placed box's "name" (else `defaultName`), "position" and "heading" (else 0).
PlacedBox readPlacement(const FieldReader& r, const std::string& defaultName) {
  // The size is left to the caller, because a placed box must have one while some obstacles may go
  // without.
  PlacedBox box;
  box.name = r.has("name") ? r.text("name") : defaultName;
  box.position = r.vec3("position");
  box.heading = r.has("heading") ? r.number("heading", data_limits::kMaxHeading) : 0.0f;
  return box;
}

Vec3 readSize(const FieldReader& r) {
  const Vec3 size = r.vec3("size");
  // The vector reader accepts zero and negative numbers, so the sides are checked here.
  if (!(size.x > 0 && size.y > 0 && size.z > 0)) r.fail("size", "every side must be greater than 0");
  return size;
}

/// One hexadecimal digit's value, or -1.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color readColour(const FieldReader& r, const std::string& field) {
  const std::string text = r.text(field);
  int channels[3] = {};
  // The length is settled before any digit is read, which keeps the indices below in range.
  // "#1a2b3c" gives 26, 43 and 60.
  bool ok = text.size() == 7 && text[0] == '#';
  for (std::size_t i = 0; ok && i < 3; ++i) {
    const int high = hexDigit(text[1 + 2 * i]);
    const int low = hexDigit(text[2 + 2 * i]);
    ok = high >= 0 && low >= 0;
    // With a bad digit this value is meaningless, but ok is then false and the function fails
    // before using it.
    channels[i] = high * 16 + low;
  }
  if (!ok) r.fail(field, "expected a colour \"#rrggbb\"");
  return Color::rgba8(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                      static_cast<std::uint8_t>(channels[2]));
}

template <typename Table>
std::string namesOf(const Table& table, std::string_view (*name)(typename Table::value_type)) {
  std::string names;
  for (const auto& entry : table) names += (names.empty() ? "" : ", ") + std::string(name(entry));
  return names;
}

}  // namespace

PlacedBox readPlacedBox(const FieldReader& r, const std::string& defaultName) {
  PlacedBox box = readPlacement(r, defaultName);
  box.size = readSize(r);
  return box;
}

PlacedBox readObstacle(const FieldReader& r, const std::string& defaultName) {
  PlacedBox box = readPlacement(r, defaultName);
  ObstacleLook& look = box.look;
  // The kind is read first because it decides which other fields are allowed and whether a size is
  // required.
  if (r.has("kind")) {
    const std::string kind = r.text("kind");
    const auto known = obstacleKindNamed(kind);
    if (!known) r.fail("kind", "\"" + kind + "\" is not a kind (" + namesOf(kObstacleKinds, obstacleKindName) + ")");
    look.kind = *known;
  }
  const bool parkedCar = look.kind == ObstacleKind::ParkedCar;
  for (const char* carField : {"body", "colour"})
    if (!parkedCar && r.has(carField)) r.fail(carField, "only a parked_car has a " + std::string(carField));
  // A plain box has to state its size; for other kinds a given size replaces the default.
  if (look.kind == ObstacleKind::Box || r.has("size")) box.size = readSize(r);
  if (parkedCar && r.has("body")) {
    const std::string body = r.text("body");
    const auto known = carBodyNamed(body);
    if (!known) r.fail("body", "\"" + body + "\" is not a body (" + namesOf(kCarBodies, carBodyName) + ")");
    look.body = *known;
  } else if (parkedCar && r.has("size")) {
    // With a size but no body, the body follows from the length, the box's z side.
    look.body = carBodyNearestInLength(box.size.z);
  }
  if (parkedCar && r.has("colour")) look.colour = readColour(r, "colour");
  // Comes last because the default size depends on both the kind and the body settled above.
  if (!r.has("size")) box.size = obstacleDefaultSize(look.kind, look.body);
  return box;
}

namespace {

std::vector<PlacedBox> readEach(const FieldReader& r, const std::string& field, const std::string& defaultName,
                                PlacedBox (*read)(const FieldReader&, const std::string&)) {
  std::vector<PlacedBox> boxes;
  // An empty list gives an empty result. The first bad entry throws, so no partial list is
  // returned. Entry 2 of "obstacles" is reported as "obstacles[2]", and entries without a name
  // share defaultName.
  const nlohmann::json& list = r.array(field);
  for (std::size_t i = 0; i < list.size(); ++i)
    boxes.push_back(read(r.child(list[i], field + "[" + std::to_string(i) + "]"), defaultName));
  return boxes;
}

}  // namespace

std::vector<PlacedBox> readPlacedBoxes(const FieldReader& r, const std::string& field, const std::string& defaultName) {
  return readEach(r, field, defaultName, readPlacedBox);
}

std::vector<PlacedBox> readObstacles(const FieldReader& r, const std::string& field, const std::string& defaultName) {
  return readEach(r, field, defaultName, readObstacle);
}

}  // namespace vm
