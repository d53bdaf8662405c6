// The set-up calls the base-parameter window sends to the current card after a card switch and
// after a reset's reload. Their statuses are not looked at and nothing is reported or recorded:
// they restore what the records say, they are not the operator's own calls.
#pragma once

namespace kelmor {

class Session;

// After a switch: interrupt time, limit sense, encoder sense (not on types 2 and 4), and each
// axis's interrupt mask; ends with axis 4 selected.
void setUpSwitchedCard(const Session& session);

// After a reload: as after a switch, then the parameters updated, every axis's status
// cleared, and all four axes updated with axis 1 selected.
void setUpReloadedCard(const Session& session);

} // namespace kelmor
