// Confirmed list items as the simulated card received them, and the sequences tests expect
// of coordinated motion: words, and reals as mantissa and exponent items of one code.
#pragma once

#include "cardsim/simulator.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

namespace qxtest {

struct Item {
    std::uint16_t code = 0;
    std::int32_t argument = 0;
    friend bool operator==(const Item&, const Item&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << '[' << item.code << ": " << item.argument << ']';
}

// The confirmed commands (two argument words, one reply word) in the order they came.
inline std::vector<Item> confirmedItems() {
    std::vector<Item> items;
    for (const auto& entry : cardsim::simulator().log().commands()) {
        if (entry.argWords == 2 && entry.replyWords == 1) {
            items.push_back({entry.code, entry.argument});
        }
    }
    return items;
}

// An expected item sequence, built the way the card library lays out its blocks.
class ItemSequence {
public:
    ItemSequence& word(std::uint16_t code, std::int32_t argument) {
        items_.push_back({code, argument});
        return *this;
    }
    // A real normalised to a mantissa of 2^30 .. 2^31 − 1 in magnitude; tiny ones are 0, 0.
    ItemSequence& real(std::uint16_t code, double value) {
        std::int32_t mantissa = 0;
        std::int32_t exponent = 0;
        if (std::fabs(value) > 1e-12) {
            int binaryExponent = 0;
            const double fraction = std::frexp(value, &binaryExponent);
            mantissa = static_cast<std::int32_t>(std::ldexp(fraction, 31));
            exponent = binaryExponent - 31;
        }
        return word(code, mantissa).word(code, exponent);
    }
    // Reals with consecutive codes from firstCode on.
    ItemSequence& reals(std::uint16_t firstCode, std::initializer_list<double> values) {
        std::uint16_t code = firstCode;
        for (const double value : values) {
            real(code++, value);
        }
        return *this;
    }
    const std::vector<Item>& items() const { return items_; }
    operator const std::vector<Item>&() const { return items_; }

private:
    std::vector<Item> items_;
};

// The real an item pair carries.
inline double itemReal(const std::vector<Item>& items, std::size_t mantissaIndex) {
    return std::ldexp(static_cast<double>(items.at(mantissaIndex).argument),
                      items.at(mantissaIndex + 1).argument);
}

} // namespace qxtest
