// The XY-table parameter editor: what it shows, the checks of its fields, the write of
// "XYTable.ini", the send sequences as the simulated card receives them, and what its closing
// copies into card 0's records.
#include "ini_form_fixture.h"
#include "table_stand_in.h"
#include "table_window_calls.h"
#include "tool_form.h"

#include "platform/card_protocol.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

namespace kelmor::test {
namespace {

namespace crd_codes = qxprotocol::coord;

// Sets only some keys, so that tests can tell values read from the file from defaults: axis 1 has
// Kp 30, axis 2 shows the default 20. The senses, address and interrupt are not zero, which makes
// their copy into card 0 visible. Card Type 1 is kCardTypeRA, item 0 of the editor's list.
constexpr const char* kServoTable = "[Initial]\nLimit Sense=3\nEncoder Sense=5\nCard Type=1\n"
                                    "Address=800\nIrq=7\n"
                                    "[Axis 1]\nKp=30\nMotor Bias=-5\nAcceleration Limit=0.5\n"
                                    "Equivalent=4\n"
                                    "[Axis 2]\nEquivalent=-6\n"
                                    // The operator's own map: no starter sections are added.
                                    "[Map Axes]\nx=1\ny=2\n";

// Splits a file into its lines, without line ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // getline cuts at the line feed only, so a file with CRLF ends would keep a carriage
        // return on each line. The test for an empty line has to come first, as back() needs a
        // character.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Mixes fields set by the table with fields it leaves out. Kp of axis 1 is 30 from the file and Kp
// of axis 2 is the default 20; the acceleration limits are 0.5 and the default 0.08 in the same
// way.
TEST_F(IniFormTest, ShowingFillsTheFieldsWithTheirChineseTextsInBothEditions) {
    startWith(kServoTable);
    showEditor();
    EXPECT_EQ(editor()->windowTitle(), QString("生成INI文件"));
    EXPECT_EQ(control<QGroupBox>("GB_1")->title(), QString("伺服滤波器参数"));
    EXPECT_EQ(control<QPushButton>("Bt_SetPara")->text(), QString("将以上所有参数发送给控制卡"));
    EXPECT_EQ(control("Ed_Kp1")->text(), "30");
    EXPECT_EQ(control("Ed_Kp2")->text(), "20");
    EXPECT_EQ(control("Ed_MtrBias1")->text(), "-5");
    EXPECT_EQ(control("Ed_AccLmt1")->text(), "0.5");
    EXPECT_EQ(control("Ed_AccLmt2")->text(), "0.08");
    EXPECT_EQ(control("Ed_SmplTm")->text(), "200");
    EXPECT_EQ(control("Ed_Kx")->text(), "50");
    EXPECT_EQ(control("Ed_LmtSns")->text(), "3");
    EXPECT_EQ(control("Ed_Address")->text(), "800");
    // Address and interrupt are shown but cannot be edited, unlike the encoder sense, which stays
    // enabled for the servo card.
    EXPECT_FALSE(control("Ed_Address")->isEnabled());
    EXPECT_FALSE(control("Ed_Irq")->isEnabled());
    EXPECT_EQ(control<QComboBox>("CB_CardType")->currentIndex(), 0);
    EXPECT_TRUE(control<QGroupBox>("GB_1")->isVisible());
    EXPECT_TRUE(control("Ed_EncSns")->isEnabled());
    EXPECT_TRUE(log().commands().empty());
}

TEST_F(IniFormTest, TheLayoutFollowsTheCardType) {
    // item is the expected index in the card type list, one less than the type in the file: type 2
    // gives item 1. gains is the visibility of the filter group, encoderSense the enabled state of
    // that field.
    struct Case {
        const char* table;
        int item;
        bool gains;
        bool encoderSense;
    };
    const Case cases[] = {
        {"[Initial]\nCard Type=2\n", 1, false, false},
        {"[Initial]\nCard Type=3\n", 2, false, true},
        {"[Initial]\nCard Type=4\n", -1, false, true}, // type 4 has no item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        startWith(c.table);
        showEditor();
        EXPECT_EQ(control<QComboBox>("CB_CardType")->currentIndex(), c.item);
        EXPECT_EQ(control<QGroupBox>("GB_1")->isVisible(), c.gains);
        EXPECT_EQ(control("Ed_EncSns")->isEnabled(), c.encoderSense);
        // Closed before the next round starts the program again with another table.
        editor()->close();
    }
    // Picking the servo card brings the gains back at once.
    startWith("[Initial]\nCard Type=2\n");
    showEditor();
    // The type is taken into the record and the layout follows without the editor being closed or
    // written.
    chooseCardType(0);
    EXPECT_EQ(table().CardType, kCardTypeRA);
    EXPECT_TRUE(control<QGroupBox>("GB_1")->isVisible());
    EXPECT_TRUE(control("Ed_EncSns")->isEnabled());
}

// Types into one field at a time and leaves it, then looks at the message box. The editor stays
// open throughout, so later rows overwrite the text that earlier rows left in the same field.
TEST_F(IniFormTest, LeavingAFieldChecksItsRangeAndSendsNothing) {
    startWith(nullptr);
    showEditor();
    struct Case {
        const char* field;
        const char* text;
        const char* message; // nullptr: accepted
    };
    // The rows sit on the limits and just past them: 32767 is accepted and 32768 refused, 48
    // accepted and 47 refused. The motor bias range is symmetric, so -32768 is refused although 16
    // bits could hold it. Text that is no number, or a fraction in an integer field, gets the
    // other message.
    const Case cases[] = {
        {"Ed_Kp1", "32767", nullptr},
        {"Ed_Kp1", "32768", "Please input value between 0 and 32767"},
        {"Ed_PosErrLmt4", "-1", "Please input value between 0 and 32767"},
        {"Ed_MtrBias1", "-32767", nullptr},
        {"Ed_MtrBias1", "-32768", "Please input value between -32767 and 32767"},
        {"Ed_Kaff3", "1.5", "Please input correct number"},
        {"Ed_AccLmt2", "16384", nullptr},
        {"Ed_AccLmt2", "16384.5", "Please input value between 0 and 16384"},
        {"Ed_LmtSns", "256", "Please input value between 0 and 255"},
        {"Ed_EncSns", "x", "Please input correct number"},
        {"Ed_Kx", "0.1", nullptr},
        {"Ed_Ky", "0.05", "Please input value between 0.1 and 9999999"},
        {"Ed_Ka", "10000000", "Please input value between 0.1 and 9999999"},
        {"Ed_SmplTm", "48", nullptr},
        {"Ed_SmplTm", "1966", nullptr},
        {"Ed_SmplTm", "47", "Please input value between 48 and 1966"},
        // The library reads the servo cycle as an integer: a fraction is refused.
        {"Ed_SmplTm", "1966.08", "Please input correct number"},
        {"Ed_SmplTm", "162.5", "Please input correct number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // Boxes pile up in the recorder, so each row starts from none; otherwise the count below
        // would include the refusals of earlier rows.
        dialogs.boxes.clear();
        typeAndLeave(control(c.field), c.text);
        if (c.message == nullptr) {
            EXPECT_TRUE(dialogs.boxes.empty());
        } else {
            // An assertion that stops the test, because the next line reads the first box.
            ASSERT_EQ(dialogs.boxes.size(), 1U);
            EXPECT_EQ(dialogs.boxes[0].text, QString(c.message));
        }
    }
    // Leaving a field stores nothing and sends nothing.
    EXPECT_EQ(table().axis(1).Kp, 20);
    // Still the default, although 48 and 1966 were both accepted in this field.
    EXPECT_EQ(table().ServoCycle, 200.0);
    EXPECT_TRUE(log().commands().empty());
}

// Starts without a table file, so the write creates one that holds nothing but the editor's own
// keys. The whole content can then be compared, and a missing, added or moved key fails the test.
TEST_F(IniFormTest, TheWriteStoresEveryKeyInItsOrderAndForm) {
    startWith(nullptr);
    showEditor();
    // A few fields are changed, spread over different axes, so that a value written to the wrong
    // axis or key shows up. All others must come out with their defaults.
    typeInto(control("Ed_Kp1"), "25");
    typeInto(control("Ed_Kd2"), "7");
    typeInto(control("Ed_AccLmt2"), "0.125");
    typeInto(control("Ed_MtrBias4"), "-100");
    typeInto(control("Ed_Kx"), "100.25");
    typeInto(control("Ed_SmplTm"), "250");
    // Item 2 of the list is written as Card Type=3.
    chooseCardType(2);
    click("Bt_WriteIni");

    ASSERT_EQ(dialogs.boxTexts(), QStringList{"Parameters have been saved in to XYTable.ini"});
    std::vector<std::string> expected = {
        "[Initial]",   "Limit Sense=0", "Encoder Sense=0",      "Card Type=3",
        "Address=768", "Irq=0",         "[Default Parameters]", "Servo Cycle=250",
    };
    // Each axis section has a map key of its own name. Ed_Kx goes to Map_a in [Axis 1], so only
    // that one differs from the default 50.
    const char* maps[] = {"Map_a=100.25", "Map_b=50", "Map_c=50", "Map_d=50"};
    const char* kp[] = {"Kp=25", "Kp=20", "Kp=20", "Kp=20"};
    const char* kd[] = {"Kd=0", "Kd=7", "Kd=0", "Kd=0"};
    const char* accLmt[] = {"Acceleration Limit=0.08", "Acceleration Limit=0.125",
                            "Acceleration Limit=0.08", "Acceleration Limit=0.08"};
    const char* bias[] = {"Motor Bias=0", "Motor Bias=0", "Motor Bias=0", "Motor Bias=-100"};
    // Index n stands for axis n + 1, and the keys are appended in the order the file must have.
    // For n = 1 this gives [Axis 2] with Map_b=50, Kp=20, Kd=7 and the acceleration limit 0.125.
    for (int n = 0; n < 4; ++n) {
        expected.push_back("[Axis " + std::to_string(n + 1) + "]");
        expected.insert(expected.end(),
                        {maps[n], kp[n], "Ki=0", kd[n], "Integral Limit=32767",
                         "Speed Feedforward=0", "Acceleration Feedforward=0", "Motor Limit=32767",
                         bias[n], "Position Error Limit=32767", accLmt[n]});
    }
    std::vector<std::string> written = linesOf(tableFile());
    // Blank lines are dropped before the comparison, so only sections, keys and their order are
    // checked.
    written.erase(std::remove(written.begin(), written.end(), ""), written.end());
    EXPECT_EQ(written, expected);
    // The record takes what was written; the speeds and equivalents stay.
    EXPECT_EQ(table().axis(1).Kp, 25);
    EXPECT_EQ(table().MapA, 100.25);
    EXPECT_EQ(table().ServoCycle, 250.0);
    EXPECT_EQ(table().CardType, kCardTypeRC);
    EXPECT_EQ(table().RapidSpeed, 2000.0);
    EXPECT_TRUE(log().commands().empty());
}

TEST_F(IniFormTest, AWriteThatLeavesScalesTheLibraryRefusesSavesThemAndNamesBothKeys) {
    // The editor writes pulses per mm, not the equivalents beside them: the file keeps what
    // the operator wrote, and a card axis whose two scales then disagree is named in the NC
    // library's words right after the save, not only when the table window next opens.
    constexpr const char* kTable = "[XYZorXY]\nTableAxes=3\n[Map Axes]\nx=1\ny=2\nz=3\n"
                                   "[Axis 1]\nEquivalent=0.01\nMap_a=100\n"
                                   "[Axis 2]\nEquivalent=0.02\nMap_b=50\n"
                                   "[Axis 3]\nEquivalent=0.0033333\nMap_c=300\n";
    // The scales agree when Equivalent times the map value is about 1. Axis 1 has 0.01 x 100 = 1,
    // and 200 makes it 2. Axis 2 has 0.02 x 50 = 1, and 100 makes it 2. On axis 3 the file's
    // 0.0033333 x 300 = 0.99999 passes as agreeing, as the rows for the other axes show, while 333
    // gives about 1.11 and is named.
    const struct {
        const char* field;
        const char* written; // the key and value the write leaves
        const char* named;   // none when the scales agree
    } cases[] = {
        {"Ed_Kx", "Map_a=100", nullptr},
        {"Ed_Kx", "Map_a=200", "XYTable.ini设置错误：[Axis 1]中的Equivalent与Map_a必须互为倒数！"},
        {"Ed_Ky", "Map_b=100", "XYTable.ini设置错误：[Axis 2]中的Equivalent与Map_b必须互为倒数！"},
        {"Ed_Kz", "Map_c=333", "XYTable.ini设置错误：[Axis 3]中的Equivalent与Map_c必须互为倒数！"},
        // A's card axis carries no table axis.
        {"Ed_Ka", "Map_d=7", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        startWith(kTable);
        showEditor();
        const std::string written = c.written;
        // The text after the equals sign is what gets typed, so one string serves as input and as
        // the line expected in the file: "Map_a=200" types 200.
        typeInto(control(c.field), QString::fromStdString(written.substr(written.find('=') + 1)));
        click("Bt_WriteIni");
        // The message of the successful save comes first and the named axis second; the list
        // comparison checks that order.
        QStringList expected{"Parameters have been saved in to XYTable.ini"};
        if (c.named != nullptr) {
            expected.append(QString::fromUtf8(c.named));
        }
        EXPECT_EQ(dialogs.boxTexts(), expected);
        const std::vector<std::string> lines = linesOf(tableFile());
        // Looked for in the rows with a complaint too, since disagreeing scales do not hold back
        // the write.
        EXPECT_NE(std::find(lines.begin(), lines.end(), written), lines.end());
        editor()->close();
    }
}

// All fields have to convert before anything is stored. A valid change in an early field is
// combined with a bad one further on, and neither the file nor the record may take the valid part.
TEST_F(IniFormTest, AFieldThatDoesNotConvertWritesNothing) {
    const std::string before = kServoTable;
    startWith(before.c_str());
    showEditor();
    typeInto(control("Ed_Kp1"), "40");
    // Because this field is converted last, the valid 40 in Ed_Kp1 has already been read when the
    // error appears. Storing field by field would leave that 40 behind.
    typeInto(control("Ed_Ka"), "lots"); // the last field converted
    click("Bt_WriteIni");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Please input correct number"});
    EXPECT_EQ(tableFile(), before);
    EXPECT_EQ(table().axis(1).Kp, 30);
    // Out of range is refused the same way, even when the field was never left.
    dialogs.boxes.clear();
    // Made valid again, so that the out-of-range integral limit is the only reason left for a
    // refusal.
    typeInto(control("Ed_Ka"), "50");
    typeInto(control("Ed_Ilmt3"), "40000");
    click("Bt_WriteIni");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Please input value between 0 and 32767"});
    EXPECT_EQ(tableFile(), before);
}

TEST_F(IniFormTest, ARefusedWriteSaysSoAndLeavesTheFileAsItWas) {
    startWith(kServoTable);
    showEditor();
    // A directory under the name of the temporary file keeps the editor from creating that file,
    // which makes the write fail without touching the table itself.
    std::filesystem::create_directory(home.file("XYTable.ini.tmp")); // blocks the replacement
    typeInto(control("Ed_Kp1"), "40");
    click("Bt_WriteIni");
    ASSERT_EQ(dialogs.boxes.size(), 1U);
    // Only the beginning is compared, as the message continues after these words.
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith("Cannot write the XY-table settings to "))
        << dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(tableFile(), kServoTable);
    // The record keeps 30 as well: a write that failed must not leave the program with values that
    // the file does not have.
    EXPECT_EQ(table().axis(1).Kp, 30);
}

// Type 4 has no item, so the list shows index -1. The write has to keep the type from the record;
// one worked out from the index would lose it.
TEST_F(IniFormTest, CardTypeFourFromTheFileIsKeptWhenNothingIsPicked) {
    startWith("[Initial]\nCard Type=4\n");
    showEditor();
    click("Bt_WriteIni");
    EXPECT_NE(tableFile().find("Card Type=4"), std::string::npos) << tableFile();
    EXPECT_EQ(table().CardType, kCardTypeRD);
    // Closing copies the record into card 0, and the type without an item must survive that step
    // too.
    editor()->close();
    EXPECT_EQ(records().CardConfig[0].CardType, kCardTypeRD);
}

// Goes through both ways of leaving the editor. Cancel takes back the picked type and leaves card
// 0 alone, while the close box copies the table record into card 0 and its axis parameters.
TEST_F(IniFormTest, CancelRestoresTheCardTypeAndCopiesNothing) {
    startWith(kServoTable);
    // A copy, not a reference, so it keeps the state from before the editor was opened.
    const TCardConfig cardBefore = records().CardConfig[0];
    showEditor();
    chooseCardType(1);
    EXPECT_EQ(table().CardType, kCardTypeRB); // stored as soon as it is picked
    click("Bt_Cancel");
    EXPECT_FALSE(editor()->isVisible());
    // Back to the type the table was loaded with. Picking had already changed the record, so
    // Cancel must undo it actively.
    EXPECT_EQ(table().CardType, kCardTypeRA);
    EXPECT_EQ(records().CardConfig[0].LimitSense, cardBefore.LimitSense);
    EXPECT_EQ(records().CardConfig[0].Address, cardBefore.Address);

    // Shown again and closed with the close box: card 0 takes the record.
    showEditor();
    editor()->close();
    const TCardConfig& card = records().CardConfig[0];
    EXPECT_EQ(card.LimitSense, 3);
    EXPECT_EQ(card.EncoderSense, 5);
    EXPECT_EQ(card.SampleTime, 200.0);
    EXPECT_EQ(card.CardType, kCardTypeRA);
    EXPECT_EQ(card.Address, 800);
    EXPECT_EQ(card.Irq, 7);
    const TAxisParamRec& axis = records().axisParams(0, 1);
    EXPECT_EQ(axis.Kp, 30.0);
    EXPECT_EQ(axis.MtrBias, -5);
    // The table gives no integral limit, so this is the default: defaults are copied along with
    // the values from the file.
    EXPECT_EQ(axis.ILmt, 32767);
    EXPECT_NE(axis.AccLmt, 0.5); // the acceleration limit is not copied
}

TEST_F(IniFormTest, ClosingWithAnotherCardCurrentCopiesNothing) {
    startWith(kServoTable);
    const TCardConfig cardBefore = records().CardConfig[0];
    // Closing copies into card 0 only while card 0 is the current one. The same close with card 0
    // current does copy, as the test before this one shows.
    records().CurrentCardNo = 3;
    showEditor();
    editor()->close();
    EXPECT_EQ(records().CardConfig[0].LimitSense, cardBefore.LimitSense);
    EXPECT_EQ(records().CardConfig[0].Address, cardBefore.Address);
    records().CurrentCardNo = 0;
}

// The command codes after the reset (the reopening's handshake left out), without the block
// ends that the library sends after a position or limit command.
std::vector<std::uint16_t> codesAfterReset(const std::vector<cardsim::LoggedRequest>& commands) {
    std::vector<std::uint16_t> codes;
    bool afterReset = false;
    for (const auto& request : commands) {
        if (request.code == qxprotocol::codes::kReset) {
            afterReset = true;
            // A later reset starts the list afresh, so the result holds what followed the last
            // reset. With no reset in the log it is empty.
            codes.clear();
            continue;
        }
        if (afterReset && request.code != crd_codes::kBlockEnd) {
            codes.push_back(request.code);
        }
    }
    return codes;
}

// The commands one servo axis receives, in order: the axis is selected first, because the commands
// after it carry no axis number. Gains and limits come before the first update, then the axis is
// switched on and its position zeroed, followed by a second update.
std::vector<std::uint16_t> servoAxisCodes(int axis) {
    // Axis numbers start at 1, so axis 3 gives kAxis1 + 2. The sum is an int, and the braces
    // refuse to narrow it without the cast.
    return {static_cast<std::uint16_t>(qxprotocol::codes::kAxis1 + axis - 1),
            qxprotocol::codes::kSetIntrMsk,
            qxprotocol::codes::kSetKp,
            qxprotocol::codes::kSetKi,
            qxprotocol::codes::kSetKd,
            qxprotocol::codes::kSetKvff,
            qxprotocol::codes::kSetKaff,
            qxprotocol::codes::kSetILmt,
            qxprotocol::codes::kSetMtrLmt,
            qxprotocol::codes::kSetMtrBias,
            qxprotocol::codes::kSetPosErr,
            qxprotocol::codes::kSetAccLmt,
            qxprotocol::codes::kUpdate,
            qxprotocol::codes::kAxisOn,
            qxprotocol::codes::kZeroPos,
            qxprotocol::codes::kUpdate,
            qxprotocol::codes::kClrSts};
}

// The shorter sequence of a pulse axis: no gains, motor or position error limits, only the
// acceleration limit, and a single update after the zeroing. That makes 7 codes where a servo axis
// has 17.
std::vector<std::uint16_t> pulseAxisCodes(int axis) {
    return {static_cast<std::uint16_t>(qxprotocol::codes::kAxis1 + axis - 1),
            qxprotocol::codes::kSetIntrMsk,
            qxprotocol::codes::kSetAccLmt,
            qxprotocol::codes::kAxisOn,
            qxprotocol::codes::kZeroPos,
            qxprotocol::codes::kUpdate,
            qxprotocol::codes::kClrSts};
}

// The first count codes sent, and how many map commands (each with the position reads and
// coefficients that belong to it) followed them.
std::pair<std::vector<std::uint16_t>, std::size_t>
splitAfter(const std::vector<std::uint16_t>& sent, std::size_t count) {
    // Held to the length of what was sent, so a send that broke off early gives a shorter list and
    // a failed comparison instead of reading past the end.
    const auto end = sent.begin() + static_cast<std::ptrdiff_t>(std::min(count, sent.size()));
    // Map commands are counted from the cut onwards; one sent too early would show up in the first
    // part instead.
    return {std::vector<std::uint16_t>(sent.begin(), end),
            static_cast<std::size_t>(std::count(end, sent.end(), crd_codes::kMapAxis))};
}

TEST_F(IniFormTest, TheServoCardReceivesSampleTimeSensesGainsAndMaps) {
    startWith(kServoTable);
    showEditor();
    click("Bt_SetPara");
    EXPECT_EQ(dialogs.boxTexts(),
              QStringList{"Parameters are sent OK, the XYTable control dialog needs reopen"});
    EXPECT_FALSE(editor()->isVisible());

    const auto commands = log().commands();
    // The card-wide settings come once, before the axes. With 17 codes for each of four axes the
    // list is 3 + 68 = 71 codes long, and splitAfter cuts the log there.
    std::vector<std::uint16_t> expected = {qxprotocol::codes::kSetSmplTm,
                                           qxprotocol::codes::kLmtSns, qxprotocol::codes::kEncSns};
    for (int axis = 1; axis <= 4; ++axis) {
        const auto axisCodes = servoAxisCodes(axis);
        expected.insert(expected.end(), axisCodes.begin(), axisCodes.end());
    }
    const auto [beforeMaps, maps] = splitAfter(codesAfterReset(commands), expected.size());
    EXPECT_EQ(beforeMaps, expected);
    // Two maps, because the table's [Map Axes] section assigns only x and y.
    EXPECT_EQ(maps, 2U);
    // The values as the card took them.
    const auto argumentOf = [&](std::uint16_t code) {
        // Finds the first request with the code, which for a command sent per axis is the one for
        // axis 1: Kp is 30 here, not the 20 of axis 2. A missing code gives -1.
        const auto found = std::find_if(commands.begin(), commands.end(),
                                        [code](const auto& r) { return r.code == code; });
        return found == commands.end() ? -1 : found->argument;
    };
    EXPECT_EQ(argumentOf(qxprotocol::codes::kLmtSns), 3);
    EXPECT_EQ(argumentOf(qxprotocol::codes::kEncSns), 5);
    EXPECT_EQ(argumentOf(qxprotocol::codes::kSetKp), 30);
    // Compared as a signed 16-bit number: 65531 has the same 16 bits as -5.
    EXPECT_EQ(static_cast<std::int16_t>(argumentOf(qxprotocol::codes::kSetMtrBias)), -5);
    EXPECT_EQ(card().firmware().sampleTimeMicroseconds(), 200);
    // The equivalents travel as the map offsets of card axes 1 and 2.
    std::vector<std::int32_t> offsets;
    for (const auto& request : commands) {
        if (request.code == crd_codes::kMapOffset) {
            offsets.push_back(request.argument);
        }
    }
    // Equivalent=4 belongs to axis 1 and -6 to axis 2, so the list checks the sign and the order
    // as well as the values.
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{4, -6}));
}

TEST_F(IniFormTest, APulseCardPickedOnAServoRecordGetsThePulseSequenceWithoutEncoderSense) {
    startWith(kServoTable);
    showEditor();
    // The file says type 1, but the pick changes the record at once, and the send follows the
    // record without a write in between.
    chooseCardType(1);
    click("Bt_SetPara");
    // Two card-wide codes instead of three, as the encoder sense is left out; with 7 codes for
    // each of four axes the part before the maps has 30.
    std::vector<std::uint16_t> expected = {qxprotocol::codes::kSetSmplTm,
                                           qxprotocol::codes::kLmtSns};
    for (int axis = 1; axis <= 4; ++axis) {
        const auto axisCodes = pulseAxisCodes(axis);
        expected.insert(expected.end(), axisCodes.begin(), axisCodes.end());
    }
    const auto [beforeMaps, maps] = splitAfter(codesAfterReset(log().commands()), expected.size());
    EXPECT_EQ(beforeMaps, expected);
    EXPECT_EQ(maps, 2U);
}

TEST_F(IniFormTest, ARefusedCallStopsTheSendAndKeepsTheEditorOpen) {
    startWith(kServoTable);
    showEditor();
    // The derivative gain lies in the middle of an axis sequence, with kSetKvff next. No kSetKvff
    // in the log therefore means that the send stopped right at the refusal, on the first axis.
    card().faults().refusedCodes = {qxprotocol::codes::kSetKd};
    click("Bt_SetPara");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"QX command executing error!"});
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(log().countCommands(qxprotocol::codes::kSetKvff), 0U);
    EXPECT_EQ(log().countCommands(crd_codes::kMapAxis), 0U);
}

