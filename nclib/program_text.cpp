#include "program_text.h"

#include "byte_chunks.h"
#include "parallel_tasks.h"

#include "platform/byte_order_mark.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <string.h>

namespace palvane {

namespace {

// Letters a to z upper-cased, every other character unchanged.
constexpr std::array<char, 256> kUpperCase = [] {
    std::array<char, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        table[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return table;
}();

// Whether any of the 8 bytes is LF or CR.
bool hasLineEnd(std::uint64_t chunk) {
    return (bytesEqualTo(chunk, '\n') | bytesEqualTo(chunk, '\r')) != 0;
}

// The 8 bytes with the letters a to z upper-cased; the sums stay within each byte.
std::uint64_t upperCased(std::uint64_t chunk) {
    const std::uint64_t low7 = chunk & ~kHighBitOfEveryByte;
    const std::uint64_t atLeastA = low7 + everyByte(0x80 - 'a');
    const std::uint64_t aboveZ = low7 + everyByte(0x80 - 'z' - 1);
    const std::uint64_t lowerCase = atLeastA & ~aboveZ & ~chunk & kHighBitOfEveryByte;
    return chunk - (lowerCase >> 2);
}

#if defined(__x86_64__) || defined(__i386__)

// Sixteen characters at a time with the processor's byte shuffle: blanks are squeezed out of
// each half of a chunk by a shuffle from a table indexed by the half's blank mask.

// For each mask of dropped bytes among 8, the shuffle that moves the kept bytes to the front.
constexpr std::array<std::uint64_t, 256> kSqueezeShuffles = [] {
    std::array<std::uint64_t, 256> table{};
    for (unsigned mask = 0; mask < table.size(); ++mask) {
        std::uint64_t shuffle = 0;
        unsigned kept = 0;
        for (unsigned byte = 0; byte < 8; ++byte) {
            if ((mask & (1u << byte)) == 0) {
                shuffle |= std::uint64_t{byte} << (8 * kept++);
            }
        }
        // The bytes after the kept ones are never read; fill them with the last byte.
        for (; kept < 8; ++kept) {
            shuffle |= std::uint64_t{7} << (8 * kept);
        }
        table[mask] = shuffle;
    }
    return table;
}();

// Copies the line's characters from `in` in chunks of 16, upper-cased and without blanks,
// until a chunk holds a line end (copied up to it, so that `in` stands at the line end: true)
// or fewer than 16 bytes are left (false). Written in place, never over input not yet read.
__attribute__((target("ssse3,popcnt"))) bool
squeezeLineSsse3(char* text, std::size_t size, std::size_t& inOut, std::size_t& outOut) {
    // Local positions: the stores into the text could otherwise alias them.
    std::size_t in = inOut;
    std::size_t out = outOut;
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i beforeA = _mm_set1_epi8('a' - 1);
    const __m128i afterZ = _mm_set1_epi8('z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    bool atLineEnd = false;
    while (in + 16 <= size) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + in));
        const auto lineEnds = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, newline), _mm_cmpeq_epi8(chunk, carriageReturn))));
        const unsigned count =
            lineEnds != 0 ? static_cast<unsigned>(std::countr_zero(lineEnds)) : 16;
        // Bytes from 0x80 on compare as negative, so only a to z count as lower case.
        const __m128i lowerCase =
            _mm_and_si128(_mm_cmpgt_epi8(chunk, beforeA), _mm_cmplt_epi8(chunk, afterZ));
        chunk = _mm_sub_epi8(chunk, _mm_and_si128(lowerCase, caseBit));
        const unsigned dropped =
            (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, blank))) |
             (0xFFFFu << count)) &
            0xFFFFu;
        const unsigned low = dropped & 0xFFu;
        const unsigned high = dropped >> 8;
        const __m128i lowKept = _mm_shuffle_epi8(
            chunk, _mm_cvtsi64_si128(static_cast<long long>(kSqueezeShuffles[low])));
        const __m128i highKept =
            _mm_shuffle_epi8(_mm_srli_si128(chunk, 8),
                             _mm_cvtsi64_si128(static_cast<long long>(kSqueezeShuffles[high])));
        const auto lowCount = static_cast<std::size_t>(8 - std::popcount(low));
        const auto highCount = static_cast<std::size_t>(8 - std::popcount(high));
        // The stores reach 16 bytes from `out`: harmless within the chunk just loaded, or
        // where the output lags the input by that much (after the first lines it always
        // does); otherwise the bytes from the line end on, still to be read, must stay.
        if (count == 16 || out + 16 <= in) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(text + out), lowKept);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(text + out + lowCount), highKept);
        } else {
            char kept[16];
            _mm_storel_epi64(reinterpret_cast<__m128i*>(kept), lowKept);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(kept + lowCount), highKept);
            std::memcpy(text + out, kept, lowCount + highCount);
        }
        out += lowCount + highCount;
        in += count;
        if (count < 16) {
            atLineEnd = true;
            break;
        }
    }
    inOut = in;
    outOut = out;
    return atLineEnd;
}

