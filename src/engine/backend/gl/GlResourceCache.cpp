/*
 * Turns engine meshes, textures, UI images and render targets into OpenGL objects the first time
 * they are asked for, and hands the same objects back until the source changes. Each lookup finds
 * its entry by instance id, key or slot, compares the stored version, size or settings, and
 * uploads again only on a mismatch. Meshes go through a packing step that shares vertices when
 * shading is flat. Sweep drops entries whose owner is gone and images left idle, while scratch
 * targets stay until the destructor. A current GL context is needed throughout, the destructor
 * included.
 */
#include "engine/backend/gl/GlResourceCache.h"

#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Interleaved vertex: position, normal, colour (bytes), uv.
struct PackedVertex {
  float px, py, pz;
  float nx, ny, nz;
  uint8_t r, g, b, a;
  float u, v;
};
// The attribute offsets below rely on this layout without padding: 12 bytes of position, 12 of
// normal, 4 of colour and 8 of uv make 36.
static_assert(sizeof(PackedVertex) == 36);

// Clamps first so the cast can't overflow, then rounds to nearest by adding a half: 0.5 gives
// 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
uint8_t ToByte(float f) {
  f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
  return static_cast<uint8_t>(f * 255.0f + 0.5f);
}

// Zeroing the names makes a second call harmless and lets GetMesh see that the entry has no vertex
// array.
void DeleteMesh(GlResourceCache::MeshEntry& e) {
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.ibo) glDeleteBuffers(1, &e.ibo);
  e.vao = e.vbo = e.ibo = 0;
}

}  // namespace

GlResourceCache::~GlResourceCache() {
  for (auto& [id, e] : meshes_) DeleteMesh(e);
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [key, i] : images_) glDeleteTextures(1, &i.id);
  for (auto& [id, t] : targets_) FreeTarget(t.target);
  for (auto& [slot, t] : scratch_) FreeTarget(t);
}

namespace {

PackedVertex Pack(const Vector3& p, const Vector3& n, const Color& c, const Vector2& t) {
  PackedVertex v;
  v.px = p.x, v.py = p.y, v.pz = p.z;
  v.nx = n.x, v.ny = n.y, v.nz = n.z;
  v.r = ToByte(c.r), v.g = ToByte(c.g), v.b = ToByte(c.b), v.a = ToByte(c.a);
  v.u = t.x, v.v = t.y;
  return v;
}

// True when each triangle's three corners carry one normal and one colour.
bool IsFlat(const Mesh& mesh) {
  // Without one normal per vertex the mesh can't count as flat, and GetMesh takes the plain path,
  // which fills in missing normals.
  const auto& nor = mesh.normals();
  const auto& col = mesh.colors();
  if (nor.size() != mesh.vertices().size()) return false;
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& t = mesh.GetTriangles(s);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const auto a = static_cast<size_t>(t[i]), b = static_cast<size_t>(t[i + 1]),
                 c = static_cast<size_t>(t[i + 2]);
      if (!(nor[a] == nor[b] && nor[a] == nor[c])) return false;
      // A mesh without colours is drawn white throughout, so only the normals decide.
      if (!col.empty() &&
          !(col[a].r == col[b].r && col[a].g == col[b].g && col[a].b == col[b].b && col[a].a == col[b].a &&
            col[a].r == col[c].r && col[a].g == col[c].g && col[a].b == col[c].b && col[a].a == col[c].a)) {
        return false;
      }
    }
  }
  return true;
}

// Corners weld only when position and uv match bit for bit. Equality must work on bytes because
// the hash does: with float comparison 0.0 and -0.0 would be equal yet hash differently. The five
// floats leave no padding to upset memcmp.
struct WeldKey {
  float x, y, z, u, v;
  bool operator==(const WeldKey& o) const { return std::memcmp(this, &o, sizeof(WeldKey)) == 0; }
};
struct WeldHash {
  size_t operator()(const WeldKey& k) const {
    uint32_t w[5];
    std::memcpy(w, &k, sizeof(w));
    size_t h = 1469598103934665603ull;
    // Mixes in one 32-bit word at a time; the unsigned multiplication may wrap, which is well
    // defined.
    for (uint32_t x : w) h = (h ^ x) * 1099511628211ull;
    return h;
  }
};

