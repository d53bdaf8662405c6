/*
 * Keeps the latest driver requests in a bounded queue, oldest first, and hands each recorded one
 * to an observer if there is one.
 */
#include "request_log.h"

#include "driver_protocol.h"

#include <algorithm>

namespace cardsim {

void RequestLog::enable(std::size_t capacity) {
    capacity_ = capacity;
    // Shrinking drops the oldest entries, and capacity 0 empties the log and stops recording.
    while (entries_.size() > capacity_) {
        entries_.pop_front();
    }
}

void RequestLog::add(const LoggedRequest& request) {
    if (capacity_ == 0) {
        return;
    }
    if (entries_.size() == capacity_) {
        entries_.pop_front();
    }
    entries_.push_back(request);
    if (observer_) {
        observer_(request);
    }
}

std::vector<LoggedRequest> RequestLog::commands() const {
    std::vector<LoggedRequest> result;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(result),
                 [](const LoggedRequest& entry) { return entry.ioctlCode == kIoctlCommand; });
    return result;
}

std::size_t RequestLog::countCommands(std::uint16_t code) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [code](const LoggedRequest& entry) {
            // The ioctl code is compared too, because a register request keeps its register number
            // in the same field.
            return entry.ioctlCode == kIoctlCommand && entry.code == code;
        }));
}

} // namespace cardsim
