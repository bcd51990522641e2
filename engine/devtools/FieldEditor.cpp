#include "engine/devtools/FieldEditor.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace nw {

namespace {
// Values as a scene file gives them, references resolved at once by path.
class TypedValues : public LoadContext, public DumpContext {
 public:
  explicit TypedValues(Engine& e) : LoadContext(e) {}
  void DeferRef(const Json& value, std::function<void(GameObject*)> assign) override {
    if (!value.is_string()) throw FieldError("expected the path of an object");
    GameObject* target = engine.scene().Find(value.get<std::string>(), true);
    if (!target) throw FieldError("no object '" + value.get<std::string>() + "'");
    assign(target);
  }
  Json RefValue(const GameObject* target) const override { return target ? Json(target->path()) : Json(nullptr); }
};

// Most fields are floats: shown with the fewest digits that give the same float back, 0.35 rather
// than 0.3499999940395355, as a designer wrote it.
void ShortenFloats(Json& j) {
  if (j.is_number_float()) {
    const double d = j.get<double>();
    const auto f = static_cast<float>(d);
    if (static_cast<double>(f) != d) return;  // a double field keeps its digits
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(text, sizeof text, "%.*g", digits, d);
      if (std::strtof(text, nullptr) == f) break;
    }
    j = std::strtod(text, nullptr);
  }
  if (j.is_structured())
    for (Json& item : j) ShortenFloats(item);
}
}  // namespace

std::vector<FieldView> FieldsOf(const Component& c) {
  TypedValues ctx(c.engine());
  std::vector<FieldView> out;
  for (const FieldInfo& f : c.type().fields) {
    Json v = f.dump(c, ctx);
    ShortenFloats(v);
    out.push_back({f.name, v.is_string() ? v.get<std::string>() : v.dump(), v.is_string()});
  }
  return out;
}

std::optional<std::string> EditField(Component& c, std::string_view field, const std::string& typed) {
  const FieldInfo* f = c.type().FindField(field);
  if (!f) return "no field " + std::string(field) + " on " + c.type().name;
  TypedValues ctx(c.engine());
  const Json before = f->dump(c, ctx);
  Json value;
  if (before.is_string()) {
    // Nothing typed is none: an empty text, no object, no clip.
    value = typed.empty() ? Json(nullptr) : Json(typed);
  } else {
    value = Json::parse(typed, nullptr, /*allow_exceptions=*/false);
    // A bare word where no text was: the path of an object, for an empty reference.
    if (value.is_discarded()) value = typed;
  }
  try {
    f->load(c, value, ctx);
  } catch (const std::exception& e) {
    // A codec may have changed part of the value (a list cleared) before it failed.
    try {
      f->load(c, before, ctx);
    } catch (const std::exception&) {
    }
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace nw