// Shares corners between flat triangles. With flat attributes the last corner of a triangle
// (the provoking vertex) gives its normal and colour, so each triangle needs a last corner of its
// own; the other two corners only give positions and texture coordinates and can be anyone's.
void WeldFlat(const Mesh& mesh, std::vector<PackedVertex>& verts, std::vector<uint32_t>& indices,
              std::vector<std::pair<GLsizei, GLsizei>>& submeshes) {
  const auto& pos = mesh.vertices();
  const auto& nor = mesh.normals();
  const auto& col = mesh.colors();
  const auto& uv = mesh.uv();
  std::unordered_map<WeldKey, uint32_t, WeldHash> welded;
  // Runs parallel to verts: true once a vertex carries some triangle's normal and colour, after
  // which no other triangle may write to it.
  std::vector<bool> claimed;
  // Normal and colour are left out of the key on purpose, so corners of differently facing
  // triangles can still share a vertex.
  auto keyOf = [&](size_t i) {
    const Vector2 t = i < uv.size() ? uv[i] : Vector2();
    return WeldKey{pos[i].x, pos[i].y, pos[i].z, t.x, t.y};
  };
  auto colorOf = [&](size_t i) { return i < col.size() ? col[i] : Color::white(); };
  auto uvOf = [&](size_t i) { return i < uv.size() ? uv[i] : Vector2(); };
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& t = mesh.GetTriangles(s);
    // Records first index and index count; the start is taken before this submesh's indices are
    // appended.
    submeshes.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(t.size()));
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const size_t src[3] = {static_cast<size_t>(t[i]), static_cast<size_t>(t[i + 1]),
                             static_cast<size_t>(t[i + 2])};
      uint32_t w[3];
      for (int k = 0; k < 3; ++k) {
        // The candidate index is the current vertex count, which is right only because a new key
        // pushes its vertex straight afterwards.
        auto [it, added] = welded.try_emplace(keyOf(src[k]), static_cast<uint32_t>(verts.size()));
        if (added) {
          verts.push_back(Pack(pos[src[k]], nor[src[k]], colorOf(src[k]), uvOf(src[k])));
          claimed.push_back(false);
        }
        w[k] = it->second;
      }
      int last = -1;
      // Looks for a corner no triangle has claimed, trying the original last corner first. For a
      // quad split into (0,1,2) and (0,2,3), the first triangle claims 2 and the second claims 3,
      // so four vertices are enough.
      for (int k = 2; k >= 0 && last < 0; --k) {
        if (!claimed[w[k]]) last = k;
      }
      // IsFlat has shown that all three corners agree, so the first can stand for the whole face.
      const size_t face = src[0];
      uint32_t provoking;
      if (last >= 0) {
        provoking = w[last];
      } else {
        // All three corners already belong to other triangles, so the last one is duplicated. The
        // copy isn't entered in the weld map, so no later triangle can find it.
        last = 2;
        provoking = static_cast<uint32_t>(verts.size());
        verts.push_back(Pack(pos[src[2]], nor[face], colorOf(face), uvOf(src[2])));
        claimed.push_back(false);
      }
      claimed[provoking] = true;
      // Position and uv already match by the weld key; only normal and colour must be replaced,
      // since the vertex may have been created by a triangle with another face. Each vertex is
      // claimed at most once, so a mesh of 12 triangles ends with at least 12 vertices.
      PackedVertex& pv = verts[provoking];
      const PackedVertex faceData = Pack(pos[src[last]], nor[face], colorOf(face), uvOf(src[last]));
      pv.nx = faceData.nx, pv.ny = faceData.ny, pv.nz = faceData.nz;
      pv.r = faceData.r, pv.g = faceData.g, pv.b = faceData.b, pv.a = faceData.a;
      // Rotating the corners keeps the winding.
      const int a = (last + 1) % 3, b = (last + 2) % 3;
      // With last = 0 the corners come out as 1, 2, 0, and with last = 1 as 2, 0, 1: the same
      // cycle, so the facing is unchanged and the claimed corner sits in the provoking position.
      indices.insert(indices.end(), {w[a], w[b], provoking});
    }
  }
}

}  // namespace

