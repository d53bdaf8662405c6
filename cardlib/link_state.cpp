#include "link_state.h"

namespace qx820 {

LinkState& linkState() {
    static LinkState state;
    return state;
}

} // namespace qx820
