/*
 * Builds a Markdown page about the registered component types from their TypeInfo records.
 * ComponentReference sorts the types, writes the fixed introduction, then a line of links, and
 * then calls Describe for each type to write its heading, summary, field table and operation
 * table. Default values come from a freshly created component whose fields are dumped to JSON and
 * shortened by Shown. Text that could hold a bar passes through Cell before it enters a table. The
 * output has to be the same on each run, since the introduction says a test compares it with a
 * stored copy.
 */
#include "engine/core/ComponentReference.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace nw {

namespace {

// The wording here is part of the generated page, so an edit makes the stored copy out of date.
// The phrase "not in call lists" must stay the same as the mark Describe adds to operations.
const char* const kHeader = R"(# Components

Every component a scene may place, with its fields and the operations call lists, buttons and
animation events may call. This page is generated from the components' own descriptions; do not
edit it. After a change to a component, bring it up to date with

    cmake --build --preset default --target components_doc

(or `build/default/app/nightwake --components > docs/components.md`); a test fails while it is out
of date.

## How fields are written

A component is an object in its object's `"components"` list: `"component"` names the type,
`"enabled"` (true or false) switches it, and every other key is one of its fields, written as the
table's type says:

| type | written as |
|---|---|
| bool | `true` or `false` |
| int | a whole number |
| number | a number (`0.5`, `2`) |
| text | a string |
| [x, y], [x, y, z], [x, y, z, w] | a list of numbers; a colour is [r, g, b, a], its alpha may be left out (it is then 1) |
| [pitch, yaw, roll] degrees | a rotation as Euler degrees; positive pitch looks down |
| object path | the path of names from the scene root (`"House/Kitchen/Door_3"`), in a prefab from its root (`"."` is the root); `null` for none |
| path of an object with T | the same path; the object must carry a T |
| sound, mesh, material, texture, picture, animator names | a file name without its extension from the content folder (`sounds/`, `meshes/`, `materials/`, `textures/`, `animators/`) or a built-in one (meshes `Box`, `Sphere`, `Cylinder`, `Capsule`, …); a material may also be written out whole (`{"shader": "Standard", "_Color": [1, 0, 0]}`) |
| one of A, B | one of the names, or its number (A is 0) |
| call list | see below |

A field with a range refuses a value outside it when the scene loads, naming file, object, field
and range; a misspelt component, field, key, operation or asset name is refused with the name it
probably meant. Fields not written keep the default shown.

## Call lists

A call list (interactables' `actionEvent`, `Eventer._Action`, buttons' `myEvent`, …) is a list of
calls run in order:

```jsonc
"actionEvent": [
  { "target": "House/Kitchen/Door_3", "component": "objDoor", "op": "Action" },
  { "target": "Lamp", "component": "GameObject", "op": "SetActive", "arg": false },
  { "target": "StoryScreen/Subtitle", "component": "Subtitle", "op": "NewSubtitle", "arg": "Hello?" },
  { "target": "Management", "component": "Management", "op": "GoToStage", "arg": 4 }
]
```

- `target`: the object's path, as for object fields (in a prefab, from the prefab's root).
- `component`: a component type the target carries, or `GameObject` for the object itself
  (its one operation is `SetActive`, taking true or false).
- `op`: an operation of that component, from its table below (those marked "not in call lists"
  are for the game's own code).
- `arg`: true/false, a whole number, a number, a text, or `{"object": "path"}`, as the operation
  takes; left out for an operation that takes nothing. An entry without `arg` may name an
  operation taking a number: a slider passes its value.

Every entry is checked when the scene loads: the target exists and carries the component, the
operation exists and takes the argument given. When the list runs, an entry whose target is gone
logs one line and the others still run.

## The components
)";

