#pragma once
#include <memory>

#include "engine/core/Handle.h"

namespace engine {

// Components name assets (meshes, materials, render textures) by Handle, so that cloning copies
// the reference like any other field. An AssetOwner next to the handle also keeps the asset alive
// while the component uses it, when the asset is shared-owned (made with std::make_shared); an
// asset owned some other way is only referenced. Sync is called on every read and when the
// component is enabled, so a clone adopts the assets as it comes to life (an inactive clone does
// so when first activated; until then its template must keep them).
template <class T>
class AssetOwner final {
 public:
  T* Sync(const Handle<T>& handle) const {
    T* p = handle.Get();
    if (!(seen_ == handle) || p != owner_.get()) {
      seen_ = handle;
      owner_ = p ? p->weak_from_this().lock() : nullptr;
    }
    return p;
  }
  void Reset() {
    seen_ = nullptr;
    owner_.reset();
  }

 private:
  mutable Handle<T> seen_;
  mutable std::shared_ptr<T> owner_;
};

}  // namespace engine
