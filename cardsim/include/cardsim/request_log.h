// A record of every request the simulated driver received, for tests to assert on. Off by
// default, and bounded when on, so that a long run never grows memory.
#pragma once

#include "platform/export.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace cardsim {

struct LoggedRequest {
    int card = 0;
    std::uint32_t ioctlCode = 0;
    std::uint16_t code = 0;     // command code, or register number for register requests
    std::int32_t argument = 0;  // command argument, or the data word written
    std::uint16_t argWords = 0; // command requests; the direction for register requests
    std::uint16_t replyWords = 0;
    std::int32_t reply = 0; // what went back in the reply field (or the register data)
    bool succeeded = true;  // false when the request failed
};

class QXPLATFORM_API RequestLog {
public:
    // capacity 0 turns the log off; otherwise the oldest entries go once it is full.
    void enable(std::size_t capacity);
    void disable() { enable(0); }
    bool enabled() const { return capacity_ > 0; }
    void clear() { entries_.clear(); }
    void add(const LoggedRequest& request);
    // Called with every request as it is logged, so that a test can look at what the program
    // shows at the moment the card receives a call; an empty function stops it.
    void setObserver(std::function<void(const LoggedRequest&)> observer) {
        observer_ = std::move(observer);
    }

    const std::deque<LoggedRequest>& entries() const { return entries_; }
    // Command requests only, in order.
    std::vector<LoggedRequest> commands() const;
    // How many command requests carried this code.
    std::size_t countCommands(std::uint16_t code) const;

private:
    std::size_t capacity_ = 0;
    std::deque<LoggedRequest> entries_;
    std::function<void(const LoggedRequest&)> observer_;
};

} // namespace cardsim
