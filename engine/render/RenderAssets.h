#pragma once
// Pictures and materials by name, loaded once: textures from content/textures/<Name>.png (a name
// may have folders, "Hand/Knife"), sprites made from the texture of the same name, materials from
// content/materials/<Name>.json. Tests and scripts may add assets made in memory.
//
// A material document (also accepted inline wherever a scene names a material):
//   { "shader": "Standard", "_Color": [1, 0.9, 0.8], "_MainTex": "Wallpaper", "_Glossiness": 0.2 }
// Lists of three or four numbers are colours, numbers are floats, strings name textures.
#include <map>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace nw {

class RenderAssets : public Subsystem {
 public:
  explicit RenderAssets(std::string contentDir) : contentDir_(std::move(contentDir)) {}
  static RenderAssets* Of(Engine& engine);
  // A folder with textures/ and materials/ like the content folder's, searched after it (the
  // imported models' pictures and materials).
  void AddSearchPath(std::string folder) { searchPath_.push_back(std::move(folder)); }

  // Null with a message when there is no such asset or its file cannot be read.
  TextureRef FindTexture(const std::string& name, std::string* error = nullptr);
  SpriteRef FindSprite(const std::string& name, std::string* error = nullptr);
  MaterialRef FindMaterial(const std::string& name, std::string* error = nullptr);
  // Every texture in content/textures/<folder>, in file name order.
  std::vector<TextureRef> LoadAllTextures(const std::string& folder);

  void AddTexture(TextureRef texture);
  void AddSprite(SpriteRef sprite);
  void AddMaterial(MaterialRef material);

  // Builds a material from its document; false with a message naming the property.
  bool ParseMaterial(const Json& doc, const std::string& name, MaterialRef& out, std::string& error);
  static Json MaterialDocument(const Material& m);

 private:
  TextureRef LoadPng(const std::string& path, const std::string& name, std::string& error);
  // The first of the content folder and the search path holding <sub>/<name><ext>; empty if none.
  std::string Locate(const std::string& sub, const std::string& name, const std::string& ext) const;
  std::string contentDir_;
  std::vector<std::string> searchPath_;
  std::map<std::string, TextureRef> textures_;
  std::map<std::string, SpriteRef> sprites_;
  std::map<std::string, MaterialRef> materials_;
};

// Scene fields: a name (or null). Materials may also be written inline as a document.
template <>
struct FieldCodec<TextureRef> {
  static void Load(const Json& j, TextureRef& v, LoadContext& ctx);
  static Json Dump(const TextureRef& v, const DumpContext&);
  static std::string TypeName() { return "texture name"; }
};
template <>
struct FieldCodec<SpriteRef> {
  static void Load(const Json& j, SpriteRef& v, LoadContext& ctx);
  static Json Dump(const SpriteRef& v, const DumpContext&);
  static std::string TypeName() { return "picture name"; }
};
template <>
struct FieldCodec<MaterialRef> {
  static void Load(const Json& j, MaterialRef& v, LoadContext& ctx);
  // Named assets by name; inline and run-time materials as their whole document.
  static Json Dump(const MaterialRef& v, const DumpContext&);
  static std::string TypeName() { return "material name or document"; }
};

}  // namespace nw
