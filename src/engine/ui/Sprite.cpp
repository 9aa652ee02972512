/*
 * Makes sprites from textures or image files and gives their place in the texture as normalised
 * coordinates. Load looks in a cache by path first, then reads and decodes the file and stores the
 * result. The cache holds weak pointers, so it never keeps a sprite alive by itself.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Texture2D.h"

namespace engine {
namespace {

std::map<std::string, std::weak_ptr<Sprite>>& LoadCache() {
  static std::map<std::string, std::weak_ptr<Sprite>> cache;
  return cache;
}

}  // namespace

// A pixelsPerUnit of zero or less falls back to 100, so it can be divided by.
Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
               float pixelsPerUnit, const Vector4& border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f),
      border_(border) {
  SetName("Sprite");
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit, const Vector4& border) {
  return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
  // The size must be read before the texture is moved into the call below.
  const Rect r = texture
                     ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                     : Rect();
  return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  auto& cache = LoadCache();
  if (auto it = cache.find(path); it != cache.end()) {
    // An expired entry falls through to a fresh load, which overwrites it.
    if (auto live = it->second.lock()) return live;
  }
  const auto bytes = Resources::LoadBytes(path, {"", ".png", ".jpg", ".jpeg"});
  if (!bytes) {
    Log::Error("Sprite: no image file for '{}' under the assets folder", path);
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(2, 2);
  std::string error;
  const std::string_view data(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!texture->LoadImage(data, &error)) {
    Log::Error("Sprite: cannot read the image '{}': {}", path, error);
    return nullptr;
  }
  texture->wrapMode = TextureWrapMode::Clamp;
  texture->SetName(path);
  // Create takes the rectangle from the texture's size, so the image must be loaded by now.
  auto sprite = Create(std::move(texture));
  sprite->SetName(path);
  // Only successes are stored; a path that failed is tried again on the next call.
  cache[path] = sprite;
  return sprite;
}

void Sprite::ClearLoadCache() { LoadCache().clear(); }

Rect Sprite::uvRect() const {
  // Without a usable size the whole 0..1 range is returned, which avoids dividing by zero.
  if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return Rect(0, 0, 1, 1);
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  // A rect at x 32, 64 wide, in a texture 128 wide gives x 0.25 and width 0.5.
  return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

}  // namespace engine
