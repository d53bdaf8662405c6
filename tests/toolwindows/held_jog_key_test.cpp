// The key a window takes for a jog, fed whole key sequences as the window system delivers them:
// the repeats Qt marks, the release and press pairs of the X server that Qt has not marked (their
// presses arriving late, after other events), real releases, a second key, and the focus in a field
// that takes the arrow keys.
#include "held_jog_key.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <string>
#include <vector>

namespace kelmor::test {
namespace {

using Step = HeldJogKey::Step;

// With these short names a row of the tables below fits on one line. The opposite of kMarked or
// kActive is written with !, so !kActive is an event that arrives while a field owns the keys.
constexpr QEvent::Type kDown = QEvent::KeyPress;
constexpr QEvent::Type kUp = QEvent::KeyRelease;
constexpr bool kMarked = true;
constexpr bool kActive = true;
// What the X server says of the key when asked: down, up, or no answer (no X server).
constexpr std::optional<bool> kHeld = true;
// An answer of "up" and no answer at all are different values, but the sequences expect the same
// of both: an unmarked release of the held key ends the jog. Only kHeld turns such a release into
// a repeat.
constexpr std::optional<bool> kLifted = false;
constexpr std::optional<bool> kNoAnswer = std::nullopt;

// One key event, what surrounds it when it arrives, and the step expected for it. Rows fill the
// struct by position, so a changed field order changes the meaning of each row.
struct KeyInput {
    QEvent::Type type;
    int key;
    bool autoRepeat;
    // Times need not rise within a sequence: a late press carries its pair's 1660 although an
    // event of 1680 came before it.
    unsigned long serverTime;
    bool keysActive;
    // Holds for this event alone; the test hands it to the query just before the event is
    // processed.
    std::optional<bool> serverHoldsKey;
    Step expected;
};

struct KeySequence {
    const char* name;
    std::vector<KeyInput> inputs;
};

// The X server's repeat of Right at 40 ms intervals: each pair has one server time.
std::vector<KeyInput> repeatPairs(bool marked, std::optional<bool> serverHoldsKey, int pairs) {
    std::vector<KeyInput> inputs;
    for (int pair = 0; pair < pairs; ++pair) {
        // Five pairs get the times 1660, 1700, 1740, 1780 and 1820, all between the press at 1000
        // and the release at 4000.
        const unsigned long time = 1660 + 40 * static_cast<unsigned long>(pair);
        // The caller chooses the server's answer for the release only; the press that follows it
        // is given kHeld.
        inputs.push_back({kUp, Qt::Key_Right, marked, time, kActive, serverHoldsKey, Step::Take});
        inputs.push_back({kDown, Qt::Key_Right, marked, time, kActive, kHeld, Step::Take});
    }
    return inputs;
}

// Lets single events, each in its own braces, stand beside generated runs of pairs; the parts keep
// their order.
std::vector<KeyInput> joined(std::initializer_list<std::vector<KeyInput>> parts) {
    std::vector<KeyInput> inputs;
    for (const auto& part : parts) {
        inputs.insert(inputs.end(), part.begin(), part.end());
    }
    return inputs;
}

const KeyInput kRightDown{kDown, Qt::Key_Right, false, 1000, kActive, kHeld, Step::StartJog};
const KeyInput kRightUp{kUp, Qt::Key_Right, false, 4000, kActive, kLifted, Step::EndJog};

// Each row must end with no key held and with as many ends as starts, because the test checks both
// after the last event. A row that starts a jog therefore needs a release that ends it. In the row
// with a second key, Left at 1500 is swallowed while Right is held and starts its own jog only at
// 4500, after Right has ended.
std::vector<KeySequence> sequences() {
    return {
        {"every repeat pair marked by Qt",
         joined({{kRightDown}, repeatPairs(kMarked, kHeld, 5), {kRightUp}})},
        {"pairs Qt did not mark, the server still holding the key",
         joined({{kRightDown}, repeatPairs(!kMarked, kHeld, 5), {kRightUp}})},
        {"a pair's press delivered late, after other keys",
         {kRightDown,
          {kUp, Qt::Key_Right, false, 1660, kActive, kHeld, Step::Take},
          {kDown, Qt::Key_Up, false, 1662, kActive, kHeld, Step::Take},
          {kUp, Qt::Key_Up, false, 1680, kActive, kLifted, Step::Take},
          {kDown, Qt::Key_Right, false, 1660, kActive, kHeld, Step::Take},
          kRightUp}},
        {"a release the window system cannot check is real",
         {kRightDown,
          {kUp, Qt::Key_Right, false, 2000, kActive, kNoAnswer, Step::EndJog},
          {kDown, Qt::Key_Right, false, 2500, kActive, kNoAnswer, Step::StartJog},
          {kUp, Qt::Key_Right, false, 3000, kActive, kNoAnswer, Step::EndJog}}},
        {"the key pressed again before the release was checked",
         {kRightDown,
          {kUp, Qt::Key_Right, false, 2000, kActive, kHeld, Step::Take},
          {kDown, Qt::Key_Right, false, 2010, kActive, kHeld, Step::Take},
          kRightUp}},
        {"a second key while one is held",
         {kRightDown,
          {kDown, Qt::Key_Left, false, 1500, kActive, kHeld, Step::Take},
          {kUp, Qt::Key_Left, false, 1600, kActive, kLifted, Step::Take},
          kRightUp,
          {kDown, Qt::Key_Left, false, 4500, kActive, kHeld, Step::StartJog},
          {kUp, Qt::Key_Left, false, 5000, kActive, kLifted, Step::EndJog}}},
        {"the keys belong to a field",
         {{kDown, Qt::Key_Right, false, 1000, !kActive, kHeld, Step::PassOn},
          {kDown, Qt::Key_Right, kMarked, 1660, !kActive, kHeld, Step::PassOn},
          {kUp, Qt::Key_Right, false, 2000, !kActive, kLifted, Step::PassOn}}},
        {"the focus goes to a field while the key is held",
         {kRightDown,
          {kDown, Qt::Key_Right, kMarked, 1660, !kActive, kHeld, Step::Take},
          {kUp, Qt::Key_Right, false, 2000, !kActive, kLifted, Step::EndJog}}},
        {"a key held down before the window took the keys",
         {{kDown, Qt::Key_Right, kMarked, 1660, kActive, kHeld, Step::Take},
          {kUp, Qt::Key_Right, false, 2000, kActive, kLifted, Step::Take}}},
    };
}

TEST(HeldJogKeyTest, EveryHoldIsOneJogWhateverTheRepeatLooksLike) {
    std::optional<bool> serverHoldsKey;
    int questions = 0;
    // The query reads the locals by reference, so the loop can change the answer for each event
    // without installing it again.
    installKeyDownQuery([&serverHoldsKey, &questions](const QKeyEvent&) {
        ++questions;
        return serverHoldsKey;
    });
    for (const KeySequence& sequence : sequences()) {
        SCOPED_TRACE(sequence.name);
        // A new object for each row, so that no held key is carried from one sequence into the
        // next.
        HeldJogKey held;
        int starts = 0;
        int ends = 0;
        for (std::size_t index = 0; index < sequence.inputs.size(); ++index) {
            const KeyInput& input = sequence.inputs[index];
            SCOPED_TRACE("key event " + std::to_string(index));
            QKeyEvent event(input.type, input.key, Qt::NoModifier, QString(), input.autoRepeat);
            event.setTimestamp(input.serverTime);
            // Must be set before step(), which may ask the query while it handles the event.
            serverHoldsKey = input.serverHoldsKey;
            const Step step = held.step(event, input.keysActive);
            EXPECT_EQ(step, input.expected);
            starts += step == Step::StartJog ? 1 : 0;
            ends += step == Step::EndJog ? 1 : 0;
        }
        // Every jog started has ended once, and the window holds no key afterwards.
        EXPECT_EQ(starts, ends);
        EXPECT_EQ(held.key(), 0);
    }
    // Shows that the query was really consulted; otherwise the rows could pass without the
    // server's answers playing a part.
    EXPECT_GT(questions, 0);
    // The installed lambda refers to locals of this test and must not outlive them.
    installKeyDownQuery({});
}

TEST(HeldJogKeyTest, AKeyForgottenWithItsWindowsKeyboardEndsNothingLater) {
    // The key is reported as up, so the releases below cannot be taken for the first half of a
    // repeat pair.
    installKeyDownQuery([](const QKeyEvent&) { return std::optional<bool>(false); });
    HeldJogKey held;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(held.step(down, true), Step::StartJog);
    EXPECT_EQ(held.key(), Qt::Key_Left);
    held.forget();
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    // After forget() the release belongs to no jog. It is still swallowed while the window has the
    // keys, and passed on when a field has them.
    EXPECT_EQ(held.step(up, true), Step::Take);
    EXPECT_EQ(held.step(up, false), Step::PassOn);
    installKeyDownQuery({});
}

TEST(HeldJogKeyTest, WithoutAnXServerAReleaseIsTakenAsItComes) {
    // The tests run on the offscreen platform: nothing to ask.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    // The result has to be empty, not false: false would claim that the key is known to be up.
    EXPECT_EQ(keyHeldDown(up), std::nullopt);
}

TEST(HeldJogKeyTest, FieldsAndListsTakeTheArrowKeysButtonsDoNot) {
    // Declared before its children, so it is destroyed after them; each child then leaves its
    // parent before the parent could try to delete an object on the stack.
    QWidget window;
    QComboBox list(&window);
    QComboBox editable(&window);
    editable.setEditable(true);
    QLineEdit field(&window);
    QPushButton button(&window);
    QRadioButton mode(&window);
    EXPECT_TRUE(takesArrowKeys(&field));
    EXPECT_TRUE(takesArrowKeys(&list));
    EXPECT_TRUE(takesArrowKeys(&editable));
    // The inner line edit of an editable box is a widget of its own and is asked separately from
    // the box.
    EXPECT_TRUE(takesArrowKeys(editable.lineEdit()));
    EXPECT_FALSE(takesArrowKeys(&button));
    EXPECT_FALSE(takesArrowKeys(&mode));
    EXPECT_FALSE(takesArrowKeys(&window));
    EXPECT_FALSE(takesArrowKeys(nullptr));
}

} // namespace
} // namespace kelmor::test
