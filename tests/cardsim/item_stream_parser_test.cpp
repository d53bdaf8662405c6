// Putting coordinated requests together from their items: counts in headers, reals as two
// items, blocks that end in the block-end item, and items that come out of place.
#include "cardsim/item_stream_parser.h"

#include <gtest/gtest.h>

namespace {

using cardsim::ItemStreamParser;
using cardsim::RequestKind;
using Outcome = ItemStreamParser::Outcome;

// Feeds items and returns the outcome of the last.
Outcome feed(ItemStreamParser& parser,
             std::initializer_list<std::pair<std::uint16_t, std::int32_t>> items) {
    // An empty list of items therefore reports Refused; otherwise only the last item's outcome
    // survives, and a test that cares about earlier ones calls take itself.
    Outcome outcome = Outcome::Refused;
    for (const auto& [code, argument] : items) {
        outcome = parser.take(code, argument);
    }
    return outcome;
}

TEST(ItemStreamParserTest, ALineIsCompleteAfterItsLastReal) {
    ItemStreamParser parser;
    // The count 9 stands for three reals at 3 units each. Every real is a mantissa and then an
    // exponent under the same code: 1610612736 · 2^-29 is 3.0. The last exponent is held back so
    // that the request is still unfinished here.
    EXPECT_EQ(feed(parser, {{96, 9},
                            {119, 1073741824},
                            {119, -31},
                            {112, 1610612736},
                            {112, -29},
                            {113, 1073741824}}),
              Outcome::Taken);
    EXPECT_TRUE(parser.continues(113));
    EXPECT_EQ(parser.take(113, -28), Outcome::Complete);
    const auto& line = parser.request();
    EXPECT_EQ(line.kind, RequestKind::Line);
    EXPECT_EQ(line.count, 2);
    EXPECT_EQ(line.reals[0], 0.5);
    EXPECT_EQ(line.reals[1], 3.0);
    EXPECT_EQ(line.reals[2], 4.0);
    // The parser is ready for the next header although the finished request can still be read.
    EXPECT_TRUE(parser.idle());
}

TEST(ItemStreamParserTest, HeadersWithAWrongCountAreRefused) {
    ItemStreamParser parser;
    // The same code is accepted with 9 in the test above, so it is the count that is refused here.
    EXPECT_EQ(parser.take(96, 12), Outcome::Refused);
    EXPECT_EQ(parser.take(99, 12), Outcome::Refused);
    EXPECT_EQ(parser.take(105, 15), Outcome::Refused);
    EXPECT_EQ(parser.take(105, 5), Outcome::Refused);
    EXPECT_EQ(parser.take(129, 4), Outcome::Refused);
    EXPECT_EQ(parser.take(999, 0), Outcome::Refused);
    // A refused header leaves nothing half read, so the next request can follow without any
    // clean-up.
    EXPECT_TRUE(parser.idle());
}

TEST(ItemStreamParserTest, ARealOfOneZeroWordIsComplete) {
    ItemStreamParser parser;
    // A zero first word ends the real at once, with no exponent item to wait for; a mantissa other
    // than zero needs its second item, as the next lines show.
    EXPECT_EQ(parser.take(128, 0), Outcome::Complete);
    EXPECT_EQ(parser.request().reals[0], 0.0);
    EXPECT_EQ(feed(parser, {{128, 1073741824}, {128, -30}}), Outcome::Complete);
    EXPECT_EQ(parser.request().reals[0], 1.0);
    EXPECT_EQ(parser.take(131, 0), Outcome::Complete);
    EXPECT_EQ(parser.request().kind, RequestKind::Control);
}

TEST(ItemStreamParserTest, PositionAndLimitBlocksEndAtTheBlockEndWithOrWithoutCoordinates) {
    ItemStreamParser parser;
    // The block end may follow the opening item directly; the request is then complete with its
    // word and no reals.
    EXPECT_EQ(feed(parser, {{39, 500}, {141, 0}}), Outcome::Complete);
    EXPECT_EQ(parser.request().kind, RequestKind::Position);
    EXPECT_EQ(parser.request().word, 500);
    EXPECT_EQ(parser.request().realCount, 0);

    // Inside this block a zero is sent as two items, and the second counts as its exponent rather
    // than as another real. The codes 124 to 127 therefore give four reals, the second being 2^30
    // · 2^-29 = 2.0.
    EXPECT_EQ(feed(parser, {{85, 65536},
                            {124, 1073741824},
                            {124, -30},
                            {125, 1073741824},
                            {125, -29},
                            {126, 0},
                            {126, 0},
                            {127, 0},
                            {127, 0},
                            {141, 0}}),
              Outcome::Complete);
    EXPECT_EQ(parser.request().kind, RequestKind::Limit);
    EXPECT_EQ(parser.request().realCount, 4);
    EXPECT_EQ(parser.request().reals[1], 2.0);
}

TEST(ItemStreamParserTest, AMapCarriesItsOffsetAsOneWord) {
    ItemStreamParser parser;
    parser.take(129, 2);
    for (std::uint16_t code = 136; code <= 139; ++code) {
        feed(parser, {{code, 1073741824}, {code, -30}});
    }
    // The offset is a single whole number kept apart from the reals, so the count below is four
    // from codes 136 to 139 plus eight from 120 to 127.
    parser.take(140, -77);
    for (std::uint16_t code = 120; code <= 127; ++code) {
        feed(parser, {{code, 0}, {code, 0}});
    }
    EXPECT_EQ(parser.take(141, 0), Outcome::Complete);
    EXPECT_EQ(parser.request().kind, RequestKind::Map);
    EXPECT_EQ(parser.request().word, 2);
    EXPECT_EQ(parser.request().offset, -77);
    EXPECT_EQ(parser.request().realCount, 12);
}

TEST(ItemStreamParserTest, AnItemOutOfPlaceDropsWhatWasHalfRead) {
    ItemStreamParser parser;
    // The map stops between the mantissa and the exponent of its first real, the least finished
    // state a block can be closed in.
    feed(parser, {{129, 0}, {136, 1073741824}});
    // The host gave up on the map and closes it with the block end alone.
    EXPECT_EQ(parser.take(141, 0), Outcome::Taken);
    // The block end itself was accepted, so the outcome does not show the loss; the caller learns
    // of it only through this flag.
    EXPECT_TRUE(parser.takeDroppedFlag());
    EXPECT_TRUE(parser.idle());

    feed(parser, {{96, 9}, {119, 1}});
    EXPECT_FALSE(parser.continues(133));
    EXPECT_EQ(parser.take(133, 0), Outcome::Complete) << "a new request begins";
    EXPECT_TRUE(parser.takeDroppedFlag());
    // Reading the flag clears it, so each dropped request is reported once.
    EXPECT_FALSE(parser.takeDroppedFlag());

    feed(parser, {{97, 12}});
    // Here the stray item cannot begin a request of its own, so it is refused and the half-read
    // one is dropped with it.
    EXPECT_EQ(parser.take(113, 0), Outcome::Refused) << "an end coordinate begins nothing";
    EXPECT_TRUE(parser.idle());
}

} // namespace