// Returns null for an empty or invalid mesh. The vertex array remembers instanceBuffer from the
// time it was built, and an up-to-date entry is returned without looking at that argument, so
// callers must keep passing the same buffer.
const GlResourceCache::MeshEntry* GlResourceCache::GetMesh(const Mesh& mesh, GLuint instanceBuffer) {
  MeshEntry& e = meshes_[mesh.GetInstanceID()];
  if (e.vao && e.version == mesh.version()) return e.valid ? &e : nullptr;
  // Stored before the validity check, so an entry that already has a vertex array remembers a bad
  // version and returns null until the version changes. An entry without one is checked again on
  // each call.
  e.version = mesh.version();
  e.owner = HandleBase(&mesh);
  e.submeshes.clear();
  e.valid = false;
  const int n = mesh.vertexCount();
  // GL objects from an earlier version are kept here and refilled when the mesh becomes valid
  // again.
  if (n == 0 || !mesh.IsValid()) return nullptr;

  std::vector<PackedVertex> verts;
  std::vector<uint32_t> indices;
  // Flat entries hold the right normal and colour only at each triangle's last index, so they must
  // be drawn with flat interpolation and GL's default last-vertex convention.
  e.flat = IsFlat(mesh);
  if (e.flat) {
    WeldFlat(mesh, verts, indices, e.submeshes);
  } else {
    verts.resize(static_cast<size_t>(n));
    const auto& pos = mesh.vertices();
    const auto& nor = mesh.normals();
    const auto& col = mesh.colors();
    const auto& uv = mesh.uv();
    // Missing attributes get defaults: normal up, colour white and a default uv.
    for (size_t k = 0; k < static_cast<size_t>(n); ++k) {
      verts[k] = Pack(pos[k], k < nor.size() ? nor[k] : Vector3::up(),
                      k < col.size() ? col[k] : Color::white(), k < uv.size() ? uv[k] : Vector2());
    }
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      const auto& tris = mesh.GetTriangles(s);
      e.submeshes.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(tris.size()));
      for (int i : tris) indices.push_back(static_cast<uint32_t>(i));
    }
  }
  // Counts the packed vertices, which after welding can differ from the mesh's own count.
  e.vertexCount = static_cast<int>(verts.size());
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
  }
  // Bound before the index buffer and attributes because the vertex array records both.
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(PackedVertex)), verts.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(PackedVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(PackedVertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(PackedVertex, nx)));
  glEnableVertexAttribArray(2);
  // Normalised, so the shader sees byte 255 as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(PackedVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, u)));
  // Each attribute pointer captures the array buffer bound at the time of the call, so this switch
  // must come after the vertex attributes and before the instance ones.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei istride = sizeof(MeshInstance);
  for (GLuint a = 0; a < 8; ++a) {
    const GLuint loc = 4 + a;
    // Locations 4 to 11 read eight consecutive groups of four floats, at offsets 0, 16, 32 and so
    // on up to 112. MeshInstance must therefore begin with 128 bytes in that arrangement.
    const uintptr_t offset = a < 4 ? a * 16 : (a < 7 ? 64 + (a - 4) * 16 : 112);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offset));
    // Advances once per instance instead of once per vertex.
    glVertexAttribDivisor(loc, 1);
  }
  // Unbound so that later index buffer bindings don't alter this mesh's vertex array.
  glBindVertexArray(0);
  e.valid = true;
  return &e;
}

// Filter and wrap are compared beside the version, so changing either alone refreshes the entry.
// An upload leaves the texture bound on the active unit but a cache hit binds nothing, so callers
// must bind the returned name themselves.
GLuint GlResourceCache::GetTexture(const Texture2D& texture) {
  TextureEntry& e = textures_[texture.GetInstanceID()];
  const int filter = static_cast<int>(texture.filterMode);
  const int wrap = static_cast<int>(texture.wrapMode);
  if (e.id && e.version == texture.version() && e.filter == filter && e.wrap == wrap) return e.id;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.GetRawTextureData());
  const bool mips = texture.filterMode == FilterMode::Trilinear;
  // Must follow the upload, since the smaller levels are computed from level 0. The other modes
  // use level 0 only and so need a minifying filter without mipmaps.
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  const GLint mag = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint w = texture.wrapMode == TextureWrapMode::Repeat  ? GL_REPEAT
                  : texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE
                                                               : GL_MIRRORED_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  e.version = texture.version();
  e.filter = filter;
  e.wrap = wrap;
  e.owner = HandleBase(&texture);
  return e.id;
}

