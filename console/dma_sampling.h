// The sampling source of the PID assistant's plot and recorder: the card's signal spy and data
// log, reached only through the card library (QX_SetSpyItem, QX_SetSpyOn, QX_ReadData), so
// the same code serves every card that answers those requests.
//
//   DmaSetup(channel base, signal mask) chooses what the next DmaStart samples: the base names
//       the axis (0x500 axis 1 .. 0x800 axis 4), the mask its signals. It switches off what was
//       sampled before. A set-up the card refuses, or one that names no axis, leaves no
//       source: DmaStart then starts nothing and DmaRead reports 0 words.
//   DmaStart(1) starts sampling every servo cycle, with an empty log.
//   DmaRead(buffer, capacity) hands over the words sampled since the last call, whole samples
//       only, never more than capacity; returns their number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelmor {

void DmaSetup(std::int32_t channelBase, std::uint16_t signalMask);
void DmaStart(std::int32_t every);
std::int16_t DmaRead(std::uint16_t* buffer, std::size_t capacity);

} // namespace kelmor