bool hasByteShuffle() {
    static const bool available =
        __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    return available;
}

#else

bool squeezeLineSsse3(char*, std::size_t, std::size_t&, std::size_t&) {
    return false;
}
bool hasByteShuffle() {
    return false;
}

#endif

} // namespace

namespace {

using LineStarts = std::vector<std::size_t, LargeBufferAllocator<std::size_t>>;

// Texts from this size on are normalised in pieces on several threads.
constexpr std::size_t kParallelTextBytes = std::size_t{4} << 20;
// The size of a piece, about: whole lines, so that each is normalised on its own.
constexpr std::size_t kPieceBytes = std::size_t{2} << 20;

// Normalises the lines in text[begin, end) in place, written from `writeFrom` (at most
// `begin`) on, and adds their starts; the position after the last line's terminator. A last
// line without a line end gets its terminator at `end` (only the text's last line can lack one).
std::size_t normalizeLines(char* text, std::size_t begin, std::size_t end, std::size_t writeFrom,
                           NormalizeTier tier, LineStarts& lineStarts) {
    const bool byteShuffle = tier == NormalizeTier::kByteShuffle;
    const bool eightBytes = tier <= NormalizeTier::kEightBytes;
    std::size_t in = begin;
    std::size_t out = writeFrom;
    // Written in place: the output never overtakes the input, and a blank is overwritten by
    // the next character kept.
    const auto copyCharacter = [text, &out](char c) {
        text[out] = kUpperCase[static_cast<unsigned char>(c)];
        out += c != ' ';
    };
    while (in < end) {
        lineStarts.push_back(out);
        for (;;) {
            // The byte shuffle stops at the line end, which the byte step below takes at once,
            // or where fewer than 16 bytes are left, to go on with eight.
            const bool atLineEnd =
                byteShuffle && in + 16 <= end && squeezeLineSsse3(text, end, in, out);
            // Eight characters at a time while none of them ends the line: stored whole when
            // none is a blank, otherwise one by one from the register.
            if (!atLineEnd && eightBytes && in + 8 <= end) {
                std::uint64_t chunk = load8(text + in);
                if (!hasLineEnd(chunk)) {
                    chunk = upperCased(chunk);
                    // The runs between blanks, each stored as a whole word when that cannot
                    // reach the input not yet read (its surplus bytes are overwritten by what
                    // follows), byte by byte otherwise.
                    const auto emitRun = [text, in, &out](std::uint64_t bytes, std::size_t count) {
                        if (out <= in) {
                            store8(text + out, bytes);
                        } else {
                            for (std::size_t k = 0; k < count; ++k) {
                                text[out + k] = static_cast<char>(bytes >> (8 * k));
                            }
                        }
                        out += count;
                    };
                    std::uint64_t blanks = bytesEqualTo(chunk, ' ');
                    std::size_t from = 0;
                    while (blanks != 0) {
                        const auto blank = static_cast<std::size_t>(std::countr_zero(blanks) / 8);
                        emitRun(chunk >> (8 * from), blank - from);
                        from = blank + 1;
                        blanks &= blanks - 1;
                    }
                    if (from < 8) {
                        emitRun(chunk >> (8 * from), 8 - from);
                    }
                    in += 8;
                    continue;
                }
            }
            if (in == end) {
                break;
            }
            const char c = text[in++];
            if (c == '\n') {
                break;
            }
            if (c == '\r') {
                in += in < end && text[in] == '\n' ? 1 : 0;
                break;
            }
            copyCharacter(c);
        }
        text[out++] = '\0';
    }
    return out;
}

// The start of the first line from `from` on that begins after a line end (CR LF counted as
// one), or `size` when there is none: a place where the text can be cut between lines.
std::size_t nextLineStart(const char* text, std::size_t from, std::size_t size) {
    while (from < size && text[from] != '\n' && text[from] != '\r') {
        ++from;
    }
    if (from == size) {
        return size;
    }
    if (text[from] == '\r' && from + 1 < size && text[from + 1] == '\n') {
        ++from;
    }
    return from + 1;
}

// One piece of a long text, normalised on its own.
struct TextPiece {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t written = 0; // the end of its normalised lines
    LineStarts lineStarts;
};

} // namespace

