#pragma once
// Gives a material one of up to four pictures at start; every object wearing the material shows
// the chosen one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

class RandomTexture : public nw::Component {
  NW_COMPONENT(RandomTexture)
 public:
  static void Describe(nw::TypeBuilder<RandomTexture>& t);
  void Start() override;

  nw::TextureRef texture1, texture2, texture3, texture4;  // unset ones are skipped
  nw::MaterialRef targetMaterial;

  const std::vector<nw::TextureRef>& texList() const { return texList_; }

 private:
  std::vector<nw::TextureRef> texList_;
};
