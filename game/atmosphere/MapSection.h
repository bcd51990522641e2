#pragma once
// One piece of the intro map: where its tile goes in map space and which way it faces.
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/core/Reflection.h"

struct MapSection {
  nw::Vec3 position{0.0f};  // (scale × x, 0, scale × z) of its marker
  nw::Vec3 eul{0.0f};       // the marker's world Euler angles; only the yaw is used
  nw::Bounds bounds;        // not used
};

template <>
struct nw::FieldCodec<MapSection> {
  static void Load(const Json& j, MapSection& v, LoadContext& ctx);
  static Json Dump(const MapSection& v, const DumpContext& ctx);
};
