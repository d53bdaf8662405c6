// Builds a CardCall for a QX820 function from its own parameter list: integer and real
// parameters take the converted arguments in order, pointer parameters (the getters' out
// values) get a scratch variable whose value is dropped.
#pragma once

#include "command_table.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace kelmor::binding {

// Room for any out value a getter writes, a four-coordinate point included.
struct Scratch {
    static constexpr std::size_t kSlots = 8;
    double reals[kSlots] = {};
    std::int32_t longs[kSlots] = {};
    std::uint32_t unsignedLongs[kSlots] = {};
    std::int16_t words[kSlots] = {};
    std::uint16_t unsignedWords[kSlots] = {};

    template <typename T> T* slot() {
        if constexpr (std::is_same_v<T, double>) {
            return reals;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return longs;
        } else if constexpr (std::is_same_v<T, std::uint32_t>) {
            return unsignedLongs;
        } else if constexpr (std::is_same_v<T, std::int16_t>) {
            return words;
        } else {
            static_assert(std::is_same_v<T, std::uint16_t>, "no scratch for this out type");
            return unsignedWords;
        }
    }
};

template <typename Parameter>
Parameter pass(const CommandValues& values, std::size_t valueIndex, Scratch& scratch) {
    if constexpr (std::is_pointer_v<Parameter>) {
        return scratch.slot<std::remove_pointer_t<Parameter>>();
    } else if constexpr (std::is_floating_point_v<Parameter>) {
        return values[valueIndex].real;
    } else {
        // The integer parameter takes the value as its own type does (16-bit ones keep the
        // low half), as the card function expects it.
        return static_cast<Parameter>(values[valueIndex].integer);
    }
}

template <typename Function> struct Signature;
template <typename Result, typename... Parameters> struct Signature<Result (*)(Parameters...)> {
    static constexpr std::size_t kCount = sizeof...(Parameters);
    static constexpr std::array<bool, kCount> kIsValue{!std::is_pointer_v<Parameters>...};

    // Position among the converted arguments of parameter `index`.
    static constexpr std::size_t valueIndex(std::size_t index) {
        std::size_t position = 0;
        for (std::size_t i = 0; i < index; ++i) {
            position += kIsValue[i] ? 1 : 0;
        }
        return position;
    }

    // The kinds the function's value parameters take, in order.
    static constexpr auto kinds() {
        std::array<char, kCount + 1> text{};
        std::size_t length = 0;
        ((std::is_pointer_v<Parameters>
              ? void()
              : void(text[length++] =
                         std::is_floating_point_v<Parameters> ? kRealArgument : kIntegerArgument)),
         ...);
        return text;
    }

    template <auto Function, std::size_t... Index>
    static TCardResult invoke(const CommandValues& values, std::index_sequence<Index...>) {
        Scratch scratch;
        return Function(pass<Parameters>(values, valueIndex(Index), scratch)...);
    }
};

// The CardCall of a card function.
template <auto Function> TCardResult callCard(const CommandValues& values) {
    using Shape = Signature<decltype(Function)>;
    return Shape::template invoke<Function>(values, std::make_index_sequence<Shape::kCount>{});
}

// The argument kinds the function's own parameters call for, e.g. "rrri".
template <auto Function> constexpr auto kindsOf() {
    return Signature<decltype(Function)>::kinds();
}

} // namespace kelmor::binding
