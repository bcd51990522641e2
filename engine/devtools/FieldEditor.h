#pragma once
// A component's fields as the inspector shows and edits them: through the component's own
// description, in the form a scene file writes them, so what can be typed is what a scene file
// may say. Object references are paths from the scene root.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class Component;

struct FieldView {
  std::string name;
  std::string value;   // as a scene file writes it; a text field shows its text bare
  bool isText = false;  // typing replaces the text as it is, without quotes
};

std::vector<FieldView> FieldsOf(const Component& component);

// Sets a field from what was typed ("2.5", "[0, 1, 0]", "true", "House/Door_3", or any text for
// a text field; nothing typed empties a text and clears a reference). Empty when set; otherwise the reason, and the field keeps the value it had.
std::optional<std::string> EditField(Component& component, std::string_view field, const std::string& typed);

}  // namespace nw
