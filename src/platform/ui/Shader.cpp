/*
 * Keeps shaders in a list searched by name, with Shader's static calls going to the registry held
 * by the given engine. Lookups return copies, so replacing a shader does not alter those already
 * handed out.
 */
#include "platform/ui/Shader.h"

#include "platform/core/Engine.h"

namespace vm {

ShaderRegistry::ShaderRegistry()
    : shaders_{
          {"Standard", false},      {"Diffuse", false},   {"Transparent/Diffuse", true},     {"Unlit/Color", false},
          {"Unlit/Texture", false}, {"UI/Default", true}, {"Particles/Standard Unlit", true}} {}

std::optional<Shader> ShaderRegistry::find(const std::string& name) const {
  for (const auto& shader : shaders_)
    if (shader.name == name) return shader;
  return std::nullopt;
}

// Replacing in place keeps names unique, so find can stop at its first match.
void ShaderRegistry::add(Shader shader) {
  for (auto& existing : shaders_)
    if (existing.name == shader.name) {
      existing = std::move(shader);
      return;
    }
  shaders_.push_back(std::move(shader));
}

std::optional<Shader> Shader::find(Engine& engine, const std::string& name) {
  return engine.classState<ShaderRegistry>().find(name);
}

void Shader::add(Engine& engine, Shader shader) { engine.classState<ShaderRegistry>().add(std::move(shader)); }

}  // namespace vm