// Returns 0 when there is nothing to upload. The caller's key identifies the image, and its
// version must change whenever the pixels or the size do, because the size isn't compared.
GLuint GlResourceCache::GetImage(const UiImage& image) {
  if (!image.pixels || image.width <= 0 || image.height <= 0) return 0;
  ImageEntry& e = images_[image.key];
  // Set on hits too, or Sweep would drop an image that is still being drawn. It is compared with
  // the frame passed to Sweep, so both must count the same frames.
  e.lastUsed = frame_;
  if (e.id && e.version == image.version) return e.id;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  // Single-channel rows are tightly packed: at width 5, GL's default alignment of 4 would step 8
  // bytes per row and skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // One channel arrives in the shader's red component; any other count is read as four bytes per
  // pixel.
  if (image.channels == 1) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 image.pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels);
  }
  // GL's default minifying filter expects mipmaps, and with none uploaded the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  e.version = image.version;
  return e.id;
}

// Replaces whatever the target held, so old names and contents are lost. The new colour contents
// are undefined, and framebuffer 0 is bound on return, so callers must bind the target they want
// to draw to afterwards.
void GlResourceCache::MakeTarget(Target& t, int width, int height, bool withDepth, bool nearest) {
  FreeTarget(t);
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  // An incomplete target is logged but keeps its names, so later lookups still treat it as built.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("GL: render target {}x{} incomplete (0x{:x})", width, height, status);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlResourceCache::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Clears the size along with the names, so the next lookup sees an empty target and builds it
  // again.
  t = Target{};
}

// Rebuilds on a change of version or size. A rebuild discards the earlier picture, and colour
// attachment names copied from the old target are no longer valid.
const GlResourceCache::Target* GlResourceCache::GetRenderTexture(const RenderTexture& texture) {
  TargetEntry& e = targets_[texture.GetInstanceID()];
  if (e.target.fbo && e.version == texture.version() && e.target.width == texture.width() &&
      e.target.height == texture.height()) {
    return &e.target;
  }
  MakeTarget(e.target, texture.width(), texture.height(), texture.depth() > 0);
  e.version = texture.version();
  e.owner = HandleBase(&texture);
  // A new target starts transparent black, like a freshly created texture.
  glBindFramebuffer(GL_FRAMEBUFFER, e.target.fbo);
  // This is shared GL state and stays set, so later clears need to choose their own colour.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return &e.target;
}

// Picks the lookup by the object's runtime type. Null and other types give 0, GL's name for no
// texture.
GLuint GlResourceCache::GetAnyTexture(const Object* texture) {
  if (!texture) return 0;
  if (const auto* t2 = dynamic_cast<const Texture2D*>(texture)) return GetTexture(*t2);
  if (const auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
    const Target* t = GetRenderTexture(*rt);
    return t ? t->color : 0;
  }
  return 0;
}

// One target per slot, with contents undefined after a rebuild. A target that has depth also
// serves requests without it, but not the reverse. Asking one slot for 640x360 and then 320x180
// rebuilds each time, so passes of different sizes are better given separate slots.
GlResourceCache::Target& GlResourceCache::Scratch(int slot, int width, int height, bool withDepth) {
  Target& t = scratch_[slot];
  if (!t.fbo || t.width != width || t.height != height || (withDepth && !t.depth)) {
    MakeTarget(t, width, height, withDepth);
  }
  return t;
}

// Mesh, texture and render target entries go once their owner handle no longer finds an object.
// Pointers and GL names obtained earlier for dropped entries must not be used afterwards.
void GlResourceCache::Sweep(int frame, int maxIdleFrames) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.owner.GetObject()) {
      DeleteMesh(it->second);
      // Erase returns the next entry, so the loop advances only when nothing was removed.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.owner.GetObject()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!it->second.owner.GetObject()) {
      FreeTarget(it->second.target);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = images_.begin(); it != images_.end();) {
    // Images have no owner handle, so age decides. With a limit of 60, an image last used in frame
    // 40 survives frame 100 and goes in frame 101; if it is wanted again, GetImage uploads it
    // anew.
    if (frame - it->second.lastUsed > maxIdleFrames) {
      glDeleteTextures(1, &it->second.id);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
