#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/backend/gl/GlApi.h"

namespace engine {

// One linked shader program and its uniform locations (looked up once).
class GlProgram final {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles both stages after the version header (desktop "#version 330 core", or GLES 3.0
  // with precision qualifiers). False with the driver's log in `error`.
  bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles,
             std::string* error);
  void Use() const { glUseProgram(id_); }
  [[nodiscard]] GLuint id() const { return id_; }
  // -1 when the program has no such (active) uniform.
  [[nodiscard]] GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
