#pragma once
// What makes an object visible: its materials, lightmap placement and world bounds. The concrete
// kinds (mesh, sprite, world text) say what they draw. Materials are shared assets until a
// script asks for material()/materials(): then the renderer takes private copies, once, so that
// changing its colour leaves every other object with that material alone. sharedMaterial() is
// for changes meant to reach them all (the monitor screen's picture).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/render/Material.h"

namespace nw {

class RenderWorld;

class Renderer : public Component {
  NW_COMPONENT(Renderer)
 public:
  static void Describe(TypeBuilder<Renderer>& t);

  // This renderer's own copy of the first material (made on first access); null without one.
  MaterialRef material();
  std::vector<MaterialRef> materials();
  void SetMaterial(MaterialRef m);  // becomes this renderer's own, as if already copied
  MaterialRef sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }
  void SetSharedMaterial(MaterialRef m);
  void SetSharedMaterials(std::vector<MaterialRef> list);

  // Baked lighting: which lightmap (-1 = none) and where in it (scale x, y, offset x, y).
  int lightmapIndex = -1;
  Vec4 lightmapScaleOffset{1, 1, 0, 0};
  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;

  // The drawn shape in the object's own space, and around it in the world now.
  virtual Bounds localBounds() const = 0;
  Bounds bounds() const;
  bool isVisible() const { return isActiveAndEnabled(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnsureOwned(size_t slot);
  std::vector<MaterialRef> materials_;
  std::vector<bool> owned_;  // per slot: already this renderer's private copy
};

}  // namespace nw
