/*
 * Turns firmware image text into memory sections and a separate start word, in one forward pass
 * over the text. A parser object holds the cursor, the image built so far and the first error; the
 * section reader and the skipping code draw tokens through the same cursor. An empty token result
 * means either the end of the text or a fault, so the recorded error decides which it was.
 * Finished sections pass through one step that splits off the word for program address 0. The
 * image is handed out only if no error was recorded.
 */
#include "firmware_image.h"

#include "platform/dsp_memory_layout.h"

namespace qx820 {
namespace {

using qxprotocol::dsp::kDataWordMask;
using qxprotocol::dsp::kMemoryWords;
using qxprotocol::dsp::kProgramWordMask;

constexpr std::string_view kStartMark{"\x1B\x1Bi", 3};
constexpr std::string_view kEndMark{"\x1B\x1Bo", 3};
constexpr std::string_view kProgramMarker = "@PA";
constexpr std::string_view kDataMarker = "@DA";
constexpr char kSectionEndLead = '#';

// A fixed set, so splitting depends neither on the locale nor on the sign of char.
bool isImageSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isSectionMarker(std::string_view token) {
    return token == kProgramMarker || token == kDataMarker;
}

// A hexadecimal number of at most 15 digits, so it fits 64 bits.
std::optional<std::uint64_t> parseHexadecimal(std::string_view token) {
    if (token.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : token) {
        std::uint64_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint64_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint64_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint64_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // Each digit shifts the earlier ones up four bits: "1F" gives 1, then 1 × 16 + 15 = 31.
        value = value * 16 + digit;
    }
    return value;
}

// Good for one run, as the cursor is never rewound. Tokens are views into the caller's text, which
// must outlive the parse; the result owns its words.
class ImageParser {
public:
    explicit ImageParser(std::string_view text) : text_(text) {}

    FirmwareImageParse run() {
        const auto first = nextToken();
        if (failed()) {
            return result();
        }
        // Empty text arrives here with no token and no error, and so counts as a missing start
        // mark.
        if (!first || *first != kStartMark) {
            return fail(FirmwareImageError::NoStartMark);
        }
        // Up to the first section even an end mark is passed over.
        auto marker = skipToSection(false);
        while (marker && !failed()) {
            if (!readSection(*marker)) {
                break;
            }
            const auto next = nextToken();
            if (!next || *next == kEndMark) {
                break;
            }
            // A marker directly after a section is used as it is; skipping from here would lose
            // that section.
            marker = isSectionMarker(*next) ? next : skipToSection(true);
        }
        return result();
    }

private:
    // The next token, or nullopt at the end of the text or on a token that is too long.
    std::optional<std::string_view> nextToken() {
        while (position_ < text_.size() && isImageSpace(text_[position_])) {
            ++position_;
        }
        if (position_ == text_.size()) {
            return std::nullopt;
        }
        const std::size_t start = position_;
        while (position_ < text_.size() && !isImageSpace(text_[position_])) {
            ++position_;
        }
        if (position_ - start > kLongestImageToken) {
            fail(FirmwareImageError::TokenTooLong);
            return std::nullopt;
        }
        return text_.substr(start, position_ - start);
    }

    // Passes over tokens up to a section marker; nullopt at the end of the image.
    std::optional<std::string_view> skipToSection(bool endMarkEnds) {
        while (const auto token = nextToken()) {
            if (isSectionMarker(*token)) {
                return token;
            }
            if (endMarkEnds && *token == kEndMark) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Reads a section after its marker; true when it closed with its end token, false at
    // the end of the text or on a fault.
    bool readSection(std::string_view marker) {
        FirmwareSection section;
        section.memory = marker == kProgramMarker ? DspMemoryKind::Program : DspMemoryKind::Data;
        const auto addressToken = nextToken();
        if (!addressToken) {
            return false;
        }
        const auto address = parseHexadecimal(*addressToken);
        if (!address) {
            fail(FirmwareImageError::BadNumber);
            return false;
        }
        // Checked before the narrowing to 16 bits, which would turn 10000 hexadecimal into address
        // 0.
        if (*address >= kMemoryWords) {
            fail(FirmwareImageError::AddressOutOfRange);
            return false;
        }
        section.startAddress = static_cast<std::uint16_t>(*address);
        const std::uint32_t wordMask =
            section.memory == DspMemoryKind::Program ? kProgramWordMask : kDataWordMask;
        while (const auto token = nextToken()) {
            // Only this token or the end of the text closes a section. An end mark or a new marker
            // met here is not hexadecimal and fails as BadNumber.
            if (token->front() == kSectionEndLead) {
                keep(std::move(section));
                return true;
            }
            const auto value = parseHexadecimal(*token);
            if (!value) {
                fail(FirmwareImageError::BadNumber);
                return false;
            }
            // Tests the address this word would take: from 0x3FFE in a memory of 0x4000 words, two
            // words fit and the third is refused.
            if (section.startAddress + section.words.size() >= kMemoryWords) {
                fail(FirmwareImageError::AddressOutOfRange);
                return false;
            }
            // Excess high bits are dropped without an error: 12345 in a data section is stored as
            // 2345.
            section.words.push_back(static_cast<std::uint32_t>(*value & wordMask));
        }
        if (!failed()) {
            keep(std::move(section));
        }
        return false;
    }

    // A program section from address 0 gives up its first word as the start word.
    void keep(FirmwareSection section) {
        // Words A, B from address 0 become start word A and a section holding B at address 1. A
        // later program section from 0 replaces the start word.
        if (section.memory == DspMemoryKind::Program && section.startAddress == 0 &&
            !section.words.empty()) {
            image_.startWord = section.words.front();
            section.words.erase(section.words.begin());
            section.startAddress = 1;
        }
        if (!section.words.empty()) {
            image_.sections.push_back(std::move(section));
        }
    }

    // The first error stays, so a later one cannot hide the original cause.
    FirmwareImageParse fail(FirmwareImageError error) {
        if (error_ == FirmwareImageError::None) {
            error_ = error;
        }
        return result();
    }

    bool failed() const { return error_ != FirmwareImageError::None; }

    FirmwareImageParse result() const {
        FirmwareImageParse parse;
        parse.error = error_;
        if (!failed()) {
            parse.image = image_;
        }
        return parse;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    FirmwareImage image_;
    FirmwareImageError error_ = FirmwareImageError::None;
};

} // namespace

FirmwareImageParse ParseFirmwareImage(std::string_view text) {
    return ImageParser(text).run();
}

} // namespace qx820
