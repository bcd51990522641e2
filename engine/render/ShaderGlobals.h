#pragma once
// Values every shader can read, set by name: keywords switched on and off, and global floats,
// colours, textures and matrices (the toon shading's ramp and wrap settings live here).
#include <map>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace nw {

class ShaderGlobals {
 public:
  void EnableKeyword(const std::string& k) { keywords_.insert(k); }
  void DisableKeyword(const std::string& k) { keywords_.erase(k); }
  bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
  const std::set<std::string>& keywords() const { return keywords_; }

  void SetFloat(const std::string& n, float v) { floats_[n] = v; }
  void SetColor(const std::string& n, Color c) { colors_[n] = c; }
  void SetTexture(const std::string& n, TextureRef t) { textures_[n] = std::move(t); }
  void SetMatrix(const std::string& n, const Mat4& m) { matrices_[n] = m; }
  // Unset names read as 0, black, no texture and the identity.
  float GetFloat(const std::string& n) const;
  Color GetColor(const std::string& n) const;
  TextureRef GetTexture(const std::string& n) const;
  Mat4 GetMatrix(const std::string& n) const;

 private:
  std::set<std::string> keywords_;
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, TextureRef> textures_;
  std::map<std::string, Mat4> matrices_;
};

}  // namespace nw
