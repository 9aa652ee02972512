/*
 * Builds a linked OpenGL program from two shader bodies and looks up its uniforms. Build compiles
 * both stages, links them and replaces the held program on success, so a failed rebuild leaves the
 * old one usable. A GL context must be current throughout.
 */
#include "engine/backend/gl/GlProgram.h"

#include <vector>

namespace engine {
namespace {

std::string Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
  GLuint s = glCreateShader(stage);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // One zeroed char at least, so an absent log reads as an empty string.
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, text.data());
    if (log) *log = text.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                      bool gles, std::string* error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, Header(gles) + std::string(vertexBody), &log);
  if (!vs) {
    if (error) *error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, Header(gles) + std::string(fragmentBody), &log);
  if (!fs) {
    glDeleteShader(vs);
    if (error) *error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are merely flagged here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, text.data());
    if (error) *error = std::string(name) + " link: " + text.data();
    glDeleteProgram(p);
    return false;
  }
  // Cached locations belong to the old program, so they are dropped with it.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  uniforms_.clear();
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint loc = glGetUniformLocation(id_, name);
  // A missing uniform is cached as -1 too, which glUniform calls silently ignore.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace engine
