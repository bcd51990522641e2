/*
 * Registers the stub in one source file, since several may include its header.
 */
#include "tests/interaction/InteractionWorld.h"

namespace nw::test {
NW_REGISTER_COMPONENT(ItemHolderStub)
}
