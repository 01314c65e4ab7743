#include "scenes/JsonFields.h"

#include <fstream>
#include <sstream>

namespace vm {

nlohmann::json parseDataFile(std::string_view text, const std::string& fileName) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& ex) {
    throw LevelDataError(fileName + ": not valid JSON: " + ex.what());
  }
}

std::string readDataFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LevelDataError(file.filename().string() + ": cannot be read (" + file.string() + ")");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace vm
