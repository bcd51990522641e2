#pragma once
// A material: a shader name and named properties (colours, floats, textures) the shader reads.
// "_Color" is the main colour and "_MainTex" the main texture; "_BaseColor" and "_BaseMap" are
// their names in the lit shaders, "_EmissionColor" the glow. Renderers share material assets and
// make a private copy the first time a script asks for their own material.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace nw {

class Material {
 public:
  explicit Material(std::string name = "", std::string shader = "Standard")
      : name_(std::move(name)), shader_(std::move(shader)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string s) { shader_ = std::move(s); }

  bool HasProperty(const std::string& property) const;
  // Missing properties read as white, 0 and no texture.
  Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, Color c) { colors_[property] = c; }
  float GetFloat(const std::string& property) const;
  void SetFloat(const std::string& property, float v) { floats_[property] = v; }
  TextureRef GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, TextureRef t) { textures_[property] = std::move(t); }

  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  TextureRef mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TextureRef t) { SetTexture("_MainTex", std::move(t)); }

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, TextureRef>& textures() const { return textures_; }

  // A copy with " (Instance)" added to the name, as a renderer's private material.
  std::shared_ptr<Material> Instance() const;
  // A named asset of the content folder (scene data then refers to it by name) rather than a
  // material written inline or made at run time.
  bool isAsset() const { return asset_; }
  void MarkAsset(bool asset) { asset_ = asset; }

 private:
  bool asset_ = false;
  std::string name_;
  std::string shader_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, TextureRef> textures_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace nw
