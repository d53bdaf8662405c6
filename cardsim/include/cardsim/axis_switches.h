// The switches and encoder marks along one simulated axis: the two limit switches, the home
// switch and the encoder index. Positions are the axis's physical pulses (its position
// counter as it stood at power-on), so that setting the counter does not move the switches.
#pragma once

#include "sim_settings.h"

#include <cstdint>
#include <optional>

namespace cardsim {

class AxisSwitches {
public:
    explicit AxisSwitches(const AxisSwitchSettings& settings = {}) : settings_(settings) {}

    const AxisSwitchSettings& settings() const { return settings_; }
    void setSettings(const AxisSwitchSettings& settings) { settings_ = settings; }

    bool positiveLimitActive(std::int64_t position) const {
        return position >= settings_.positiveLimit;
    }
    bool negativeLimitActive(std::int64_t position) const {
        return position <= settings_.negativeLimit;
    }
    bool homeActive(std::int64_t position) const {
        return position >= settings_.homePosition &&
               position < static_cast<std::int64_t>(settings_.homePosition) + settings_.homeWidth;
    }
    // The index mark passed on the way from one position to the next (the one nearest the
    // start when several were passed), or nullopt.
    std::optional<std::int64_t> indexPassed(std::int64_t from, std::int64_t to) const;
    // The edge of the home switch passed into it on the way, or nullopt.
    std::optional<std::int64_t> homeEntered(std::int64_t from, std::int64_t to) const;

private:
    AxisSwitchSettings settings_;
};

} // namespace cardsim
