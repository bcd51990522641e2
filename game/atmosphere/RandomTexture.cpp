/*
 * Picks one of the textures that are set and writes it into the target material itself, once, at
 * start. When several instances share a material, the last to start decides the picture.
 */
#include "game/atmosphere/RandomTexture.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"

NW_REGISTER_COMPONENT(RandomTexture)

void RandomTexture::Describe(nw::TypeBuilder<RandomTexture>& t) {
  t.Summary(
      "Gives a material one of up to four pictures at start; every object wearing the material shows the chosen "
      "one.");
  t.Field("_Texture1", &RandomTexture::texture1)
      .Field("_Texture2", &RandomTexture::texture2)
      .Field("_Texture3", &RandomTexture::texture3)
      .Field("_Texture4", &RandomTexture::texture4)
      .Field("_TargetMaterial", &RandomTexture::targetMaterial)
      .Field("_TexList", &RandomTexture::texList_);
}

void RandomTexture::Start() {
  // The list is also a scene field, so entries loaded from data are dropped and only the four
  // slots count.
  texList_.clear();
  for (const auto* texture : {&texture1, &texture2, &texture3, &texture4}) {
    if (*texture) texList_.push_back(*texture);
  }
  // With no texture to choose from, the material keeps the picture it has.
  if (texList_.empty() || !targetMaterial) return;
  const int pick = engine().random().Index(static_cast<int>(texList_.size()));
  targetMaterial->SetTexture("_BaseMap", texList_[static_cast<size_t>(pick)]);
}
