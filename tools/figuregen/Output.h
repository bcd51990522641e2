#pragma once
// Everything the figure generator writes, as file contents by path below its output folder:
// meshes/Figure_<Name>.nwmesh (the skinned meshes), prefabs/Figure_<Name>.json (a figure: its
// renderer with the materials and the bones as objects, at rest), animators/<Name>.json (the
// zombie's, the ghost's and the watcher's states) and animations/<Name>.json (the scare clips).
#include <map>
#include <string>

namespace nightwake::figuregen {

std::map<std::string, std::string> GenerateAll();

}  // namespace nightwake::figuregen