ProgramText ProgramText::normalize(ProgramBytes raw) {
    return normalize(std::move(raw), NormalizeTier::kByteShuffle);
}

ProgramText ProgramText::normalize(ProgramBytes raw, NormalizeTier fastest) {
    const NormalizeTier tier = fastest == NormalizeTier::kByteShuffle && !hasByteShuffle()
                                   ? NormalizeTier::kEightBytes
                                   : fastest;
    ProgramText program;
    const std::size_t size = raw.size();
    // One byte more for the terminator of a last line without a line end, and the padding
    // (the file reader leaves room for both).
    raw.resize(size + 1 + kProgramTextPadding);
    char* text = raw.data();
    // A byte-order mark that an editor put before the first line is no part of it.
    const std::size_t first =
        std::string_view(text, size).starts_with(qxplatform::kUtf8ByteOrderMark)
            ? qxplatform::kUtf8ByteOrderMark.size()
            : 0;
    std::size_t out = 0;
    if (size < kParallelTextBytes || !parallelPrecompile()) {
        program.lineStarts_.reserve(size / 16 + 1);
        out = normalizeLines(text, first, size, 0, tier, program.lineStarts_);
    } else {
        // Pieces of whole lines, each normalised in place on some thread, then moved together
        // in order (each only ever towards the front, over what the pieces before it left).
        std::vector<TextPiece> pieces((size + kPieceBytes - 1) / kPieceBytes);
        std::size_t begin = first;
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            const std::size_t end =
                index + 1 == pieces.size()
                    ? size
                    : nextLineStart(text, std::max(begin, (index + 1) * kPieceBytes), size);
            pieces[index].begin = begin;
            pieces[index].end = end;
            pieces[index].lineStarts.reserve((end - begin) / 16 + 1);
            begin = end;
        }
        runParallelTasks(pieces.size(), [&pieces, text, tier](std::size_t index) {
            TextPiece& piece = pieces[index];
            piece.written =
                normalizeLines(text, piece.begin, piece.end, piece.begin, tier, piece.lineStarts);
        });
        // Moved together in order, then their line starts copied into the table at once.
        std::vector<std::size_t> firstLines(pieces.size());
        std::vector<std::size_t> shifts(pieces.size());
        std::size_t lines = 0;
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            const TextPiece& piece = pieces[index];
            firstLines[index] = lines;
            shifts[index] = piece.begin - out;
            lines += piece.lineStarts.size();
            std::memmove(text + out, text + piece.begin, piece.written - piece.begin);
            out += piece.written - piece.begin;
        }
        program.lineStarts_.resize(lines);
        std::size_t* const starts = program.lineStarts_.data();
        runParallelTasks(pieces.size(), [&](std::size_t index) {
            std::size_t* into = starts + firstLines[index];
            for (const std::size_t start : pieces[index].lineStarts) {
                *into++ = start - shifts[index];
            }
        });
    }
    program.textSize_ = out;
    raw.resize(out + kProgramTextPadding);
    std::fill(raw.begin() + static_cast<std::ptrdiff_t>(out), raw.end(), '\0');
    program.buffer_ = std::move(raw);
    return program;
}

std::size_t ProgramText::lineLength(std::size_t index) const {
    const std::size_t end = index + 1 < lineStarts_.size() ? lineStarts_[index + 1] : textSize_;
    return end - lineStarts_[index] - 1;
}

bool ProgramText::hasProgramEnd() const {
    // Searched from the end, where a program has its end instruction. Lines are separated by
    // zero bytes, so no match spans two lines.
    const char* data = buffer_.data();
    std::size_t before = textSize_;
    while (const void* found = memrchr(data, 'M', before)) {
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        if (at + 2 < textSize_ && ((data[at + 1] == '3' && data[at + 2] == '0') ||
                                   (data[at + 1] == '0' && data[at + 2] == '2'))) {
            return true;
        }
        before = at;
    }
    return false;
}

std::int32_t ProgramText::lineOfOffset(std::size_t offset) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<std::int32_t>(after - lineStarts_.begin()) - 1;
}

std::int32_t ProgramText::findLabelLine(std::int32_t label) const {
    char pattern[16] = {'N'};
    const auto [end, ec] = std::to_chars(pattern + 1, pattern + sizeof pattern, label);
    if (ec != std::errc() || textSize_ == 0) {
        return -1;
    }
    const auto length = static_cast<std::size_t>(end - pattern);
    const void* found = memmem(buffer_.data(), textSize_, pattern, length);
    if (found == nullptr) {
        return -1;
    }
    return lineOfOffset(static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data()));
}

} // namespace palvane
