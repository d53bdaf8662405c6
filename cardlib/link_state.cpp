#include "link_state.h"

namespace qx820 {

constinit LinkState linkStateInstance;

} // namespace qx820