// Text for a table cell: a bar would end the cell.
std::string Cell(const std::string& s) {
  std::string out;
  // For example, "a|b" becomes "a\|b", which Markdown shows as a plain bar.
  for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

// A value as a designer writes it: numbers short, lists on one line.
std::string Shown(const Json& j) {
  // Adding positive zero turns -0.0 into 0.0 and leaves other numbers unchanged. Whole numbers are
  // not floats in the JSON type and fall through to dump() below.
  if (j.is_number_float()) return ShortNumber(j.get<double>() + 0.0);  // no "-0"
  if (j.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + Shown(j[i]);
    return out + "]";
  }
  if (j.is_object()) {
    std::string out = "{";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Going through Json quotes and escapes the key, so the result still reads as JSON.
      out += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Shown(it.value());
      first = false;
    }
    return out + "}";
  }
  return j.dump();
}

// Dumps object references as null: a component made only for its defaults belongs to no scene, so
// there is no path to write.
class Defaults : public DumpContext {
 public:
  Json RefValue(const GameObject*) const override { return nullptr; }
};

// Makes the link target for a type's heading by the usual Markdown rule: lower case, with other
// punctuation dropped, so "objDoor" gives "objdoor". It must agree with the "###" heading Describe
// writes, or the links at the top lead nowhere. The casts to unsigned char are needed because the
// cctype functions are undefined for negative values.
std::string Anchor(const std::string& name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Writes one type's section; a table with no rows is left out altogether.
void Describe(std::ostream& out, const TypeInfo& t) {
  out << "\n### " << t.name << "\n\n";
  out << (t.summary.empty() ? std::string("(no summary yet)") : t.summary) << "\n";
  if (!t.create) out << "\nNot placed on its own: the components built on it carry these fields.\n";
  if (!t.fields.empty()) {
    // This instance is attached to no object, so the dump functions called below must manage
    // without an owner. A type without a create function gets no instance, and its default column
    // stays empty.
    const std::unique_ptr<Component> made = t.create ? t.create() : nullptr;
    const Defaults ctx;
    out << "\n| field | type | default | range | meaning |\n|---|---|---|---|---|\n";
    for (const FieldInfo& f : t.fields) {
      std::string range;
      if (f.range) range = ShortNumber(f.range->first) + " … " + ShortNumber(f.range->second);
      out << "| `" << f.name << "` | " << Cell(f.typeName ? f.typeName() : "") << " | "
          << Cell(made ? Shown(f.dump(*made, ctx)) : "") << " | " << range << " | " << Cell(f.meaning) << " |\n";
    }
  }
  if (!t.ops.empty()) {
    out << "\n| operation | takes | meaning |\n|---|---|---|\n";
    for (const OpInfo& o : t.ops) {
      std::string takes;
      if (o.argTypes)
        for (const std::string& a : o.argTypes()) takes += (takes.empty() ? "" : ", ") + a;
      // The dash is filled in only after the loop, because the loop uses an empty string to tell
      // that no comma is needed yet.
      if (takes.empty()) takes = "—";
      if (o.range) takes += " (" + ShortNumber(o.range->first) + " … " + ShortNumber(o.range->second) + ")";
      std::string meaning = o.meaning;
      if (o.answers) meaning += std::string(meaning.empty() ? "" : " ") + "(answers " + o.answers() + ")";
      // An operation without an accepts function is still listed, but marked as one that scene
      // data cannot call.
      if (!o.accepts) meaning += std::string(meaning.empty() ? "" : " ") + "(not in call lists)";
      out << "| `" << o.name << "` | " << Cell(takes) << " | " << Cell(meaning) << " |\n";
    }
  }
}

}  // namespace

std::string ComponentReference() {
  std::vector<const TypeInfo*> types = TypeRegistry::Instance().all();
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::sort(types.begin(), types.end(), [&](const TypeInfo* a, const TypeInfo* b) {
    // Compares without regard to case first, so "objDoor" comes before "Subtitle" although
    // capitals sort first as bytes. The exact name breaks ties, which keeps the order independent
    // of the one the registry gives.
    return std::pair(lower(a->name), a->name) < std::pair(lower(b->name), b->name);
  });
  std::ostringstream out;
  out << kHeader << '\n';
  for (const TypeInfo* t : types) out << "[" << t->name << "](#" << Anchor(t->name) << ") ";
  out << '\n';
  for (const TypeInfo* t : types) Describe(out, *t);
  return out.str();
}

}  // namespace nw
