#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backend/gl/GlApi.h"
#include "engine/core/Handle.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Mesh;
class Texture2D;
class RenderTexture;

// GPU copies of meshes, textures and render targets, made on first use and re-made when the
// asset's version changes. Entries of destroyed assets (and images not drawn for a while) are
// freed by Sweep.
class GlResourceCache final {
 public:
  struct MeshEntry {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    uint64_t version = 0;
    std::vector<std::pair<GLsizei, GLsizei>> submeshes;  // (first index, count)
    HandleBase owner;
    bool valid = false;
    // Every triangle one colour and one normal: drawn with flat attributes from vertices
    // shared between triangles (about a third of the vertices of the unshared form).
    bool flat = false;
    int vertexCount = 0;
  };
  // Per-instance data of mesh draws (attributes 4..11): model matrix, normal matrix, tint.
  struct MeshInstance {
    float model[16];
    float normal[12];
    float tint[4];
  };
  struct Target {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
  };

  GlResourceCache() = default;
  ~GlResourceCache();
  GlResourceCache(const GlResourceCache&) = delete;
  GlResourceCache& operator=(const GlResourceCache&) = delete;

  // Null when the mesh cannot be drawn (no vertices, or indices out of range). The mesh's vertex
  // array also reads MeshInstance records from `instanceBuffer`.
  const MeshEntry* GetMesh(const Mesh& mesh, GLuint instanceBuffer);
  GLuint GetTexture(const Texture2D& texture);
  GLuint GetImage(const UiImage& image);
  // The render texture's target, made or resized as needed.
  const Target* GetRenderTexture(const RenderTexture& texture);
  // A texture for any texture-like object (Texture2D or RenderTexture); 0 for anything else.
  GLuint GetAnyTexture(const Object* texture);

  // Frees entries whose asset is gone and images unused for `maxIdleFrames`.
  void Sweep(int frame, int maxIdleFrames = 300);
  void SetFrame(int frame) { frame_ = frame; }
  [[nodiscard]] size_t meshCount() const { return meshes_.size(); }
  [[nodiscard]] size_t textureCount() const { return textures_.size() + images_.size() + targets_.size(); }

  // Scratch targets (post effects, reduced resolution), kept by slot.
  Target& Scratch(int slot, int width, int height, bool withDepth);

  static void MakeTarget(Target& t, int width, int height, bool withDepth, bool nearest = false);
  static void FreeTarget(Target& t);

 private:
  struct TextureEntry {
    GLuint id = 0;
    uint64_t version = 0;
    HandleBase owner;
    int filter = -1;
    int wrap = -1;
  };
  struct ImageEntry {
    GLuint id = 0;
    uint64_t version = 0;
    int lastUsed = 0;
  };
  struct TargetEntry {
    Target target;
    uint64_t version = 0;
    int depthBits = 0;
    HandleBase owner;
  };

  std::unordered_map<int, MeshEntry> meshes_;
  std::unordered_map<int, TextureEntry> textures_;
  std::unordered_map<uint64_t, ImageEntry> images_;
  std::unordered_map<int, TargetEntry> targets_;
  std::unordered_map<int, Target> scratch_;
  int frame_ = 0;
};

}  // namespace engine