// The XY-table window's place holds a stand-in, which the editor closes after a send.
TEST_F(IniFormTest, OnlyASendThatReachedTheCardClosesTheTableWindowForItsReopening) {
    startWith(kServoTable);
    auto* table =
        new TableStandIn(ToolWindowContext{ToolWindow::StageControl, records(), *form, form.get()});
    form->setToolWindow(ToolWindow::StageControl, table);
    action("Tb_StageControl")->trigger();
    ASSERT_TRUE(table->isVisible());
    showEditor();
    // First a send that fails: the table window must stay open, and the editor too, because the
    // second click uses it again.
    card().faults().refusedCodes = {qxprotocol::codes::kSetKd};
    click("Bt_SetPara");
    EXPECT_TRUE(table->isVisible());

    // With the fault gone the same editor sends once more, and this time both windows close.
    card().faults().refusedCodes.clear();
    click("Bt_SetPara");
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_FALSE(table->isVisible());
    // The toolbar button must follow the window, or it would stay pressed for a window that is
    // closed.
    EXPECT_FALSE(action("Tb_StageControl")->isChecked());
}

TEST_F(IniFormTest, AFieldThatDoesNotConvertSendsNothingAtAll) {
    startWith(kServoTable);
    showEditor();
    // A fraction in the servo cycle field is refused, and fields are converted before the first
    // command goes out.
    typeInto(control("Ed_SmplTm"), "162.5");
    click("Bt_SetPara");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Please input correct number"});
    // showEditor() cleared the log, so an empty one means that the click itself sent nothing.
    EXPECT_TRUE(log().commands().empty()); // not even the reset
    EXPECT_TRUE(editor()->isVisible());
}

} // namespace
} // namespace kelmor::test
