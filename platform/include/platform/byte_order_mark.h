// UTF-8's byte-order mark, which some editors write at the start of a text file: the readers of
// settings files and programs skip it, so that it never becomes part of the first line.
#pragma once

#include <string_view>

namespace qxplatform {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

} // namespace qxplatform
