/*
 * Resolves asset names to shared textures, sprites and materials, and converts those references to
 * and from scene JSON. Each Find method looks in its map first, then on disk, and stores only
 * successes, so a failed name is tried again on the next request. Sprites are built through
 * FindTexture, and materials pull in their textures through it while ParseMaterial runs. The field
 * codecs at the end sit on top: they write names, and on loading they turn lookup messages into
 * FieldError exceptions.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Suggest.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace nw {

RenderAssets* RenderAssets::Of(Engine& engine) { return engine.Get<RenderAssets>(); }

void RenderAssets::AddTexture(TextureRef t) {
  // Adding under a name already present replaces the map entry; holders of the old texture keep
  // it. std::move is only a cast here, so the name is still readable for the key.
  if (t) textures_[t->name()] = std::move(t);
}
void RenderAssets::AddSprite(SpriteRef s) {
  if (s) sprites_[s->name] = std::move(s);
}
void RenderAssets::AddMaterial(MaterialRef m) {
  if (!m) return;
  // The asset mark decides how a scene field is saved: by name when set, as a whole document
  // otherwise.
  m->MarkAsset(true);
  materials_[m->name()] = std::move(m);
}

TextureRef RenderAssets::LoadPng(const std::string& path, const std::string& name,
                                 std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The flag is global state inside stb_image, so it is set before each load.
  stbi_set_flip_vertically_on_load(1);  // rows from the bottom, as the pixel accessors count
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = "texture '" + name + "': cannot read " + path + " (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  auto t = std::make_shared<Texture>(name, w, h);
  // The 4 passed to stbi_load forces RGBA whatever the file holds, so the size is w * h * 4 bytes:
  // a 2 by 2 picture copies 16. The casts come before the multiplication so that it is not done in
  // int.
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, t->rgba().begin());
  stbi_image_free(data);
  return t;
}

std::string RenderAssets::Locate(const std::string& sub, const std::string& name, const std::string& ext) const {
  // Refuses any name containing two dots in a row, which keeps lookups from climbing out of the
  // asset folders. The caller sees the same empty result as for a missing file.
  if (name.find("..") != std::string::npos) return {};
  const std::string tail = "/" + sub + "/" + name + ext;
  // The content folder wins over the search path, whose folders are then tried in the order they
  // were added. "Hand/Knife" as a texture becomes <folder>/textures/Hand/Knife.png.
  if (std::filesystem::exists(contentDir_ + tail)) return contentDir_ + tail;
  for (const std::string& folder : searchPath_)
    if (std::filesystem::exists(folder + tail)) return folder + tail;
  return {};
}

TextureRef RenderAssets::FindTexture(const std::string& name, std::string* error) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  const std::string path = Locate("textures", name, ".png");
  std::string err;
  if (path.empty()) {
    std::vector<std::string> folders{contentDir_ + "/textures"};
    for (const std::string& f : searchPath_) folders.push_back(f + "/textures");
    // Suggestions are drawn from every folder Locate would have searched. FindSprite depends on
    // this message starting with "no texture".
    err = "no texture '" + name + "'" + DidYouMean(name, FileNames(folders, {".png"}), "texture");
  } else if (TextureRef t = LoadPng(path, name, err)) {
    // The painted surfaces repeat across walls and floors: they get mipmaps.
    if (name.rfind("Surfaces/", 0) == 0) t->filterMode = FilterMode::Trilinear;
    textures_[name] = t;
    return t;
  }
  if (error) *error = err;
  return nullptr;
}

SpriteRef RenderAssets::FindSprite(const std::string& name, std::string* error) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  std::string err;
  TextureRef t = FindTexture(name, &err);
  if (!t) {
    // Swaps the ten characters of "no texture" for "no sprite", so "no texture 'Knif'" reads "no
    // sprite 'Knif'". Other failures, such as an unreadable file, pass through unchanged.
    if (error) *error = err.rfind("no texture", 0) == 0 ? "no sprite" + err.substr(10) : err;
    return nullptr;
  }
  // The sprite refers to the cached texture, so asking for both by one name loads the file once.
  SpriteRef s = MakeSprite(t, name);
  sprites_[name] = s;
  return s;
}

std::vector<TextureRef> RenderAssets::LoadAllTextures(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path dir = contentDir_ + "/textures/" + folder;
  // With the error code passed in, a folder that does not exist gives an empty loop rather than an
  // exception. Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".png") continue;
    // Rebuilds the name FindTexture uses as its key: folder "Hand" and file Knife.png give
    // "Hand/Knife", and so does "Hand/". An empty folder adds no slash.
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    names.push_back(prefix + entry.path().stem().string());
  }
  // Directory iteration has no defined order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  std::vector<TextureRef> out;
  for (const auto& n : names) {
    std::string err;
    // One bad picture is logged and left out; the rest still load.
    if (TextureRef t = FindTexture(n, &err)) out.push_back(t);
    else Log::Error(err);
  }
  return out;
}

bool RenderAssets::ParseMaterial(const Json& doc, const std::string& name, MaterialRef& out,
                                 std::string& error) {
  if (!doc.is_object()) {
    error = "expected a material name or a material document";
    return false;
  }
  // Built aside and handed to out only at the end, so a document that fails halfway leaves the
  // caller's material as it was.
  auto m = std::make_shared<Material>(name);
  // Apart from "shader" and "name", the JSON type of a value alone decides which kind of property
  // it sets.
  for (const auto& [key, value] : doc.items()) {
    if (key == "shader") {
      if (!value.is_string()) {
        error = "shader: expected a string";
        return false;
      }
      m->SetShader(value.get<std::string>());
    } else if (key == "name") {
      // A name in the document overrides the one passed in; a value that is not a string is
      // ignored without an error.
      if (value.is_string()) m->SetName(value.get<std::string>());
    } else if (value.is_number()) {
      m->SetFloat(key, value.get<float>());
    } else if (value.is_array()) {
      if ((value.size() != 3 && value.size() != 4) ||
          !std::all_of(value.begin(), value.end(), [](const Json& x) { return x.is_number(); })) {
        error = key + ": expected a colour of three or four numbers";
        return false;
      }
      // Three numbers get an alpha of 1: [1, 0.9, 0.8] becomes (1, 0.9, 0.8, 1).
      m->SetColor(key, Color(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                             value.size() == 4 ? value[3].get<float>() : 1.0f));
    } else if (value.is_string() || value.is_null()) {
      // Stays null for a JSON null, which sets the property to no texture. MaterialDocument writes
      // null for such a slot, so it survives a save and load.
      TextureRef t;
      if (value.is_string()) {
        std::string err;
        t = FindTexture(value.get<std::string>(), &err);
        if (!t) {
          error = key + ": " + err;
          return false;
        }
      }
      m->SetTexture(key, t);
    } else {
      error = key + ": expected a number, a colour or a texture name";
      return false;
    }
  }
  out = m;
  return true;
}

MaterialRef RenderAssets::FindMaterial(const std::string& name, std::string* error) {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  const std::string path = Locate("materials", name, ".json");
  std::ifstream in(path);
  if (path.empty() || !in) {
    // Listing the folders for suggestions is done only when the caller wants a message.
    if (error) {
      std::vector<std::string> folders{contentDir_ + "/materials"};
      for (const std::string& f : searchPath_) folders.push_back(f + "/materials");
      *error = "no material '" + name + "'" + DidYouMean(name, FileNames(folders, {".json"}), "material");
    }
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last two arguments turn exceptions off and allow comments in the file; bad text comes back
  // as a discarded value, tested below.
  Json doc = Json::parse(text.str(), nullptr, false, true);
  MaterialRef m;
  std::string err;
  if (doc.is_discarded()) {
    err = "not valid JSON";
  } else if (ParseMaterial(doc, name, m, err)) {
    m->MarkAsset(true);
    materials_[name] = m;
    return m;
  }
  if (error) *error = "material '" + name + "' (" + path + "): " + err;
  return nullptr;
}

Json RenderAssets::MaterialDocument(const Material& m) {
  Json doc = Json::object();
  doc["name"] = m.name();
  doc["shader"] = m.shader();
  // Colours are written with all four numbers, so alpha is kept when ParseMaterial reads them
  // back.
  for (const auto& [k, c] : m.colors()) doc[k] = Json::array({c.r, c.g, c.b, c.a});
  for (const auto& [k, f] : m.floats()) doc[k] = f;
  for (const auto& [k, t] : m.textures()) doc[k] = t ? Json(t->name()) : Json(nullptr);
  return doc;
}

Json FieldCodec<MaterialRef>::Dump(const MaterialRef& v, const DumpContext&) {
  if (!v) return nullptr;
  return v->isAsset() ? Json(v->name()) : RenderAssets::MaterialDocument(*v);
}

namespace {
// Gives the codecs a reference they can use directly; an engine without this subsystem becomes a
// field error instead of a null pointer.
RenderAssets& AssetsOf(LoadContext& ctx) {
  RenderAssets* a = RenderAssets::Of(ctx.engine);
  if (!a) throw FieldError("no render assets in this engine");
  return *a;
}
}  // namespace

Json FieldCodec<TextureRef>::Dump(const TextureRef& v, const DumpContext&) {
  return v ? Json(v->name()) : Json(nullptr);
}

Json FieldCodec<SpriteRef>::Dump(const SpriteRef& v, const DumpContext&) {
  return v ? Json(v->name) : Json(nullptr);
}

void FieldCodec<TextureRef>::Load(const Json& j, TextureRef& v, LoadContext& ctx) {
  // Cleared first, so null means no texture and a failed load does not leave the old one in place.
  v.reset();
  if (j.is_null()) return;
  if (!j.is_string()) throw FieldError("expected a texture name");
  std::string err;
  v = AssetsOf(ctx).FindTexture(j.get<std::string>(), &err);
  if (!v) throw FieldError(err);
}

void FieldCodec<SpriteRef>::Load(const Json& j, SpriteRef& v, LoadContext& ctx) {
  v.reset();
  if (j.is_null()) return;
  if (!j.is_string()) throw FieldError("expected a sprite name");
  std::string err;
  v = AssetsOf(ctx).FindSprite(j.get<std::string>(), &err);
  if (!v) throw FieldError(err);
}

void FieldCodec<MaterialRef>::Load(const Json& j, MaterialRef& v, LoadContext& ctx) {
  v.reset();
  if (j.is_null()) return;
  std::string err;
  if (j.is_string()) {
    v = AssetsOf(ctx).FindMaterial(j.get<std::string>(), &err);
    if (!v) throw FieldError(err);
    return;
  }
  // Written on the renderer itself: a material of its own, named after its shader.
  std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                         ? j["name"].get<std::string>()
                         : "Inline";
  // The result is neither marked as an asset nor stored by name, so Dump writes it out as a
  // document again. A value that is not an object, such as 5, is rejected inside ParseMaterial.
  if (!AssetsOf(ctx).ParseMaterial(j, name, v, err)) throw FieldError(err);
}

}  // namespace nw
