#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// An off-screen picture a camera draws into and a raw image shows. It is plain data: the desktop
// renderer keeps the GPU side by `id`; headless runs only keep the size. Shared between the
// camera and the images that show it, so it lives as long as one of them holds it.
struct RenderTexture {
  int width = 256;
  int height = 256;
  std::uint64_t id = NextId();

  static std::shared_ptr<RenderTexture> Create(int width = 256, int height = 256) {
    auto texture = std::make_shared<RenderTexture>();
    texture->width = width;
    texture->height = height;
    return texture;
  }

 private:
  static std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
  }
};

}  // namespace engine
