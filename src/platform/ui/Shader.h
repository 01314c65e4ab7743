#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vm {

class Engine;

/// How a material is drawn, known by name ("Standard", "Transparent/Diffuse").
struct Shader {
  std::string name;
  /// Drawn blended by the colour's alpha.
  bool transparent = false;
  bool operator==(const Shader&) const = default;

  /// The shader called `name` in this run's registry, or none.
  static std::optional<Shader> find(Engine& engine, const std::string& name);
  /// Adds a shader to this run's registry, replacing one of the same name.
  static void add(Engine& engine, Shader shader);
};

/// The shaders of one run, found by name. It starts with the standard ones:
/// "Standard", "Diffuse", "Transparent/Diffuse", "Unlit/Color", "Unlit/Texture",
/// "UI/Default" and "Particles/Standard Unlit".
class ShaderRegistry {
 public:
  ShaderRegistry();
  std::optional<Shader> find(const std::string& name) const;
  void add(Shader shader);

 private:
  std::vector<Shader> shaders_;
};

}  // namespace vm
