/*
 * Registers Gadget so scene and prefab files can name it.
 */
#include "tests/devtools/DevtoolsFixture.h"

namespace nw::test {
NW_REGISTER_COMPONENT(Gadget)
}
